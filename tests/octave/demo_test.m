## The demo record is what the toolbox's own writer makes, byte for byte,
## and the demo reads it and saves its plot as a PNG.

%!test
%! examples = fullfile (getenv ("TAVO_SOURCE_DIR"), "examples");
%! out = tavo_scratch ("demo");
%! [status, output] = run_in_child (sprintf ("setenv ('TAVO_DEMO_DIR', '%s'); run ('%s/make_demo_record.m');", ...
%!                                           out, examples), out, ".");
%! assert (status, 0, output);
%! for f = {"demo.hea", "demo.dat", "demo.atr"}
%!   assert (fileread (fullfile (out, f{1})), fileread (fullfile (examples, "records", f{1})), f{1});
%! endfor
%! png = fullfile (out, "demo.png");
%! [status, output] = run_in_child (sprintf ("setenv ('TAVO_DEMO_PNG', '%s'); run ('%s/demo.m');", ...
%!                                           png, examples), out, ".");
%! assert (status, 0);
%! assert (! isempty (strfind (output, "Record demo: 2 signals at 250 Hz, 2500 frames, starting [08:00:00 01/06/2026]")), output);
%! assert (! isempty (strfind (output, "1.000 s  Normal beat  at [08:00:01 01/06/2026]")), output);
%! assert (! isempty (strfind (output, ["Plot of the record with its 13 beat labels: " png])), output);
%! fid = fopen (png, "r");
%! signature = fread (fid, 8, "uint8=>uint8")';
%! fclose (fid);
%! assert (signature, uint8 ([137 80 78 71 13 10 26 10]));
