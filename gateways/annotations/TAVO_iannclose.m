% TAVO_iannclose  Close an input annotator.
%
%   TAVO_iannclose(ANNOTATOR)
%
%   Closes input annotator ANNOTATOR (numbered from 0); the input annotators
%   after it move down by one. A number that is not open is ignored. No
%   output.
%
%   Errors:
%     'One input required'
%     'ANNOTATOR is out of range.' and similar messages for ANNOTATOR
%
%   See also TAVO_annopen, TAVO_getann.
