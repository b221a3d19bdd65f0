function result = tavo_fetch_file(url, dest, expected, chunk, timeout)
% Mirrors the file at URL as DEST, checked against the SHA-256 EXPECTED
% (lower-case hex; '' checks nothing). The bytes arrive in ranged requests
% of CHUNK bytes, appended to DEST.part, which takes the name DEST only once
% the file is whole (and its sum right): so a DEST is always complete, and
% a DEST.part left by an interrupted run is where the next run resumes.
% RESULT has fields outcome ('kept', 'fetched', 'resumed', 'missing' for a
% file the server does not have, 'failed'), bytes (transferred), message
% and checked (the sum was compared).
result = struct('outcome', '', 'bytes', 0, 'message', '', 'checked', false, 'from', 0);
check = ~isempty(expected);
if exist(dest, 'file') == 2
  if ~check
    result.outcome = 'kept';
    return;
  end
  if strcmp(tavo_sha256(dest), expected)
    result.outcome = 'kept';
    result.checked = true;
    return;
  end
  % A stale or damaged copy: replaced once a right one has arrived.
end
part = [dest '.part'];
offset = file_size(part);
result.from = offset;
if offset > 0 && check && strcmp(tavo_sha256(part), expected)
  result = finish(result, part, dest, 'resumed');
  result.checked = true;
  return;
end

% At most two passes: the resumed one, and one from the start when the
% part turns out not to be a prefix of the file.
for pass = 1:2
  [offset, bytes, failure, message] = transfer(url, part, offset, chunk, timeout);
  result.bytes = result.bytes + bytes;
  if isempty(failure) && check && ~strcmp(tavo_sha256(part), expected)
    failure = 'sum';
  end
  if isempty(failure)
    if result.from > 0 && pass == 1
      result = finish(result, part, dest, 'resumed');
    else
      result = finish(result, part, dest, 'fetched');
    end
    result.checked = check;
    return;
  end
  if ~(result.from > 0 && pass == 1 && any(strcmp(failure, {'server', 'sum', 'mismatch'})))
    break;
  end
  delete(part);
  offset = 0;
end
switch failure
  case 'sum'
    delete(part);
    result.outcome = 'failed';
    result.message = 'its SHA-256 differs from the one SHA256SUMS.txt gives';
  case 'mismatch'
    delete(part);
    result.outcome = 'failed';
    result.message = 'the server does not give the same bytes for the same range twice';
  otherwise
    if strcmp(failure, 'server') && offset == 0
      result.outcome = 'missing';
    else
      result.outcome = 'failed';
    end
    message = regexprep(message, '^__restful_service__: ', '');
    if offset > 0
      result.message = sprintf('the transfer broke off at byte %d (%s); run again to resume', offset, message);
    else
      result.message = message;
    end
end
end

function [offset, bytes, failure, message] = transfer(url, part, offset, chunk, timeout)
% Appends to PART from byte OFFSET to the end of the file. Each request
% after the first asks for one byte already held, which must come back
% the same: a server that ignores ranges, or serves another file now, is
% caught there.
bytes = 0;
failure = '';
message = '';
last = [];
if offset > 0
  fid = fopen(part, 'r');
  fseek(fid, -1, 'eof');
  last = fread(fid, 1, '*uint8');
  fclose(fid);
end
while true
  if offset == 0
    first = 0;
    count = chunk;
  else
    first = offset - 1;
    count = chunk + 1;
  end
  [data, failure, message] = tavo_web_read(url, first, count, timeout);
  if strcmp(failure, 'server') && offset == 0
    % An empty file cannot satisfy a range, and some servers refuse ranges.
    [data, failure, message] = tavo_web_read(url, [], [], timeout);
    count = numel(data) + 1;
  end
  if ~isempty(failure)
    return;
  end
  bytes = bytes + numel(data);
  if numel(data) > count
    % The range was ignored: this is the whole file.
    write_bytes(part, data, 'w');
    offset = numel(data);
    return;
  end
  ended = numel(data) < count;
  if offset > 0
    if isempty(data) || data(1) ~= last
      failure = 'mismatch';
      return;
    end
    data = data(2:end);
    write_bytes(part, data, 'a');
  else
    write_bytes(part, data, 'w');
  end
  offset = offset + numel(data);
  if ~isempty(data)
    last = data(end);
  end
  if ended
    return;
  end
end
end

function write_bytes(file, data, mode)
fid = fopen(file, mode);
if fid < 0
  error('tavo_download: cannot write %s', file);
end
count = fwrite(fid, data, 'uint8');
if fclose(fid) ~= 0 || count ~= numel(data)
  error('tavo_download: cannot write %s', file);
end
end

function result = finish(result, part, dest, outcome)
if exist(dest, 'file') == 2
  delete(dest);
end
[ok, message] = movefile(part, dest);
if ~ok
  error('tavo_download: cannot rename %s to %s (%s)', part, dest, message);
end
result.outcome = outcome;
end

function n = file_size(file)
n = 0;
info = dir(file);
if numel(info) == 1 && ~info.isdir
  n = info.bytes;
end
end
