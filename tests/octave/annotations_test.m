## TAVO_annopen, TAVO_getann, TAVO_putann, TAVO_iannsettime, TAVO_iannclose,
## TAVO_anndesc and TAVO_strecg: messages, printed lines, shapes, paging,
## repositioning, writing and reading back, and the annotation files of the
## reference data read as the reference library read them.

%!shared records, expected, none
%! records = tavo_shared ("reference", "records");
%! expected = tavo_shared ("reference", "expected");
%! none = struct ("name", {}, "stat", {});
%! cd (records);
%! setenv ("WFDB", ".");

%!function info = anninfo (name, stat)
%!  info = struct ("name", name, "stat", stat);
%!endfunction

%!function a = ann (time, anntyp, subtyp, chan, num, aux)
%!  a = struct ("time", time, "anntyp", anntyp, "subtyp", subtyp, "chan", chan, "num", num, "aux", aux);
%!endfunction

## The annotations of a reference experiment's call as our struct array
## would hold them: aux texts as bytes, up to the first zero byte.
%!function want = listed (file, experiment, call)
%!  doc = jsondecode (fileread (file));
%!  for k = 1:numel (doc.experiments)
%!    if (strcmp (element (doc.experiments, k).name, experiment))
%!      calls = element (doc.experiments, k).calls;
%!      break;
%!    endif
%!  endfor
%!  list = element (calls, call).annotations;
%!  want = struct ("time", {list.time}, "anntyp", {list.anntyp}, "subtyp", {list.subtyp}, ...
%!                 "chan", {list.chan}, "num", {list.num}, "aux", "")(:);
%!  for k = 1:numel (list)
%!    aux = list(k).aux;
%!    if (isempty (aux))
%!      continue;
%!    elseif (isfield (aux, "hex"))
%!      bytes = sscanf (aux.hex, "%2x")';
%!      zero = find (bytes == 0, 1);
%!      if (! isempty (zero))
%!        bytes = bytes(1:zero-1);
%!      endif
%!      want(k).aux = char (bytes);
%!    else
%!      want(k).aux = char (unicode2native (aux.text, "ISO-8859-1"));
%!    endif
%!  endfor
%!endfunction

%!function check_annotations (got, want, label)
%!  if (! isequal (size (got), size (want)))
%!    error ("%s: %s annotations, expected %s", label, mat2str (size (got)), mat2str (size (want)));
%!  endif
%!  for f = {"time", "anntyp", "subtyp", "chan", "num", "aux"}
%!    g = {got.(f{1})};
%!    w = {want.(f{1})};
%!    same = cellfun (@(x, y) isequal (x, y) || (isempty (x) && isempty (y)), g, w);
%!    bad = find (! same, 1);
%!    if (! isempty (bad))
%!      error ("%s: annotation %d: %s is %s, expected %s", label, bad, f{1},
%!             mat2str (double (g{bad})), mat2str (double (w{bad})));
%!    endif
%!  endfor
%!endfunction

%!function item = element (list, k)
%!  if (iscell (list))
%!    item = list{k};
%!  else
%!    item = list(k);
%!  endif
%!endfunction

