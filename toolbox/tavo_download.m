function report = tavo_download(db, folder, varargin)
% tavo_download  Mirror a PhysioNet database, or some of its records, into a folder.
%
%   tavo_download(DB, FOLDER)
%   tavo_download(DB, FOLDER, 'Records', RECORDS, ...)
%   REPORT = tavo_download(...)
%
%   Copies the records of database DB ('mitdb', its latest version, or
%   'mitdb/1.0.0'; see tavo_records) into FOLDER, made if missing, with the
%   files each record needs: its header, its signal files (those of each
%   segment, for a multi-segment record) and the annotation files that the
%   database's listing (SHA256SUMS.txt) has for it. Files keep the
%   database's folders (record '30/3000003' is FOLDER/30/3000003.hea ...),
%   and the RECORDS files come too, so that afterwards
%     setenv('WFDB', FOLDER)   % before the first gateway call of the session
%   reads the records locally.
%
%   Running it again resumes: a file already complete is skipped, and a
%   file a run left partial (FOLDER/NAME.part) is completed from where it
%   stopped, or fetched again if it is not a part of the file the server
%   has. A file takes its name only once it is whole, so a file under its
%   own name is complete. Each file is checked against the SHA-256 that
%   SHA256SUMS.txt gives for it, where the host can compute SHA-256 (in
%   Octave with hash, in MATLAB through Java); a file whose sum is wrong is
%   not kept, and a copy already there whose sum is wrong is replaced. A
%   database without SHA256SUMS.txt is mirrored unchecked, with the
%   annotation files its ANNOTATORS file names.
%
%   One line is printed per file (fetched, resumed, already complete,
%   failed and why) and a summary at the end. Files that fail do not stop
%   the others; then a warning (TAVO:download:incomplete) names them and
%   running again retries them. Names from the server that would lead out of
%   FOLDER ('..', absolute paths) are refused and count as failed.
%
%   Options (names in any case):
%     'Records'    the records to mirror (a name or a cell array of names,
%                  as tavo_records lists them); default all of them
%     'Verify'     false to skip the SHA-256 checks (default true)
%     'ChunkSize'  bytes asked for per request (default 8388608): what an
%                  interruption can lose
%     'Timeout'    seconds a request may take (default 60)
%
%   REPORT is a struct: database ('NAME/VERSION'), url, folder, records,
%   files (a struct array: name, outcome, bytes, message), failed (the
%   names of the files that failed) and bytes (transferred).
%
%   The requests go through the host's own web functions, as for
%   tavo_records. No library state is touched.
%
%   Example:
%     tavo_download('mitdb', 'mitdb', 'Records', {'100', '101'});
%     setenv('WFDB', 'mitdb');
%     x = tavo_rdsamp('100', 'To', 10);
%
%   See also tavo_records, tavo_databases, tavo_map.

caller = 'tavo_download';
if nargin < 2
  error('%s: DB and FOLDER are required', caller);
end
tavo_check_string(caller, 'FOLDER', folder);
opts = tavo_options(caller, struct('records', [], 'verify', true, 'chunksize', 8 * 2^20, ...
                                   'timeout', 60), varargin);
tavo_check_flag(caller, 'VERIFY', opts.verify);
check_positive(caller, 'CHUNKSIZE', opts.chunksize);
check_positive(caller, 'TIMEOUT', opts.timeout);
[url, name, version] = tavo_database_url(caller, db);
if isempty(opts.records) && ~ischar(opts.records)
  [records, folders] = tavo_read_records(caller, url, name, version);
  extra = strcat(folders, 'RECORDS');
else
  records = given_records(caller, opts.records);
  extra = {};
end
make_folder(caller, folder);
[listing, sums, annotators] = read_listing(caller, url);
verify = logical(opts.verify) && ~isempty(listing);
if verify && ~tavo_sha256()
  warning('TAVO:download:unchecked', '%s: this host cannot compute SHA-256; files are not checked', caller);
  verify = false;
end

state = struct('url', url, 'folder', folder, 'listing', {listing}, 'sums', {sums}, ...
               'verify', verify, 'chunk', opts.chunksize, 'timeout', opts.timeout, ...
               'done', {{}}, 'files', struct('name', {}, 'outcome', {}, 'bytes', {}, 'message', {}));
