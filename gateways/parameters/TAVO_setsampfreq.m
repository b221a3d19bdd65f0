% TAVO_SETSAMPFREQ  Set the sampling frequency.
%
%   TAVO_setsampfreq(SAMPFREQ) sets the sampling frequency to SAMPFREQ Hz.
%   It is in force for the time strings (TAVO_timstr), for TAVO_sampfreq()
%   and TAVO_getifreq, and for the headers written next, until it is set
%   again or a record's header replaces it. A frequency of 0 is allowed:
%   time strings then count in seconds. There is no result.
%
%   Errors:
%     'One input argument required'                   not one input
%     'SAMPFREQ must be a non-complex scalar double'  SAMPFREQ not a real
%                                                     double scalar
%     'SAMPFREQ must be finite.'                      NaN or infinite
%     'Failure: illegal sampling frequency specified' SAMPFREQ negative
%     'Unknown error'                                 any other failure
%
%   See also TAVO_sampfreq, TAVO_timstr.
