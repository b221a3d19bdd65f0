% Times the high-level functions on MIT-BIH record 100 against wfdb-python,
% the peer most users would pick, in the same run, rounds alternating:
%   tavo_rdsamp('100')          vs  wfdb.rdrecord('100')      (650,000 x 2, physical)
%   tavo_rdann('100', 'atr')    vs  wfdb.rdann('100', 'atr')  (2,274 annotations)
% The peer runs in a Python process of its own (bench/peer_timer.py) that
% times only the call. Run from the project root:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/high_level_bench.m')"
% with TAVO_SHARED_DIR naming the shared data (default ../shared).
addpath (fileparts (mfilename ("fullpath")));
records = corpus_records ();
peer = fullfile (fileparts (fileparts (records)), "peers", "wfdb-python");
timer = fullfile (fileparts (mfilename ("fullpath")), "peer_timer.py");
here = pwd;
cd (records);
setenv ("WFDB", ".");
setenv ("PYTHONPATH", peer);
[to_peer, from_peer, pid] = popen2 ("/usr/bin/python3", {timer});
unwind_protect
  rounds = 15;
  calls = {"rdsamp", @() tavo_rdsamp ("100"), "rdrecord 100", 650000
           "rdann", @() tavo_rdann ("100", "atr"), "rdann 100 atr", 2274};
  ours = inf (rounds, rows (calls));
  theirs = inf (rounds, rows (calls));
  for c = 1:rows (calls)
    calls{c, 2} ();  % warm up both: plug-ins loaded, files cached, modules imported
    peer_call (to_peer, from_peer, calls{c, 3}, calls{c, 4});
    for r = 1:rounds
      tic; result = calls{c, 2} (); ours(r, c) = toc;
      theirs(r, c) = peer_call (to_peer, from_peer, calls{c, 3}, calls{c, 4});
    endfor
  endfor
unwind_protect_cleanup
  fclose (to_peer);
  fclose (from_peer);
  waitpid (pid);
  cd (here);
end_unwind_protect
printf ("%d rounds each, alternating with the peer; times in ms (best / median)\n", rounds);
names = {"tavo_rdsamp('100')       vs rdrecord('100')", ...
         "tavo_rdann('100', 'atr') vs rdann('100', 'atr')"};
for c = 1:rows (calls)
  printf ("%s: %8.2f / %8.2f  vs %8.2f / %8.2f   ratio %.3f (best) %.3f (median)\n", names{c}, ...
          1000 * min (ours(:, c)), 1000 * median (ours(:, c)), ...
          1000 * min (theirs(:, c)), 1000 * median (theirs(:, c)), ...
          min (ours(:, c)) / min (theirs(:, c)), median (ours(:, c)) / median (theirs(:, c)));
endfor

