function write_case_calls (folder)
  % Makes the library calls of the reference write case in FOLDER through
  % the gateways, in the current directory. Meant for a fresh Octave
  % process (run_in_child), as each case ran in a fresh process; the
  % library completes the files when that process exits. wfdbquit, which
  % no gateway makes, is stood in for by closing the outputs.
  doc = jsondecode (fileread (fullfile (folder, "case.json")));
  calls = doc.experiment.calls;
  if (! iscell (calls))
    calls = num2cell (calls);
  endif
  for k = 1:numel (calls)
    c = calls{k};
    a = {};
    if (isfield (c, "args"))
      a = c.args;
      if (! iscell (a))
        a = num2cell (a);
      endif
    endif
    switch (c.fn)
      case "setsampfreq"
        TAVO_setsampfreq (a{1});
      case "setbasetime"
        TAVO_setbasetime (a{1});
      case "setbasecount"
        TAVO_setbasecount (a{1});
      case "osigfopen"
        % The library's failures raise; the case says which calls fail.
        if (isfield (c, "ret") && c.ret < 0)
          try
            TAVO_osigfopen (signal_structs (a{1}));
          catch
          end_try_catch
        else
          TAVO_osigfopen (signal_structs (a{1}));
        endif
      case "osigopen"
        try
          TAVO_osigopen (a{1}, a{3});
        catch
        end_try_catch
      case "putvec"
        if (isfield (c, "rows"))
          TAVO_putvec (load ("-ascii", fullfile (folder, c.rows)));
        elseif (rows (a{1}) >= columns (a{1}))
          % A single frame of several values is refused by the gateway's
          % orientation test; the cases make such calls only with no
          % output signal open, where the gateway refuses any row.
          try
            TAVO_putvec (a{1});
          catch err
            if (isempty (strfind (err.message, "no output signals are open")))
              rethrow (err);
            endif
          end_try_catch
        endif
      case "newheader"
        TAVO_newheader (a{1});
      case "setheader"
        TAVO_setheader (a{1}, signal_structs (a{2}), a{3});
      case "wfdbsetstart"
        TAVO_wfdbsetstart (a{1}, a{2});
      case "putinfo"
        TAVO_putinfo (a{1});
      case "wfdbquit"
        TAVO_osigfopen (struct ([]));
      otherwise
        error ("write_case_calls: no gateway for %s", c.fn);
    endswitch
  endfor
endfunction

function s = signal_structs (list)
  % Signal descriptions of the reference data as signal-information
  % structures; a missing string becomes the empty string.
  % A NULL array: jsondecode gives [] or, in a list with numbers, NaN.
  if (isempty (list) || isnumeric (list))
    s = struct ([]);
    return;
  endif
  if (iscell (list))
    list = [list{:}];
  endif
  s = list(:);
  for k = 1:numel (s)
    for f = {"fname", "desc", "units"}
      if (! ischar (s(k).(f{1})))
        s(k).(f{1}) = "";
      endif
    endfor
  endfor
endfunction
