% TAVO_SETGVMODE  Choose the resolution of sample reading.
%
%   TAVO_setgvmode('WFDB_LOWRES') makes TAVO_getvec deliver one value per
%   signal and frame (signals with several samples per frame give the mean
%   of each frame, truncated). TAVO_setgvmode('WFDB_HIGHRES') makes it deliver every
%   sample: each signal at the rate of the fastest one, slower signals
%   repeating their values. The frequencies seen by TAVO_getspf,
%   TAVO_getifreq, TAVO_sampfreq() and TAVO_timstr follow the mode.
%
%   MODE must equal one of the two keywords exactly (case, blanks and all).
%   The mode lasts, also for records opened later, until it is set again.
%   There is no result.
%
%   Errors:
%     'One input required'                  not one input
%     'MODE must be a string'               MODE is not a character array
%     'Use WFDB_LOWRES or WFDB_HIGHRES'     any other text; the line
%                                           'MODE: <text> unknown.' is
%                                           printed first and the mode is
%                                           left as it was
%
%   See also TAVO_getvec, TAVO_getspf, TAVO_getifreq.
