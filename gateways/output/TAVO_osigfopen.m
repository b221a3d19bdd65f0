% TAVO_osigfopen  Open output signals from signal-information structures.
%
%   TAVO_osigfopen(S)
%
%   Opens one output signal per element of the struct array S, taken in
%   column-major order (any shape is accepted). Each element needs the
%   fields fname, desc, units (character arrays), gain, initval, group,
%   fmt, spf, bsize, adcres, adczero and baseline (numbers, truncated
%   toward zero except gain); the fields of TAVO_isigopen's result fit.
%   nsamp and cksum are ignored: the library counts the samples written.
%   Signals of one signal file are adjacent elements with the same fname
%   and group; groups count from 0 and rise by 1 at each new file. A
%   format-0 signal named '~' gets no file; any other format-0 signal is
%   written in format 16. Missing folders of a file name are created;
%   names containing '..' are refused.
%
%   Output signals opened before are completed and closed first, also when
%   the new descriptions prove unusable. An empty S only closes them. When
%   the library cannot open the signals it prints why on the console
%   ('osigfopen: ...') and the call raises an error; no signal is then open
%   for TAVO_putvec.
%
%   Errors:
%     'S is required.'                                no input
%     'S must be a struct array of signal information.'
%     'S must have a field ''fname''.' (and the other fields)
%     'S has no value in field ''gain''.', 'S.gain must be numeric.', ...
%     'Failure: write error'        the earlier outputs could not be completed
%                                   (a full disk); nothing new is opened
%     'Failure: incorrect header file format'
%                                   an unusable description: a bad format,
%                                   file name or group, formats or block sizes
%                                   that differ within a file, more than 8
%                                   signals or unequal spf in a FLAC file
%     'Failure: unable to open output signal(s)'
%                                   a signal file cannot be created
%
%   Example:
%     s = struct('fname', 'new.dat', 'desc', {'ECG', 'BP'}, 'units', {'mV', 'mmHg'}, ...
%                'gain', {200, 100}, 'initval', 0, 'group', 0, 'fmt', 212, 'spf', 1, ...
%                'bsize', 0, 'adcres', 12, 'adczero', 0, 'baseline', 0, 'nsamp', 0, 'cksum', 0);
%     TAVO_setsampfreq(250);
%     TAVO_osigfopen(s);
%     TAVO_putvec(samples);   % one column per signal
%     TAVO_newheader('new');
%
%   See also TAVO_osigopen, TAVO_putvec, TAVO_newheader, TAVO_setheader.
