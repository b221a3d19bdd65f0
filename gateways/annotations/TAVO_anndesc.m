% TAVO_anndesc  Descriptions of annotation codes.
%
%   D = TAVO_anndesc(CODE)
%
%   With a CODE of one element, D is the description of that code (codes
%   truncated toward zero), e.g. TAVO_anndesc(1) is 'Normal beat'. With any
%   other number of elements (none included), D is an n-by-1 cell array of
%   descriptions, in linear-index order. Codes without a description
%   (15, 17, 42..49) give ''; codes outside 0..49 give
%   'illegal annotation code'. Labels read from an annotation file by
%   TAVO_annopen can change descriptions.
%
%   Errors:
%     'One input argument required.'
%     'CODE must be numeric.', 'CODE must be finite.', 'CODE is out of range.'
%
%   See also TAVO_strecg, TAVO_getann.
