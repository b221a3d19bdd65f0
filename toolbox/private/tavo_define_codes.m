function codes = tavo_define_codes(caller, argument, names)
% The annotation codes of the mnemonics NAMES (a cell array), as a column.
% A mnemonic that has no code yet is given the first free user code (42 to
% 49, those still named '[n]'), so that annotation files opened for writing
% afterwards define it in their labels; an error names ARGUMENT when a
% mnemonic cannot be one (empty, or with blanks) or the user codes run out.
table = tavo_library_call('annstr', 0:49);
names = names(:);
[known, codes] = ismember(names, table);
for k = find(~known)'
  name = names{k};
  c = find(strcmp(table, name), 1);
  if isempty(c)
    if isempty(name) || any(isspace(name))
      error('%s: %s holds ''%s'', which cannot be an annotation mnemonic', caller, argument, name);
    end
    free = [];
    for code = 42:49
      if strcmp(table{code + 1}, sprintf('[%d]', code))
        free = code;
        break;
      end
    end
    if isempty(free)
      error('%s: %s holds more new mnemonics than the user codes 42 to 49 can name', caller, argument);
    end
    tavo_library_call('setannstr', free, name);
    tavo_library_call('setanndesc', free, '');
    table{free + 1} = name;
    c = free + 1;
  end
  codes(k) = c;
end
codes = codes - 1;
end
