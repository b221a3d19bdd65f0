% Reading MIT-BIH record 100 by URL from the tests' loopback server with a
% fixed wait before every answer (0, 10 and 50 ms: the round trip of the
% internet), ours and the peer (wfdb-python) alternating in the same run:
%   whole:    TAVO_isigopen(URL) + TAVO_getvec(2)   vs  rdrecord (digital)
%   rdsamp:   tavo_rdsamp(URL)                      vs  rdrecord (physical)
%   tail:     TAVO_isigopen(URL) + the 10 s that start a minute before the
%             end, TAVO_getvec(2, 3600, 628400)     vs  rdrecord(sampfrom, sampto)
% Each figure is the median of ROUNDS rounds, with the GETs each side made
% (counted in the server's log) and the ratio ours / peer; at 0 ms also
% the local read of the same record and the ratio to it. Our reads start
% cold (more than 2 s after the last open, so that no header is reused),
% so the benchmark takes a few minutes. Run from the
% project root:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/remote_latency.m')"
% with TAVO_SHARED_DIR naming the shared data (default ../shared).
bench = fileparts(mfilename('fullpath'));
root = fileparts(bench);
addpath(bench, fullfile(root, 'tests', 'octave'));
setenv('TAVO_SOURCE_DIR', root);
if isempty(getenv('TAVO_SHARED_DIR'))
  setenv('TAVO_SHARED_DIR', fullfile(root, '..', 'shared'));
end
records = corpus_records();
peer = sprintf('PYTHONPATH=''%s'' /usr/bin/python3 ''%s''', ...
               fullfile(fileparts(fileparts(records)), 'peers', 'wfdb-python'), ...
               fullfile(bench, 'remote_latency_peer.py'));
setenv('no_proxy', '*');
here = pwd;
empty = tempname();
mkdir(empty);
cleanup = onCleanup(@() cd(here));
rounds = 7;
delays = [0 10 50];
tail_start = 650000 - 21600;
modes = {'whole', 'rdsamp', 'tail'};
ours = zeros(numel(delays), numel(modes));
theirs = zeros(numel(delays), numel(modes));
our_gets = zeros(numel(delays), numel(modes));
their_gets = zeros(numel(delays), numel(modes));

% The local read, for the ratio at 0 ms: found through WFDB (a URL record
% is opened where it says, whatever the path).
setenv('WFDB', records);
local = zeros(rounds, 1);
cd(empty);

for d = 1:numel(delays)
  server = loopback_server(records, delays(d));
  log = fullfile(server.dir, 'requests.log');
  url = [server.url '/100'];
  t_ours = zeros(rounds, numel(modes));
  t_theirs = zeros(rounds, numel(modes));
  for r = 0:rounds
    if d == 1
      tic;
      TAVO_isigopen('100');
      x = TAVO_getvec(2);
      if r > 0
        local(r) = toc;
      end
    end
    for m = 1:numel(modes)
      % Each of our reads starts cold: the header is not the one the
      % library keeps for the opens of the next seconds.
      pause(2.1);
      before = log_line_count(log);
      tic;
      switch modes{m}
        case 'whole'
          TAVO_isigopen(url);
          x = TAVO_getvec(2);
          rows = size(x, 1);
        case 'rdsamp'
          x = tavo_rdsamp(url);
          rows = size(x, 1);
        case 'tail'
          TAVO_isigopen(url);
          x = TAVO_getvec(2, 3600, tail_start);
          rows = size(x, 1);
      end
      seconds = toc;
      gets = log_line_count(log) - before;
      expected = 650000;
      if strcmp(modes{m}, 'tail')
        expected = 3600;
      end
      if rows ~= expected
        error('remote_latency: %s read %d rows, not %d', modes{m}, rows, expected);
      end
      peer_mode = modes{m};
      if strcmp(peer_mode, 'rdsamp')
        peer_mode = 'physical';
      end
      before_peer = log_line_count(log);
      [status, out] = system(sprintf('%s ''%s'' %s', peer, server.url, peer_mode));
      if status ~= 0
        error('remote_latency: the peer failed: %s', out);
      end
      reply = sscanf(out, '%f %d');
      if r > 0  % round 0 warms both up
        t_ours(r, m) = seconds;
        t_theirs(r, m) = reply(1);
        our_gets(d, m) = gets;
        their_gets(d, m) = log_line_count(log) - before_peer;
      end
    end
  end
  loopback_server(server, 'stop');
  ours(d, :) = median(t_ours, 1);
  theirs(d, :) = median(t_theirs, 1);
end
cd(here);
rmdir(empty);

fprintf('Record 100 by URL, median of %d rounds alternating with the peer; ms, GETs (header and signal file)\n', rounds);
fprintf('%-7s %6s | %9s %5s | %9s %5s | %6s\n', 'read', 'delay', 'ours', 'GETs', 'peer', 'GETs', 'ratio');
for m = 1:numel(modes)
  for d = 1:numel(delays)
    fprintf('%-7s %4d ms | %9.1f %5d | %9.1f %5d | %6.2f\n', modes{m}, delays(d), 1000 * ours(d, m), ...
            our_gets(d, m), 1000 * theirs(d, m), their_gets(d, m), ours(d, m) / theirs(d, m));
  end
end
fprintf('At 0 ms, TAVO_isigopen + TAVO_getvec(2) by URL / the same read of the local file: %.2f (local %.1f ms)\n', ...
        ours(1, 1) / median(local), 1000 * median(local));

