% TAVO_GETIFREQ  Input sampling frequency.
%
%   F = TAVO_getifreq() is the sampling frequency, in Hz, at which sample
%   reading delivers samples: the record's frame rate, times the samples
%   per frame in high resolution. It is 0 before any record is opened or
%   any frequency is set. Inputs, if any, are ignored; there are no errors.
%
%   See also TAVO_sampfreq, TAVO_setgvmode, TAVO_getspf.
