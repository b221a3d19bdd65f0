function d = tavo_scratch (name)
  % A fresh, empty scratch directory for a test.
  d = [getenv("TAVO_SCRATCH_DIR") "/octave/" name];
  if (exist (d, "dir"))
    confirm_recursive_rmdir (false, "local");
    rmdir (d, "s");
  endif
  mkdir (d);
endfunction