## Argument errors of every gateway, and what TAVO_annopen prints first.
%!test
%! long_aux = ann (1, 1, 0, 0, 0, repmat ("a", 1, 255));
%! cases = {
%!   @() TAVO_annopen (),                                  "TAVO_annopen: Two inputs required.", ""
%!   @() TAVO_annopen ("100s"),                            "TAVO_annopen: Two inputs required.", ""
%!   @() TAVO_annopen (100, anninfo ("atr", "WFDB_READ")), "TAVO_annopen: RECORD must be a string.", ""
%!   @() TAVO_annopen ("100s", 5),                         "TAVO_annopen: ANNINFO must be a structure.", ""
%!   @() TAVO_annopen ("100s", {"atr", "WFDB_READ"}),      "TAVO_annopen: ANNINFO must be a structure.", ""
%!   @() TAVO_annopen ("100s", anninfo ("atr", "WFDB_READ ")), "TAVO_annopen: Unknown stat", "WFDB_READ \n"
%!   @() TAVO_annopen ("100s", anninfo ("atr", "wfdb_read")),  "TAVO_annopen: Unknown stat", "wfdb_read\n"
%!   @() TAVO_annopen ("100s", anninfo ("atr", "WFDB_RE")),    "TAVO_annopen: Unknown stat", "WFDB_RE\n"
%!   @() TAVO_annopen ("100s", anninfo ("atr", "")),           "TAVO_annopen: Unknown stat", "\n"
%!   @() TAVO_annopen ("100s", struct ("name", "atr")),    "TAVO_annopen: ANNINFO must have a field 'stat'.", ""
%!   @() TAVO_annopen ("100s", struct ("stat", "WFDB_READ")), "TAVO_annopen: ANNINFO must have a field 'name'.", ""
%!   @() TAVO_annopen ("100s", anninfo (5, "WFDB_READ")),  "TAVO_annopen: ANNINFO.name must be a string.", ""
%!   @() TAVO_annopen ("100s", anninfo ("atr", 0)),        "TAVO_annopen: ANNINFO.stat must be a string.", ""
%!   @() TAVO_annopen ("100s", anninfo ("xyz", "WFDB_READ")), "TAVO_annopen: Failure: unable to open input annotation file", ""
%!   @() TAVO_annopen ("100s", anninfo ("bad name", "WFDB_WRITE")), "TAVO_annopen: Failure: unable to open output annotation file", ""
%!   @() TAVO_getann (),                                   "TAVO_getann: At least one input argument required.", ""
%!   @() TAVO_getann (7),                                  "TAVO_getann: Failure: incorrect annotator number specified", ""
%!   @() TAVO_getann (-1),                                 "TAVO_getann: ANNOTATOR is out of range.", ""
%!   @() TAVO_getann ("0"),                                "TAVO_getann: ANNOTATOR must be numeric.", ""
%!   @() TAVO_putann (0),                                  "TAVO_putann: Two inputs required.", ""
%!   @() TAVO_putann (0, ann (1, 1, 0, 0, 0, ""), 3),      "TAVO_putann: Two inputs required.", ""
%!   @() TAVO_putann (0, 5),                               "TAVO_putann: ANNOTATIONS must be a structure.", ""
%!   @() TAVO_putann (0, struct ("time", 1)),              "TAVO_putann: ANNOTATIONS must have a field 'anntyp'.", ""
%!   @() TAVO_putann (0, ann (NaN, 1, 0, 0, 0, "")),       "TAVO_putann: ANNOTATIONS.time must be finite.", ""
%!   @() TAVO_putann (0, ann (1, "N", 0, 0, 0, "")),       "TAVO_putann: ANNOTATIONS.anntyp must be numeric.", ""
%!   @() TAVO_putann (0, ann (1, 1, 0, [], 0, "")),        "TAVO_putann: ANNOTATIONS.chan must not be empty.", ""
%!   @() TAVO_putann (0, ann (1, 1, 0, 0, 0, 7)),          "TAVO_putann: ANNOTATIONS.aux must be a string.", ""
%!   @() TAVO_putann (0, long_aux),                        "TAVO_putann: ANNOTATIONS.aux must not be longer than 254 characters.", ""
%!   @() TAVO_iannsettime (),                              "TAVO_iannsettime: One input argument required", ""
%!   @() TAVO_iannsettime (1, 2),                          "TAVO_iannsettime: One input argument required", ""
%!   @() TAVO_iannsettime (NaN),                           "TAVO_iannsettime: TIME must be finite.", ""
%!   @() TAVO_iannclose (),                                "TAVO_iannclose: One input required", ""
%!   @() TAVO_iannclose (0, 1),                            "TAVO_iannclose: One input required", ""
%!   @() TAVO_anndesc (),                                  "TAVO_anndesc: One input argument required.", ""
%!   @() TAVO_anndesc (1, 2),                              "TAVO_anndesc: One input argument required.", ""
%!   @() TAVO_anndesc ("N"),                               "TAVO_anndesc: CODE must be numeric.", ""
%!   @() TAVO_anndesc ([1 NaN]),                           "TAVO_anndesc: CODE must be finite.", ""
%!   @() TAVO_strecg (),                                   "TAVO_strecg: One input argument required.", ""
%!   @() TAVO_strecg ("N", "V"),                           "TAVO_strecg: One input argument required.", ""
%!   @() TAVO_strecg (5),                                  "TAVO_strecg: MNEMONIC must be a string or a cell array of strings.", ""
%!   @() TAVO_strecg ({"N", 5}),                           "TAVO_strecg: MNEMONIC must be a cell array of strings.", ""
%! };
%! for k = 1:rows (cases)
%!   assert_error (cases{k, :});
%! endfor

