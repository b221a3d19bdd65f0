## Input positioning and resolution: TAVO_isgsettime, TAVO_setgvmode,
## TAVO_getspf, TAVO_getifreq.

%!test
%! ## Nothing open (this block runs first in a fresh process): one sample
%! ## per frame, no frequency; inputs are ignored.
%! assert (TAVO_getspf (), 1);
%! assert (TAVO_getspf ("x", 3), 1);
%! assert (class (TAVO_getspf ()), "double");
%! assert (TAVO_getifreq (), 0);
%! assert (TAVO_getifreq ("x"), 0);
%! ## High resolution with nothing open changes nothing; a frequency set
%! ## then is the input frequency in either mode.
%! TAVO_setgvmode ("WFDB_HIGHRES");
%! assert (TAVO_getspf (), 1);
%! TAVO_setsampfreq (100);
%! assert ([TAVO_getspf(), TAVO_getifreq(), TAVO_sampfreq()], [1 100 100]);
%! TAVO_setgvmode ("WFDB_LOWRES");
%! assert (TAVO_getifreq (), 100);
%! TAVO_setsampfreq (0);
%! ## No group exists yet, also at the time where reading would start.
%! for t = [0 10]
%!   assert_error (@() TAVO_isgsettime (1, t),
%!                 "TAVO_isgsettime: Failure: incorrect signal group number specified");
%! endfor

%!test
%! ## Argument errors, raised before the library is called.
%! cases = {
%!   @() TAVO_isgsettime (),          "TAVO_isgsettime: Two inputs required"
%!   @() TAVO_isgsettime (1),         "TAVO_isgsettime: Two inputs required"
%!   @() TAVO_isgsettime (1, 2, 3),   "TAVO_isgsettime: Two inputs required"
%!   @() TAVO_isgsettime ([], 0),     "TAVO_isgsettime: GROUP must not be empty."
%!   @() TAVO_isgsettime ("a", 0),    "TAVO_isgsettime: GROUP must be numeric."
%!   @() TAVO_isgsettime (NaN, 0),    "TAVO_isgsettime: GROUP must be finite."
%!   @() TAVO_isgsettime (1, Inf),    "TAVO_isgsettime: TIME must be finite."
%!   @() TAVO_isgsettime (1, {0}),    "TAVO_isgsettime: TIME must be numeric."
%!   @() TAVO_isgsettime (2^40, 0),   "TAVO_isgsettime: GROUP is out of range."
%!   @() TAVO_setgvmode (),           "TAVO_setgvmode: One input required"
%!   @() TAVO_setgvmode ("a", "b"),   "TAVO_setgvmode: One input required"
%!   @() TAVO_setgvmode (1),          "TAVO_setgvmode: MODE must be a string"
%!   @() TAVO_setgvmode ({"WFDB_LOWRES"}), "TAVO_setgvmode: MODE must be a string"
%! };
%! for k = 1:rows (cases)
%!   assert_error (cases{k, :});
%! endfor
%! ## A mode that is not exactly a keyword is printed and refused.
%! unknown = {"wfdb_lowres", "WFDB_LOWRES ", " WFDB_HIGHRES", "WFDB_LOW", "WFDB_HIGHRESX", ""};
%! for k = 1:numel (unknown)
%!   assert_error (@() TAVO_setgvmode (unknown{k}), "TAVO_setgvmode: Use WFDB_LOWRES or WFDB_HIGHRES",
%!                 sprintf ("MODE: %s unknown.\n", unknown{k}));
%! endfor
%! ## Nothing may follow the keyword, not even a zero character.
%! assert_error (@() TAVO_setgvmode (["WFDB_LOWRES" char(0)]),
%!               "TAVO_setgvmode: Use WFDB_LOWRES or WFDB_HIGHRES", "MODE: WFDB_LOWRES unknown.\n");

