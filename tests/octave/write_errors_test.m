## Failed writes through the gateways: annotations that a file cannot take
## raise, annotation times far apart read back whole, and samples that never
## reached the disk are reported when the process ends (clear all, exit).

%!shared here
%! here = tavo_scratch ("write_errors");
%! cd (here);
%! setenv ("WFDB", ".");

%!function a = ann (time)
%!  a = struct ("time", num2cell (time), "anntyp", 1, "subtyp", 0, "chan", 0, "num", 0, "aux", "");
%!endfunction

## Steps of 2^31 samples or more between annotations: MIT files hold them,
## AHA files (32-bit times) refuse them; the annotations before stay.
%!test
%! times = [10 1e10 3e10 3e10+5 2^31-1];
%! TAVO_annopen ("gaps", struct ("name", "mit", "stat", "WFDB_WRITE"));
%! TAVO_putann (0, ann (times));
%! % (Input and output annotators are numbered apart: the AHA file is output 0.)
%! TAVO_annopen ("gaps", struct ("name", {"mit", "aha"}, "stat", {"WFDB_READ", "WFDB_AHA_WRITE"}));
%! got = TAVO_getann (0);
%! assert ([got.time], times);
%! assert_error (@() TAVO_putann (0, ann ([10 2^31-1 2^31 2^31+1])), "TAVO_putann: Failure: write error");
%! TAVO_annopen ("gaps", struct ("name", "aha", "stat", "WFDB_AHA_READ"));
%! got = TAVO_getann (0);
%! assert ([got.time], [10 2^31-1]);
%! TAVO_annopen ("gaps", struct ("name", {}, "stat", {}));

## An annotation file on a full device: the rows past the stream's buffer
## raise.
%!test
%! unwind_protect
%!   system ("ln -sf /dev/full full.q");
%!   TAVO_annopen ("full", struct ("name", "q", "stat", "WFDB_WRITE"));
%!   assert_error (@() TAVO_putann (0, ann (1:20000)), "TAVO_putann: Failure: write error");
%! unwind_protect_cleanup
%!   TAVO_annopen ("full", struct ("name", {}, "stat", {}));
%!   delete ("full.q");
%! end_unwind_protect

## Samples and annotations still buffered when a process ends, on a full
## device: the library completes the files as it is unloaded or as the
## process exits, and says that they could not be written.
%!test
%! system ("ln -sf /dev/full full.dat && ln -sf /dev/full full.atr");
%! code = ["s = struct ('fname', 'full.dat', 'desc', '', 'units', 'mV', 'gain', 200, 'initval', 0, " ...
%!         "'group', 0, 'fmt', 16, 'spf', 1, 'bsize', 0, 'adcres', 12, 'adczero', 0, 'baseline', 0, " ...
%!         "'nsamp', 0, 'cksum', 0); TAVO_osigfopen (s); TAVO_putvec ((1:1000)');" ...
%!         "TAVO_annopen ('full', struct ('name', 'atr', 'stat', 'WFDB_WRITE'));" ...
%!         "TAVO_putann (0, struct ('time', 5, 'anntyp', 1, 'subtyp', 0, 'chan', 0, 'num', 0, 'aux', ''));"];
%! for ending = {"clear all;", ""}
%!   [status, output] = run_in_child ([code ending{1}], here, ".");
%!   assert (status, 0, output);
%!   for message = {"wfdbquit: write error in signal file full.dat (No space left on device)", ...
%!                  "wfdbquit: write error on annotation file full.atr (No space left on device)"}
%!     assert (! isempty (strfind (output, message{1})), output);
%!   endfor
%! endfor
%! delete ("full.dat");
%! delete ("full.atr");
