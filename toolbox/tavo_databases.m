function dbs = tavo_databases()
% tavo_databases  List the databases of PhysioNet.
%
%   DBS = tavo_databases()
%   tavo_databases()
%
%   Asks PhysioNet (https://physionet.org/rest/database-list/) for the
%   databases it publishes and returns them as an n-by-1 struct array
%   sorted by name, with fields
%     name     the database's short name, e.g. 'mitdb', as tavo_records,
%              tavo_download and the URLs https://physionet.org/files/NAME/
%              use it
%     title    its full title
%     version  its latest version, e.g. '1.0.0'
%   Without an output argument it prints them, one database a line.
%
%   The request goes through the host's own web functions (webread), with
%   the host's proxy and certificate settings; see the README. Set the
%   environment variable TAVO_PHYSIONET_URL to ask a mirror of PhysioNet
%   instead (its address, e.g. 'http://mirror.example:8080').
%
%   Errors name the address: a server that answers with an error, one that
%   cannot be reached (no network), an answer that is no database list.
%   No library state is touched.
%
%   Example:
%     dbs = tavo_databases();
%     fprintf('%d databases; the first is %s\n', numel(dbs), dbs(1).name);
%
%   See also tavo_records, tavo_download, tavo_map.

list = tavo_database_list('tavo_databases');
if nargout > 0
  dbs = list;
  return;
end
width = max([4, cellfun(@numel, {list.name})]);
for k = 1:numel(list)
  fprintf('%-*s  %-8s  %s\n', width, list(k).name, list(k).version, list(k).title);
end
end

%!shared server
%! server = physionet_tree();

%!test
%! dbs = tavo_databases();
%! assert({dbs.name}, {'demodb', 'evildb', 'nestdb'});
%! assert({dbs.version}, {'1.1.0', '1.0', '2.0'});
%! assert(dbs(1).title, 'Demo Database');
%! assert(size(dbs), [3 1]);
%! printed = evalc('tavo_databases()');
%! assert(strsplit(strtrim(printed), "\n"){1}, 'demodb  1.1.0     Demo Database');

%!test
%! % Through a proxy: the host's web functions take http_proxy, as the
%! % library's URLs do (a child process, which inherits it, reads a
%! % record by URL); the proxy here is the loopback server itself.
%! proxied = physionet_tree_env(server, 'http://physionet.invalid', ['http://' server.host]);
%! dbs = tavo_databases();
%! [status, output] = run_in_child("s = TAVO_isigopen('http://physionet.invalid/files/demodb/1.1.0/r1'); printf('%d signals\\n', numel(s));", tempdir(), '.');
%! clear proxied;
%! assert({dbs.name}, {'demodb', 'evildb', 'nestdb'});
%! assert(status, 0, output);
%! assert(strtrim(output), '2 signals');
%! log = physionet_tree(server, 'log');
%! assert(any(strcmp(log, 'GET proxied:/rest/database-list/index.json - 200')));
%! assert(any(strncmp(log, 'GET proxied:/files/demodb/1.1.0/r1.hea ', 39)));

%!test
%! % Failures, each naming the address.
%! cases = {
%!   [server.url '/opt,status=503'], 'tavo_databases: the server answered %s/opt,status=503/rest/database-list/ with an error (HTTP response code said error)'
%!   'http://127.0.0.1:1', 'tavo_databases: cannot reach http://127.0.0.1:1/rest/database-list/ (Couldn''t connect to server)'
%!   [server.url '/files/demodb/1.1.0/RECORDS?'], 'tavo_databases: %s/files/demodb/1.1.0/RECORDS?/rest/database-list/ did not answer with a list of databases'
%! };
%! for k = 1:size(cases, 1)
%!   env = physionet_tree_env(server, cases{k, 1});
%!   assert_error(@() tavo_databases(), strrep(cases{k, 2}, '%s', server.url));
%!   clear env;
%! end

%!test
%! % Certificates are verified: a server with a certificate that no
%! % authority vouches for is not reached.
%! keys = tempname(); mkdir(keys);
%! assert(system(sprintf(['openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 ' ...
%!                        '-addext subjectAltName=IP:127.0.0.1 -keyout %s/key.pem -out %s/cert.pem 2>/dev/null'], keys, keys)), 0);
%! tls = physionet_tree('tls-cert', [keys '/cert.pem'], 'tls-key', [keys '/key.pem']);
%! https = strrep(tls.url, 'http:', 'https:');
%! env = physionet_tree_env(server, https);
%! assert_error(@() tavo_databases(), sprintf('tavo_databases: cannot reach %s/rest/database-list/ (SSL peer certificate or SSH remote key was not OK)', https));
%! clear env;
%! physionet_tree(tls, 'stop');
%! confirm_recursive_rmdir(false, 'local');
%! rmdir(keys, 's');

%!test
%! physionet_tree(server, 'stop');