## A stat that is no keyword, in any element, opens and closes nothing:
## the annotator already open reads on.
%!test
%! TAVO_annopen ("100s", anninfo ("atr", "WFDB_READ"));
%! first = TAVO_getann (0, 1);
%! bad = struct ("name", {"atr", "atr"}, "stat", {"WFDB_AHA_READ", "WFDB_WRITE "});
%! assert_error (@() TAVO_annopen ("100s", bad), "TAVO_annopen: Unknown stat", "WFDB_WRITE \n");
%! assert_error (@() TAVO_annopen ("100s", struct ("name", {"atr", 3}, "stat", "WFDB_READ")), ...
%!               "TAVO_annopen: ANNINFO.name must be a string.");
%! assert (TAVO_getann (0, 1).time, 77);
%! assert (first.time, 18);

## The reference annotation files read whole, as the reference read them.
## gen and aha start with an annotation at time 0, which ours delivers
## after annopen (the reference drops it); in AHA it reads as a NOTE with
## the code written in chan.
%!test
%! for c = {"atr", "WFDB_READ"; "gen", "WFDB_READ"; "aha", "WFDB_AHA_READ"}'
%!   TAVO_annopen ("100s", anninfo (c{1}, c{2}));
%!   want = listed (fullfile (expected, ["ann_100s_" c{1} ".json"]), "read_all", 2);
%!   if (strcmp (c{1}, "gen"))
%!     want = [ann(0, 28, 0, 0, 0, "(N"); want];
%!   elseif (strcmp (c{1}, "aha"))
%!     want = [ann(0, 22, 0, 28, 0, "(N"); want];
%!   endif
%!   check_annotations (TAVO_getann (0), want, c{1});
%!   assert_error (@() TAVO_getann (0), "TAVO_getann: End of file");
%! endfor
%! TAVO_annopen ("100a", anninfo ("atr", "WFDB_READ"));
%! check_annotations (TAVO_getann (0), listed (fullfile (expected, "ann_100a_atr.json"), "read_all", 2), "100a");

## Code lookups, one at a time and in bulk; the bulk forms are columns in
## linear-index order.
%!test
%! assert (TAVO_anndesc (1), "Normal beat");
%! assert (TAVO_anndesc ([1 5]), {"Normal beat"; "Premature ventricular contraction"});
%! assert (TAVO_anndesc ([1; 5]), TAVO_anndesc ([1 5]));
%! assert (TAVO_anndesc ([1 2; 3 4]), {TAVO_anndesc(1); TAVO_anndesc(3); TAVO_anndesc(2); TAVO_anndesc(4)});
%! assert (TAVO_anndesc ([]), cell (0, 1));
%! assert (TAVO_anndesc (5.9), TAVO_anndesc (5));
%! assert (TAVO_anndesc (-0.5), "");
%! assert (TAVO_anndesc (15), "");
%! assert (TAVO_anndesc (int8 (1)), "Normal beat");
%! assert (TAVO_strecg ("N"), 1);
%! assert (TAVO_strecg ({"N"}), 1);
%! assert (TAVO_strecg ({"N", "V", "x"}), [1; 5; 37]);
%! assert (TAVO_strecg ({"N", "V"; "A", "j"}), [1; 8; 5; 11]);
%! assert (TAVO_strecg ({}), zeros (0, 1));
%! assert (TAVO_strecg ("XYZ"), 0);
%! assert (TAVO_strecg (""), 0);
%! doc = jsondecode (fileread (fullfile (expected, "codes.json")));
%! calls = element (doc.experiments, 1).calls;
%! for k = 1:numel (calls)
%!   call = element (calls, k);
%!   switch (call.fn)
%!     case "anndesc"
%!       want = call.results;
%!       want(cellfun (@isempty, want)) = {""};
%!       assert (TAVO_anndesc (call.inputs), want);
%!     case "strecg"
%!       assert (TAVO_strecg (call.inputs), call.results);
%!   endswitch
%! endfor

