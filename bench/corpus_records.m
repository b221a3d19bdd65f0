function d = corpus_records ()
  % The corpus records of the shared data: TAVO_SHARED_DIR, or ../shared
  % beside the project root (found from this file, since run() changes to
  % the script's folder).
  shared = getenv ("TAVO_SHARED_DIR");
  if (isempty (shared))
    shared = fullfile (fileparts (fileparts (mfilename ("fullpath"))), "..", "shared");
  endif
  d = fullfile (shared, "corpus", "records");
endfunction
