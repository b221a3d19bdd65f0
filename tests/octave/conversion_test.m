## Unit conversion: TAVO_aduphys, TAVO_physadu, TAVO_muvadu.
## Signal -1 (the library's signal 2^32 - 1) is never open, so it converts
## with gain 200 and baseline 0 whatever was opened before.

%!test
%! ## Shapes: the rows of VALUES, the rest of its dimensions as columns, in
%! ## storage order; empty VALUES give empty results.
%! for gateway = {@TAVO_aduphys, @TAVO_physadu, @TAVO_muvadu}
%!   assert (size (gateway{1} (-1, zeros (0, 0))), [0 0]);
%!   assert (size (gateway{1} (-1, zeros (0, 3))), [0 3]);
%!   assert (size (gateway{1} (-1, zeros (3, 0, 2))), [3 0]);
%!   assert (size (gateway{1} (-1, 1:5)), [1 5]);
%!   assert (class (gateway{1} (-1, 1:5)), "double");
%! endfor
%! x = reshape (1:24, 2, 3, 4);
%! assert (TAVO_aduphys (-1, 200 * x), reshape (1:24, 2, 12));
%! assert (TAVO_physadu (-1, x / 200), reshape (1:24, 2, 12));
%! assert (TAVO_muvadu (-1, 5 * x), reshape (1:24, 2, 12));

%!test
%! ## What each gateway truncates and what it rounds.
%! cases = {
%!   @TAVO_aduphys, [10.9 -10.9 1224.99],     [0.05 -0.05 6.12]       # samples truncated
%!   @TAVO_physadu, [1.25 -0.0025 0.0025 1e-6], [250 -1 1 0]          # half away from zero
%!   @TAVO_muvadu,  [50.7 -50.7 2.5 3 -3],    [10 -10 0 1 -1]         # microvolts truncated
%! };
%! for k = 1:rows (cases)
%!   assert (cases{k, 1} (-1, cases{k, 2}), cases{k, 3}, eps);
%! endfor
%! ## Only the real part counts; other numeric classes by their values.
%! assert (TAVO_aduphys (-1, complex ([200 400], [7 7])), [1 2]);
%! assert (isreal (TAVO_aduphys (-1, complex ([200 400], [7 7]))));
%! assert (TAVO_aduphys (-1, int16 ([200 -400])), [1 -2]);
%! assert (TAVO_muvadu (-1, uint8 ([5 10])), [1 2]);
%! assert (TAVO_physadu (-1, single (0.5)), 100);
%! assert (TAVO_physadu (-1, [true false]), [200 0]);
%! ## Results beyond the range of a sample saturate.
%! assert (TAVO_physadu (-1, [1e300 -1e300]), [2147483647 -2147483648]);

%!test
%! cases = {
%!   @() TAVO_aduphys (),             "TAVO_aduphys: Not enough input arguments."
%!   @() TAVO_physadu (0),            "TAVO_physadu: Not enough input arguments."
%!   @() TAVO_muvadu ([], 1),         "TAVO_muvadu: SIGNAL must not be empty."
%!   @() TAVO_aduphys ("a", 1),       "TAVO_aduphys: SIGNAL must be numeric."
%!   @() TAVO_aduphys (NaN, 1),       "TAVO_aduphys: SIGNAL must be finite."
%!   @() TAVO_aduphys (2^33, 1),      "TAVO_aduphys: SIGNAL is out of range."
%!   @() TAVO_aduphys (0, "abc"),     "TAVO_aduphys: VALUES must be numeric."
%!   @() TAVO_physadu (0, {1}),       "TAVO_physadu: VALUES must be numeric."
%!   @() TAVO_muvadu (0, struct ()),  "TAVO_muvadu: VALUES must be numeric."
%!   @() TAVO_aduphys (0, sparse (1)), "TAVO_aduphys: VALUES must not be sparse."
%!   @() TAVO_aduphys (0, [1 NaN]),   "TAVO_aduphys: VALUES must be finite."
%!   @() TAVO_physadu (0, -Inf),      "TAVO_physadu: VALUES must be finite."
%!   @() TAVO_muvadu (0, NaN),        "TAVO_muvadu: VALUES must be finite."
%!   @() TAVO_aduphys (0, 1e10),      "TAVO_aduphys: VALUES is out of range."
%!   @() TAVO_muvadu (0, -1e10),      "TAVO_muvadu: VALUES is out of range."
%! };
%! for k = 1:rows (cases)
%!   assert_error (cases{k, :});
%! endfor

%!test
%! ## The gains and baselines are those of the last record opened; they
%! ## stay after a failed open. SIGNAL is truncated, not shifted.
%! cd (tavo_shared ("reference", "records"));
%! S = TAVO_isigopen ("fmt16");
%! assert ([S.gain], [34000 46400 35600]);
%! assert (TAVO_muvadu (0, 1000), 34000);
%! assert (TAVO_muvadu (1.9, 1000), 46400);
%! assert (TAVO_muvadu (2, 1000), 35600);
%! assert (TAVO_muvadu (3, 1000), 200);
%! S = TAVO_isigopen ("100s");
%! assert (TAVO_aduphys (0, 1224), 1);
%! assert (TAVO_physadu (0, -0.0025), 1023);
%! assert_error (@() TAVO_isigopen ("nohea"), "TAVO_isigopen: Failure: unable to read header file");
%! assert (TAVO_aduphys (0, 1224), 1);

%!test
%! ## Every conversion of the records' reference data, through the
%! ## gateways, each batch in one call: exactly the reference's doubles.
%! cd (tavo_shared ("reference", "records"));
%! setenv ("WFDB", ".");
%! problems = {};
%! for d = record_references ("units")
%!   for e = reference_list (d{1}.experiments)'
%!     ## A fresh library has no conversion table; an open in which no
%!     ## signal opens empties it.
%!     evalc ("S = TAVO_isigopen ('missingdat');");
%!     found = gateway_replay (e{1}.calls);
%!     problems = [problems, cellfun(@(p) [d{1}.file ": " p], found, "UniformOutput", false)];
%!   endfor
%! endfor
%! assert (isempty (problems), "%s", strjoin (problems, "\n"));

%!test
%! ## With nothing opened in the process, every signal has gain 200 and
%! ## baseline 0 (the reference's conversions with nothing open).
%! doc = reference_json ("misc.json");
%! for e = reference_list (doc.experiments)'
%!   if (strcmp (e{1}.name, "nothing_open"))
%!     for c = reference_list (e{1}.calls)'
%!       if (any (strcmp (c{1}.fn, {"aduphys", "physadu", "muvadu"})))
%!         code = sprintf ("x = TAVO_%s (%d, %s); printf ('%%s', mat2str (x, 17));", c{1}.fn,
%!                         c{1}.signal, mat2str (c{1}.inputs, 17));
%!         [status, output] = run_in_child (code, tavo_scratch ("conversion"), ".");
%!         assert (status, 0);
%!         assert (str2num (output), c{1}.results, 0);
%!       endif
%!     endfor
%!   endif
%! endfor
