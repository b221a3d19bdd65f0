% TAVO_iannsettime  Move the input annotators to a time.
%
%   TAVO_iannsettime(TIME)
%
%   Moves every open input annotator so that its next annotation is the
%   first one at or after TIME (sample intervals, truncated toward zero; a
%   negative TIME counts as its absolute value). No output.
%
%   Errors:
%     'One input argument required'
%     'TIME must be finite.' and similar messages for TIME
%     'Failure: EOF reached or improper seek'   no input annotator has an
%                                  annotation at or after TIME (or none is
%                                  open)
%     'Unknown error code'
%
%   See also TAVO_annopen, TAVO_getann.
