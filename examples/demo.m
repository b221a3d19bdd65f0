% The toolbox's demo: opens the record examples/records/demo, prints its
% signal table, its first samples and its first annotations.
%   octave --no-gui --quiet --eval "addpath('build/mex'); run('examples/demo.m')"
here = pwd;
cd (fullfile (fileparts (mfilename ("fullpath")), "records"));
setenv ("WFDB", ".");
unwind_protect
  s = TAVO_isigopen ("demo");
  printf ("Record demo: %d signals at %g Hz, %d frames, starting %s\n\n", numel (s), ...
          TAVO_sampfreq ("demo"), s(1).nsamp, TAVO_timstr (0));
  printf ("%-3s %-10s %-6s %-8s %-6s %-24s\n", "#", "file", "format", "gain", "units", "description");
  for k = 1:numel (s)
    printf ("%-3d %-10s %-6d %-8g %-6s %-24s\n", k - 1, s(k).fname, s(k).fmt, s(k).gain, ...
            s(k).units, s(k).desc);
  endfor

  x = TAVO_getvec (numel (s), 10);
  printf ("\nFirst samples (ADC units; physical units in brackets):\n");
  for r = 1:rows (x)
    printf ("%8s ", TAVO_timstr (r - 1));
    for k = 1:numel (s)
      printf ("  %6d [%8.4f %s]", x(r, k), TAVO_aduphys (k - 1, x(r, k)), s(k).units);
    endfor
    printf ("\n");
  endfor

  TAVO_annopen ("demo", struct ("name", "atr", "stat", "WFDB_READ"));
  a = TAVO_getann (0, 5);
  printf ("\nFirst annotations:\n");
  for k = 1:numel (a)
    printf ("%8s  %s (%s)\n", TAVO_timstr (a(k).time), TAVO_anndesc (a(k).anntyp), ...
            TAVO_timstr (-a(k).time));
  endfor
unwind_protect_cleanup
  cd (here);
end_unwind_protect
