## tools/build_matlab.m with a stand-in for MATLAB's mex that logs what it
## is asked to compile and where: every gateway is built into the folder,
## beside its help file and the toolbox's functions, the private plug-ins
## into its private folder with the private M files, and the addpath line
## for that folder is printed.

%!test
%! root = getenv ("TAVO_SOURCE_DIR");
%! scratch = tavo_scratch ("build_matlab");
%! stub = fullfile (scratch, "stub");
%! out = fullfile (scratch, "matlab");
%! log = fullfile (scratch, "mex.log");
%! mkdir (stub);
%! fid = fopen (fullfile (stub, "mex.m"), "w");
%! fprintf (fid, "function mex (varargin)\n");
%! fprintf (fid, "  sources = varargin(~cellfun (@isempty, regexp (varargin, '\\.cpp$')));\n");
%! fprintf (fid, "  source = sources{~strncmp (sources, '%s/foundation/', %d)};\n", root, numel (root) + 12);
%! fprintf (fid, "  to = varargin{find (strcmp (varargin, '-outdir')) + 1};\n");
%! fprintf (fid, "  fid = fopen ('%s', 'a'); fprintf (fid, '%%s %%s\\n', source, to); fclose (fid);\n", log);
%! fprintf (fid, "end\n");
%! fclose (fid);
%! [status, output] = run_in_child (sprintf ("addpath ('%s', '%s/tools'); build_matlab ('%s/wfdb/include', '%s', '%s');",
%!                                           stub, root, root, scratch, out), scratch, ".");
%! assert (status, 0, output);
%! assert (! isempty (strfind (output, sprintf ("addpath('%s')", out))), output);
%! gateways = glob (fullfile (root, "gateways", "*", "TAVO_*.cpp"));
%! helpers = glob (fullfile (root, "toolbox", "private", "*.cpp"));
%! assert (numel (helpers) > 0);
%! built = [strcat(gateways, [" " out]); strcat(helpers, [" " out "/private"])];
%! assert (sort (strsplit (strtrim (fileread (log)), "\n"))', sort (built));
%! [~, names] = cellfun (@fileparts, gateways, "UniformOutput", false);
%! toolbox = glob (fullfile (root, "toolbox", {"*.m", "private/*.m"}));
%! expected = [strcat(names, ".m"); regexprep(toolbox, '^.*/toolbox/', '')];
%! for k = 1:numel (expected)
%!   assert (isfile (fullfile (out, expected{k})), expected{k});
%! endfor
%! assert (numel (expected) > numel (gateways) + 5);
