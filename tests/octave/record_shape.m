function out = record_shape (record)
  % tavo_map's tests: a record's size, its last physical value and the
  % process that read it (a file, since worker processes cannot call the
  % functions of a test file).
  x = tavo_rdsamp (record);
  out = [size(x), x(end), getpid()];
endfunction
