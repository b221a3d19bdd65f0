## tools/build_matlab.m with a stand-in for MATLAB's mex that logs what it
## is asked to compile: every gateway is built into the folder, beside its
## help file, the toolbox's functions and their private helpers, and the
## addpath line for that folder is printed.

%!test
%! root = getenv ("TAVO_SOURCE_DIR");
%! scratch = tavo_scratch ("build_matlab");
%! stub = fullfile (scratch, "stub");
%! out = fullfile (scratch, "matlab");
%! log = fullfile (scratch, "mex.log");
%! mkdir (stub);
%! fid = fopen (fullfile (stub, "mex.m"), "w");
%! fprintf (fid, "function mex (varargin)\n");
%! fprintf (fid, "  sources = varargin(~cellfun (@isempty, regexp (varargin, 'TAVO_\\w+\\.cpp$')));\n");
%! fprintf (fid, "  fid = fopen ('%s', 'a'); fprintf (fid, '%%s\\n', sources{:}); fclose (fid);\n", log);
%! fprintf (fid, "end\n");
%! fclose (fid);
%! [status, output] = run_in_child (sprintf ("addpath ('%s', '%s/tools'); build_matlab ('%s/wfdb/include', '%s', '%s');",
%!                                           stub, root, root, scratch, out), scratch, ".");
%! assert (status, 0, output);
%! assert (! isempty (strfind (output, sprintf ("addpath('%s')", out))), output);
%! gateways = glob (fullfile (root, "gateways", "*", "TAVO_*.cpp"));
%! assert (sort (strsplit (strtrim (fileread (log)), "\n"))', sort (gateways));
%! [~, names] = cellfun (@fileparts, gateways, "UniformOutput", false);
%! toolbox = glob (fullfile (root, "toolbox", {"*.m", "private/*.m"}));
%! expected = [strcat(names, ".m"); regexprep(toolbox, '^.*/toolbox/', '')];
%! for k = 1:numel (expected)
%!   assert (isfile (fullfile (out, expected{k})), expected{k});
%! endfor
%! assert (numel (expected) > numel (gateways) + 5);
