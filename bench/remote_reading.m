% Times TAVO_getvec(2) and TAVO_getvec(2, 650000) on MIT-BIH record 100
% read from the local file and from the tests' loopback HTTP server (a URL
% record name), counts the server's requests, and times the peer
% (wfdb-python, reading the same file locally and over the same server) in
% the same rounds. Run from the project root:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/remote_reading.m')"
% It then runs itself once more with WFDB_PAGESIZE=0 (one whole-file GET).
here = pwd;
bench = fileparts (mfilename ("fullpath"));
root = fileparts (bench);
addpath (bench, fullfile (root, "tests", "octave"));
setenv ("TAVO_SOURCE_DIR", root);
if (isempty (getenv ("TAVO_SHARED_DIR")))
  setenv ("TAVO_SHARED_DIR", fullfile (root, "..", "shared"));  # run() moves to bench/
endif
records = corpus_records ();
server = loopback_server (records);
log = fullfile (server.dir, "requests.log");
requests = @() numel (strfind (fileread (log), "/100.dat\t"));
setenv ("no_proxy", "*");
% The local record is found in its folder through "."; the remote one is
% opened from an empty folder, so that its signal file comes from the
% server too.
empty = tempname ();
mkdir (empty);
cd (records);
setenv ("WFDB", ".");
remote = [server.url "/100"];
page = str2double (getenv ("WFDB_PAGESIZE"));
if (isnan (page))
  page = 32768;
endif
peer = sprintf ("PYTHONPATH='%s' /usr/bin/python3 '%s' '%s' '%s' %d", ...
                fullfile (fileparts (fileparts (records)), "peers", "wfdb-python"), ...
                fullfile (bench, "remote_reading_peer.py"), records, server.url, page);
TAVO_isigopen ("100");
cd (empty);
TAVO_isigopen (remote);
runs = 10;
t = struct ("local_all", [], "remote_all", [], "local_block", [], "remote_block", [], ...
            "peer_local", [], "peer_remote", [], "floor", []);
counts = [];
for k = 1:runs
  cd (records);
  TAVO_isigopen ("100");
  tic; a = TAVO_getvec (2); t.local_all(end+1) = toc;
  TAVO_isigopen ("100");
  tic; b = TAVO_getvec (2, 650000); t.local_block(end+1) = toc;
  cd (empty);
  before = requests ();
  TAVO_isigopen (remote);
  opened = requests ();
  tic; c = TAVO_getvec (2); t.remote_all(end+1) = toc;
  after_all = requests ();
  TAVO_isigopen (remote);
  reopened = requests ();
  tic; d = TAVO_getvec (2, 650000); t.remote_block(end+1) = toc;
  counts(end+1, :) = [opened - before, after_all - opened, requests() - reopened];
  assert (isequal (a, b, c, d));
  [status, out] = system (peer);
  assert (status, 0, out);
  p = sscanf (out, "%f %f %f");
  t.peer_local(end+1) = p(1);
  t.peer_remote(end+1) = p(2);
  t.floor(end+1) = p(3);
endfor
loopback_server (server, "stop");
cd (here);
rmdir (empty);
pages = 1;
if (page > 0)
  pages = ceil (1950000 / page);
endif
ms = @(x) 1000 * median (x);
printf ("WFDB_PAGESIZE=%s, record 100 (1950000-byte signal file, %d page(s)), median of %d rounds\n", ...
        getenv ("WFDB_PAGESIZE"), pages, runs);
printf ("  TAVO_getvec(2):          local %7.2f ms, HTTP %7.2f ms, ratio %.2f\n", ...
        ms (t.local_all), ms (t.remote_all), median (t.remote_all) / median (t.local_all));
printf ("  TAVO_getvec(2, 650000):  local %7.2f ms, HTTP %7.2f ms, ratio %.2f\n", ...
        ms (t.local_block), ms (t.remote_block), median (t.remote_block) / median (t.local_block));
printf ("  peer rdrecord:           local %7.2f ms, HTTP %7.2f ms, ratio %.2f\n", ...
        ms (t.peer_local), ms (t.peer_remote), median (t.peer_remote) / median (t.peer_local));
printf ("  ours / peer over HTTP:   TAVO_getvec(2, 650000) %.2f, TAVO_getvec(2) %.2f\n", ...
        median (t.remote_block) / median (t.peer_remote), median (t.remote_all) / median (t.peer_remote));
printf ("  the server's floor:      a bare client's GETs of 100.dat's pages take %.2f ms\n", ms (t.floor));
printf ("  GETs of 100.dat: TAVO_isigopen %d; then TAVO_getvec(2) %d: %.2f per page of the record\n", ...
        counts(1, 1), counts(1, 2), (counts(1, 1) + counts(1, 2)) / pages);
printf ("                   TAVO_getvec(2, 650000) %d: %.2f per page of the record\n", ...
        counts(1, 3), (counts(1, 1) + counts(1, 3)) / pages);
if (isempty (getenv ("WFDB_PAGESIZE")))
  command = sprintf ("cd '%s' && WFDB_PAGESIZE=0 '%s' --no-gui --quiet --eval \"addpath('%s'); run('%s')\"", ...
                     here, fullfile (OCTAVE_HOME, "bin", "octave"), fileparts (which ("TAVO_getvec")), ...
                     fullfile (bench, "remote_reading.m"));
  system (command);
endif