for k = 1:numel(records)
  state = mirror_record(caller, state, records{k}, annotators);
end
for k = 1:numel(extra)
  state = mirror_file(caller, state, extra{k}, false);
end

files = state.files;
outcomes = {files.outcome};
failed = {files(strcmp(outcomes, 'failed')).name};
bytes = sum([files.bytes]);
fprintf('%s: %s/%s into %s: %d records, %d files: %d fetched (%d resumed), %d already complete, %d failed; %d bytes transferred\n', ...
        caller, name, version, folder, numel(records), numel(files), ...
        sum(strcmp(outcomes, 'fetched') | strcmp(outcomes, 'resumed')), sum(strcmp(outcomes, 'resumed')), ...
        sum(strcmp(outcomes, 'kept')), numel(failed), bytes);
if ~isempty(failed)
  first = files(find(strcmp(outcomes, 'failed'), 1));
  warning('TAVO:download:incomplete', '%s: %d of %d files failed (the first, %s: %s); run it again to retry them', ...
          caller, numel(failed), numel(files), first.name, first.message);
end
if nargout > 0
  report = struct('database', [name '/' version], 'url', url, 'folder', folder, ...
                  'records', {records}, 'files', files, 'failed', {failed}, 'bytes', bytes);
end
end

function records = given_records(caller, records)
if ischar(records)
  records = {records};
end
if ~iscellstr(records)
  error('%s: RECORDS must be a record name or a cell array of record names', caller);
end
records = reshape(records, [], 1);
for k = 1:numel(records)
  if ~tavo_relative_name(records{k})
    error('%s: RECORDS: ''%s'' is not a record name inside the database', caller, records{k});
  end
end
end

function make_folder(caller, folder)
if exist(folder, 'dir') ~= 7
  [ok, message] = mkdir(folder);
  if ~ok
    error('%s: cannot make folder %s (%s)', caller, folder, message);
  end
end
end

function check_positive(caller, argument, value)
if ~isnumeric(value) || ~isscalar(value) || ~(value >= 1) || ~isfinite(value)
  error('%s: %s must be a positive number', caller, argument);
end
end

function [listing, sums, annotators] = read_listing(caller, url)
% The files SHA256SUMS.txt lists and their sums; without that file, the
% annotators of the ANNOTATORS file, to be tried for each record.
listing = {};
sums = {};
annotators = {};
address = [url '/SHA256SUMS.txt'];
[data, failure, message] = tavo_web_read(address);
if strcmp(failure, 'network')
  error('%s: %s', caller, tavo_web_failure(failure, message, address));
end
if isempty(failure)
  entries = regexp(char(data), '^([0-9a-fA-F]{64}) [ *]?([^\r\n]+?)\r?$', 'tokens', 'lineanchors');
  listing = cellfun(@(e) strtrim(e{2}), entries, 'UniformOutput', false);
  sums = cellfun(@(e) lower(e{1}), entries, 'UniformOutput', false);
  % Names leading out of the database are never looked at again.
  safe = cellfun(@tavo_relative_name, listing);
  listing = listing(safe);
  sums = sums(safe);
  return;
end
warning('TAVO:download:unlisted', '%s: %s: %s; files are not checked, and annotation files are those ANNOTATORS names', ...
        caller, address, tavo_web_failure(failure, message, address));
[data, failure] = tavo_web_read([url '/ANNOTATORS']);
if isempty(failure)
  lines = regexp(char(data), '[^\r\n]+', 'match');
  annotators = cellfun(@strtok, lines, 'UniformOutput', false);
  annotators = annotators(~cellfun(@isempty, regexp(annotators, '^[A-Za-z0-9_~+-]+$', 'once')));
end
end

function state = mirror_record(caller, state, record, annotators)
slash = find(record == '/', 1, 'last');
here = record(1:slash);
if any(record(slash + 1:end) == '.')
  % An EDF file or the like: the record is the file.
  state = mirror_file(caller, state, record, false);
else
  [state, text] = mirror_file(caller, state, [record '.hea'], false);
  [files, segments] = tavo_header_files(text);
  for k = 1:numel(segments)
    [state, segment_text] = mirror_file(caller, state, [here segments{k} '.hea'], false);
    files = [files, tavo_header_files(segment_text)];  %#ok<AGROW>
  end
  for k = 1:numel(files)
    state = mirror_file(caller, state, [here files{k}], false);
  end
