function [pid, port] = start_server (command, dir, name)
  % Runs COMMAND, which starts a test server in the background and prints
  % its process id, and waits (at most 10 s) for the port the server
  % writes to DIR/port. NAME is the caller, for the error.
  [status, pid] = system (command);
  assert (status, 0);
  pid = str2double (pid);
  for k = 1:400
    fid = fopen (fullfile (dir, "port"));
    if (fid >= 0)
      port = fscanf (fid, "%d");
      fclose (fid);
      return;
    endif
    pause (0.025);
  endfor
  system (sprintf ("kill %d 2>/dev/null", pid));
  error ("%s: the server did not start", name);
endfunction
