% TAVO_SETBASECOUNT  Set the counter value at the start of the record.
%
%   TAVO_setbasecount(BASECOUNT) sets the value of the record's counter at
%   sample 0, used to convert counter values into times and written into
%   the next header. BASECOUNT is a numeric scalar, taken unchanged (12.5
%   stays 12.5). Reading a header replaces it. There is no result.
%
%   Errors:
%     'One input argument required'   not one input
%   BASECOUNT empty, not numeric, or not finite is an error naming it.
%
%   See also TAVO_setbasetime, TAVO_setsampfreq.