end
if isempty(state.listing)
  for k = 1:numel(annotators)
    state = mirror_file(caller, state, [record '.' annotators{k}], true);
  end
else
  mine = state.listing(strncmp(state.listing, [record '.'], numel(record) + 1));
  for k = 1:numel(mine)
    state = mirror_file(caller, state, mine{k}, false);
  end
end
end

function [state, text] = mirror_file(caller, state, name, optional)
% Mirrors one file (a name relative to the database) and prints its line;
% TEXT is its contents when it is there. An OPTIONAL file the server does
% not have is passed over in silence.
text = '';
if any(strcmp(state.done, name))
  return;
end
state.done{end + 1} = name;
dest = fullfile(state.folder, name);
if ~tavo_relative_name(name)
  result = struct('outcome', 'failed', 'bytes', 0, 'message', 'the name leads out of the folder; refused', ...
                  'checked', false, 'from', 0);
else
  expected = '';
  if state.verify
    k = find(strcmp(state.listing, name), 1);
    if ~isempty(k)
      expected = state.sums{k};
    end
  end
  make_folder(caller, fileparts(dest));
  result = tavo_fetch_file([state.url '/' name], dest, expected, state.chunk, state.timeout);
end
if optional && strcmp(result.outcome, 'missing')
  return;
end
if strcmp(result.outcome, 'missing')
  result.outcome = 'failed';
  result.message = sprintf('not on the server (%s)', result.message);
end
checked = '';
if result.checked
  checked = ', SHA-256 right';
end
switch result.outcome
  case 'kept'
    line = ['already complete' checked];
  case 'fetched'
    line = sprintf('fetched, %d bytes%s', result.bytes, checked);
  case 'resumed'
    line = sprintf('resumed at byte %d, %d bytes fetched%s', result.from, result.bytes, checked);
  otherwise
    line = ['FAILED: ' result.message];
end
fprintf('%s: %s: %s\n', caller, name, line);
state.files(end + 1) = struct('name', name, 'outcome', result.outcome, 'bytes', result.bytes, ...
                              'message', result.message);
if any(strcmp(result.outcome, {'kept', 'fetched', 'resumed'})) && ~isempty(regexp(name, '\.hea$', 'once'))
  fid = fopen(dest, 'r');
  text = fread(fid, [1, Inf], '*char');
  fclose(fid);
end
end

%!shared server, top
%! % r3.dat (40000 bytes, fetched 4096 at a time) breaks off in its third
%! % request; r2.dat of demodb 1.1.0 has a wrong sum in SHA256SUMS.txt.
%! server = physionet_tree('fail-midway', 'r3.dat:3');
%! top = tempname(); mkdir(top);

%!function same_as_server(server, db, folder, names)
%!  for k = 1:numel(names)
%!    mine = fileread(fullfile(folder, names{k}));
%!    theirs = fileread(fullfile(server.tree, 'files', db, names{k}));
%!    assert(strcmp(mine, theirs), [names{k} ' differs from the server''s']);
%!  end

%!function outcomes = outcome_table(report)
%!  outcomes = [{report.files.name}; {report.files.outcome}]';

