function [results, errors] = tavo_map(fn, records, varargin)
% tavo_map  Call a function for every record, in parallel where the host can.
%
%   RESULTS = tavo_map(FN, RECORDS)
%   RESULTS = tavo_map(FN, RECORDS, 'Workers', N)
%   [RESULTS, ERRORS] = tavo_map(...)
%
%   Calls FN(RECORD) for each record name of the cell array RECORDS (as
%   tavo_records lists them) and returns what each call returns in the
%   cell array RESULTS, of the size of RECORDS. A call that raises an error
%   does not stop the others: its result is [] and ERRORS (a cell array of
%   the same size, [] where the call succeeded) holds a struct with fields
%   record, message and identifier. Without ERRORS, a warning
%   (TAVO:map:failed) says how many records failed and why the first did.
%
%   The calls run in N worker processes at once (default: one per
%   processor core, at most one per record):
%     Octave  with the parallel package (Debian's octave-parallel; loaded
%             here when installed), through parcellfun. The workers are
%             Octave processes of their own, working in this session's
%             folder with its path. They stay for the next call (each
%             takes about 0.1 s to start; parcellfun_set_nproc(0) stops
%             them), unless a variable their signal library reads at its
%             start (WFDB, WFDBCAL, WFDB_PAGESIZE, the proxy and
%             certificate variables ...) has changed since: then new ones
%             are started, with this session's environment.
%     MATLAB  with the Parallel Computing Toolbox, through parfor, in the
%             current pool or the one parfor starts; use a pool of
%             processes, not threads, since the signal library keeps one
%             state per process.
%   Otherwise, or with 'Workers', 1, the calls run one after another in
%   this session. Each worker process has its own signal library, so
%   records of different workers never share library state; the records a
%   worker runs follow one another in its library, as in a serial loop.
%   FN is a function handle (or name) that the workers can call: a
%   function on the path or an anonymous function, not a subfunction.
%
%   Options (names in any case):
%     'Workers'  the number of worker processes (a positive integer)
%     'Cluster'  (Octave) the connections that the parallel package's
%                pconnect returned: the calls are spread over those
%                machines' servers (netcellfun) instead; see the README
%
%   Library state left: that of FN's calls when they ran in this session;
%   none when they ran in workers.
%
%   Example, with beat_count.m on the path holding
%     function n = beat_count(record)
%     ann = tavo_rdann(record, 'atr');
%     n = numel(ann.sample);
%     end
%   and the folder that tavo_download('mitdb', 'mitdb') wrote:
%     setenv('WFDB', 'mitdb');   % before the first gateway call
%     [beats, errors] = tavo_map(@beat_count, tavo_records('mitdb'), 'Workers', 4);
%
%   See also tavo_records, tavo_download, parcellfun, parfor.

persistent worker_environment
caller = 'tavo_map';
if nargin < 2
  error('%s: FN and RECORDS are required', caller);
end
if ischar(fn) && ~isempty(fn) && size(fn, 1) == 1
  fn = str2func(fn);
end
if ~isa(fn, 'function_handle')
  error('%s: FN must be a function handle or a function name', caller);
end
if ischar(records) && size(records, 1) == 1
  records = {records};
end
if ~iscell(records)
  error('%s: RECORDS must be a cell array of record names', caller);
end
opts = tavo_options(caller, struct('workers', [], 'cluster', []), varargin);
is_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
workers = opts.workers;
if isempty(workers)
  workers = processor_count(is_octave);
elseif ~isnumeric(workers) || ~isscalar(workers) || ~(workers >= 1) || workers ~= round(workers) || isinf(workers)
  error('%s: WORKERS must be a positive integer', caller);
end
n = numel(records);
workers = min(workers, n);
call = @(record) tavo_map_call(fn, record);

if ~isempty(opts.cluster)
  if ~is_octave || ~parallel_package()
    error('%s: CLUSTER needs Octave''s parallel package', caller);
  end
  outcomes = netcellfun(opts.cluster, call, records, 'UniformOutput', false);
elseif workers > 1 && is_octave && parallel_package()
  % The workers stay for the next call (each takes about 0.1 s to start),
  % unless the environment their libraries read has changed since.
  environment = library_environment();
  if ~isequal(worker_environment, environment)
    parcellfun_set_nproc(0);
    worker_environment = environment;
    atexit('tavo_map_call', false);  % registered once
    atexit('tavo_map_call');
  end
  outcomes = parcellfun(workers, call, records, 'UniformOutput', false, 'VerboseLevel', 0);
elseif workers > 1 && ~is_octave && ~isempty(ver('parallel'))
  outcomes = cell(size(records));
  parfor (k = 1:n, workers)
    outcomes{k} = tavo_map_call(fn, records{k});
  end
else
  if workers > 1 && ~isempty(opts.workers)
    warning('TAVO:map:serial', '%s: %s; the records run one after another', caller, ...
            'no parallel package (Octave''s parallel, MATLAB''s Parallel Computing Toolbox) is installed');
  end
  outcomes = cell(size(records));
  for k = 1:n
    outcomes{k} = call(records{k});
  end
end

results = cell(size(records));
errors = cell(size(records));
for k = 1:n
  outcome = outcomes{k};
  if outcome{1}
    results{k} = outcome{2};
  else
    errors{k} = struct('record', records{k}, 'message', outcome{2}, 'identifier', outcome{3});
  end
end
failed = find(~cellfun(@isempty, errors));
if nargout < 2 && ~isempty(failed)
  first = errors{failed(1)};
  name = first.record;
  if ~ischar(name)
    name = sprintf('record %d', failed(1));
  end
  warning('TAVO:map:failed', '%s: %d of %d records failed (the first, %s: %s)', ...
          caller, numel(failed), n, name, first.message);
