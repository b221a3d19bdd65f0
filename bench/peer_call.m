function seconds = peer_call (to_peer, from_peer, call, size)
  % One timed call of the peer started by popen2 with bench/peer_timer.py;
  % its reply is "seconds rows".
  fputs (to_peer, [call "\n"]);
  fflush (to_peer);
  % The pipe does not block: gather the reply until its line end.
  line = "";
  while (isempty (line) || line(end) != "\n")
    part = fgets (from_peer);
    if (ischar (part))
      line = [line part];
    else
      pause (0.002);
      fclear (from_peer);
    endif
  endwhile
  reply = sscanf (line, "%f %d");
  if (reply(2) != size)
    error ("the peer read %d rows for '%s', not %d", reply(2), call, size);
  endif
  seconds = reply(1);
endfunction