%!test
%! % A first mirror: everything but the two faulty files arrives; the one
%! % that broke off leaves its first 8192 bytes to resume from.
%! folder = fullfile(top, 'demodb');
%! lastwarn('');
%! [printed, report] = evalc('tavo_download(''demodb'', folder, ''ChunkSize'', 4096)');
%! assert(outcome_table(report), {
%!   'r1.hea', 'fetched'; 'r1.dat', 'fetched'; 'r1.atr', 'fetched'
%!   'r2.hea', 'fetched'; 'r2.dat', 'failed'
%!   'r3.hea', 'fetched'; 'r3.dat', 'failed'; 'r3.atr', 'fetched'; 'RECORDS', 'fetched'});
%! assert(report.failed, {'r2.dat', 'r3.dat'});
%! assert(report.database, 'demodb/1.1.0');
%! lines = strsplit(strtrim(printed), "\n");
%! assert(lines{1}, 'tavo_download: r1.hea: fetched, 101 bytes, SHA-256 right');
%! assert(lines{5}, 'tavo_download: r2.dat: FAILED: its SHA-256 differs from the one SHA256SUMS.txt gives');
%! assert(regexp(lines{7}, '^tavo_download: r3.dat: FAILED: the transfer broke off at byte 8192 \(.+\); run again to resume$'), 1);
%! assert(lines(strncmp(lines, 'tavo_download: demodb/1.1.0 into', 32)), {sprintf('tavo_download: demodb/1.1.0 into %s: 3 records, 9 files: 7 fetched (0 resumed), 0 already complete, 2 failed; %d bytes transferred', folder, report.bytes)});
%! assert(lastwarn(), sprintf('tavo_download: 2 of 9 files failed (the first, r2.dat: its SHA-256 differs from the one SHA256SUMS.txt gives); run it again to retry them'));
%! assert(exist(fullfile(folder, 'r2.dat'), 'file'), 0);
%! assert(exist(fullfile(folder, 'r3.dat'), 'file'), 0);
%! assert(dir(fullfile(folder, 'r3.dat.part')).bytes, 8192);
%! same_as_server(server, 'demodb/1.1.0', folder, {'r1.hea', 'r1.dat', 'r1.atr', 'r3.atr', 'RECORDS'});

%!test
%! % Run again: complete files are skipped without a request, r3.dat is
%! % resumed where it stopped (one byte of overlap), r2.dat fails again.
%! folder = fullfile(top, 'demodb');
%! before = numel(physionet_tree(server, 'log'));
%! [printed, report] = evalc('tavo_download(''demodb'', folder, ''ChunkSize'', 4096)');
%! assert(outcome_table(report), {
%!   'r1.hea', 'kept'; 'r1.dat', 'kept'; 'r1.atr', 'kept'
%!   'r2.hea', 'kept'; 'r2.dat', 'failed'
%!   'r3.hea', 'kept'; 'r3.dat', 'resumed'; 'r3.atr', 'kept'; 'RECORDS', 'kept'});
%! assert(any(strcmp(strsplit(printed, "\n"), 'tavo_download: r3.dat: resumed at byte 8192, 31816 bytes fetched, SHA-256 right')));
%! same_as_server(server, 'demodb/1.1.0', folder, {'r3.dat'});
%! requests = physionet_tree(server, 'log')(before + 1:end);
%! fetched = requests(! cellfun(@isempty, regexp(requests, '^GET /files/demodb/1.1.0/r\d\.(dat|hea|atr) ')));
%! assert(fetched{1}, 'GET /files/demodb/1.1.0/r2.dat bytes=0-4095 206');
%! r3 = fetched(strncmp(fetched, 'GET /files/demodb/1.1.0/r3.dat', 30));
%! assert(r3{1}, 'GET /files/demodb/1.1.0/r3.dat bytes=8191-12287 206');
%! assert(numel(r3), 8);
%! % A damaged copy is fetched again; reading the mirror then needs only it.
%! fid = fopen(fullfile(folder, 'r1.dat'), 'r+'); fwrite(fid, 'xx'); fclose(fid);
%! [printed, report] = evalc('tavo_download(''demodb'', folder, ''Records'', ''r1'')');
%! assert(outcome_table(report), {'r1.hea', 'kept'; 'r1.dat', 'fetched'; 'r1.atr', 'kept'});
%! same_as_server(server, 'demodb/1.1.0', folder, {'r1.dat'});
%! [status, output] = run_in_child("x = tavo_rdsamp('r3', 'Physical', false); a = tavo_rdann('r3', 'atr'); printf('%d %d %d %d\\n', size(x), x(end), numel(a.sample));", top, folder);
%! assert(status, 0, output);
%! assert(strtrim(output), '20000 1 143 100');

