% Times the annotation gateways on MIT-BIH record 100, annotator atr (2,274
% annotations): TAVO_getann(0), which counts, rewinds and reads the whole
% file, and TAVO_putann of the same list to a scratch file. Run from the
% project root:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/annotations_bench.m')"
% with TAVO_SHARED_DIR naming the shared data (default ../shared).
addpath (fileparts (mfilename ("fullpath")));
records = corpus_records ();
here = pwd;
scratch = tempname ();
mkdir (scratch);
setenv ("WFDB", ".");
runs = 50;
reading = inf;
writing = inf;
unwind_protect
  cd (records);
  info = struct ("name", "atr", "stat", "WFDB_READ");
  for k = 1:runs
    TAVO_annopen ("100", info);
    tic; a = TAVO_getann (0); reading = min (reading, toc);
  endfor
  assert (size (a), [2274 1]);
  cd (scratch);
  info.stat = "WFDB_WRITE";
  for k = 1:runs
    TAVO_annopen ("100", info);
    tic; TAVO_putann (0, a); writing = min (writing, toc);
  endfor
  TAVO_annopen ("100", struct ("name", {}, "stat", {}));
unwind_protect_cleanup
  cd (here);
  confirm_recursive_rmdir (false, "local");
  rmdir (scratch, "s");
end_unwind_protect
printf ("TAVO_getann(0), 2274 annotations:  %.2f ms (best of %d)\n", 1000 * reading, runs);
printf ("TAVO_putann, the same 2274:        %.2f ms (best of %d)\n", 1000 * writing, runs);
