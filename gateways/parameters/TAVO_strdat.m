% TAVO_STRDAT  Day number of a date string.
%
%   D = TAVO_strdat(DATE) is the Julian Day Number of DATE, 'dd/mm/yyyy'
%   (for example '01/02/2003' gives 2452672), as a double. Years are taken
%   literally ('1/1/89' is AD 89; negative years are BC); the Julian
%   calendar is used before 15/10/1582. D is 0 when DATE is not such a date
%   (day outside 1..31, month outside 1..12, year 0, fewer than two '/').
%
%   Errors:
%     'One input argument required.'   not one input
%     'Input must be a string'         DATE is not a character array
%
%   See also TAVO_setbasetime, TAVO_timstr.
