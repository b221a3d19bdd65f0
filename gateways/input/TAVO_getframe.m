% TAVO_getframe  Read frames of the open input signals.
%
%   M = TAVO_getframe(NSIG)
%   M = TAVO_getframe(NSIG, NSAMP)
%   M = TAVO_getframe(NSIG, NSAMP, TIME)
%
%   Reads frames into M, one row per frame. A frame holds every sample of
%   one frame interval: spf consecutive values for each signal, in signal
%   order, so NSIG is normally sum([S.spf]) for S = TAVO_isigopen(...).
%   Frames are the same in either resolution mode.
%
%   With one input, the record is read from its start: every frame, in
%   either resolution mode (an EDF file, which opens in high resolution,
%   included). When a failure rather than the end of the data ends the
%   count, the rows read are returned with the warning
%   'TAVO:getframe:ended', as in TAVO_getvec.
%   With NSAMP, NSAMP frames are read from the current read position
%   (shared with TAVO_getvec). With TIME, all input signals are first moved
%   to TIME (in sample intervals). NSAMP and TIME are truncated toward zero.
%
%   When NSIG is smaller than the values of a frame, only the first NSIG
%   columns are returned; columns beyond them hold zeros.
%
%   Errors: as TAVO_getvec.
%
%   See also TAVO_isigopen, TAVO_getvec.
