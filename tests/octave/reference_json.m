function doc = reference_json (name)
  % The reference file NAME of reference/expected, decoded with every number
  % read exactly from its text: jsondecode rounds some decimals one unit in
  % the last place off, and turns null inside number arrays into NaN. Arrays
  % of numbers come out as columns; arrays holding null stay cell arrays.
  text = fileread (tavo_shared ("reference", "expected", name));
  % Strings are matched whole first, so digits inside them are left alone;
  % every number becomes a marked string that exact () turns back.
  [tokens, between] = regexp (text, '"(?:[^"\\]|\\.)*"|-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?', ...
                              "match", "split");
  numbers = ! strncmp (tokens, '"', 1);
  tokens(numbers) = strcat ('"\u0001', tokens(numbers), '"');
  pieces = cell (1, 2 * numel (tokens) + 1);
  pieces(1:2:end) = between;
  pieces(2:2:end) = tokens;
  doc = exact (jsondecode ([pieces{:}]));
endfunction

function v = exact (v)
  if (ischar (v))
    if (! isempty (v) && v(1) == char (1))
      v = str2double (v(2:end));
    endif
  elseif (iscell (v))
    v = cellfun (@exact, v, "UniformOutput", false);
    if (! isempty (v) && all (cellfun (@(x) isnumeric (x) && isscalar (x), v(:))))
      v = [v{:}](:);
    endif
  elseif (isstruct (v))
    fields = fieldnames (v);
    for i = 1:numel (v)
      for f = 1:numel (fields)
        v(i).(fields{f}) = exact (v(i).(fields{f}));
      endfor
    endfor
  endif
endfunction
