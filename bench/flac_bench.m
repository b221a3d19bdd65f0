% Times the FLAC format 516 through the gateways against wfdb-python, in
% one run, alternating: MIT-BIH record 100 (650,000 frames, 2 signals) is
% converted to format 516 by our own writer in a temporary folder, then
% each round times TAVO_getvec(2, 650000) and TAVO_getvec(2, 1000, 600000)
% (a seek to frame 600,000 and 1,000 frames), best of 3, and TAVO_putvec
% of the same matrix until the file is complete; then the peer's rdrecord
% (whole, and frames 600,000 to 601,000), best of 3, and wrsamp of the
% same samples. Figures are the best of all rounds. Run from the
% project root:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/flac_bench.m')"
% with TAVO_SHARED_DIR naming the shared data (default ../shared).
addpath (fileparts (mfilename ("fullpath")));
records = corpus_records ();
peer = fullfile (records, "..", "..", "peers", "wfdb-python");
peer_script = fullfile (fileparts (mfilename ("fullpath")), "flac_peer.py");
here = pwd;
folder = tempname ();
mkdir (folder);
unwind_protect
  cd (records);
  setenv ("WFDB", ".");
  s = TAVO_isigopen ("100");
  x = TAVO_getvec (2, 650000);
  cd (folder);
  setenv ("WFDB", ".");
  [s.fmt] = deal (516);
  [s.fname] = deal ("100.dat");
  TAVO_setsampfreq (360);
  TAVO_osigfopen (s);
  TAVO_putvec (x);
  TAVO_newheader ("100");
  TAVO_osigfopen (struct ([]));     % completes the stream
  info = dir ("100.dat");
  ours_bytes = info.bytes;
  [s.fname] = deal ("w100.dat");

  runs = 10;
  ours = inf (1, 3);
  theirs = inf (1, 3);
  for k = 1:runs
    for r = 1:3
      TAVO_isigopen ("100");
      tic; m = TAVO_getvec (2, 650000); ours(1) = min (ours(1), toc);
      tic; part = TAVO_getvec (2, 1000, 600000); ours(2) = min (ours(2), toc);
    endfor
    assert (m, x);
    assert (part, x(600001:601000, :));
    TAVO_osigfopen (s);
    tic; TAVO_putvec (x); TAVO_osigfopen (struct ([])); ours(3) = min (ours(3), toc);

    [status, out] = system (sprintf ("PYTHONPATH='%s' /usr/bin/python3 '%s' '%s'", peer, peer_script, folder));
    assert (status, 0, out);
    figures = sscanf (out, "%f");
    theirs = min (theirs, figures(1:3)');
    peer_bytes = figures(4);
  endfor
  names = {"read TAVO_getvec(2, 650000) / rdrecord", ...
           "seek to frame 600000 + 1000 frames", ...
           "write TAVO_putvec, file complete / wrsamp"};
  for i = 1:3
    printf ("%-44s ours %8.3f ms   peer %8.3f ms   ratio %.3f\n", names{i}, 1000 * ours(i), ...
            1000 * theirs(i), ours(i) / theirs(i));
  endfor
  printf ("file size: ours %d bytes, peer %d bytes, ratio %.4f (best of %d rounds)\n", ours_bytes, ...
          peer_bytes, ours_bytes / peer_bytes, runs);
unwind_protect_cleanup
  cd (here);
  confirm_recursive_rmdir (false, "local");
  rmdir (folder, "s");
end_unwind_protect