## The annotators of the real records.
%!test
%! corpus = tavo_shared ("corpus");
%! cd (fullfile (corpus, "records"));
%! unwind_protect
%!   for name = {"atr", "qrs"}
%!     TAVO_annopen ("100", anninfo (name{1}, "WFDB_READ"));
%!     want = listed (fullfile (corpus, "expected", ["ann_100_" name{1} ".json"]), "read_all", 2);
%!     check_annotations (TAVO_getann (0), want, ["100." name{1}]);
%!   endfor
%!   % 100.qrs starts with the note "gqrs -r 100" at time 0, which the
%!   % library takes as a label (as the reference does): code 0 is renamed.
%!   assert (TAVO_anndesc (0), "100");
%! unwind_protect_cleanup
%!   cd (records);
%! end_unwind_protect

## Shapes: an n-by-1 struct array with six fields in order; MAXCOUNT caps
## and pages, leaving the annotator after the last one returned.
%!test
%! TAVO_annopen ("100s", anninfo ("atr", "WFDB_READ"));
%! all = TAVO_getann (0);
%! assert (size (all), [75 1]);
%! assert (fieldnames (all), {"time"; "anntyp"; "subtyp"; "chan"; "num"; "aux"});
%! TAVO_iannsettime (0);
%! none_yet = TAVO_getann (0, 0);
%! assert (size (none_yet), [0 1]);
%! assert (fieldnames (none_yet), {"time"; "anntyp"; "subtyp"; "chan"; "num"; "aux"});
%! assert (TAVO_getann (0, 30), all(1:30));
%! assert (TAVO_getann (0, 30.9), all(31:60));
%! assert (TAVO_getann (0, 30), all(61:75));
%! assert_error (@() TAVO_getann (0, 30), "TAVO_getann: End of file");
%! for cap = {Inf, NaN, 75, 1000}
%!   TAVO_iannsettime (0);
%!   assert (TAVO_getann (0, cap{1}), all);
%! endfor
%! TAVO_iannsettime (0);
%! assert (TAVO_getann (0, 2, 5), all);
%! TAVO_iannsettime (0);
%! assert (size (TAVO_getann (0, -0.5)), [0 1]);
%! assert_error (@() TAVO_getann (0, -1), "TAVO_getann: MAXCOUNT must not be negative.");
%! assert (TAVO_getann (0, int8 (2)), all(1:2));
%! assert (TAVO_getann (0.9, 1), all(3));
%! assert_error (@() TAVO_getann (0, "x"), "TAVO_getann: MAXCOUNT must be numeric.");

## The whole file and pages of every size deliver each annotation once, in
## the file's order, also where a page starts within annotations that
## share a time (three at 20 here, three at 0 where the file starts) and
## in files whose times go back (written out of order, as WFDB programs
## write them). Negative times read one later, as the library reads them.
%!test
%! d = tavo_scratch ("annotations_pages");
%! cd (d);
%! unwind_protect
%!   files = {"mid", [5 20 20 20 30]
%!            "start", [0 0 0 7]
%!            "down", [30 10 20]
%!            "negative", [-5 3]
%!            "back", [10 10 5 5 0 12]};
%!   for f = 1:rows (files)
%!     times = files{f, 2};
%!     chans = [0, cumsum(diff (times) == 0)];  % in order within one time
%!     written = ann (times(1), 1, 0, chans(1), 0, "a");
%!     for k = 2:numel (times)
%!       written(k, 1) = ann (times(k), 1 + mod (k, 4), 0, chans(k), 0, char ("a" + k - 1));
%!     endfor
%!     TAVO_annopen ("p", anninfo (files{f, 1}, "WFDB_WRITE"));
%!     TAVO_putann (0, written);
%!     TAVO_annopen ("p", anninfo (files{f, 1}, "WFDB_READ"));
%!     want = written;
%!     for k = find (times < 0)
%!       want(k).time = times(k) + 1;
%!     endfor
%!     check_annotations (TAVO_getann (0), want, sprintf ("%s, whole", files{f, 1}));
%!     for size = 1:numel (times)
%!       TAVO_annopen ("p", anninfo (files{f, 1}, "WFDB_READ"));
%!       got = written([]);
%!       for page = 1:ceil (numel (times) / size)
%!         got = [got; TAVO_getann(0, size)];
%!       endfor
%!       check_annotations (got, want, sprintf ("%s, pages of %d", files{f, 1}, size));
%!       assert_error (@() TAVO_getann (0, size), "TAVO_getann: End of file");
%!     endfor
%!   endfor
%! unwind_protect_cleanup
%!   TAVO_annopen ("p", none);
%!   cd (records);
%! end_unwind_protect

