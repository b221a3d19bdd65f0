## Every built gateway, called with every kind of MATLAB value and with too
## few and too many inputs, in a child Octave per gateway: each call must end
## in a result or an error. A crash of the host kills the child and fails.

%!test
%! gateways = dir (fullfile (getenv ("TAVO_MEX_DIR"), "TAVO_*.mex"));
%! assert (numel (gateways) > 0);
%! scratch = tavo_scratch ("argument_kinds");
%! failures = {};
%! for k = 1:numel (gateways)
%!   [~, name] = fileparts (gateways(k).name);
%!   dir = fullfile (scratch, name);
%!   mkdir (dir);
%!   [status, output] = run_in_child (sprintf ("call_with_argument_kinds (@%s);", name), dir, dir);
%!   if (status != 0 || isempty (strfind (output, "argument kinds: done")))
%!     failures{end+1} = sprintf ("%s (status %d): %s", name, status, output(max (1, end-400):end));
%!   endif
%! endfor
%! assert (failures, {});
