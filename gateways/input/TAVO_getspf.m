% TAVO_GETSPF  Samples per frame that sample reading delivers.
%
%   N = TAVO_getspf() is the number of samples per frame of the signal with
%   the most of them when high resolution is selected (TAVO_setgvmode), and
%   1 otherwise or when nothing is open. N is a double scalar holding a
%   whole number. Inputs, if any, are ignored; there are no errors.
%
%   See also TAVO_setgvmode, TAVO_getifreq.
