function codes = tavo_codes (caller, argument, names)
% The annotation codes of the mnemonics NAMES (a cell array), as a column;
% a text that is no mnemonic is an error naming ARGUMENT.
[known, codes] = ismember(names(:), tavo_mnemonics());
if ~all(known)
  error('%s: %s holds ''%s'', which is no annotation mnemonic', caller, argument, ...
        names{find(~known, 1)});
end
codes = codes - 1;
end
