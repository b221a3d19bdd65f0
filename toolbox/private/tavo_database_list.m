function dbs = tavo_database_list(caller)
% The databases PhysioNet lists (its /rest/database-list/ answer), as an
% n-by-1 struct array with fields name, title and version, sorted by name.
url = [tavo_physionet_url() '/rest/database-list/'];
[data, failure, message] = tavo_web_read(url);
if ~isempty(failure)
  error('%s: %s', caller, tavo_web_failure(failure, message, url));
end
try
  list = jsondecode(char(data));
catch
  list = 'not JSON';
end
if isstruct(list)
  entries = num2cell(list);
elseif iscell(list)  % objects with differing fields
  entries = list;
elseif isnumeric(list) && isempty(list)  % []
  entries = {};
else
  entries = {'not a list'};
end
if ~all(cellfun(@(e) isstruct(e) && isfield(e, 'slug'), entries))
  error('%s: %s did not answer with a list of databases', caller, url);
end
n = numel(entries);
dbs = struct('name', cell(n, 1), 'title', cell(n, 1), 'version', cell(n, 1));
for k = 1:n
  dbs(k).name = text_field(entries{k}, 'slug');
  dbs(k).title = text_field(entries{k}, 'title');
  dbs(k).version = text_field(entries{k}, 'version');
end
[~, order] = sort({dbs.name});
dbs = dbs(order);
end

function value = text_field(entry, name)
value = '';
if isfield(entry, name) && ischar(entry.(name))
  value = reshape(entry.(name), 1, []);
end
end
