% TAVO_TIMSTR  Time string of a time in sample intervals.
%
%   S = TAVO_timstr(TIME) is the library's time string for TIME (truncated
%   toward zero to whole sample intervals), counted at the sampling
%   frequency in force (1 Hz when none is set):
%     - an elapsed time, right-aligned: '    0:07', '   59:59', ' 1:00:00',
%       '25:00:00' (hours are not wrapped); negative times count as their
%       absolute value;
%     - for TIME 0 or negative when a base time is set (TAVO_setbasetime),
%       the time of day -TIME samples after the start, with the date or the
%       day count: '[13:45:01 01/02/2003]', '[00:30:00 1]'.
%   Seconds are rounded from the milliseconds.
%
%   Errors:
%     'One input argument required.'   not one input
%   TIME empty, not numeric, or not finite is an error naming it.
%
%   See also TAVO_setsampfreq, TAVO_setbasetime, TAVO_strdat.
