## Records read over HTTP: every record of the reference data and the
## corpus, served by the tests' loopback server with only URLs on the path
## and read from an empty folder, gives through the gateways exactly what
## the local files give.

## The library reads WFDB once, at its first lookup: one path serves both
## sets of records.
%!shared server, expected
%! server = loopback_server (tavo_shared ());
%! reference = [server.url "/reference/records"];
%! corpus = [server.url "/corpus/records"];
%! setenv ("no_proxy", "*");
%! setenv ("WFDB", strjoin ({reference, corpus, [corpus "/041s"], [corpus "/v102s"]}, " "));
%! cd (tavo_scratch ("remote_records"));
%! expected = @(varargin) tavo_shared (varargin{:});

%!test
%! index = jsondecode (fileread (expected ("reference", "expected", "index.json")));
%! for k = 1:numel (index.records)
%!   check_record (index.records(k).name, expected ("reference", "expected"));
%! endfor
%! for name = {"100", "100_3chan", "100skew", "310derive", "311derive", "311derive_3", ...
%!             "binformats", "041s01", "041s02", "v102s_1", "v102s_2", "v102s_3"}
%!   check_record (name{1}, expected ("corpus", "expected"));
%! endfor
%! assert (isempty (dir ("*")(! ismember ({dir("*").name}, {".", ".."}))));

%!test
%! ## The seek and frequency experiments, as the positioning tests make them.
%! problems = positioning_replay ();
%! assert (isempty (problems), "%s", strjoin (problems, "\n"));

%!test
%! ## The annotators of record 100, against a local read in a child.
%! code = ["for a = {'atr', 'qrs'}; TAVO_annopen ('100', struct ('name', a{1}, 'stat', 'WFDB_READ'));" ...
%!         " A = TAVO_getann (0); printf ('%s %d %.17g %s|', a{1}, numel (A), sum ([A.time] .* (1:numel (A)))," ...
%!         " strjoin ({A.aux}, '')); end"];
%! [status, local] = run_in_child (code, expected ("corpus", "records"), ".");
%! assert (status, 0);
%! remote = evalc (code);
%! assert (remote, local);

%!test
%! ## Counting all of record 100 over HTTP is one pass, and the gateway
%! ## announces it: 100.dat (1,950,000 bytes) comes in two requests, its
%! ## first page at the open and the rest at once; the seek back lands in
%! ## what is held. Rows, codes and the reading left behind are the local
%! ## ones.
%! code = ["TAVO_isigopen ('100'); x = TAVO_getvec (2);" ...
%!         " printf ('%d x %d, %.17g|', size (x), sum (x(:) .* (1:numel (x))'));" ...
%!         " try, TAVO_getvec (2, 3); catch e, printf ('%s|', e.message); end;" ...
%!         " TAVO_getvec (2, 0, 649998); y = TAVO_getvec (2, 2); printf ('%d ', y);" ...
%!         " TAVO_isigopen ('100s'); printf ('|%d x %d|', size (TAVO_getframe (2)));"];
%! [status, local] = run_in_child (code, expected ("corpus", "records"), [". " expected("reference", "records")]);
%! assert (status, 0);
%! gets = @() numel (strfind (fileread (fullfile (server.dir, "requests.log")), "GET\t/corpus/records/100.dat\t"));
%! before = gets ();
%! [status, remote] = run_in_child (code, pwd (), getenv ("WFDB"));
%! assert (status, 0);
%! assert (remote, local);
%! assert (gets () - before, 2);
%! assert (! isempty (strfind (local, "650000 x 2")));
%! ## A server that fails from the second request on ends the data there,
%! ## as a file cut short would: the frames of the first page, the failure
%! ## printed once, nothing asked for again.
%! failing = [server.url "/opt,status=500,only=100.dat,from=2/corpus/records"];
%! [status, cut] = run_in_child ("TAVO_isigopen ('100'); printf ('%d x %d|', size (TAVO_getvec (2)));", pwd (), failing);
%! assert (status, 0);
%! assert (! isempty (strfind (cut, "10922 x 2|")), cut);
%! assert (numel (strfind (cut, "curl error: The requested URL returned error: 500")), 1, cut);
%! log = fileread (fullfile (server.dir, "requests.log"));
%! assert (numel (strfind (log, "GET\t/opt,status=500,only=100.dat,from=2/corpus/records/100.dat\t")), 2);

%!test
%! ## Unloading the library releases libcurl; loaded again, it reads over
%! ## HTTP afresh.
%! clear mex
%! s = TAVO_isigopen ("100s");
%! assert (numel (s), 2);
%! assert (size (TAVO_getvec (2, 10)), [10 2]);

%!test
%! ## Everything above came from the server.
%! requests = numel (strfind (fileread (fullfile (server.dir, "requests.log")), "GET\t"));
%! loopback_server (server, "stop");
%! assert (requests > 200, "only %d requests", requests);
