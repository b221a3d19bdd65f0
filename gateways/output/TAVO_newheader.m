% TAVO_newheader  Write the header of a new record from the open output signals.
%
%   TAVO_newheader(RECORD)
%
%   Writes RECORD.hea in the current folder (or at the path RECORD names),
%   describing the signals open for output as they stand: the number of
%   frames written so far, each signal's first sample and checksum, and the
%   sampling frequency, counter frequency, base time and date set before
%   (TAVO_setsampfreq, TAVO_setbasetime, TAVO_setbasecount; a frequency
%   never set is written as 250). The samples written so far are put on
%   disk first, so the header never describes samples that are not: when a
%   signal file could not be written (a full disk), no header is written
%   and the library says so on the console ('newheader: write error in
%   signal file ...'); TAVO_osigfopen then raises when it closes it. The
%   output signals stay open; TAVO_putinfo adds info strings to this
%   header until the next header is written or outputs are reopened.
%
%   RECORD may hold letters, digits and _ ~ - / only; a trailing '.hea' is
%   removed. The library reports an unusable name or file on the console
%   ('init: illegal character ...', 'newheader: can't create header ...')
%   and the call ends normally.
%
%   Errors:
%     'RECORD is required.'        no input
%     'RECORD must be a string.'   RECORD is not a character array
%
%   See also TAVO_setheader, TAVO_putvec, TAVO_putinfo, TAVO_osigfopen.
