function d = corpus_records ()
  % The corpus records of the shared data: TAVO_SHARED_DIR, or ../shared
  % seen from the project root the benchmarks are run from.
  shared = getenv ("TAVO_SHARED_DIR");
  if (isempty (shared))
    shared = fullfile (pwd, "..", "shared");
  endif
  d = fullfile (shared, "corpus", "records");
endfunction
