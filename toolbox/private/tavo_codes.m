function codes = tavo_codes (caller, argument, names)
% The annotation codes of the mnemonics NAMES (a cell array), as a column,
% by the library's mnemonic table (the built-in mnemonics, and those that
% label definitions read or written in this session gave codes); a text
% that is no mnemonic is an error naming ARGUMENT.
[known, codes] = ismember(names(:), tavo_library_call('annstr', 0:49));
if ~all(known)
  error('%s: %s holds ''%s'', which is no annotation mnemonic', caller, argument, ...
        names{find(~known, 1)});
end
codes = codes - 1;
end
