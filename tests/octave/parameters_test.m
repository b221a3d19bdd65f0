## Record parameters: TAVO_sampfreq, TAVO_setsampfreq, TAVO_setbasetime,
## TAVO_setbasecount, TAVO_timstr, TAVO_strdat.

%!test
%! ## Argument errors, raised before the library is called.
%! cases = {
%!   @() TAVO_sampfreq (100),               "TAVO_sampfreq: RECORD must be a string."
%!   @() TAVO_setsampfreq (),               "TAVO_setsampfreq: One input argument required"
%!   @() TAVO_setsampfreq (1, 2),           "TAVO_setsampfreq: One input argument required"
%!   @() TAVO_setsampfreq (int32 (360)),    "TAVO_setsampfreq: SAMPFREQ must be a non-complex scalar double"
%!   @() TAVO_setsampfreq (complex (360, 0)), "TAVO_setsampfreq: SAMPFREQ must be a non-complex scalar double"
%!   @() TAVO_setsampfreq ([360 250]),      "TAVO_setsampfreq: SAMPFREQ must be a non-complex scalar double"
%!   @() TAVO_setsampfreq ([]),             "TAVO_setsampfreq: SAMPFREQ must be a non-complex scalar double"
%!   @() TAVO_setsampfreq (sparse (360)),   "TAVO_setsampfreq: SAMPFREQ must be a non-complex scalar double"
%!   @() TAVO_setsampfreq ("360"),          "TAVO_setsampfreq: SAMPFREQ must be a non-complex scalar double"
%!   @() TAVO_setsampfreq (NaN),            "TAVO_setsampfreq: SAMPFREQ must be finite."
%!   @() TAVO_setsampfreq (Inf),            "TAVO_setsampfreq: SAMPFREQ must be finite."
%!   @() TAVO_setbasetime ("a", "b"),       "TAVO_setbasetime: One or no input argument"
%!   @() TAVO_setbasetime (5),              "TAVO_setbasetime: BASETIME must be a string."
%!   @() TAVO_setbasecount (),              "TAVO_setbasecount: One input argument required"
%!   @() TAVO_setbasecount (1, 2),          "TAVO_setbasecount: One input argument required"
%!   @() TAVO_setbasecount ("x"),           "TAVO_setbasecount: BASECOUNT must be numeric."
%!   @() TAVO_setbasecount ([]),            "TAVO_setbasecount: BASECOUNT must not be empty."
%!   @() TAVO_setbasecount (NaN),           "TAVO_setbasecount: BASECOUNT must be finite."
%!   @() TAVO_timstr (),                    "TAVO_timstr: One input argument required."
%!   @() TAVO_timstr (1, 2),                "TAVO_timstr: One input argument required."
%!   @() TAVO_timstr ("x"),                 "TAVO_timstr: TIME must be numeric."
%!   @() TAVO_timstr (Inf),                 "TAVO_timstr: TIME must be finite."
%!   @() TAVO_timstr (2^60),                "TAVO_timstr: TIME is out of range."
%!   @() TAVO_strdat (),                    "TAVO_strdat: One input argument required."
%!   @() TAVO_strdat ("1/1/2000", 1),       "TAVO_strdat: One input argument required."
%!   @() TAVO_strdat (5),                   "TAVO_strdat: Input must be a string"
%! };
%! for k = 1:rows (cases)
%!   assert_error (cases{k, :});
%! endfor

%!test
%! ## The frequency set is the one every later call sees; the elapsed form
%! ## of a time string truncates TIME and shows its absolute value.
%! TAVO_setgvmode ("WFDB_LOWRES");
%! TAVO_setsampfreq (360);
%! assert (TAVO_sampfreq (), 360);
%! assert (TAVO_sampfreq ("a", "b"), 360);
%! assert (TAVO_getifreq (), 360);
%! TAVO_setbasetime ("0:00:00");
%! cases = {7.9 * 360, "    0:07";  -7.9 * 360, "    0:07";  359.9, "    0:00";
%!          360, "    0:01";  1296000, " 1:00:00";  93312000, "72:00:00"};
%! for k = 1:rows (cases)
%!   assert (TAVO_timstr (cases{k, 1}), cases{k, 2});
%! endfor
%! TAVO_setsampfreq (0);
%! assert (TAVO_sampfreq (), 0);
%! assert (TAVO_timstr (7.9), "    0:07");
%! assert (TAVO_timstr (int16 (-7)), "    0:07");
%! assert_error (@() TAVO_setsampfreq (-1),
%!               "TAVO_setsampfreq: Failure: illegal sampling frequency specified");
%! assert (TAVO_sampfreq (), 0);

