% TAVO_WFDBSETSTART  Set where the samples of an output signal file start.
%
%   TAVO_wfdbsetstart(SIGNAL, BYTES) records BYTES as the byte offset at
%   which the samples of output signal SIGNAL (counted from 0) start in its
%   signal file, for the next header written (TAVO_newheader,
%   TAVO_setheader). The samples themselves are still written from the
%   start of the file: the caller writes the prolog. SIGNAL and BYTES are
%   truncated toward zero (12.9 sets 12). There is no result.
%
%   Errors:
%     'Two input arguments required'   not two inputs
%   SIGNAL or BYTES empty, not numeric, not finite or out of range is an
%   error naming it.
%
%   See also TAVO_wfdbgetstart, TAVO_newheader, TAVO_setheader.
