function d = shared_data (varargin)
  % A folder of the shared data: TAVO_SHARED_DIR, or ../shared beside the
  % project (whatever the current folder); shared_data ("edf", "records")
  % and so on.
  shared = getenv ("TAVO_SHARED_DIR");
  if (isempty (shared))
    shared = fullfile (fileparts (fileparts (mfilename ("fullpath"))), "..", "shared");
  endif
  d = fullfile (shared, varargin{:});
endfunction
