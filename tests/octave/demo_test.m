## The demo record is what the toolbox's own writer makes, byte for byte,
## and the demo reads it.

%!test
%! examples = fullfile (getenv ("TAVO_SOURCE_DIR"), "examples");
%! out = tavo_scratch ("demo");
%! [status, output] = run_in_child (sprintf ("setenv ('TAVO_DEMO_DIR', '%s'); run ('%s/make_demo_record.m');", ...
%!                                           out, examples), out, ".");
%! assert (status, 0, output);
%! for f = {"demo.hea", "demo.dat", "demo.atr"}
%!   assert (fileread (fullfile (out, f{1})), fileread (fullfile (examples, "records", f{1})), f{1});
%! endfor
%! [status, output] = run_in_child (sprintf ("run ('%s/demo.m');", examples), out, ".");
%! assert (status, 0);
%! assert (! isempty (strfind (output, "Record demo: 2 signals at 250 Hz, 2500 frames, starting [08:00:00 01/06/2026]")), output);
%! assert (! isempty (strfind (output, "1.000 s  Normal beat  at [08:00:01 01/06/2026]")), output);
