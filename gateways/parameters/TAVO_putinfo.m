% TAVO_putinfo  Add info strings to the header just written.
%
%   TAVO_putinfo(INFO)
%
%   Adds INFO, a character array, or each string of the cell array INFO in
%   column-major order, as an info string ('#' INFO) at the end of the
%   header written last by TAVO_newheader or TAVO_setheader. Embedded line
%   ends are not checked. With no header written since output signals were
%   last opened, the library reports 'putinfo: caller has not specified a
%   record name' on the console and nothing is written; the call ends
%   normally. An empty cell array writes nothing.
%
%   Errors:
%     'INFO is required.'                                  no input
%     'INFO must be a string or a cell array of strings.'  checked for every
%                                                          cell before any is written
%
%   Example:
%     TAVO_newheader('new');
%     TAVO_putinfo({'age: 42', 'recorded at rest'});
%
%   See also TAVO_getinfo, TAVO_newheader, TAVO_setheader.
