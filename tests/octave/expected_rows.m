function m = expected_rows (file, width)
  % The rows of a reference rows file as a matrix with WIDTH columns.
  text = fileread (file);
  if (isempty (text))
    m = zeros (0, width);
  else
    m = reshape (sscanf (text, "%d"), width, []).';
  endif
endfunction
