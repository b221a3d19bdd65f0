% TAVO_WFDBGETSTART  Where the samples of an input signal file start.
%
%   B = TAVO_wfdbgetstart(SIGNAL) is the byte offset at which the samples of
%   input signal SIGNAL (counted from 0) start in its signal file, as the
%   record's header gives it; 0 for a signal that is not open. B is a
%   double scalar.
%
%   Errors:
%     'One input argument required'   not one input
%   SIGNAL empty, not numeric, not finite or out of range is an error
%   naming it.
%
%   See also TAVO_wfdbsetstart, TAVO_isigopen.