end
end

function ok = parallel_package()
% Octave's parallel package, loaded if installed and not yet loaded.
ok = exist('parcellfun') ~= 0;
if ~ok
  try
    pkg('load', 'parallel');  % Octave only
  catch
  end
  ok = exist('parcellfun') ~= 0;
end
end

function values = library_environment()
% The variables the signal library and the web functions read when a
% process starts, which a worker keeps for its life.
names = {'WFDB', 'WFDBCAL', 'WFDBANNSORT', 'WFDBGVMODE', 'WFDB_PAGESIZE', 'WFDB_NET_TIMEOUT', ...
         'WFDB_NET_DEBUG', 'WFDBPASSWORD', 'CURL_CA_BUNDLE', 'SSL_CERT_FILE', 'http_proxy', ...
         'https_proxy', 'no_proxy', 'HTTP_PROXY', 'HTTPS_PROXY', 'NO_PROXY', 'TZ'};
values = cellfun(@getenv, names, 'UniformOutput', false);
end

function n = processor_count(is_octave)
n = 1;
if is_octave
  n = nproc();  % Octave only
elseif usejava('jvm')
  n = double(java.lang.Runtime.getRuntime().availableProcessors());
end
end

%!shared here, folder, names
%! % Four small records written in a scratch folder, and one name that
%! % is no record.
%! here = pwd();
%! folder = tempname(); mkdir(folder); cd(folder);
%! for k = 1:4
%!   tavo_wrsamp(sprintf('rec%d', k), repmat((1:100)' * k, 1, k) / 200, 250);
%! end
%! names = {'rec1', 'rec2', 'nothing', 'rec3', 'rec4'};

%!test
%! % Serially and in 1, 2 or 3 workers: the same results, the same error
%! % for the name that is no record, and the work spread over processes other
%! % than this one.
%! expected = {[100 1 0.5], [100 2 1], [], [100 3 1.5], [100 4 2]};
%! for workers = [1 2 3]
%!   [results, errors] = tavo_map(@record_shape, names, 'Workers', workers);
%!   assert(size(results), size(names));
%!   for k = 1:numel(names)
%!     if isempty(expected{k})
%!       assert(results{k}, []);
%!       assert(errors{k}.record, 'nothing');
%!       assert(! isempty(errors{k}.message));
%!     else
%!       assert(results{k}(1:3), expected{k}, 1e-3);
%!       assert(errors{k}, []);
%!     end
%!   end
%!   pids = unique(cellfun(@(r) r(end), results(! cellfun(@isempty, results))));
%!   if workers == 1
%!     assert(pids, getpid());
%!   else
%!     % (a worker slow to start may get no record)
%!     assert(numel(pids) >= 2 && numel(pids) <= workers);
%!     assert(! any(pids == getpid()));
%!   end
%! end

%!test
%! % Workers do not share this session's library: the signals opened
%! % here are not open there. A function name works as a handle does.
%! TAVO_isigopen('rec4');
%! first = TAVO_getvec(4, 1);
%! TAVO_isigopen('rec4');
%! results = tavo_map(@(r) TAVO_getvec(4, 1), {'rec1', 'rec2'}, 'Workers', 2);
%! assert(! isequal(results{1}, first) && ! isequal(results{2}, first));
%! assert(TAVO_getvec(4, 1), first);
%! assert(tavo_map('numel', {'ab', 'abc'}, 'Workers', 2), {2, 3});

%!test
%! % Workers stay for the next call, and are started afresh when WFDB
%! % has changed: they always read the path this session has.
%! probe = @(r) {getpid(), getenv('WFDB')};
%! first = tavo_map(probe, {1, 2, 3, 4}, 'Workers', 2);
%! again = tavo_map(probe, {1, 2, 3, 4}, 'Workers', 2);
%! pid = @(results) unique(cellfun(@(r) r{1}, results));
%! assert(isempty(setdiff(pid(again), pid(first))));
%! wfdb = getenv('WFDB');
%! setenv('WFDB', '. /elsewhere');
%! moved = tavo_map(probe, {1, 2, 3, 4}, 'Workers', 2);
%! setenv('WFDB', wfdb);
%! assert(isempty(intersect(pid(moved), pid(first))));
%! assert(unique(cellfun(@(r) r{2}, moved, 'UniformOutput', false)), {'. /elsewhere'});

%!test
%! % Without ERRORS, failures are a warning naming the first.
%! lastwarn('', '');
%! results = tavo_map(@(r) error('my:id', 'no %s here', r), {'x', 'y'}, 'Workers', 1);
%! [text, id] = lastwarn();
%! assert(id, 'TAVO:map:failed');
%! assert(text, 'tavo_map: 2 of 2 records failed (the first, x: no x here)');
%! assert(results, {[], []});

%!test
%! cases = {
%!   {@numel}, 'tavo_map: FN and RECORDS are required'
%!   {3, {'a'}}, 'tavo_map: FN must be a function handle or a function name'
%!   {@numel, 7}, 'tavo_map: RECORDS must be a cell array of record names'
%!   {@numel, {'a'}, 'Workers', 0}, 'tavo_map: WORKERS must be a positive integer'
%!   {@numel, {'a'}, 'Workers', 1.5}, 'tavo_map: WORKERS must be a positive integer'
%!   {@numel, {'a'}, 'Threads', 2}, 'tavo_map: unknown option ''Threads'''
%! };
%! for k = 1:size(cases, 1)
%!   assert_error(@() tavo_map(cases{k, 1}{:}), cases{k, 2});
%! end

%!test
%! cd(here);
%! confirm_recursive_rmdir(false, 'local');
%! rmdir(folder, 's');
