% TAVO_getinfo  Info strings of a record.
%
%   INFO = TAVO_getinfo(RECORD)
%
%   Reads the info strings of the record named RECORD (a character array):
%   the comment lines of its header that follow the record line (each
%   without its '#', whole, with leading blanks kept), then the '#' lines
%   of RECORD.info, both found on the database path. INFO is an n-by-1
%   cell array of character arrays in that order, or the empty string ''
%   when the record has none (or no header).
%
%   Errors:
%     'One input argument required.'   not exactly one input
%     'RECORD must be a string.'       RECORD is not a character array
%
%   Example:
%     info = TAVO_getinfo('100s');
%
%   See also TAVO_putinfo, TAVO_isigopen.
