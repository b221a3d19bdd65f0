% TAVO_osigopen  Open output signals described by an existing record's header.
%
%   S = TAVO_osigopen(RECORD, NSIG)
%
%   Reads the header of the record named RECORD (a character array), found
%   on the database path, and opens its first NSIG signals for output: one
%   signal file per group of signals, created in the current folder (or at
%   the path the header names), with the header's formats and calibration.
%   Output signals opened before are completed and closed first, unless
%   RECORD begins with '+', which adds the new signals after them. NSIG is
%   truncated toward zero. A format-0 signal named '~' gets no file; any
%   other format-0 signal is written in format 16.
%
%   S is an NSIG-by-1 struct array of signal-information structures (the
%   fields of TAVO_isigopen), one per opened signal; nsamp and cksum are 0
%   and group counts from 0. Write samples with TAVO_putvec, then the new
%   record's header with TAVO_newheader.
%
%   Errors:
%     'Two input arguments required.'             not exactly two inputs
%     'RECORD must be a string.'                  RECORD is not a character array
%     'NSIG must be numeric.', 'NSIG must not be negative.', ...
%                                                 NSIG is not a count
%     'Failure: unable to read header file'       no header, or it needs a newer library;
%                                                 or the outputs opened before could
%                                                 not be completed (a full disk: the
%                                                 console names the file), and
%                                                 nothing new is opened
%     'Failure: incorrect header file format'     the header is malformed, or formats
%                                                 differ within a signal file
%     'Failure: unable to open output signal(s)'  fewer signals than NSIG, or a file
%                                                 cannot be created
%     'Unknown error'                             any other library code, printed
%                                                 first as 'Error code: <code>'
%     'Number of outputs does not match NSIG'     the library opened another number
%   Signals opened before a failure stay open.
%
%   Example:
%     s = TAVO_osigopen('100s', 2);
%     TAVO_putvec(samples);
%     TAVO_newheader('copy');
%
%   See also TAVO_osigfopen, TAVO_putvec, TAVO_newheader, TAVO_isigopen.
