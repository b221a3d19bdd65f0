## TAVO_getvec and TAVO_getframe read through the library's runs of reads:
## the count-all form in one pass where the library allows it, against the
## two passes (count, rewind, read) made here through single-row calls of
## the same gateway (TAVO_getframe counts frames), on
## records whose checks, ends and layouts differ; what follows it shows
## the reading position left behind. Both are played in fresh processes
## and must print the same, but for the "Error code" lines of the rows
## that the count made here ends with, and for the warnings of segment
## headers: one pass over a multi-segment record opens its segments fewer
## times than counting and reading again, so its headers' warnings about
## the record opened before are not compared here (tests/lib's bulk reads
## compare every message, one record per process).

%!function write_records (d)
%!  f = fopen (fullfile (d, "ten.dat"), "w");
%!  fwrite (f, [1:10; 101:110], "int16");
%!  fclose (f);
%!  f = fopen (fullfile (d, "prolog.dat"), "w");
%!  fwrite (f, "PROLOG");
%!  fwrite (f, [1:10; 101:110], "int16");
%!  fclose (f);
%!  ## Sums of 1..10 = 55, of 101..110 = 1055, of 1..5 = 15, of 101..105 = 515.
%!  headers = {
%!    "exact",    "exact 2 250 10\nten.dat 16 200 16 0 1 55\nten.dat 16 200 16 0 101 1055\n"
%!    "badsum",   "badsum 2 250 10\nten.dat 16 200 16 0 1 55\nten.dat 16 200 16 0 101 1\n"
%!    "shorter",  "shorter 2 250 5\nten.dat 16 200 16 0 1 15\nten.dat 16 200 16 0 101 515\n"
%!    "shortbad", "shortbad 2 250 5\nten.dat 16 200 16 0 1 16\nten.dat 16 200 16 0 101 515\n"
%!    "longer",   "longer 2 250 20\nten.dat 16 200 16 0 1 0\nten.dat 16 200 16 0 101 0\n"
%!    "prolog",   "prolog 2 250 10\nprolog.dat 16+6 200 16 0 1 55\nprolog.dat 16+6 200 16 0 101 1055\n"
%!    "skewed",   "skewed 2 250 10\nten.dat 16 200 16 0 1\nten.dat 16:3 200 16 0 101\n"
%!    "wide",     "wide 1 250 5\nten.dat 16x2 200 16 0 1\n"
%!  };
%!  for k = 1:rows (headers)
%!    f = fopen (fullfile (d, [headers{k, 1} ".hea"]), "w");
%!    fprintf (f, headers{k, 2});
%!    fclose (f);
%!  endfor
%!endfunction

%!function out = filtered (text)
%!  lines = strsplit (text, "\n");
%!  out = strjoin (lines(cellfun (@isempty, regexp (lines, "^Error code"))), "\n");
%!  out = regexprep (out, "warning \\(init\\):\n [^\n]* differs from that of previously opened record\n", "");
%!endfunction

%!test
%! d = tavo_scratch ("bulk_reading");
%! write_records (d);
%! refs = tavo_shared ("reference", "records");
%! names = {"exact", "badsum", "shorter", "shortbad", "longer", "prolog", "skewed", "wide", ...
%!          "100s", "badcksum", "truncated", "mfreq", "fmt311", "fmt8", "groups", "halfdat", "multi"};
%! ## Each record twice: from a fresh open, then once more (the checks end
%! ## with the first rewind), with each gateway and in both modes. (Only
%! ## the count-all form warns of a failure that ends it; see below.)
%! script = @(one_pass) sprintf (["warning ('off', 'TAVO:getvec:ended'); warning ('off', 'TAVO:getframe:ended');\n" ...
%!   "names = {%s}; out = fopen ('rows.txt', 'w');\n" ...
%!   "for mode = {'WFDB_LOWRES', 'WFDB_HIGHRES'}\n" ...
%!   " TAVO_setgvmode (mode{1});\n" ...
%!   " for g = {@TAVO_getvec, @TAVO_getframe}\n" ...
%!   "  for k = 1:numel (names)\n" ...
%!   "   s = TAVO_isigopen (names{k}); n = numel (s);\n" ...
%!   "   if (isequal (g{1}, @TAVO_getframe)) n = sum ([s.spf]); endif\n" ...
%!   "   for again = 1:2\n" ...
%!   "    try\n" ...
%!   "     if (%d)\n" ...
%!   "      x = g{1} (n);\n" ...
%!   "     else\n" ...
%!   "      TAVO_getvec (numel (s), 0, 0); count = 0;\n" ...
%!   "      try, while (true), g{1} (n, 1); count++; endwhile, catch, end\n" ...
%!   "      TAVO_getvec (numel (s), 0, 0); x = g{1} (n, count);\n" ...
%!   "     endif\n" ...
%!   "    catch e\n" ...
%!   "     x = []; fprintf (out, '%%s\\n', e.message);\n" ...
%!   "    end\n" ...
%!   "    fprintf (out, '%%s %%s %%d: %%d x %%d, %%.17g\\n', func2str (g{1}), names{k}, again, size (x), sum (x(:) .* (1:numel (x))'));\n" ...
%!   "    try, y = g{1} (n, 3); fprintf (out, 'then %%.17g\\n', sum (y(:) .* (1:numel (y))')); catch e, fprintf (out, '%%s\\n', e.message); end\n" ...
%!   "   endfor\n" ...
%!   "  endfor\n" ...
%!   " endfor\n" ...
%!   "endfor\n" ...
%!   "fclose (out);\n"], sprintf ("'%s',", names{:}), one_pass);
%! ## The rows go to a file; the console shows the library's messages.
%! [s1, printed1] = run_in_child (script (1), d, [". " refs]);
%! one_pass = fileread (fullfile (d, "rows.txt"));
%! [s2, printed2] = run_in_child (script (0), d, [". " refs]);
%! two_pass = fileread (fullfile (d, "rows.txt"));
%! if (s1 || s2)
%!   error ("a child failed:\n%s\n%s", printed1, printed2);
%! endif
%! assert (one_pass, two_pass);
%! assert (filtered (printed1), filtered (printed2));
%! ## The checks and ends shape the count: a wrong sum at the stated length
%! ## ends it there, a short file at its end, a longer file at its end too.
%! assert (! isempty (strfind (one_pass, "TAVO_getvec badsum 1: 9 x 2")));
%! assert (! isempty (strfind (one_pass, "TAVO_getvec shortbad 1: 4 x 2")));
%! assert (! isempty (strfind (one_pass, "TAVO_getvec shorter 1: 10 x 2")));
%! assert (! isempty (strfind (one_pass, "TAVO_getvec longer 1: 10 x 2")));

