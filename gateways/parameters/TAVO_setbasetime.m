% TAVO_SETBASETIME  Set the base time (and date) of the record.
%
%   TAVO_setbasetime(BASETIME) sets the time of day, and optionally the
%   date, at which the record starts: 'HH:MM:SS', 'HH:MM:SS.mmm', 'MM:SS' or
%   'SS', then optionally a blank and 'dd/mm/yyyy'. A time alone clears the
%   date; hours of 24 and above count into following days; '00:00:00' is
%   midnight. The base lasts until it is set again or a header with a base
%   time of its own is read while no base is set.
%   TAVO_setbasetime() takes the base time and date from the clock.
%
%   Time strings of times at or before the start (TAVO_timstr(0),
%   TAVO_timstr(-T)) then show the time of day: '[13:45:00 01/02/2003]'.
%   There is no result.
%
%   Errors:
%     'One or no input argument'          two or more inputs
%     'BASETIME must be a string.'        BASETIME is not a character array
%     'Failure: incorrect string format'  BASETIME is not a time; the base
%                                         in force stays as it was
%     'Unknown error'                     any other failure
%
%   See also TAVO_timstr, TAVO_strdat, TAVO_setbasecount.
