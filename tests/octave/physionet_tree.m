function out = physionet_tree (server, action, varargin)
  % physionet_tree () starts the loopback server of a PhysioNet-like tree
  % (tests/net/physionet_tree_server.py) on 127.0.0.1, bounded in requests
  % and time, and points TAVO_PHYSIONET_URL at it (with no proxy in the
  % way). SERVER.url is its address, SERVER.tree the tree it serves.
  % physionet_tree ('fail-midway', 'NAME:N', ...) passes those options.
  % physionet_tree (SERVER, "log") gives the requests so far, one
  % "METHOD PATH RANGE STATUS" string each; physionet_tree (SERVER, "stop")
  % stops the server.
  if (nargin >= 2 && isstruct (server))
    switch (action)
      case "log"
        text = fileread (fullfile (server.dir, "requests.log"));
        lines = strsplit (strtrim (text), "\n");
        out = cellfun (@(l) strjoin (strsplit (l, "\t")(1:4), " "), lines, "UniformOutput", false);
        out = out(! cellfun (@isempty, lines));
      case "stop"
        system (sprintf ("kill %d 2>/dev/null", server.pid));
        confirm_recursive_rmdir (false, "local");
        rmdir (server.dir, "s");
    endswitch
    return;
  endif
  options = "";
  args = {};
  if (nargin > 0)
    args = [{server, action}, varargin];
  endif
  for k = 1:2:numel (args)
    options = [options sprintf(" --%s '%s'", args{k}, args{k + 1})];
  endfor
  dir = tempname ();
  mkdir (dir);
  script = fullfile (getenv ("TAVO_SOURCE_DIR"), "tests", "net", "physionet_tree_server.py");
  command = sprintf (["python3 '%s' --tree '%s/tree' --port-file '%s/port' --log '%s/requests.log'" ...
                      " --max-requests 3000 --max-seconds 300%s > /dev/null 2>&1 & echo $!"],
                     script, dir, dir, dir, options);
  [pid, port] = start_server (command, dir, "physionet_tree");
  out = struct ("pid", pid, "dir", dir, "tree", [dir "/tree"], "host", sprintf ("127.0.0.1:%d", port));
  out.url = ["http://" out.host];
  setenv ("TAVO_PHYSIONET_URL", out.url);
  unsetenv ("http_proxy"); unsetenv ("https_proxy"); unsetenv ("HTTP_PROXY"); unsetenv ("HTTPS_PROXY");
endfunction
