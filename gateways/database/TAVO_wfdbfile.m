% TAVO_WFDBFILE  Find a file on the database path.
%
%   P = TAVO_wfdbfile(TYPE, RECORD) is the path name of the file of type
%   TYPE ('hea', 'dat', 'atr', ...) of record RECORD, as found on the
%   database path ('./100s.hea'). P = TAVO_wfdbfile(FILE) finds the file
%   named FILE itself. P is '' when no such file is found.
%
%   Errors:
%     'One or two arguments required'   no input, or more than two
%     'TYPE must be a string.'          TYPE is not a character array
%     'RECORD must be a string.'        RECORD is not a character array
%
%   See also TAVO_getwfdb.
