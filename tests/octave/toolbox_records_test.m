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
%!  ## The current folder and every folder of the sets (the library reads
%!  ## the path once; their records have names of their own).
%!  folders = {tavo_shared("reference", "records"), tavo_shared("corpus", "records"), ...
%!             tavo_shared("corpus", "records", "041s"), tavo_shared("corpus", "records", "v102s"), ...
%!             tavo_shared("edf", "records"), tavo_shared("edf", "records", "sub"), ...
%!             tavo_shared("flac", "records")};
%!  text = strjoin ([{"."}, folders], " ");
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
%!  ## Times count frames, as in the low resolution that tavo_rdann reads in.
%!  TAVO_setgvmode ("WFDB_LOWRES");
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

## Small records, each showing a fault the functions once had.
%!function write_text (name, text)
%!  f = fopen (name, "w");
%!  fprintf (f, "%s", text);
%!  fclose (f);
%!endfunction

%!function write_samples (name, values, format)
%!  f = fopen (name, "w");
%!  fwrite (f, values', format);
%!  fclose (f);
%!endfunction

%!test
%! d = tavo_scratch ("toolbox_records");
%! cd (d);
%! a = (1:10)'; b = (101:110)';
%! write_samples ("ten.dat", [a b], "int16");
%! ## A skewed signal: the record is its length less the skew.
%! write_text ("skewed.hea", "skewed 2 100 10\nten.dat 16 1 16 0 1\nten.dat 16:2 1 16 0 101 1055 0 III \n");
%! [x, fs, t, info] = tavo_rdsamp ("skewed", "Physical", false);
%! assert (x, [a(1:8) b(3:10)]);
%! assert ({fs, numel(t), info.to}, {100, 8, 8});
%! assert (tavo_rdsamp ("skewed", "Physical", false, "From", "s2", "To", "e"), [a(3:8) b(5:10)]);
%! ## Descriptions match without their trailing blanks.
%! assert (info.siginfo(2).desc, "III ");
%! assert (tavo_rdsamp ("skewed", "Signals", {"III"}, "Physical", false), b(3:10));
%! ## Fixed layout: two segments, read whole and across their boundary.
%! write_samples ("s1.dat", [a b], "int16");
%! write_samples ("s2.dat", [a(1:6) b(1:6)] + 1000, "int16");
%! write_text ("s1.hea", "s1 2 100 10\ns1.dat 16 1 16 0 1\ns1.dat 16 1 16 0 101\n");
%! write_text ("s2.hea", "s2 2 100 6\ns2.dat 16 1 16 0 1001\ns2.dat 16 1 16 0 1101\n");
%! write_text ("fixed.hea", "fixed/2 2 100 16\ns1 10\ns2 6\n");
%! whole = [a b; [a(1:6) b(1:6)] + 1000];
%! assert (tavo_rdsamp ("fixed", "Physical", false), whole);
%! assert (tavo_rdsamp ("fixed", "Physical", false, "From", "s8", "To", "s12"), whole(9:12, :));
%! ## Variable layout: the first segment lacks signal A, the second has both
%! ## in the other order, B at another gain (rescaled to the layout's).
%! write_samples ("v1.dat", b, "int16");
%! write_samples ("v2.dat", [b a] + 1000, "int16");
%! write_text ("v1.hea", "v1 1 100 10\nv1.dat 16 4/mV 16 0 101 0 0 B\n");
%! write_text ("v2.hea", "v2 2 100 10\nv2.dat 16 2/mV 16 0 1101 0 0 B\nv2.dat 16 4/mV 16 0 1001 0 0 A\n");
%! write_text ("vlay.hea", "vlay 2 100 0\n~ 16 4/mV 16 0 0 0 0 A\n~ 16 4/mV 16 0 0 0 0 B\n");
%! write_text ("var.hea", "var/3 2 100 20\nvlay 0\nv1 10\nv2 10\n");
%! [x, ~, ~, info] = tavo_rdsamp ("var");
%! assert ({info.siginfo.desc}, {"A", "B"});
%! assert (x, [[nan(10, 1); a + 1000] / 4, [b / 4; (b + 1000) / 2]]);
%! ## A signal file that does not exist, for some or all signals.
%! write_text ("gone.hea", "gone 2 100 10\ngone.dat 16 1 16 0 0\ngone.dat 16 1 16 0 0\n");
%! write_text ("half.hea", "half 2 100 10\ngone.dat 16 1 16 0 0\nten.dat 16 1 16 0 1\n");
%! assert_error (@() tavo_rdsamp ("gone"), ...
%!               "tavo_rdsamp: record gone: signal file gone.dat cannot be read (0 of the 2 signals opened)");
%! assert_error (@() tavo_rdsamp ("half", "To", 0.05), ...
%!               "tavo_rdsamp: record half: signal file gone.dat cannot be read (1 of the 2 signals opened)");
%! ## A signal file cut short (the reference's 'truncated': 700 of 1000
%! ## frames and a part): an error, not the rows before the cut, and the
%! ## caller's warning settings as they were; a part before the cut reads.
%! for state = {"off", "on"}
%!   warning (state{1}, "TAVO:getvec:ended");
%!   try
%!     tavo_rdsamp ("truncated");
%!     error ("truncated: read");
%!   catch err
%!     assert (err.message, ["tavo_rdsamp: record truncated cannot be read to its end: the record ended on " ...
%!                           "an unexpected physical end of file (code -3) after 700 rows"]);
%!   end_try_catch
%!   assert (warning ("query", "TAVO:getvec:ended").state, state{1});
%! endfor
%! assert (size (tavo_rdsamp ("truncated", "To", "s500")), [500 3]);
%! ## Format 8 stores differences: a part is what the whole read gives.
%! s = struct ("fname", "diff.dat", "desc", "ramp", "units", "mV", "gain", 1, "initval", 0, ...
%!             "group", 0, "fmt", 8, "spf", 1, "bsize", 0, "adcres", 8, "adczero", 0, ...
%!             "baseline", 0, "nsamp", 0, "cksum", 0);
%! TAVO_setsampfreq (100);
%! TAVO_osigfopen (s); TAVO_putvec (3 * (1:100)' + 2761); TAVO_newheader ("diff"); TAVO_osigfopen (s([]));
%! whole = tavo_rdsamp ("diff", "Physical", false);
%! assert (whole, 3 * (1:100)' + 2761);
%! assert (tavo_rdsamp ("diff", "Physical", false, "From", 0.5, "To", 0.6), whole(51:60));
%! ## Milliseconds of the base time, in INFO and in absolute times.
%! write_text ("late.hea", "late 2 1000 10 23:59:59.995 31/12/2026\nten.dat 16 1 16 0 1\nten.dat 16 1 16 0 101\n");
%! [x, ~, ~, info] = tavo_rdsamp ("late", "From", "[00:00:00.001 01/01/2027]", "Physical", false);
%! assert ({info.basetime, info.basedate, info.from}, {"23:59:59.995", "31/12/2026", 6});
%! assert (x, [a(7:10) b(7:10)]);

## EDF files: one row per data record unless 'HighRes' is asked for (the
## file's open selects the high resolution), and TAVO_getframe(NSIG) reads
## every frame of the whole file, as in high resolution on any record.
%!test
%! cd (tavo_shared ("edf", "records"));
%! [low, fs_low] = tavo_rdsamp ("multirate.edf", "Physical", false);
%! [high, fs_high] = tavo_rdsamp ("multirate.edf", "Physical", false, "HighRes", true);
%! assert ({size(low), fs_low, size(high), fs_high}, {[12 3], 1, [96 3], 8});
%! s = TAVO_isigopen ("multirate.edf");
%! frames = TAVO_getframe (sum ([s.spf]));
%! assert (size (frames), [12 13]);
%! assert (high(1:8, 1), frames(1, 1:8)');
%! assert (low(:, 3), frames(:, 13));
%! ## The same in high resolution on a record of several samples per frame.
%! s = TAVO_isigopen ("mfreq");
%! TAVO_setgvmode ("WFDB_HIGHRES");
%! assert (TAVO_getframe (sum ([s.spf])), expected_rows (tavo_shared ("reference", "expected", "mfreq.frame.txt"), 7));

## The library's messages about a header are printed once per call, as its
## one open prints them, whatever the functions read to count the signals:
## a master header whose stated length is wrong, and a record without one.
%!test
%! [status, output] = run_in_child (["TAVO_isigopen ('mswrong'); disp ('|'); x = tavo_rdsamp ('mswrong'); " ...
%!                                   "disp ('|'); try, TAVO_isigopen ('nohea'); end"], ...
%!                                  tavo_scratch ("header_messages"), tavo_shared ("reference-more", "records"));
%! assert (status, 0);
%! parts = strsplit (output, "|");
%! assert (cellfun (@(p) numel (strfind (p, "does not match sum of segment lengths")), parts), [1 1 0]);
%! assert (numel (strfind (parts{3}, "can't open header for record nohea")), 1);
