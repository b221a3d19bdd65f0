function [records, folders] = tavo_read_records(caller, url, name, version)
% The record names of the database at URL (NAME/VERSION, for messages): its
% RECORDS file, and those of the folders it names, depth first in file
% order; FOLDERS are the folders read ('' first), each ending in '/'.
records = cell(0, 1);
folders = {''};
pending = {''};
while ~isempty(pending)
  folder = pending{1};
  pending(1) = [];
  [names, nested] = read_records_file(caller, url, folder, name, version);
  records = [records; names];  %#ok<AGROW>
  % A server's listing must not make the walk endless.
  if numel(folders) + numel(nested) > 10000
    error('%s: %s has more than 10000 folders of records', caller, url);
  end
  if any(cellfun(@(f) sum(f == '/'), nested) > 8)
    error('%s: %s has folders of records nested more than 8 deep', caller, url);
  end
  pending = [nested; pending];  %#ok<AGROW> depth first, in file order
  folders = [folders; nested];  %#ok<AGROW>
end
end

function [names, nested] = read_records_file(caller, url, folder, name, version)
% The record names and the folders listed in FOLDER's RECORDS file, both
% with FOLDER in front.
address = [url '/' folder 'RECORDS'];
[data, failure, message] = tavo_web_read(address);
if strcmp(failure, 'server')
  if isempty(folder)
    error('%s: database ''%s'' has no version ''%s'' with a RECORDS file: %s', caller, name, version, ...
          tavo_web_failure(failure, message, address));
  end
  error('%s: folder ''%s'' of database ''%s/%s'' has no RECORDS file: %s', caller, folder, name, version, ...
        tavo_web_failure(failure, message, address));
elseif ~isempty(failure)
  error('%s: %s', caller, tavo_web_failure(failure, message, address));
end
lines = regexp(char(data), '[^\r\n]+', 'match');
lines = strtrim(reshape(lines, [], 1));
lines = lines(~cellfun(@isempty, lines) & ~strncmp(lines, '#', 1));
is_folder = ~cellfun(@isempty, regexp(lines, '/$', 'once'));
full = strcat({folder}, lines);
safe = cellfun(@(n) tavo_relative_name(regexprep(n, '/$', '')), full);
for k = reshape(find(~safe), 1, [])
  warning('TAVO:records:unsafe', '%s: %s lists ''%s'', which is not a name inside the database; left out', ...
          caller, address, lines{k});
end
names = full(safe & ~is_folder);
nested = full(safe & is_folder);
end

