## Database path, file lookup and signal-file start offsets: TAVO_getwfdb,
## TAVO_wfdbfile, TAVO_wfdbsetstart, TAVO_wfdbgetstart.

%!test
%! ## The reference's lookups, in one process with WFDB set to "." as the
%! ## reference ran them. This block runs first, before the library has
%! ## read WFDB; lookups reorder the search list, so their order matters.
%! setenv ("WFDB", ".");
%! cd (tavo_shared ("reference", "records"));
%! doc = reference_json ("paths.json");
%! for e = reference_list (doc.experiments)'
%!   if (strcmp (e{1}.name, "paths"))
%!     problems = gateway_replay (e{1}.calls);
%!     assert (isempty (problems), "%s", strjoin (problems, "\n"));
%!   endif
%! endfor
%! ## Inputs to TAVO_getwfdb are ignored.
%! assert (TAVO_getwfdb (1, "x"), ".");
%! assert (TAVO_getwfdb (), ".");

%!test
%! ## WFDB="@file" stands for the contents of that file.
%! dir = tavo_scratch ("database_path");
%! fid = fopen (fullfile (dir, "dbpath"), "w");
%! fprintf (fid, ". /nowhere http://example.invalid/db\n");
%! fclose (fid);
%! [status, output] = run_in_child ("printf ('<%s>', TAVO_getwfdb ());", dir, "@dbpath");
%! assert (status, 0);
%! assert (output, "<. /nowhere http://example.invalid/db>");

%!test
%! ## One input names the file itself (a null record name); a file that is
%! ## not found gives the empty string.
%! cd (tavo_shared ("reference", "records"));
%! cases = {
%!   {"100s.hea"},         "./100s.hea"
%!   {"hea"},              ""
%!   {"hea", "100s"},      "./100s.hea"
%!   {"dat", "nosuch"},    ""
%!   {"", "100s.dat"},     "./100s.dat"
%!   {"hea", "../records/100s"}, ""
%!   {"hea", "-"},         ""
%! };
%! for k = 1:rows (cases)
%!   p = TAVO_wfdbfile (cases{k, 1}{:});
%!   assert (p, cases{k, 2});
%!   assert (ischar (p));
%! endfor

%!test
%! cases = {
%!   @() TAVO_wfdbfile (),                   "TAVO_wfdbfile: One or two arguments required"
%!   @() TAVO_wfdbfile ("hea", "100s", "x"), "TAVO_wfdbfile: One or two arguments required"
%!   @() TAVO_wfdbfile (5),                  "TAVO_wfdbfile: TYPE must be a string."
%!   @() TAVO_wfdbfile ({"hea"}, "100s"),    "TAVO_wfdbfile: TYPE must be a string."
%!   @() TAVO_wfdbfile ("hea", 100),         "TAVO_wfdbfile: RECORD must be a string."
%!   @() TAVO_wfdbsetstart (0),              "TAVO_wfdbsetstart: Two input arguments required"
%!   @() TAVO_wfdbsetstart (0, 1, 2),        "TAVO_wfdbsetstart: Two input arguments required"
%!   @() TAVO_wfdbsetstart ("x", 1),         "TAVO_wfdbsetstart: SIGNAL must be numeric."
%!   @() TAVO_wfdbsetstart (0, []),          "TAVO_wfdbsetstart: BYTES must not be empty."
%!   @() TAVO_wfdbsetstart (NaN, NaN),       "TAVO_wfdbsetstart: BYTES must be finite."
%!   @() TAVO_wfdbsetstart (0, 2^60),        "TAVO_wfdbsetstart: BYTES is out of range."
%!   @() TAVO_wfdbgetstart (),               "TAVO_wfdbgetstart: One input argument required"
%!   @() TAVO_wfdbgetstart (0, 1),           "TAVO_wfdbgetstart: One input argument required"
%!   @() TAVO_wfdbgetstart ("0"),            "TAVO_wfdbgetstart: SIGNAL must be numeric."
%!   @() TAVO_wfdbgetstart (Inf),            "TAVO_wfdbgetstart: SIGNAL must be finite."
%! };
%! for k = 1:rows (cases)
%!   assert_error (cases{k, :});
%! endfor

%!test
%! ## The start offsets of the records' reference data, through the gateway.
%! cd (tavo_shared ("reference", "records"));
%! problems = {};
%! for d = record_references ("wfdbgetstart")
%!   for e = reference_list (d{1}.experiments)'
%!     ## As in a fresh library, the most recent header read has no offset.
%!     S = TAVO_isigopen ("100s");
%!     found = gateway_replay (e{1}.calls);
%!     problems = [problems, cellfun(@(p) [d{1}.file ": " p], found, "UniformOutput", false)];
%!   endfor
%! endfor
%! assert (isempty (problems), "%s", strjoin (problems, "\n"));
%! S = TAVO_isigopen ("skewoff");
%! b = TAVO_wfdbgetstart (-1);
%! assert (b, 0);
%! assert (class (TAVO_wfdbgetstart (0)), "double");

%!test
%! ## The offset set for an output signal is what the next header records
%! ## for its file, truncated toward zero; signal number first.
%! cd (tavo_scratch ("wfdbsetstart"));
%! TAVO_setsampfreq (100);
%! S = struct ("fname", "start.dat", "desc", "", "units", "mV", "gain", 200, "initval", 0,
%!             "group", 0, "fmt", 16, "spf", 1, "bsize", 0, "adcres", 12, "adczero", 0,
%!             "baseline", 0, "nsamp", 0, "cksum", 0);
%! TAVO_osigfopen (S);
%! TAVO_wfdbsetstart (0, 12.9);
%! TAVO_putvec ([1; 2; 3]);
%! TAVO_newheader ("start");
%! header = fileread ("start.hea");
%! assert (! isempty (regexp (header, '^start\.dat 16\+12 ', "lineanchors", "once")), "%s", header);
%! TAVO_setsampfreq (0);
