% TAVO_GETWFDB  The database path.
%
%   P = TAVO_getwfdb() is the library's database path: the places, separated
%   by blanks, where record files are looked for. It comes from the
%   environment variable WFDB when the library first needs it (a value
%   '@file' is replaced by that file's contents), or from the built-in
%   default. Inputs, if any, are ignored; there are no errors.
%
%   See also TAVO_wfdbfile.
