function p = tavo_shared (varargin)
  % The shared reference data (records and what the reference library gave
  % for them): tavo_shared ("reference", "records") and so on.
  p = getenv ("TAVO_SHARED_DIR");
  for k = 1:numel (varargin)
    p = [p "/" varargin{k}];
  endfor
endfunction
