function list = reference_list (value)
  % A JSON array from reference_json as a cell array: jsondecode gives a
  % struct array, a cell array or a numeric column depending on what the
  % array holds. null decodes as [] (or NaN inside a number array).
  if (iscell (value))
    list = value;
  else
    list = num2cell (value);
  endif
endfunction
