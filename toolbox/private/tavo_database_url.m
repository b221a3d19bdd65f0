function [url, name, version] = tavo_database_url(caller, db)
% The address of a database's files, https://physionet.org/files/NAME/VERSION,
% for DB given as 'NAME' (its latest version, as the database list has it)
% or 'NAME/VERSION'.
tavo_check_string(caller, 'DB', db);
parts = regexp(db, '^([A-Za-z0-9][A-Za-z0-9_.-]*)(?:/([A-Za-z0-9][A-Za-z0-9_.+-]*))?/?$', 'tokens', 'once');
if isempty(parts)
  error('%s: DB must be a database name, or a name and a version as ''mitdb/1.0.0''', caller);
end
name = parts{1};
version = '';
if numel(parts) > 1
  version = parts{2};
end
server = tavo_physionet_url();
if isempty(version)
  dbs = tavo_database_list(caller);
  k = find(strcmp({dbs.name}, name), 1);
  if isempty(k)
    error('%s: no database ''%s'' in the list of %s', caller, name, server);
  end
  version = dbs(k).version;
  if isempty(version)
    error('%s: the list of %s gives no version of database ''%s''', caller, server, name);
  end
end
url = sprintf('%s/files/%s/%s', server, name, version);
end
