% Times the reading gateways on MIT-BIH record 100 (650,000 frames, 2
% signals, format 212): TAVO_getvec(2, 650000) and the count-all form
% TAVO_getvec(2). Run from the build tree:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/reading_gateways.m')"
% with TAVO_SHARED_DIR naming the shared data (default ../shared).
addpath (fileparts (mfilename ("fullpath")));
records = corpus_records ();
here = pwd;
cd (records);
setenv ("WFDB", ".");
TAVO_isigopen ("100");
runs = 20;
block = inf;
whole = inf;
for k = 1:runs
  TAVO_isigopen ("100");
  tic; m = TAVO_getvec (2, 650000); block = min (block, toc);
  tic; m = TAVO_getvec (2); whole = min (whole, toc);
endfor
assert (size (m), [650000 2]);
cd (here);
printf ("TAVO_getvec(2, 650000): %.2f ms (best of %d)\n", 1000 * block, runs);
printf ("TAVO_getvec(2):         %.2f ms (best of %d)\n", 1000 * whole, runs);
