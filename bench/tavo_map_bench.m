% tavo_map's speed-up on 1, 2, 4 and 8 workers, beside wfdb-python doing the
% same work in a multiprocessing pool of as many processes, alternating in
% one run. The records: 24 generated records of 30 minutes (2 signals at
% 360 Hz, format 212, 648,000 frames) in a temporary folder; the work per
% record: bench/map_work.m. Each figure is the whole call: "cold", the
% first call, starting its worker processes (about 0.1 s each, one after
% another); "warm", the next call, which finds them (tavo_map keeps them);
% the peer makes its pool in each call (fork). Best and median of ROUNDS
% (default 3). Run from the project root:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/tavo_map_bench.m')"
if ~exist('rounds', 'var')
  rounds = 3;
end
bench_dir = fileparts(mfilename('fullpath'));
addpath(bench_dir);
pkg('load', 'parallel');  % tavo_map's workers; the benchmark starts them afresh per figure
peers = fullfile(shared_data(), 'peers', 'wfdb-python');
here = pwd();
folder = tempname();
mkdir(folder);
cleanup = onCleanup(@() remove_temp_folder(here, folder));
cd(folder);
setenv('WFDB', '.');
count = 24;
names = cell(1, count);
t = (1:648000)' / 360;
for k = 1:count
  names{k} = sprintf('gen%02d', k);
  x = [sin(2 * pi * (1 + k / 10) * t) + 0.1 * cos(2 * pi * 50 * t), 0.5 * cos(2 * pi * 0.3 * t)];
  tavo_wrsamp(names{k}, x, 360, 'Format', 212);
end
fprintf('tavo_map over %d records of 648000 x 2 (format 212), work: map_work.m; %d rounds\n', count, rounds);
fprintf('Octave %s, %d processor cores (shared with other jobs)\n', version(), nproc());
fprintf('(the peer''s filter rounds differently: its peak count differs slightly from ours)\n');
workers = [1 2 4 8];
cold = zeros(numel(workers), rounds);
ours = zeros(numel(workers), rounds);
theirs = zeros(numel(workers), rounds);
peer = sprintf('cd ''%s'' && PYTHONPATH=''%s'' /usr/bin/python3 ''%s'' ', folder, peers, fullfile(bench_dir, 'map_peer.py'));
expected = [];
for r = 1:rounds
  for w = 1:numel(workers)
    parcellfun_set_nproc(0);
    start = tic();
    tavo_map(@map_work, names, 'Workers', workers(w));
    cold(w, r) = toc(start);
    start = tic();
    [results, errors] = tavo_map(@map_work, names, 'Workers', workers(w));
    ours(w, r) = toc(start);
    if any(~cellfun(@isempty, errors))
      error('tavo_map_bench: a record failed: %s', errors{find(~cellfun(@isempty, errors), 1)}.message);
    end
    total = sum(cellfun(@sum, results));
    [status, reply] = system([peer sprintf('%d %s', workers(w), strjoin(names, ' '))]);
    if status ~= 0
      error('tavo_map_bench: the peer failed: %s', reply);
    end
    answer = sscanf(reply, '%f %d');
    theirs(w, r) = answer(1);
    if isempty(expected)
      expected = total;
    end
    if total ~= expected
      error('tavo_map_bench: %d workers found %d peaks, not %d', workers(w), total, expected);
    end
  end
end
fprintf('%-8s %10s %9s %10s %10s %9s %10s %10s %9s %10s\n', 'workers', 'cold best', 'speed-up', ...
        'warm best', 'warm med', 'speed-up', 'peer best', 'peer med', 'speed-up', 'warm/peer');
for w = 1:numel(workers)
  fprintf('%-8d %10.3f %9.2f %10.3f %10.3f %9.2f %10.3f %10.3f %9.2f %10.2f\n', workers(w), ...
          min(cold(w, :)), min(cold(1, :)) / min(cold(w, :)), min(ours(w, :)), median(ours(w, :)), ...
          min(ours(1, :)) / min(ours(w, :)), min(theirs(w, :)), median(theirs(w, :)), ...
          min(theirs(1, :)) / min(theirs(w, :)), min(ours(w, :)) / min(theirs(w, :)));
end
fprintf('(seconds for the whole call over %d records; speed-up against 1 worker of the same column)\n', count);
