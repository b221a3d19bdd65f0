% TAVO_ISGSETTIME  Move the read position of one signal group.
%
%   TAVO_isgsettime(GROUP, TIME) moves the read position of signal group
%   GROUP of the open input record to TIME, in sample intervals. Groups are
%   counted from 1 (the library's group GROUP - 1); other groups keep their
%   positions. Negative times count as their absolute value.
%
%   GROUP and TIME are numeric scalars (the first element is used). One is
%   subtracted from GROUP before it is truncated toward zero, so any GROUP
%   above 0 and below 2 selects the first group, and GROUP 0 names no
%   group. TIME is truncated toward zero.
%
%   The position lasts for every later read (TAVO_getvec, TAVO_getframe)
%   until it is moved again. There is no result.
%
%   Errors:
%     'Two inputs required'                              not two inputs
%     'Failure: EOF reached or improper seek'            TIME beyond the data
%     'Failure: incorrect signal group number specified' no such group
%     'Unknown error'                                    any other failure
%   GROUP or TIME empty, not numeric, or not finite is an error naming it.
%
%   See also TAVO_getvec, TAVO_getframe, TAVO_isigopen.
