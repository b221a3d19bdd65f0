function run_test_file (name)
  % Runs the %! blocks of one test file and exits with its verdict, so that
  % CTest sees a failure (or a crash of the host) as a failing test.
  [passed, total] = test (name, "normal", stdout);
  printf ("%s: %d of %d blocks passed\n", name, passed, total);
  exit (! (passed == total && total > 0));
endfunction