%!test
%! % Nested RECORDS files, a multi-segment record and an EDF file as a
%! % record: the database's folders kept, every segment's files there,
%! % the EDF file with its annotations; the library reads the record.
%! folder = fullfile(top, 'nestdb');
%! [printed, report] = evalc('tavo_download(''nestdb'', folder)');
%! names = {'p1/s1.hea', 'p1/s1.dat', 'p1/s1.qrs', 'p1/m1.hea', 'p1/m1_001.hea', 'p1/m1_002.hea', ...
%!          'p1/m1_001.dat', 'p1/m1_002.dat', 'p2/t1.hea', 'p2/t1.dat', 'p2/e1.edf', 'p2/e1.edf.seizures', ...
%!          'RECORDS', 'p1/RECORDS', 'p2/RECORDS'};
%! assert({report.files.name}, names);
%! assert(all(strcmp({report.files.outcome}, 'fetched')));
%! assert(report.records, {'p1/s1'; 'p1/m1'; 'p2/t1'; 'p2/e1.edf'});
%! same_as_server(server, 'nestdb/2.0', folder, names);
%! [status, output] = run_in_child("TAVO_isigopen('p1/m1'); x = TAVO_getvec(1); printf('%d %d %d %d\\n', size(x), x([300 400]));", top, folder);
%! assert(status, 0, output);
%! assert(strtrim(output), '400 1 -32768 -17');

%!test
%! % Names from the server leading out of FOLDER are refused: nothing is
%! % written beside it or at the absolute path.
%! parent = fullfile(top, 'evil'); mkdir(parent);
%! folder = fullfile(parent, 'evildb');
%! [printed, report] = evalc('tavo_download(''evildb'', folder)');
%! assert(outcome_table(report), {
%!   'ok1.hea', 'fetched'; 'ok1.dat', 'fetched'; '../outside.dat', 'failed'
%!   'evil.hea', 'fetched'; '/tmp/tavo-absolute.dat', 'failed'; 'RECORDS', 'fetched'});
%! assert(report.files(3).message, 'the name leads out of the folder; refused');
%! assert({dir(parent).name}, {'.', '..', 'evildb'});
%! assert(exist('/tmp/tavo-absolute.dat', 'file'), 0);

%!test
%! % Variants: a database without SHA256SUMS.txt (unchecked, annotation
%! % files from ANNOTATORS, the wrong r2.dat kept), a server that ignores
%! % ranges, checks turned off.
%! cases = {
%!   'opt,status=404,only=SHA256SUMS.txt', 'demodb/1.1.0', {}, 'TAVO:download:unlisted'
%!   'opt,norange', 'demodb/1.0.0', {}, ''
%!   '', 'demodb/1.1.0', {'Verify', false, 'Records', {'r2'}}, ''
%! };
%! for k = 1:size(cases, 1)
%!   folder = fullfile(top, sprintf('variant%d', k));
%!   env = physionet_tree_env(server, [server.url '/' cases{k, 1}]);
%!   lastwarn('', '');
%!   [printed, report] = evalc('tavo_download(cases{k, 2}, folder, ''ChunkSize'', 1000, cases{k, 3}{:})');
%!   clear env;
%!   [~, id] = lastwarn();
%!   assert(id, cases{k, 4});
%!   assert(isempty(report.failed), cases{k, 1});
%!   names = {report.files.name};
%!   same_as_server(server, cases{k, 2}, folder, names);
%!   assert(any(strcmp(names, 'r2.dat')));
%!   assert(any(strcmp(names, 'r1.atr')), k ~= 3);
%! end

%!test
%! % Arguments, each error naming the one at fault.
%! folder = fullfile(top, 'never');
%! cases = {
%!   {'demodb'}, 'tavo_download: DB and FOLDER are required'
%!   {'demodb', 3}, 'tavo_download: FOLDER must be a non-empty string'
%!   {'demodb', folder, 'Records', {'r1', '../r2'}}, 'tavo_download: RECORDS: ''../r2'' is not a record name inside the database'
%!   {'demodb', folder, 'Records', 7}, 'tavo_download: RECORDS must be a record name or a cell array of record names'
%!   {'demodb', folder, 'ChunkSize', 0}, 'tavo_download: CHUNKSIZE must be a positive number'
%!   {'demodb', folder, 'Verify', 'yes'}, 'tavo_download: VERIFY must be true or false'
%!   {'demodb', folder, 'Speed', 1}, 'tavo_download: unknown option ''Speed'''
%!   {'nodb', folder}, sprintf('tavo_download: no database ''nodb'' in the list of %s', server.url)
%! };
%! for k = 1:size(cases, 1)
%!   assert_error(@() tavo_download(cases{k, 1}{:}), cases{k, 2});
%! end
%! assert(exist(folder, 'dir'), 0);

%!test
%! physionet_tree(server, 'stop');
%! confirm_recursive_rmdir(false, 'local');
%! rmdir(top, 's');
