% TAVO_isigopen  Open the input signals of a record.
%
%   S = TAVO_isigopen(RECORD)
%
%   Opens every input signal of the record named RECORD (a character array),
%   found on the database path (see TAVO_getwfdb), closing any input signals
%   opened before. The signals stay open for TAVO_getvec, TAVO_getframe and
%   the positioning functions until another record is opened.
%
%   The record's own header then gives the sampling frequency
%   (TAVO_sampfreq, TAVO_getifreq), the length, the base time and date
%   (TAVO_timstr) and the counter frequency and base count, whatever was
%   opened or set before; a header that cannot be read leaves none of
%   them. RECORD written '+NAME' adds NAME's signals to those open and
%   keeps the parameters of the record before (the library warns of a
%   frequency or length that differs), and so does any open while output
%   signals are open (TAVO_osigfopen): a record being written keeps the
%   frequency it is written at.
%
%   S is an m-by-1 struct array, one element per signal opened, in the
%   record's signal order, with the fields
%     fname     name of the signal file
%     desc      description of the signal
%     units     physical units ('' when the header gives none: millivolts)
%     gain      ADC units per physical unit (0: uncalibrated)
%     initval   value of the first sample
%     group     signal group, counted from 0 (TAVO_isgsettime counts from 1)
%     fmt       storage format
%     spf       samples per frame
%     bsize     block size in bytes (0 for ordinary files)
%     adcres    ADC resolution in bits
%     adczero   ADC output for a zero-volt input
%     baseline  ADC output for zero physical units
%     nsamp     number of frames (0 when not given)
%     cksum     16-bit checksum of the signal's samples
%   A record without signals gives a 0-by-1 struct array with these fields.
%
%   Errors:
%     'One input argument required.'            not exactly one input
%     'RECORD must be a string.'                RECORD is not a character array
%     'Failure: unable to read header file'     no header, or it needs a newer library
%     'Failure: incorrect header file format'   the header is malformed
%     'Unknown error'                           any other library code, printed
%                                               first as 'Error code: <code>'
%
%   Example:
%     s = TAVO_isigopen('100s');
%     x = TAVO_getvec(numel(s), 3600);
%
%   See also TAVO_getvec, TAVO_getframe, TAVO_isgsettime, TAVO_setgvmode.
