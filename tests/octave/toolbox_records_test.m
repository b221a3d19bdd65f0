## The high-level functions on every record of the shared data, opened one
## after another in one session as a user would: tavo_rdsamp gives the rows
## TAVO_getvec(NSIG) reads (in both resolution modes, whole, to 'e' and in
## a middle part), physical values as TAVO_aduphys converts them, the
## frequency TAVO_getifreq gives; a record that cannot be read whole (a
## signal file missing, a read that ends on a failure, a header refused)
## is an error naming it. tavo_rdann gives what TAVO_getann(0) reads, for
## every annotation file. Then the small records that show each fault the
## functions once had.

%!function text = wfdb_path ()
%!  ## Every folder of the sets (the library reads the path once; their
%!  ## records have names of their own).
%!  folders = {tavo_shared("reference", "records"), tavo_shared("corpus", "records"), ...
%!             tavo_shared("corpus", "records", "041s"), tavo_shared("corpus", "records", "v102s"), ...
%!             tavo_shared("edf", "records"), tavo_shared("edf", "records", "sub"), ...
%!             tavo_shared("flac", "records")};
%!  text = strjoin (folders, " ");
%!endfunction

%!function n = header_signals (set, name)
%!  ## The signals the record's header describes, as the reference's first
%!  ## isigopen (no array) counted them; negative: the header is refused.
%!  doc = jsondecode (fileread (tavo_shared (set, "expected", [name ".json"])));
%!  open = reference_list (doc.experiments){1};
%!  n = reference_list (open.calls){1}.ret;
%!endfunction

%!function [rows, ended] = count_all (nsig)
%!  ## TAVO_getvec(NSIG), and whether it ended on a failure (its warning).
%!  state = warning ("query", "TAVO:getvec:ended");
%!  restore = onCleanup (@() warning (state));
%!  warning ("error", "TAVO:getvec:ended");
%!  ended = false;
%!  try
%!    rows = TAVO_getvec (nsig);
%!  catch err
%!    if (! strcmp (err.identifier, "TAVO:getvec:ended"))
%!      rethrow (err);
%!    endif
%!    rows = [];
%!    ended = true;
%!  end_try_catch
%!endfunction