%!test
%! ## The mode is the library's: it holds for records opened later, and a
%! ## refused mode leaves it as it was.
%! cd (tavo_shared ("reference", "records"));
%! TAVO_setsampfreq (0);
%! TAVO_setgvmode ("WFDB_HIGHRES");
%! S = TAVO_isigopen ("mfreq");
%! assert ([TAVO_getspf(), TAVO_getifreq(), TAVO_sampfreq()], [4 1440 1440]);
%! assert_error (@() TAVO_setgvmode ("WFDB_lowres"), "TAVO_setgvmode: Use WFDB_LOWRES or WFDB_HIGHRES",
%!               "MODE: WFDB_lowres unknown.\n");
%! assert (TAVO_getspf (), 4);
%! TAVO_setgvmode ("WFDB_LOWRES");
%! assert ([TAVO_getspf(), TAVO_getifreq(), TAVO_sampfreq()], [1 360 360]);

%!test
%! ## High resolution: every sample of the multi-frequency records, slower
%! ## signals repeating theirs; frames are whole in either mode.
%! cd (tavo_shared ("reference", "records"));
%! for record = {"mfreq", "mfreq212"}
%!   S = TAVO_isigopen (record{1});
%!   TAVO_setgvmode ("WFDB_HIGHRES");
%!   want = expected_rows (tavo_shared ("reference", "expected", [record{1} ".hvec.txt"]), 3);
%!   assert (TAVO_getvec (numel (S)), want);
%!   frames = expected_rows (tavo_shared ("reference", "expected", [record{1} ".frame.txt"]), 7);
%!   assert (TAVO_getframe (sum ([S.spf]), rows (frames), 0), frames);
%!   ## A group moved in high resolution counts in samples.
%!   TAVO_isgsettime (1, 10);
%!   assert (TAVO_getvec (numel (S), 2), want(11:12, :));
%!   TAVO_setgvmode ("WFDB_LOWRES");
%! endfor

%!test
%! ## GROUP counts from 1 and is shifted before it is truncated; TIME is
%! ## truncated toward zero and counts by its absolute value. Each seek is
%! ## checked by where group 0 (signals 1, 2) and group 1 (signal 3) of
%! ## "groups" then read, as the reference library gave it.
%! cd (tavo_shared ("reference", "records"));
%! cases = {
%!   1,    1000.7, [-560 -468 -2856]    # group 0, time 1000
%!   0.5,  1000,   [-560 -468 -2856]    # -0.5 truncates to group 0
%!   1.99, 1,      [-810 -696 -2856]    # group 0, time 1
%!   2,    1,      [-770 -720 -3864]    # group 1, time 1
%!   2.9,  1.9,    [-770 -720 -3864]    # group 1, time 1
%!   1,    -3.7,   [-970 -312 -2856]    # time -3: sample 3
%! };
%! for k = 1:rows (cases)
%!   S = TAVO_isigopen ("groups");
%!   TAVO_isgsettime (cases{k, 1}, cases{k, 2});
%!   got = TAVO_getvec (3, 1);
%!   assert (isequal (got, cases{k, 3}), "GROUP %g TIME %g: %s", cases{k, 1:2}, mat2str (got));
%! endfor
%! S = TAVO_isigopen ("groups");
%! assert_error (@() TAVO_isgsettime (0, 10), "TAVO_isgsettime: Failure: incorrect signal group number specified");
%! assert_error (@() TAVO_isgsettime (3, 0), "TAVO_isgsettime: Failure: incorrect signal group number specified");
%! ## Seeks to groups that do not exist moved nothing.
%! assert (TAVO_getvec (3, 1), [-770 -720 -2856]);
%! assert_error (@() TAVO_isgsettime (1, 2011), "TAVO_isgsettime: Failure: EOF reached or improper seek");

%!test
%! ## Every seek and frequency experiment of the records' reference data,
%! ## through the gateways.
%! cd (tavo_shared ("reference", "records"));
%! setenv ("WFDB", ".");
%! problems = positioning_replay ();
%! assert (isempty (problems), "%s", strjoin (problems, "\n"));

