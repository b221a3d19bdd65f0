function [records, url, folders] = tavo_records(db)
% tavo_records  List the records of a PhysioNet database.
%
%   RECORDS = tavo_records(DB)
%   [RECORDS, URL] = tavo_records(DB)
%
%   Reads the RECORDS file of database DB on PhysioNet and returns the
%   record names it lists, as an n-by-1 cell array of strings in its order.
%   DB is a database's short name, e.g. 'mitdb' (its latest version, as
%   tavo_databases gives it), or a name and a version, e.g. 'mitdb/1.0.0'.
%   The file is https://physionet.org/files/DB/VERSION/RECORDS, and URL is
%   that folder (https://physionet.org/files/DB/VERSION).
%
%   A line of RECORDS that ends in '/' names a folder with a RECORDS file
%   of its own, as the databases of multi-segment records have them; it is
%   followed, and its records are listed with the folder in front, e.g.
%   '30/3000003'. Such a name is what TAVO_isigopen and tavo_rdsamp take
%   with URL (or the folder tavo_download wrote) on the database path.
%   A listed name that would lead out of the database ('..', an absolute
%   path) is left out with a warning.
%
%   The requests go through the host's own web functions (webread), with
%   the host's proxy and certificate settings; TAVO_PHYSIONET_URL names a
%   mirror instead of PhysioNet (see tavo_databases). Errors name the
%   database or the address: a database not in PhysioNet's list, a version
%   or folder without a RECORDS file, a server that answers with an error,
%   one that cannot be reached. No library state is touched.
%
%   Example:
%     [names, url] = tavo_records('mitdb');
%     setenv('WFDB', url);    % before the first gateway call
%     x = tavo_rdsamp(names{1}, 'To', 10);
%
%   See also tavo_databases, tavo_download, tavo_map.

caller = 'tavo_records';
if nargin < 1
  error('%s: DB is required', caller);
end
[url, name, version] = tavo_database_url(caller, db);
[records, folders] = tavo_read_records(caller, url, name, version);
end

%!shared server
%! server = physionet_tree();

%!test
%! % The latest version, a given one, nested RECORDS files (depth first, in
%! % file order).
%! [names, url] = tavo_records('demodb');
%! assert(names, {'r1'; 'r2'; 'r3'});
%! assert(url, [server.url '/files/demodb/1.1.0']);
%! assert(tavo_records('demodb/1.0.0'), {'r1'; 'r2'});
%! [names, url, folders] = tavo_records('nestdb');
%! assert(names, {'p1/s1'; 'p1/m1'; 'p2/t1'; 'p2/e1.edf'});
%! assert(folders, {''; 'p1/'; 'p2/'});

%!test
%! % Names leading out of the database are left out, with a warning each.
%! lastwarn('');
%! assert(tavo_records('evildb'), {'ok1'; 'evil'});
%! [text, id] = lastwarn();
%! assert(id, 'TAVO:records:unsafe');
%! assert(text, sprintf('tavo_records: %s/files/evildb/1.0/RECORDS lists ''/tmp/absolute'', which is not a name inside the database; left out', server.url));

%!test
%! % Errors name the database, the version or the address.
%! u = server.url;
%! cases = {
%!   'nodb', u, sprintf('tavo_records: no database ''nodb'' in the list of %s', u)
%!   'demodb/9.9', u, sprintf('tavo_records: database ''demodb'' has no version ''9.9'' with a RECORDS file: the server answered %s/files/demodb/9.9/RECORDS with an error (HTTP response code said error)', u)
%!   'demodb', [u '/opt,status=500'], sprintf('tavo_records: the server answered %s/opt,status=500/rest/database-list/ with an error (HTTP response code said error)', u)
%!   'demodb/1.1.0', 'http://127.0.0.1:1', 'tavo_records: cannot reach http://127.0.0.1:1/files/demodb/1.1.0/RECORDS (Couldn''t connect to server)'
%!   '../etc', u, 'tavo_records: DB must be a database name, or a name and a version as ''mitdb/1.0.0'''
%!   '', u, 'tavo_records: DB must be a non-empty string'
%! };
%! for k = 1:size(cases, 1)
%!   env = physionet_tree_env(server, cases{k, 2});
%!   assert_error(@() tavo_records(cases{k, 1}), cases{k, 3});
%!   clear env;
%! end

%!test
%! physionet_tree(server, 'stop');