## Each input annotator keeps its own position: paging one moves no other,
## whatever the page sizes; TAVO_iannsettime moves them all; TAVO_iannclose
## renumbers the ones after it.
%!test
%! TAVO_annopen ("100s", struct ("name", {"atr", "atr", "gen"}, "stat", "WFDB_READ"));
%! atr = TAVO_getann (0);
%! gen = TAVO_getann (2);
%! assert (TAVO_getann (1, 10), atr(1:10));
%! TAVO_iannsettime (0);
%! got = {atr([]), atr([]), atr([])};
%! sizes = [3 7 1];
%! while (numel (got{1}) < numel (atr) || numel (got{2}) < numel (atr))
%!   for an = [0 1 2 1]
%!     if (numel (got{an + 1}) < numel (atr))
%!       got{an + 1} = [got{an + 1}; TAVO_getann(an, sizes(an + 1))];
%!     endif
%!   endfor
%! endwhile
%! assert (got{1}, atr);
%! assert (got{2}, atr);
%! assert (got{3}, gen(1:numel (got{3})));
%! TAVO_iannsettime (1000);
%! assert (TAVO_getann (2, 1).time, 1100);
%! assert (TAVO_getann (0, 1).time, 1231);
%! TAVO_iannsettime (-0.5);
%! assert (TAVO_getann (2, 1).time, 0);
%! assert_error (@() TAVO_iannsettime (1e6), "TAVO_iannsettime: Failure: EOF reached or improper seek");
%! TAVO_iannsettime (0);
%! assert_error (@() TAVO_iannclose (0, 1), "TAVO_iannclose: One input required");
%! assert (TAVO_getann (0, 1), atr(1));
%! TAVO_iannclose (0);
%! assert (TAVO_getann (0, 1), atr(1));
%! assert (TAVO_getann (1, 1), gen(1));
%! TAVO_iannclose (5);
%! TAVO_iannclose (1);
%! assert_error (@() TAVO_getann (1), "TAVO_getann: Failure: incorrect annotator number specified");
%! TAVO_annopen ("100s", none);
%! assert_error (@() TAVO_getann (0), "TAVO_getann: Failure: incorrect annotator number specified");
%! assert_error (@() TAVO_iannsettime (0), "TAVO_iannsettime: Failure: EOF reached or improper seek");

## A large file read in pages reads each annotation twice (once to count
## the page, once to read it), however many pages there are; the library
## counts what the annotator's file has given.
%!test
%! if (exist ("tavo_annreads") != 3)
%!   return;  # a library without the count
%! endif
%! d = tavo_scratch ("annotations_large");
%! cd (d);
%! unwind_protect
%!   n = 100000;
%!   times = 3 * (1:n)' + mod ((1:n)', 3);  % in time order
%!   written = struct ("time", num2cell (times), "anntyp", 1, "subtyp", 0, "chan", 0, "num", 0, "aux", "");
%!   TAVO_annopen ("big", anninfo ("atr", "WFDB_WRITE"));
%!   TAVO_putann (0, written);
%!   TAVO_annopen ("big", anninfo ("atr", "WFDB_READ"));
%!   page = 1000;
%!   got = zeros (n, 1);
%!   for p = 1:n / page
%!     a = TAVO_getann (0, page);
%!     got((p - 1) * page + (1:page)) = [a.time];
%!   endfor
%!   assert_error (@() TAVO_getann (0, page), "TAVO_getann: End of file");
%!   assert (got, times);
%!   assert (tavo_annreads (0) <= 2 * n, "%d annotations decoded for %d", tavo_annreads (0), n);
%! unwind_protect_cleanup
%!   TAVO_annopen ("big", none);
%!   cd (records);
%! end_unwind_protect

