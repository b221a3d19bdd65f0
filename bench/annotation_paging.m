% Annotation reading at scale: a file of 2,000,000 annotations (written in
% a temporary folder, removed afterwards), read by TAVO_getann(0) whole and
% by TAVO_getann(0, 1000) page after page, rounds alternating with
% wfdb-python's wfdb.rdann of the same file (which reads a file whole);
% best and median seconds and their ratios. Then the memory of the whole
% read, each in a fresh process: ours, the peak the call held above what
% the process held before it against what its result keeps; the peer's,
% the peak of its call as tracemalloc sees it. With the tests' probe built
% (build/tests/probes), also the annotations the paged read decoded. Run
% from the project root:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/annotation_paging.m')"
% with TAVO_SHARED_DIR naming the shared data (default ../shared).
bench = fileparts (mfilename ('fullpath'));
addpath (bench);
% The tests' probe of the library's read count, where the build has it.
probes = fullfile (fileparts (fileparts (which ('TAVO_getann'))), 'tests', 'probes');
if exist (probes, 'dir')
  addpath (probes);
end
decoded = -1;
peer = shared_data ('peers', 'wfdb-python');
here = pwd;
dir = tempname ();
mkdir (dir);
cd (dir);
n = 2000000;
page = 1000;
rounds = 5;
try
  % Normal beats and PVCs 1 to 7 samples apart, with a change of chan
  % every 1,000 annotations: one word each, a CHN word now and then.
  words = uint16 (bitor (bitshift (1 + 4 * mod ((0:n - 1)', 2), 10), 1 + mod ((0:n - 1)', 7)));
  f = fopen ('big.atr', 'w');
  for first = 1:page:n
    fwrite (f, [words(first:first + page - 1); 62 * 1024 + mod(first, 255)], 'uint16');
  end
  fwrite (f, 0, 'uint16');
  fclose (f);
  f = fopen ('big.hea', 'w');
  fprintf (f, 'big 0 360 %d\n', 10 * n);
  fclose (f);
  setenv ('WFDB', '.');
  setenv ('PYTHONPATH', peer);
  [to_peer, from_peer, pid] = popen2 ('/usr/bin/python3', {fullfile(bench, 'annotation_peer.py')});
  info = struct ('name', 'atr', 'stat', 'WFDB_READ');
  whole = inf (rounds, 1);
  paged = inf (rounds, 1);
  theirs = inf (rounds, 1);
  peer_call (to_peer, from_peer, 'rdann big atr', n);  % modules imported, file cached
  for r = 1:rounds
    TAVO_annopen ('big', info);
    tic; a = TAVO_getann (0); whole(r) = toc;
    clear a;
    TAVO_annopen ('big', info);
    got = 0;
    tic;
    while got < n
      p = TAVO_getann (0, page);
      got = got + numel (p);
    end
    paged(r) = toc;
    if exist ('tavo_annreads') == 3
      decoded = tavo_annreads (0);
    end
    theirs(r) = peer_call (to_peer, from_peer, 'rdann big atr', n);
  end
  peer_peak = peer_call (to_peer, from_peer, 'peak big atr', n);
  fclose (to_peer);
  fclose (from_peer);
  waitpid (pid);
  TAVO_annopen ('big', struct ('name', {}, 'stat', {}));
  % Our memory, in a process that has read nothing yet.
  f = fopen ('memory.m', 'w');
  fprintf (f, '%s\n', ...
    'TAVO_annopen (''big'', struct (''name'', ''atr'', ''stat'', ''WFDB_READ''));', ...
    's = fileread (''/proc/self/status''); before = sscanf (s(strfind (s, ''VmRSS:'') + 6:end), ''%d'', 1);', ...
    'f = fopen (''/proc/self/clear_refs'', ''w''); fprintf (f, ''5''); fclose (f);', ...
    'a = TAVO_getann (0);', ...
    's = fileread (''/proc/self/status''); peak = sscanf (s(strfind (s, ''VmHWM:'') + 6:end), ''%d'', 1);', ...
    'after = sscanf (s(strfind (s, ''VmRSS:'') + 6:end), ''%d'', 1);', ...
    'fprintf (''%d %d %d\n'', numel (a), peak - before, after - before);');
  fclose (f);
  command = sprintf ('"%s" --no-gui --quiet --norc --no-history --eval "addpath (''%s''); memory" 2>/dev/null', ...
                     fullfile (matlabroot (), 'bin', 'octave-cli'), fileparts (which ('TAVO_getann')));
  [status, text] = system (command);
  kb = sscanf (text, '%d');
  remove_temp_folder (here, dir);
catch err
  remove_temp_folder (here, dir);
  rethrow (err);
end
fprintf ('%d annotations, %d rounds alternating with the peer; seconds (best / median)\n', n, rounds);
fprintf ('TAVO_getann(0):              %6.3f / %6.3f\n', min (whole), median (whole));
fprintf ('TAVO_getann(0, %d) x %d:  %6.3f / %6.3f\n', page, n / page, min (paged), median (paged));
fprintf ('wfdb.rdann (whole file):     %6.3f / %6.3f\n', min (theirs), median (theirs));
fprintf ('ratio, whole read to rdann:  %.2f (best) %.2f (median)\n', min (whole) / min (theirs), median (whole) / median (theirs));
fprintf ('ratio, paged read to rdann:  %.2f (best) %.2f (median)\n', min (paged) / min (theirs), median (paged) / median (theirs));
if decoded >= 0
  fprintf ('the paged read decoded %d annotations for %d: %.2f per annotation\n', decoded, n, decoded / n);
end
if status == 0 && numel (kb) == 3 && kb(1) == n
  fprintf ('TAVO_getann(0) memory: peak %.0f MB above the start for a result of %.0f MB: %.2f x the result\n', ...
           kb(2) / 1024, kb(3) / 1024, kb(2) / kb(3));
else
  fprintf ('TAVO_getann(0) memory: not measured (%s)\n', strtrim (text));
end
fprintf ('wfdb.rdann memory: peak %.0f MB (tracemalloc)\n', peer_peak / 2^20);
