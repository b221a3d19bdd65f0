function server = loopback_server (root, action)
  % loopback_server (ROOT) starts the tests' loopback HTTP server
  % (tests/net/loopback_server.py) over the files below ROOT, on 127.0.0.1
  % and a free port, bounded in requests and time; SERVER.url is its
  % address. loopback_server (ROOT, DELAY_MS) starts one that waits
  % DELAY_MS milliseconds before every answer. loopback_server (SERVER,
  % "stop") stops it.
  delay = 0;
  if (nargin == 2 && isnumeric (action))
    delay = action;
  elseif (nargin == 2 && strcmp (action, "stop"))
    system (sprintf ("kill %d 2>/dev/null", root.pid));
    confirm_recursive_rmdir (false, "local");
    rmdir (root.dir, "s");
    return;
  endif
  dir = tempname ();
  mkdir (dir);
  script = fullfile (getenv ("TAVO_SOURCE_DIR"), "tests", "net", "loopback_server.py");
  command = sprintf (["python3 '%s' --root '%s' --port-file '%s/port' --log '%s/requests.log'" ...
                      " --max-requests 200000 --max-seconds 600 --delay-ms %g > /dev/null 2>&1 & echo $!"],
                     script, root, dir, dir, delay);
  [pid, port] = start_server (command, dir, "loopback_server");
  server = struct ("pid", pid, "dir", dir, "url", sprintf ("http://127.0.0.1:%d", port));
endfunction
