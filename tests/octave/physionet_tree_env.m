function restore = physionet_tree_env (server, url, proxy)
  % Points TAVO_PHYSIONET_URL at URL (and http_proxy at PROXY, if given)
  % until RESTORE is cleared; then back at SERVER, without a proxy.
  setenv ("TAVO_PHYSIONET_URL", url);
  if (nargin > 2)
    setenv ("http_proxy", proxy);
  endif
  restore = onCleanup (@() reset_env (server));
endfunction

function reset_env (server)
  setenv ("TAVO_PHYSIONET_URL", server.url);
  unsetenv ("http_proxy");
endfunction
