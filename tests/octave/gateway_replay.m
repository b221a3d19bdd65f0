function problems = gateway_replay (calls, rows_dir)
  % Makes the library calls of a reference experiment (a list from
  % reference_json) through the gateways, in order, and returns one line
  % for every answer that differs from the reference library's, or {} when
  % all agree. Calls without a gateway of their own that only ask (mstimstr,
  % strtim, getcfreq, ...) are left out; an experiment with any other such
  % call cannot be replayed, which is a problem too.
  %
  % Library calls and the gateways that make them:
  %   isigopen (the pair)     TAVO_isigopen        getvec, getframe   TAVO_getvec/getframe(N, 1)
  %   isigsettime(t)          TAVO_getvec(N, 0, t) isgsettime(g, t)   TAVO_isgsettime(g + 1, t)
  %   setgvmode, getspf, getifreq, sampfreq, setsampfreq, setbasetime,
  %   setbasecount, timstr, strdat, aduphys, physadu, muvadu, wfdbgetstart,
  %   getwfdb, wfdbfile       TAVO_<fn>
  %
  % Each reference experiment ran in a fresh process, so the replay starts
  % by putting back what a fresh library has of the state the gateways can
  % set: low resolution, no sampling frequency, no base time. (Other state,
  % such as the conversion table, is the caller's to set up.) The rows files
  % of repeated reads are in ROWS_DIR (default: the reference data's).
  if (nargin < 2)
    rows_dir = tavo_shared ("reference", "expected");
  endif
  TAVO_setgvmode ("WFDB_LOWRES");
  TAVO_setsampfreq (0);
  TAVO_setbasetime ("0:00:00");
  calls = reference_list (calls);
  problems = {};
  S = [];
  nsig = 0;
  nvalues = 0;
  for k = 1:numel (calls)
    c = calls{k};
    args = {};
    if (isfield (c, "args"))
      args = reference_list (c.args);
    endif
    where = sprintf ("call %d %s", k, c.fn);
    if (isfield (c, "crash"))
      % The reference crashed here; our library has only to survive.
      replay_survive (c, args, nsig, nvalues);
      continue;
    endif
    switch (c.fn)
      case "isigopen"
        if (! is_null (args{2}))
          % The second call of the pair: the gateway made it already.
          if (numel (S) != max (0, min (c.ret, args{3})))
            problems{end+1} = sprintf ("%s: %d signals, expected %d", where, numel (S), c.ret);
          endif
          continue;
        endif
        [S, msg] = attempt (@() TAVO_isigopen (args{1}), true);
        problems = check_status (problems, where, msg, c.ret, "TAVO_isigopen", ...
                                 {-1, "Failure: unable to read header file"; ...
                                  -2, "Failure: incorrect header file format"}, "Unknown error");
        if (isempty (msg))
          nsig = numel (S);
          nvalues = sum ([S.spf]);
        else
          S = [];
        endif
      case "isgsettime"
        [~, msg] = attempt (@() TAVO_isgsettime (args{1} + 1, args{2}), false);
        problems = check_status (problems, where, msg, c.ret, "TAVO_isgsettime", ...
                                 {-1, "Failure: EOF reached or improper seek"; ...
                                  -2, "Failure: incorrect signal group number specified"}, ...
                                 "Unknown error");
      case "isigsettime"
        [~, msg] = attempt (@() TAVO_getvec (nsig, 0, args{1}), true);
        if (! isempty (msg))
          problems{end+1} = sprintf ("%s: %s", where, msg);
        endif
      case {"getvec", "getframe"}
        if (strcmp (c.fn, "getvec"))
          gateway = @TAVO_getvec;
          width = nsig;
        else
          gateway = @TAVO_getframe;
          width = nvalues;
        endif
        name = ["TAVO_" c.fn];
        read_codes = {-4, "Failure: checksum error"; -3, "Failure: unexpected physical end of file"};
        if (isfield (c, "repeat"))
          [rows, msg] = attempt (@() gateway (width, c.count), true);
          want = expected_rows (fullfile (rows_dir, c.rows), c.values_per_row);
          if (! isempty (msg) || ! isequal (rows, want))
            problems{end+1} = sprintf ("%s: %d rows differ %s", where, c.count, msg);
          endif
          [~, msg] = attempt (@() gateway (width, 1), true);
          problems = check_status (problems, [where " (the read that ends it)"], msg, ...
                                   c.final_ret, name, read_codes, "Unexpected Failure");
        else
          [row, msg] = attempt (@() gateway (width, 1), true);
          problems = check_status (problems, where, msg, c.ret, name, read_codes, "Unexpected Failure");
          if (isempty (msg) && c.ret > 0 && ! isequal (row, reshape (c.vector, 1, [])))
            problems{end+1} = sprintf ("%s: [%s], expected [%s]", where, num2str (row), ...
                                       num2str (reshape (c.vector, 1, [])));
          endif
        endif
      case "setgvmode"
        if (bitand (args{1}, 1))
          TAVO_setgvmode ("WFDB_HIGHRES");
        else
          TAVO_setgvmode ("WFDB_LOWRES");
        endif
      case {"getspf", "getifreq", "getwfdb"}
        problems = check_value (problems, where, feval (["TAVO_" c.fn]), c.ret);
      case "sampfreq"
        if (is_null (args{1}))
          [f, msg] = attempt (@() TAVO_sampfreq (), true);
        else
          [f, msg] = attempt (@() TAVO_sampfreq (args{1}), true);
        endif
        problems = check_status (problems, where, msg, c.ret, "TAVO_sampfreq", ...
                                 {-1, "Failure: unable to read header file"; ...
                                  -2, "Failure: incorrect header file format"}, "Unknown error");
        if (isempty (msg))
          problems = check_value (problems, where, f, c.ret);
        endif
      case "setsampfreq"
        [~, msg] = attempt (@() TAVO_setsampfreq (args{1}), false);
        problems = check_status (problems, where, msg, c.ret, "TAVO_setsampfreq", ...
                                 {-1, "Failure: illegal sampling frequency specified"}, "Unknown error");
      case "setbasetime"
        if (is_null (args{1}))
          [~, msg] = attempt (@() TAVO_setbasetime (), false);
        else
          [~, msg] = attempt (@() TAVO_setbasetime (args{1}), false);
        endif
        problems = check_status (problems, where, msg, c.ret, "TAVO_setbasetime", ...
                                 {-1, "Failure: incorrect string format"}, "Unknown error");
      case "setbasecount"
        TAVO_setbasecount (args{1});
      case "timstr"
        s = TAVO_timstr (args{1});
        if (isfield (c, "clock_dependent") && c.ret(1) == "[")
          % The clock is read: only the form can be compared.
          if (isempty (regexp (s, '^\[\d\d:\d\d:\d\d \d\d/\d\d/\d{4}\]$', "once")))
            problems{end+1} = sprintf ("%s(%d): '%s' is not a time of day with a date", where, args{1}, s);
          endif
        else
          problems = check_value (problems, sprintf ("%s(%d)", where, args{1}), s, c.ret);
        endif
      case "strdat"
        inputs = reference_list (c.inputs);
        for i = 1:numel (inputs)
          problems = check_value (problems, sprintf ("%s('%s')", where, inputs{i}), ...
                                  TAVO_strdat (inputs{i}), c.results(i));
        endfor
      case {"aduphys", "physadu", "muvadu"}
        % The whole batch in one call, as a column.
        out = feval (["TAVO_" c.fn], c.signal, c.inputs);
        problems = check_value (problems, sprintf ("%s(%d, ...)", where, c.signal), out, c.results);
      case "wfdbgetstart"
        problems = check_value (problems, sprintf ("%s(%d)", where, args{1}), ...
                                TAVO_wfdbgetstart (args{1}), c.ret);
      case "wfdbfile"
        if (is_null (args{1}))
          continue;  % a null TYPE cannot be given
        endif
        if (is_null (args{2}))
          p = TAVO_wfdbfile (args{1});
        else
          p = TAVO_wfdbfile (args{1}, args{2});
        endif
        want = c.ret;
        if (is_null (want))
          want = "";
        endif
        problems = check_value (problems, sprintf ("%s('%s')", where, args{1}), p, want);
      case {"mstimstr", "strtim", "getcfreq", "getbasecount", "datstr", "getinfo", "getgvmode"}
        % Questions without a gateway of this family: nothing to compare.
      otherwise
        problems{end+1} = sprintf ("%s: no gateway replays it", where);
        return;
    endswitch
  endfor
endfunction

function tf = is_null (value)
  tf = isempty (value) || (isnumeric (value) && isscalar (value) && isnan (value));
endfunction

% Runs a gateway; MESSAGE is the error it raised, "" if none. Console output
% (the "Error code" lines) is captured and dropped.
function [value, message] = attempt (gateway, with_result)
  value = [];
  message = "";
  if (with_result)
    evalc ("try, value = gateway (); catch failure, message = failure.message; end");
  else
    evalc ("try, gateway (); catch failure, message = failure.message; end");
  endif
endfunction

% A library result through the gateway: non-negative is no error, a code of
% the table its message, any other negative code the generic message.
function problems = check_status (problems, where, message, ret, name, codes, generic)
  if (is_null (ret) || ret >= 0)
    want = "";
  else
    want = [name ": " generic];
    for i = 1:rows (codes)
      if (codes{i, 1} == ret)
        want = [name ": " codes{i, 2}];
      endif
    endfor
  endif
  if (! strcmp (message, want))
    problems{end+1} = sprintf ("%s: error '%s', expected '%s' (code %d)", where, message, want, ret);
  endif
endfunction

function problems = check_value (problems, where, got, want)
  if (ischar (want))
    ok = ischar (got) && strcmp (got, want);
  else
    ok = isa (got, "double") && isequal (size (got), size (want)) && isequal (got, want);
  endif
  if (! ok)
    problems{end+1} = sprintf ("%s: got %s, expected %s", where, disp_text (got), disp_text (want));
  endif
endfunction

function t = disp_text (v)
  if (ischar (v))
    t = ["'" v "'"];
  else
    t = mat2str (v, 17);
    if (numel (t) > 300)
      t = [t(1:300) "..."];
    endif
  endif
endfunction

% A call that crashed the reference library, made through its gateway.
function replay_survive (c, args, nsig, nvalues)
  switch (c.fn)
    case "isgsettime"
      attempt (@() TAVO_isgsettime (args{1} + 1, args{2}), false);
    case "getvec"
      attempt (@() TAVO_getvec (nsig, 1), true);
    case "getframe"
      attempt (@() TAVO_getframe (nvalues, 1), true);
  endswitch
endfunction