## Writing: numbers keep their low 8 bits, times are truncated, aux texts
## go out as [L+1, text, 0] and come back; the file is complete once the
## annotators are reopened.
%!test
%! d = tavo_scratch ("annotations_write");
%! cd (d);
%! unwind_protect
%!   TAVO_annopen ("w", anninfo ("out", "WFDB_WRITE"));
%!   a = [ann(10.9, 1, 0, 0, 0, "")
%!        ann(20, 300, 200, 200, 200, "hello")
%!        ann(30, -200, -1, 256, -129, char ([200 0 201]))
%!        ann(40, 5, 0, 255, 0, repmat ("x", 1, 254))
%!        ann(2^31 + 40, 1, 0, 255, 0, zeros(1, 0))];
%!   TAVO_putann (0, a(1:3));
%!   TAVO_putann (0, a(4:5)');
%!   TAVO_putann (3, a);
%!   TAVO_annopen ("w", anninfo ("out", "WFDB_READ"));
%!   got = TAVO_getann (0);
%!   want = [ann(10, 1, 0, 0, 0, "")
%!           ann(20, 44, -56, 200, -56, "hello")
%!           ann(30, 56, -1, 0, 127, char (200))
%!           ann(40, 5, 0, 255, 0, repmat ("x", 1, 254))
%!           ann(2^31 + 40, 1, 0, 255, 0, "")];
%!   % (A step beyond 2^31 - 1 goes out as two SKIPs and reads back whole;
%!   % the reference wrapped it to -2^31 + 41.)
%!   check_annotations (got, want, "written");
%!   fid = fopen ("w.out", "r");
%!   bytes = fread (fid, Inf, "uint8")';
%!   fclose (fid);
%!   % 20 (code 44 after wrapping, interval 10), SUB -56, CHN 200, NUM -56,
%!   % AUX: length byte 6, "hello" and its zero byte.
%!   assert (bytes(3:18), [10 176 200 247 200 248 200 243 6 252 double("hello") 0]);
%!   assert (bytes(end-1:end), [0 0]);
%!   % An anntyp of -1 is stored as all ones (which the file format reads as
%!   % a pseudo-word: codes above 49 are not for use).
%!   TAVO_annopen ("w", anninfo ("ones", "WFDB_WRITE"));
%!   TAVO_putann (0, ann (5, -1, 0, 0, 0, ""));
%!   TAVO_annopen ("w", none);
%!   fid = fopen ("w.ones", "r");
%!   assert (fread (fid, Inf, "uint8")', [5 252 0 0]);
%!   fclose (fid);
%! unwind_protect_cleanup
%!   TAVO_annopen ("w", none);
%!   cd (records);
%! end_unwind_protect

## A bad element anywhere, or an aux too long, writes nothing of the call.
%!test
%! d = tavo_scratch ("annotations_refused");
%! cd (d);
%! unwind_protect
%!   TAVO_annopen ("w", anninfo ("out", "WFDB_WRITE"));
%!   good = ann (10, 1, 0, 0, 0, "ok");
%!   assert_error (@() TAVO_putann (0, [good; ann(20, 1, 0, 0, 0, repmat ("y", 1, 255))]), ...
%!                 "TAVO_putann: ANNOTATIONS.aux must not be longer than 254 characters.");
%!   assert_error (@() TAVO_putann (0, [good; ann(20, 1, 0, 0, 0, 7)]), ...
%!                 "TAVO_putann: ANNOTATIONS.aux must be a string.");
%!   assert_error (@() TAVO_putann (0, [good; ann(20, 1, Inf, 0, 0, "")]), ...
%!                 "TAVO_putann: ANNOTATIONS.subtyp must be finite.");
%!   assert_error (@() TAVO_putann (0, rmfield (good, "num")), ...
%!                 "TAVO_putann: ANNOTATIONS must have a field 'num'.");
%!   TAVO_putann (0, struct ("time", {}));
%!   TAVO_putann (0, good([]));
%!   TAVO_annopen ("w", anninfo ("out", "WFDB_READ"));
%!   assert_error (@() TAVO_getann (0), "TAVO_getann: End of file");
%! unwind_protect_cleanup
%!   TAVO_annopen ("w", none);
%!   cd (records);
%! end_unwind_protect

## AHA files written and read: the code passes through the AHA codes, the
## code written comes back in chan, aux in 6 bytes.
%!test
%! d = tavo_scratch ("annotations_aha");
%! cd (d);
%! unwind_protect
%!   TAVO_annopen ("w", anninfo ("aha", "WFDB_AHA_WRITE"));
%!   TAVO_putann (0, [ann(5, 5, 0, 0, 0, "(VT"); ann(9, 28, 0, 3, 1, "(AFIB rest")]);
%!   TAVO_annopen ("w", anninfo ("aha", "WFDB_AHA_READ"));
%!   check_annotations (TAVO_getann (0), [ann(5, 5, 0, 5, 0, "(VT"); ann(9, 22, 0, 28, 0, "(AFIB ")], "aha");
%!   info = dir ("w.aha");
%!   assert (info.bytes, 1024);
%! unwind_protect_cleanup
%!   TAVO_annopen ("w", none);
%!   cd (records);
%! end_unwind_protect

## A file that ends without its end word fails the counting pass; an empty
## one fails the first read.
%!test
%! d = tavo_scratch ("annotations_cut");
%! cd (d);
%! unwind_protect
%!   fid = fopen ("c.cut", "w");
%!   fwrite (fid, [3 4 2 20], "uint8");
%!   fclose (fid);
%!   fclose (fopen ("c.empty", "w"));
%!   TAVO_annopen ("c", struct ("name", {"cut", "empty"}, "stat", "WFDB_READ"));
%!   assert_error (@() TAVO_getann (0), "TAVO_getann: Failure: unexpected physical end of file", "");
%!   assert_error (@() TAVO_getann (1), "TAVO_getann: Failure: unexpected physical end of file", "");
%! unwind_protect_cleanup
%!   TAVO_annopen ("c", none);
%!   cd (records);
%! end_unwind_protect

## Output annotation files are complete when Octave exits without closing
## them, and when "clear all" unloads the plug-ins and the library.
%!test
%! d = tavo_scratch ("annotations_durable");
%! write = @(name) sprintf (["TAVO_annopen ('d', struct ('name', '%s', 'stat', 'WFDB_WRITE'));" ...
%!                           "TAVO_putann (0, struct ('time', {5, 2000}, 'anntyp', 1, 'subtyp', 0, " ...
%!                           "'chan', 0, 'num', 0, 'aux', 'x'));"], name);
%! [status, output] = run_in_child (write ("atr"), d, ".");
%! assert (status, 0, output);
%! [status, output] = run_in_child ([write("two") "clear all;" ...
%!                                   "TAVO_annopen ('d', struct ('name', 'two', 'stat', 'WFDB_READ'));" ...
%!                                   "a = TAVO_getann (0); printf ('read %d\\n', [a.time]);"], d, ".");
%! assert (status, 0, output);
%! assert (! isempty (strfind (output, "read 5\nread 2000\n")), output);
%! cd (d);
%! unwind_protect
%!   TAVO_annopen ("d", anninfo ("atr", "WFDB_READ"));
%!   assert ([TAVO_getann(0).time], [5 2000]);
%!   fid = fopen ("d.atr", "r");
%!   bytes = fread (fid, Inf, "uint8")';
%!   fclose (fid);
%!   assert (bytes(end-1:end), [0 0]);
%! unwind_protect_cleanup
%!   TAVO_annopen ("d", none);
%!   cd (records);
%! end_unwind_protect
