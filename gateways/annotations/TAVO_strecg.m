% TAVO_strecg  Annotation codes of mnemonics.
%
%   C = TAVO_strecg(MNEMONIC)
%
%   With a string, C is the code of that mnemonic (exact, case-sensitive),
%   e.g. TAVO_strecg('N') is 1 and TAVO_strecg('V') is 5. With a cell array
%   of strings, C is an n-by-1 column of codes in linear-index order (an
%   empty cell array gives a 0-by-1 column). A mnemonic that is no code's
%   gives 0.
%
%   Errors:
%     'One input argument required.'
%     'MNEMONIC must be a string or a cell array of strings.'
%     'MNEMONIC must be a cell array of strings.'   a cell that holds no string
%
%   See also TAVO_anndesc.
