## Ctrl-C during a network wait: a SIGINT sent to Octave while a gateway
## waits on a server that never answers ends the wait, and the gateway
## fails with the read's error after the library's message that the
## transfer was interrupted. Without it the call would wait for the
## server (30 s here; for ever on a server that holds the connection).

%!test
%! server = loopback_server (tavo_shared ("corpus", "records"));
%! setenv ("no_proxy", "*");
%! dir = tempname ();
%! mkdir (dir);
%! out = fullfile (dir, "out.txt");
%! script = fullfile (dir, "stalled.m");
%! fid = fopen (script, "w");
%! fprintf (fid, "addpath ('%s');\n", getenv ("TAVO_MEX_DIR"));
%! fprintf (fid, "tic;\ntry\n  TAVO_isigopen ('%s/opt,stall=30/100');\n", server.url);
%! fprintf (fid, "  disp ('opened');\ncatch e\n  disp (e.message);\nend\nprintf ('after %%.1f s\\n', toc);\n");
%! fclose (fid);
%! command = sprintf (["cd '%s' && WFDB=. WFDB_NET_TIMEOUT=60 '%s' --no-gui --quiet --norc --no-history" ...
%!                     " '%s' < /dev/null > '%s' 2>&1 & echo $!"], dir, getenv ("TAVO_OCTAVE"), script, out);
%! [status, pid] = system (command);
%! assert (status, 0);
%! pid = str2double (pid);
%! ## The request is under way once the server has logged it.
%! log = fullfile (server.dir, "requests.log");
%! for k = 1:200
%!   if (exist (log, "file") && ! isempty (strfind (fileread (log), "stall")))
%!     break;
%!   endif
%!   pause (0.05);
%! endfor
%! pause (0.5);
%! system (sprintf ("kill -INT %d", pid));
%! ## The child ends by itself within seconds; it is killed after 20 s.
%! ended = false;
%! for k = 1:200
%!   if (system (sprintf ("kill -0 %d 2>/dev/null", pid)) != 0)
%!     ended = true;
%!     break;
%!   endif
%!   pause (0.1);
%! endfor
%! if (! ended)
%!   system (sprintf ("kill -KILL %d", pid));
%! endif
%! text = fileread (out);
%! loopback_server (server, "stop");
%! confirm_recursive_rmdir (false, "local");
%! rmdir (dir, "s");
%! assert (ended, "the interrupt did not end the call: %s", text);
%! assert (! isempty (strfind (text, "/100.hea: transfer interrupted")), text);
%! assert (! isempty (strfind (text, "TAVO_isigopen: Failure: unable to read header file")), text);
%! seconds = sscanf (text(strfind (text, "after ") + 6:end), "%f");
%! assert (seconds < 10, text);
