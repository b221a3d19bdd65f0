## EDF and BDF files through the gateways: every file of the EDF data
## opened, read and positioned as the reference library did, with the
## places where ours reads EDF differently patched in first.

%!shared records, expected, names
%! records = tavo_shared ("edf", "records");
%! expected = tavo_shared ("edf", "expected");
%! cd (records);
%! setenv ("WFDB", ". ./sub");
%! index = jsondecode (fileread (fullfile (expected, "index.json")));
%! names = cellfun (@(r) r.name, reference_list (index.records), "UniformOutput", false);
%! assert (numel (names), 22);

%!function doc = patch_siginfo (doc)
%!  ## Baselines are rounded to nearest, halves away from zero (the reference
%!  ## added 0.5 and truncated: -0.5 gave 0, -469.2 gave -468). One value per
%!  ## signal, for the files where any changes.
%!  baselines = containers.Map ( ...
%!    {"date84.edf", "date85s.edf", "digrange.edf", "edfgaps.edf", "edfplus.edf", "fields8.bdf", ...
%!     "flatphys.edf", "inner.edf", "magicx.bdf", "multirate.edf", "nodata.edf", "rec05s.edf", ...
%!     "rec2s.edf", "recdur0.edf", "short.edf", "test_generator_2.edf", "unknown.edf"}, ...
%!    {-1, -1, [-469 -2000 0], [-32768 -1], [-1 -32768 -1], [-1 -1], [0 -1], [-1 -1], -1, ...
%!     [0 -1 -85196], [0 -1], [-32768 -1], [-1 -32768], -1, [-1 -1], -ones(1, 12), [-1 -1]});
%!  for k = 1:numel (doc.experiments)
%!    e = doc.experiments{k};
%!    calls = e.calls;
%!    for j = 1:numel (calls)
%!      if (! iscell (calls) || ! isfield (calls{j}, "siginfo"))
%!        continue;
%!      endif
%!      s = calls{j}.siginfo;
%!      for i = 1:numel (s)
%!        ## adcres holds every value of the digital range (the reference gave
%!        ## one bit fewer).
%!        s(i).adcres += 1;
%!        if (isKey (baselines, doc.record))
%!          s(i).baseline = baselines(doc.record)(i);
%!        endif
%!        ## An unknown number of data records (-1) is an unknown length, 0.
%!        if (s(i).nsamp == -1)
%!          s(i).nsamp = 0;
%!        endif
%!        ## Units are the file's bytes (a degree sign is byte 0xb0).
%!        s(i).units = char (unicode2native (s(i).units, "ISO-8859-1"));
%!      endfor
%!      if (strcmp (doc.record, "fields8.bdf"))
%!        ## 8-character digital minima are read from their own bytes (the
%!        ## reference read on into the next field).
%!        [s.gain] = deal (16777215 / 2000, 16777215 / 200);
%!        [s.adcres] = deal (24);
%!        [s.adczero] = deal (0);
%!        [s.initval] = deal (0);
%!      endif
%!      calls{j}.siginfo = s;
%!    endfor
%!    e.calls = calls;
%!    doc.experiments{k} = e;
%!  endfor
%!endfunction

%!function calls = patch_reads (record, name, calls)
%!  calls = reference_list (calls);
%!  counted = ! strcmp (record, "unknown.edf");
%!  failed_seek = false;
%!  for k = 1:numel (calls)
%!    c = calls{k};
%!    ## Data shorter than stated: the first pass ends with -3 (the reference
%!    ## ended with -1); the second, after a seek, no longer checks.
%!    if (isfield (c, "repeat") && any (strcmp (record, {"short.edf", "nodata.edf"}))
%!        && ! isfield (c, "same_rows_as_first_pass"))
%!      c.final_ret = -3;
%!    endif
%!    ## A seek past the end fails silently, and the reads then go on to -3 (-1 where
%!    ## the length is unknown); the reference went back to frame 0. In
%!    ## nodata.edf, which holds no data, every read gives -3.
%!    if (strcmp (c.fn, "isigsettime") && c.ret == -1 && ! isfield (c, "stderr"))
%!      failed_seek = true;
%!    endif
%!    if (strcmp (c.fn, "getvec") && ! isfield (c, "repeat")
%!        && (failed_seek || (strcmp (record, "nodata.edf") && strncmp (name, "isigsettime", 11))))
%!      c.ret = ifelse_ret (counted, -3, -1);
%!    endif
%!    calls{k} = c;
%!  endfor
%!endfunction

%!function r = ifelse_ret (condition, a, b)
%!  if (condition)
%!    r = a;
%!  else
%!    r = b;
%!  endif
%!endfunction

## Signal information, whole reads, the code that ends them, and frames.
%!test
%! for k = 1:numel (names)
%!   if (strcmp (names{k}, "test_generator_2.edf"))
%!     continue;  # read in part: see below
%!   endif
%!   doc = jsondecode (fileread (fullfile (expected, [names{k} ".json"])));
%!   doc = patch_siginfo (doc);
%!   for j = 1:numel (doc.experiments)
%!     e = doc.experiments{j};
%!     if (strncmp (e.name, "read_", 5))
%!       doc.experiments{j}.calls = patch_reads (names{k}, e.name, e.calls);
%!     endif
%!   endfor
%!   check_record (names{k}, expected, doc);
%! endfor

## Every experiment but the opening ones replayed through the gateways:
## both resolution modes, frequencies, positioning, start offsets.
%!test
%! problems = {};
%! for k = 1:numel (names)
%!   doc = reference_json (fullfile (expected, [names{k} ".json"]), ...
%!                         "freq_.*|wfdbgetstart|read_getvec_lowres|isigsettime .*|.*_first");
%!   experiments = reference_list (doc.experiments);
%!   for j = 1:numel (experiments)
%!     e = experiments{j};
%!     calls = patch_reads (names{k}, e.name, e.calls);
%!     if (strcmp (e.name, "wfdbgetstart"))
%!       ## Its first call asks before any open, which a fresh process
%!       ## answers from no header at all; this one has read others.
%!       calls(1) = [];
%!     endif
%!     found = gateway_replay (calls, expected);
%!     where = sprintf ("%s %s: ", names{k}, e.name);
%!     problems = [problems, cellfun(@(p) [where p], found, "UniformOutput", false)];
%!   endfor
%! endfor
%! assert (isempty (problems), "%s", strjoin (problems, "\n"));

## The real EDF+ file: signal information, and the count-all form over its
## 120000 vectors (the reference's rows hold the first 2000).
%!test
%! doc = patch_siginfo (jsondecode (fileread (fullfile (expected, "test_generator_2.edf.json"))));
%! want = doc.experiments{1}.calls{2}.siginfo;
%! s = TAVO_isigopen ("test_generator_2.edf");
%! assert ({s.desc}, {want.desc});
%! assert ({s.units}, {want.units});
%! assert ([s.gain], [want.gain], eps (100));
%! assert ([s.spf; s.adcres; s.baseline; s.nsamp; s.fmt], [want.spf; want.adcres; want.baseline; want.nsamp; want.fmt]);
%! m = TAVO_getvec (12);
%! assert (size (m), [120000 12]);
%! assert (m(1:2000, :), expected_rows (fullfile (expected, "test_generator_2.edf.vec.txt"), 12));
