## TAVO_isigopen, TAVO_getvec and TAVO_getframe: messages, shapes, reading
## position, and the records of the reference data read as the reference
## library read them.

## The library reads WFDB once, at its first lookup: one path serves the
## reference records and the corpus with its sub-folders.
%!shared records
%! records = tavo_shared ("reference", "records");
%! cd (records);
%! setenv ("WFDB", ". ./041s ./v102s");

## Argument and library errors, with what each prints first.
%!test
%! cases = {
%!   @() TAVO_isigopen(),               "TAVO_isigopen: One input argument required.", ""
%!   @() TAVO_isigopen("100s", "x"),    "TAVO_isigopen: One input argument required.", ""
%!   @() TAVO_isigopen(100),            "TAVO_isigopen: RECORD must be a string.", ""
%!   @() TAVO_isigopen({"100s"}),       "TAVO_isigopen: RECORD must be a string.", ""
%!   @() TAVO_isigopen("nohea"),        "TAVO_isigopen: Failure: unable to read header file", ""
%!   @() TAVO_isigopen("garbage"),      "TAVO_isigopen: Failure: incorrect header file format", ""
%!   @() TAVO_isigopen("badfmt"),       "TAVO_isigopen: Failure: incorrect header file format", ""
%!   @() TAVO_getvec(),                 "TAVO_getvec: At least one input argument.", ""
%!   @() TAVO_getvec(2, 1, 0, 4),       "TAVO_getvec: Too many input arguments", ""
%!   @() TAVO_getframe(),               "TAVO_getframe: At least one input argument.", ""
%!   @() TAVO_getframe(2, 1, 0, 4),     "TAVO_getframe: Too many input arguments", ""
%!   @() TAVO_getvec(-1),               "TAVO_getvec: NSIG must not be negative.", ""
%!   @() TAVO_getvec(2, -3),            "TAVO_getvec: NSAMP must not be negative.", ""
%!   @() TAVO_getvec(NaN),              "TAVO_getvec: NSIG must be finite.", ""
%!   @() TAVO_getvec(2, Inf),           "TAVO_getvec: NSAMP must be finite.", ""
%!   @() TAVO_getvec([]),               "TAVO_getvec: NSIG must not be empty.", ""
%!   @() TAVO_getvec("2"),              "TAVO_getvec: NSIG must be numeric.", ""
%!   @() TAVO_getvec(sparse(2)),        "TAVO_getvec: NSIG must not be sparse.", ""
%!   @() TAVO_getframe(2, 1, {3}),      "TAVO_getframe: TIME must be numeric.", ""
%! };
%! for k = 1:rows (cases)
%!   assert_error (cases{k, :});
%! endfor

## A record without signals: a 0-by-1 struct array that keeps the fields.
%!test
%! s = TAVO_isigopen ("nosig");
%! assert (size (s), [0 1]);
%! assert (fieldnames (s), {"fname"; "desc"; "units"; "gain"; "initval"; "group"; "fmt"; ...
%!                          "spf"; "bsize"; "adcres"; "adczero"; "baseline"; "nsamp"; "cksum"});
%! assert (size (TAVO_getvec (2)), [0 2]);
%! assert (size (TAVO_getframe (0)), [0 0]);

## Signal information of a two-group record: a column, groups counted from 0.
%!test
%! s = TAVO_isigopen ("groups");
%! assert (size (s), [3 1]);
%! assert ([s.group], [0 0 1]);
%! assert ({s.fname}, {"groups_0.dat", "groups_0.dat", "groups_1.dat"});
%! assert (s(3).gain, 0);

## Blocks continue where the last read stopped, whichever plug-in read it;
## NSAMP and TIME are truncated toward zero.
%!test
%! TAVO_isigopen ("100s");
%! all_rows = TAVO_getvec (2);
%! TAVO_isigopen ("100s");
%! assert (TAVO_getvec (2, 5), all_rows(1:5, :));
%! assert (TAVO_getvec (2, 5), all_rows(6:10, :));
%! assert (TAVO_getframe (2, 2.9), all_rows(11:12, :));
%! assert (TAVO_getvec (2, 3, 10.7), all_rows(11:13, :));
%! assert (TAVO_getvec (int32 (2), 1), all_rows(14, :));
%! assert (size (TAVO_getvec (2, 0)), [0 2]);
%! assert (TAVO_getvec (2, 1), all_rows(15, :));

## Fewer columns than signals keep the first ones; extra columns hold zeros.
%!test
%! TAVO_isigopen ("100s");
%! first = TAVO_getvec (2, 3, 0);
%! assert (TAVO_getvec (1, 3, 0), first(:, 1));
%! assert (TAVO_getvec (4, 3, 0), [first zeros(3, 2)]);
%! assert (TAVO_getframe (5, 3, 0), [first zeros(3, 3)]);

## Reading past the end prints the library's code; the rows read are lost.
%!test
%! TAVO_isigopen ("100s");
%! TAVO_getvec (2, 21590);
%! assert_error (@() TAVO_getvec (2, 11), "TAVO_getvec: Unexpected Failure", "Error code: -1\n");
%! assert_error (@() TAVO_getframe (2, 1), "TAVO_getframe: Unexpected Failure", "Error code: -1\n");
%! TAVO_isigopen ("truncated");
%! TAVO_getvec (3, 700);
%! assert_error (@() TAVO_getvec (3, 1), "TAVO_getvec: Failure: unexpected physical end of file");
%! TAVO_isigopen ("badcksum");
%! TAVO_getframe (2, 499);
%! assert_error (@() TAVO_getframe (2, 1), "TAVO_getframe: Failure: checksum error");

## Frames of a multi-frequency record hold every sample of a frame.
%!test
%! s = TAVO_isigopen ("mfreq");
%! assert ([s.spf], [1 2 4]);
%! frames = TAVO_getframe (sum ([s.spf]));
%! assert (frames, expected_rows ("../expected/mfreq.frame.txt", 7));

## Every record of the reference data: the signal information and the whole
## record read at once, and the code that ends a read from the start.
%!test
%! index = jsondecode (fileread ("../expected/index.json"));
%! for k = 1:numel (index.records)
%!   name = index.records(k).name;
%!   check_record (name, "../expected");
%! endfor

## The single-segment records of the corpus, MIT-BIH record 100 included.
%!test
%! cd (tavo_shared ("corpus", "records"));
%! unwind_protect
%!   for name = {"100", "100_3chan", "100skew", "310derive", "311derive", "311derive_3", ...
%!               "binformats", "041s01", "041s02", "v102s_1", "v102s_2", "v102s_3"}
%!     check_record (name{1}, "../expected");
%!   endfor
%! unwind_protect_cleanup
%!   cd (records);
%! end_unwind_protect