%!function problems = check_samples (set, name)
%!  problems = {};
%!  described = header_signals (set, name);
%!  for highres = [false true]
%!    where = sprintf ("%s %s (HighRes %d)", set, name, highres);
%!    try
%!      TAVO_sampfreq (name);  # the record's frequency in force
%!      s = TAVO_isigopen (name);
%!    catch
%!      s = [];
%!      described = -1;
%!    end_try_catch
%!    if (highres)
%!      TAVO_setgvmode ("WFDB_HIGHRES");
%!    else
%!      TAVO_setgvmode ("WFDB_LOWRES");
%!    endif
%!    fs = TAVO_getifreq ();
%!    [want, ended] = count_all (numel (s));
%!    if (described < 0 || ended || numel (s) < described)
%!      try
%!        tavo_rdsamp (name, "HighRes", highres);
%!        problems{end+1} = [where ": read, although it cannot be read whole"];
%!      catch err
%!        if (isempty (strfind (err.message, name)))
%!          problems{end+1} = [where ": the error does not name the record: " err.message];
%!        endif
%!      end_try_catch
%!      continue;
%!    endif
%!    [adc, rate, t, info] = tavo_rdsamp (name, "HighRes", highres, "Physical", false);
%!    if (numel (s) == 0)
%!      want = zeros (0, 0);
%!    endif
%!    if (! isequal (adc, want) || rate != fs || numel (t) != rows (want) || info.to != rows (want))
%!      problems{end+1} = sprintf ("%s: %d x %d at %g Hz, TAVO_getvec gave %d x %d at %g Hz", where, ...
%!                                 size (adc), rate, size (want), fs);
%!      continue;
%!    endif
%!    if (numel (s) == 0)
%!      continue;
%!    endif
%!    x = tavo_rdsamp (name, "HighRes", highres);
%!    for c = 1:columns (want)
%!      physical = TAVO_aduphys (c - 1, want(:, c));
%!      invalid = want(:, c) == -32768;
%!      close = abs (x(! invalid, c) - physical(! invalid)) <= 4 * eps (abs (physical(! invalid)));
%!      if (! isequal (isnan (x(:, c)), invalid) || ! all (close))
%!        problems{end+1} = sprintf ("%s: signal %d in physical units differs from TAVO_aduphys", where, c);
%!      endif
%!    endfor
%!    if (! isequal (tavo_rdsamp (name, "HighRes", highres, "Physical", false, "To", "e"), want))
%!      problems{end+1} = [where ": 'To', 'e' is not the whole record"];
%!    endif
%!    from = floor (rows (want) / 3);
%!    to = floor (2 * rows (want) / 3);
%!    [part, ~, t] = tavo_rdsamp (name, "HighRes", highres, "Physical", false, ...
%!                                "From", sprintf ("s%d", from), "To", sprintf ("s%d", to));
%!    if (! isequal (part, want(from+1:to, :)) || ! isequal (t, (from:to - 1)' / fs))
%!      problems{end+1} = sprintf ("%s: rows %d to %d differ from those of TAVO_getvec", where, from, to);
%!    endif
%!  endfor
%!endfunction

%!function problems = check_annotations (record, annotator)
%!  problems = {};
%!  where = [record "." annotator];
%!  TAVO_annopen (record, struct ("name", annotator, "stat", "WFDB_READ"));
%!  try
%!    a = TAVO_getann (0);
%!  catch err
%!    a = struct ("time", {}, "anntyp", {}, "subtyp", {}, "chan", {}, "num", {}, "aux", {});
%!  end_try_catch
%!  TAVO_iannclose (0);
%!  ann = tavo_rdann (record, annotator);
%!  got = [ann.sample ann.anntyp ann.subtyp ann.chan ann.num];
%!  want = [[a.time]' [a.anntyp]' [a.subtyp]' [a.chan]' [a.num]'];
%!  if (! isequal (got, reshape (want, [], 5)) || ! isequal (ann.aux, reshape ({a.aux}, [], 1)))
%!    problems{end+1} = [where ": differs from TAVO_getann(0)"];
%!  endif
%!  try
%!    fs = TAVO_sampfreq (record);
%!  catch
%!    fs = 250;
%!  end_try_catch
%!  if (! isequal (ann.time, ann.sample / fs) || numel (ann.type) != numel (ann.sample))
%!    problems{end+1} = [where ": times or types wrong"];
%!  endif
%!endfunction

%!test
%! problems = {};
%! setenv ("WFDB", wfdb_path ());
%! for set = {"reference", "corpus", "edf", "flac"}
%!   cd (tavo_shared (set{1}, "records"));
%!   index = jsondecode (fileread (tavo_shared (set{1}, "expected", "index.json")));
%!   for r = reference_list (index.records)
%!     if (! strcmp (set{1}, "flac") || str2double (getenv ("TAVO_FLAC")) == 1)
%!       problems = [problems, check_samples(set{1}, r{1}.name)];
%!     endif
%!   endfor
%!   if (isfield (index, "annotators"))
%!     for a = reference_list (index.annotators)
%!       if (exist (sprintf ("%s.%s", a{1}.record, a{1}.annotator), "file"))
%!         problems = [problems, check_annotations(a{1}.record, a{1}.annotator)];
%!       else
%!         assert_error (@() tavo_rdann (a{1}.record, a{1}.annotator), ...
%!                       "TAVO_annopen: Failure: unable to open input annotation file");
%!       endif
%!     endfor
%!   endif
%! endfor
%! assert (isempty (problems), "%s", strjoin (problems, "\n"));