%!test
%! ## The base time stays in force for later time strings; a refused one
%! ## leaves it as it was; midnight without a date is no base at all.
%! TAVO_setsampfreq (360);
%! TAVO_setbasetime ("13:45:00 01/02/2003");
%! assert (TAVO_timstr (0), "[13:45:00 01/02/2003]");
%! assert (TAVO_timstr (-360.9), "[13:45:01 01/02/2003]");
%! assert (TAVO_timstr (-31104000), "[13:45:00 02/02/2003]");
%! assert (TAVO_timstr (21960), "    1:01");
%! assert_error (@() TAVO_setbasetime ("garbage"), "TAVO_setbasetime: Failure: incorrect string format");
%! assert (TAVO_timstr (0), "[13:45:00 01/02/2003]");
%! TAVO_setbasetime ("8:30");
%! assert (TAVO_timstr (0), "[00:08:30]");
%! TAVO_setbasetime ("25:00:00");
%! assert (TAVO_timstr (0), "[01:00:00 1]");
%! TAVO_setbasetime ("0:0:0");
%! assert (TAVO_timstr (-360), "    0:01");
%! TAVO_setbasetime ();
%! assert (regexp (TAVO_timstr (0), '^\[\d\d:\d\d:\d\d \d\d/\d\d/\d{4}\]$', "once"), 1);
%! ## The clock's date is today's (UTC, as the tests run).
%! [~, date] = strtok (TAVO_timstr (0));
%! assert (TAVO_strdat (date(1:end-1)), TAVO_strdat (datestr (now, "dd/mm/yyyy")));
%! TAVO_setbasetime ("0:00:00");
%! TAVO_setsampfreq (0);

%!test
%! ## A record's frequency: the record named is read, the null name asks
%! ## for the frequency in force; failures by their codes.
%! cd (tavo_shared ("reference", "records"));
%! TAVO_setsampfreq (0);
%! assert (TAVO_sampfreq ("timeinfo"), 500);
%! assert (TAVO_sampfreq (), 500);
%! assert (TAVO_timstr (500), "    0:01");
%! assert_error (@() TAVO_sampfreq ("nohea"), "TAVO_sampfreq: Failure: unable to read header file");
%! assert_error (@() TAVO_sampfreq ("garbage"), "TAVO_sampfreq: Failure: incorrect header file format");
%! assert (TAVO_sampfreq (), 0);
%! TAVO_setsampfreq (0);

%!test
%! ## The day numbers of the reference's dates.
%! doc = reference_json ("time.json");
%! for e = reference_list (doc.experiments)'
%!   for c = reference_list (e{1}.calls)'
%!     if (strcmp (c{1}.fn, "strdat"))
%!       inputs = reference_list (c{1}.inputs);
%!       for i = 1:numel (inputs)
%!         assert (TAVO_strdat (inputs{i}) == c{1}.results(i), "'%s'", inputs{i});
%!       endfor
%!     endif
%!   endfor
%! endfor

## A plain TAVO_isigopen starts the record parameters afresh from the
## record's header, as the first open of a process does: the frequencies
## and time strings after it are those of the record opened alone (none
## after a header that cannot be read), not the sticky ones of the record
## opened before.
%!function calls = after_fresh_opens (doc, name, calls)
%!  answers = {"base_then_timeinfo", 6, 500; "base_then_timeinfo", 7, 500;
%!             "timeinfo_then_base", 6, 360; "timeinfo_then_base", 7, "    0:00";
%!             "timeinfo_then_base", 8, "    0:00";
%!             "sampfreq_timeinfo_then_base", 4, 360; "sampfreq_timeinfo_then_base", 6, "    0:00";
%!             "reopen", 11, 0};
%!  for a = find (strcmp (answers(:, 1), name))'
%!    calls{answers{a, 2}}.ret = answers{a, 3};
%!  endfor
%!  if (strcmp (name, "setbasetime then isigopen timeinfo"))
%!    alone = {};
%!    for e = reference_list (doc.experiments)'
%!      if (strcmp (e{1}.name, "isigopen timeinfo"))
%!        alone = reference_list (e{1}.calls);
%!      endif
%!    endfor
%!    for k = 1:numel (calls)
%!      for same = alone'
%!        if (strcmp (same{1}.fn, calls{k}.fn) && isequal (same{1}.args, calls{k}.args))
%!          calls{k}.ret = same{1}.ret;
%!        endif
%!      endfor
%!    endfor
%!  endif
%!endfunction