## Blocks: the matrix is double, real, of the asked size, with zeros in
## the columns past those a read delivers; a block that meets the end of
## the data fails as a single read would.
%!test
%! d = tavo_scratch ("bulk_blocks");
%! write_records (d);
%! cd (d);
%! setenv ("WFDB", ".");
%! TAVO_isigopen ("exact");
%! x = TAVO_getvec (4, 6);
%! assert (class (x), "double");
%! assert (isreal (x));
%! assert (x, [(1:6)', (101:106)', zeros(6, 2)]);
%! assert (TAVO_getframe (1, 2), [7; 8]);
%! assert_error (@() TAVO_getvec (2, 3), "TAVO_getvec: Unexpected Failure", "Error code: -1\n");
%! TAVO_isigopen ("badsum");
%! assert_error (@() TAVO_getvec (2, 100), "TAVO_getvec: Failure: checksum error", "");
%! TAVO_isigopen ("longer");
%! assert_error (@() TAVO_getframe (2, 100), "TAVO_getframe: Failure: unexpected physical end of file", "");

## The count-all forms return every row read; where the reading ended on a
## failure rather than at the end of the data (a file shorter than its
## header says, a checksum error, a segment that cannot be opened) they
## also warn, naming the failure and the rows, with an identifier that
## warning ('error', ID) turns into an error. In one pass and in two.
%!test
%! d = tavo_scratch ("count_all_ended");
%! write_records (d);
%! cd (d);
%! setenv ("WFDB", ".");
%! f = fopen ("diffs.dat", "w");
%! fwrite (f, [1 2 3 4 5 6 7 8 9 10], "int8");
%! fclose (f);
%! f = fopen ("diffs.hea", "w");
%! fprintf (f, "diffs 1 250 20\ndiffs.dat 8 200 8 0 0 0\n");
%! fclose (f);
%! f = fopen ("gap.hea", "w");
%! fprintf (f, "gap/2 2 250 20\nexact 10\nnope 10\n");
%! fclose (f);
%! cases = {
%!   "exact",  @TAVO_getvec,   10, "", ""
%!   "exact",  @TAVO_getframe, 10, "", ""
%!   "skewed", @TAVO_getvec,    7, "", ""
%!   "longer", @TAVO_getvec,   10, "TAVO:getvec:ended",   "unexpected physical end of file (code -3) after 10 rows"
%!   "longer", @TAVO_getframe, 10, "TAVO:getframe:ended", "unexpected physical end of file (code -3) after 10 rows"
%!   "badsum", @TAVO_getvec,    9, "TAVO:getvec:ended",   "checksum error (code -4) after 9 rows"
%!   "diffs",  @TAVO_getvec,   10, "TAVO:getvec:ended",   "unexpected physical end of file (code -3) after 10 rows"
%!   "gap",    @TAVO_getframe, 10, "TAVO:getframe:ended", "unexpected physical end of file (code -3) after 10 rows"
%! };
%! for k = 1:rows (cases)
%!   [name, read, want, id] = cases{k, 1:4};
%!   s = TAVO_isigopen (name);
%!   lastwarn ("", "");
%!   x = read (numel (s));
%!   [text, got_id] = lastwarn ();
%!   assert (isequal (size (x), [want numel(s)]), "%s: %d rows", name, rows (x));
%!   assert (strcmp (got_id, id), "%s: warning '%s'", name, got_id);
%!   if (! isempty (id))
%!     assert (! isempty (strfind (text, cases{k, 5})), "%s: %s", name, text);
%!     warning ("error", id);
%!     try
%!       TAVO_isigopen (name);  # the checks end with the first rewind
%!       read (numel (s));
%!       error ("%s: no error", name);
%!     catch err
%!       assert (err.identifier, id);
%!     end_try_catch
%!     warning ("on", id);
%!   endif
%! endfor
