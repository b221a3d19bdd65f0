function doc = reference_json (name, keep)
  % The reference file NAME of reference/expected, decoded with every number
  % read exactly from its text: jsondecode rounds some decimals one unit in
  % the last place off, and turns null inside number arrays into NaN. Arrays
  % of numbers come out as columns; arrays holding null stay cell arrays.
  % With KEEP, a regular expression, only the experiments whose whole name
  % matches it are decoded (exact decoding is slow; most tests want a few).
  % A NAME with folders is a file of other expected data (../shared/edf).
  if (any (name == "/"))
    text = fileread (name);
  else
    text = fileread (tavo_shared ("reference", "expected", name));
  endif
  if (nargin > 1)
    text = kept_experiments (text, keep);
  endif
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

function text = kept_experiments (text, keep)
  % The files hold one experiment per block of lines, each block starting
  % with a line '    {"name":"...' and followed by a comma, the last by
  % the closing '\n  ]'.
  starts = strfind (text, "\n    {\"name\":\"");
  if (isempty (starts))
    return;
  endif
  closing = strfind (text, "\n  ]");
  if (isempty (closing))
    return;
  endif
  closing = closing(end);
  ends = [starts(2:end) - 2, closing - 1];
  kept = {};
  for k = 1:numel (starts)
    block = text(starts(k) + 1:ends(k));
    name = regexp (block, '^    \{"name":"([^"]*)"', "tokens", "once"){1};
    if (! isempty (regexp (name, ["^(" keep ")$"], "once")))
      kept{end+1} = block;
    endif
  endfor
  text = [text(1:starts(1)) strjoin(kept, ",\n") text(closing:end)];
endfunction

function v = exact (v)
  % Walks the decoded value; only text, cells and structs need a visit, and
  % the loops stay inside one call per container (calls are what cost).
  if (ischar (v))
    if (! isempty (v) && v(1) == char (1))
      v = str2double (v(2:end));
    endif
  elseif (iscell (v))
    for i = 1:numel (v)
      x = v{i};
      if (ischar (x))
        if (! isempty (x) && x(1) == char (1))
          v{i} = str2double (x(2:end));
        endif
      elseif (iscell (x) || isstruct (x))
        v{i} = exact (x);
      endif
    endfor
    if (! isempty (v) && all (cellfun (@(x) isnumeric (x) && isscalar (x), v(:))))
      v = [v{:}](:);
    endif
  elseif (isstruct (v))
    fields = fieldnames (v);
    for f = 1:numel (fields)
      name = fields{f};
      for i = 1:numel (v)
        x = v(i).(name);
        if (ischar (x))
          if (! isempty (x) && x(1) == char (1))
            v(i).(name) = str2double (x(2:end));
          endif
        elseif (iscell (x) || isstruct (x))
          v(i).(name) = exact (x);
        endif
      endfor
    endfor
  endif
endfunction