%!test
%! ## Every time, date and frequency of time.json and sequences.json through
%! ## the gateways.
%! cd (tavo_shared ("reference", "records"));
%! setenv ("WFDB", ".");
%! problems = {};
%! for file = {"time.json", "sequences.json"}
%!   doc = reference_json (file{1});
%!   for e = reference_list (doc.experiments)'
%!     calls = reference_list (e{1}.calls);
%!     fns = cellfun (@(c) c.fn, calls, "UniformOutput", false);
%!     if (any (ismember (fns, {"annopen", "getann", "iannsettime", "wfdbquit"})))
%!       continue;  # state the gateways of this family cannot replay
%!     endif
%!     for k = 1:numel (calls)
%!       ## Midnight without a date is accepted as the base time 0.
%!       if (strcmp (calls{k}.fn, "setbasetime") && isequal (reference_list (calls{k}.args), {"0:0:0"}))
%!         calls{k}.ret = 0;
%!       endif
%!     endfor
%!     calls = after_fresh_opens (doc, e{1}.name, calls);
%!     found = gateway_replay (calls);
%!     where = sprintf ("%s %s: ", file{1}, e{1}.name);
%!     problems = [problems, cellfun(@(p) [where p], found, "UniformOutput", false)];
%!   endfor
%! endfor
%! assert (isempty (problems), "%s", strjoin (problems, "\n"));

%!test
%! ## The counter base and base time set are what the next header records.
%! cd (tavo_scratch ("parameters_header"));
%! TAVO_setsampfreq (360);
%! TAVO_setbasecount (12.5);
%! TAVO_setbasetime ("12:00:00 25/12/2020");
%! S = struct ("fname", "bc.dat", "desc", "x", "units", "mV", "gain", 200, "initval", 0,
%!             "group", 0, "fmt", 16, "spf", 1, "bsize", 0, "adcres", 16, "adczero", 0,
%!             "baseline", 0, "nsamp", 0, "cksum", 0);
%! TAVO_osigfopen (S);
%! TAVO_putvec ([1; 2; 3]);
%! TAVO_newheader ("bc");
%! line = strtok (fileread ("bc.hea"), "\r\n");
%! assert (! isempty (regexp (line, '^bc 1 360/\d+\(12\.5\) 3 12:00:00 25/12/2020$', "once")), "%s", line);
%! TAVO_setbasecount (0);
%! TAVO_setbasetime ("0:00:00");
%! TAVO_setsampfreq (0);

%!test
%! ## Each plain TAVO_isigopen takes the frequency, the length and the base
%! ## time of its own record, whatever was opened before; signals added
%! ## with "+", and records opened while output signals are open, keep
%! ## those of the record before (with the library's warnings).
%! cd (tavo_shared ("reference", "records"));
%! setenv ("WFDB", ".");
%! out = fullfile (tavo_scratch ("parameters_fresh"), "out.dat");
%! S = struct ("fname", out, "desc", "x", "units", "mV", "gain", 200, "initval", 0, "group", 0, ...
%!             "fmt", 16, "spf", 1, "bsize", 0, "adcres", 16, "adczero", 0, "baseline", 0, ...
%!             "nsamp", 0, "cksum", 0);
%! timeinfo = "[23:59:55 28/02/2012]";
%! cases = {
%!   {"100s", "timeinfo"},           500,  timeinfo
%!   {"timeinfo", "100s"},           360,  "    0:00"
%!   {"timeinfo", "mfreq", "100s"},  360,  "    0:00"
%!   {"timeinfo", "nohea"},          0,    "    0:00"
%!   {"timeinfo", "+100s"},          500,  timeinfo
%!   {"100s", S, "timeinfo"},        360,  timeinfo
%!   {"timeinfo", S, "100s"},        500,  timeinfo
%!   {"100s", S, struct([]), "timeinfo"}, 500, timeinfo
%! };
%! for k = 1:rows (cases)
%!   TAVO_osigfopen (struct ([]));
%!   for step = cases{k, 1}
%!     if (isstruct (step{1}))
%!       TAVO_osigfopen (step{1});
%!     else
%!       try
%!         TAVO_isigopen (step{1});
%!       catch
%!       end_try_catch
%!     endif
%!   endfor
%!   got = {TAVO_sampfreq(), TAVO_getifreq(), TAVO_timstr(0)};
%!   assert (isequal (got, cases(k, [2 2 3])), "case %d: %g Hz, %g Hz, '%s'", k, got{:});
%! endfor
%! TAVO_osigfopen (struct ([]));
