## TAVO_osigopen, TAVO_osigfopen, TAVO_putvec, TAVO_newheader and
## TAVO_setheader: messages, the order in which struct arrays and matrices
## are read, truncation, failing rows, the reference write cases made
## through the gateways, round trips in every format, and files completed
## by a process that never closes them.

%!shared here, signals
%! here = tavo_scratch ("output");
%! cd (here);
%! setenv ("WFDB", ".");
%! signals = struct ("fname", "o.dat", "desc", {"first", "second", "third"}, "units", "mV", ...
%!                   "gain", 200, "initval", 0, "group", 0, "fmt", 16, "spf", 1, "bsize", 0, ...
%!                   "adcres", 12, "adczero", 0, "baseline", 0, "nsamp", 0, "cksum", 0)';

## Argument errors, each before any library call.
%!test
%! no_gain = rmfield (signals, "gain");
%! empty_gain = signals;
%! empty_gain(2).gain = [];
%! numeric_name = signals;
%! numeric_name(3).fname = 7;
%! cases = {
%!   @() TAVO_osigopen (),                    "TAVO_osigopen: Two input arguments required."
%!   @() TAVO_osigopen ("x"),                 "TAVO_osigopen: Two input arguments required."
%!   @() TAVO_osigopen ("x", 1, 2),           "TAVO_osigopen: Two input arguments required."
%!   @() TAVO_osigopen (5, 1),                "TAVO_osigopen: RECORD must be a string."
%!   @() TAVO_osigopen ("x", -1),             "TAVO_osigopen: NSIG must not be negative."
%!   @() TAVO_osigopen ("x", "1"),            "TAVO_osigopen: NSIG must be numeric."
%!   @() TAVO_osigopen ("x", []),             "TAVO_osigopen: NSIG must not be empty."
%!   @() TAVO_osigopen ("nohea", 1),          "TAVO_osigopen: Failure: unable to read header file"
%!   @() TAVO_osigfopen (),                   "TAVO_osigfopen: S is required."
%!   @() TAVO_osigfopen (5),                  "TAVO_osigfopen: S must be a struct array of signal information."
%!   @() TAVO_osigfopen (no_gain),            "TAVO_osigfopen: S must have a field 'gain'."
%!   @() TAVO_osigfopen (empty_gain),         "TAVO_osigfopen: S.gain must not be empty."
%!   @() TAVO_osigfopen (numeric_name),       "TAVO_osigfopen: S.fname must be a string."
%!   @() TAVO_putvec (),                      "TAVO_putvec: SAMPLES is required."
%!   @() TAVO_putvec ("ab"),                  "TAVO_putvec: SAMPLES must be a full numeric matrix."
%!   @() TAVO_putvec (sparse ([1; 2])),       "TAVO_putvec: SAMPLES must be a full numeric matrix."
%!   @() TAVO_putvec ({1}),                   "TAVO_putvec: SAMPLES must be a full numeric matrix."
%!   @() TAVO_putvec ([1 2]),                 "TAVO_putvec: Input signals must be stored in columns"
%!   @() TAVO_putvec (zeros (0, 3)),          "TAVO_putvec: Input signals must be stored in columns"
%!   @() TAVO_newheader (),                   "TAVO_newheader: RECORD is required."
%!   @() TAVO_newheader (5),                  "TAVO_newheader: RECORD must be a string."
%!   @() TAVO_setheader (),                   "TAVO_setheader: RECORD is required."
%!   @() TAVO_setheader ("r"),                "TAVO_setheader: S is required."
%!   @() TAVO_setheader ("r", signals),       "TAVO_setheader: NSIG is required."
%!   @() TAVO_setheader ("r", signals, 4),    "TAVO_setheader: NSIG must be <= length(S)"
%!   @() TAVO_setheader ("r", signals, -1),   "TAVO_setheader: NSIG must be <= length(S)"
%!   @() TAVO_setheader ("r", signals, "2"),  "TAVO_setheader: NSIG must be numeric."
%!   @() TAVO_setheader ("r", 5, 1),          "TAVO_setheader: S must be a struct array of signal information."
%!   @() TAVO_setheader ("r", no_gain, 1),    "TAVO_setheader: S must have a field 'gain'."
%!   @() TAVO_setheader ("r", rmfield (signals, "cksum"), 1), "TAVO_setheader: S must have a field 'cksum'."
%!   @() TAVO_setheader (5, signals, 1),      "TAVO_setheader: RECORD must be a string."
%! };
%! for k = 1:rows (cases)
%!   assert_error (cases{k, :});
%! endfor
%! assert (! exist ("r.hea", "file"));

## Struct arrays are read in column-major order, numbers truncated toward
## zero (gain as given); osigfopen ignores nsamp and cksum, setheader
## passes them and reads only the first NSIG elements.
%!test
%! TAVO_setsampfreq (100);
%! s = repmat (signals(1), 2, 3);
%! for k = 1:6
%!   s(k).desc = sprintf ("signal %d", k);
%! endfor
%! s(2, 1).gain = 12.5;
%! s(1, 2).adczero = -3.7;
%! s(1, 2).baseline = -3;
%! s(2, 2).initval = 2.9;
%! s(1, 3).nsamp = 99;
%! s(2, 3).cksum = 99;
%! TAVO_osigfopen (s);
%! TAVO_newheader ("order");
%! lines = strsplit (fileread ("order.hea"), "\r\n");
%! assert (lines(1:7), {"order 6 100 0", ...
%!   "o.dat 16 200/mV 12 0 0 0 0 signal 1", "o.dat 16 12.5/mV 12 0 0 0 0 signal 2", ...
%!   "o.dat 16 200/mV 12 -3 0 0 0 signal 3", "o.dat 16 200/mV 12 0 2 0 0 signal 4", ...
%!   "o.dat 16 200/mV 12 0 0 0 0 signal 5", "o.dat 16 200/mV 12 0 0 0 0 signal 6"});
%! t = signals;
%! t(1).nsamp = 1234.9;
%! t(2).cksum = -70000;
%! t(3).fname = 42;
%! TAVO_setheader ("partial", t, 2.9);
%! assert (fileread ("partial.hea"), ["partial 2 100 1234\r\n" ...
%!   "o.dat 16 200/mV 12 0 0 0 0 first\r\no.dat 16 200/mV 12 0 0 -4464 0 second\r\n"]);
%! TAVO_setheader ("none", struct ([]), 0);
%! assert (fileread ("none.hea"), "none 0 100 0\r\n");

## Samples: truncated toward zero, NaN is an invalid sample, values beyond
## a sample's range saturate; any numeric class; an empty matrix writes
## nothing; columns beyond the signals are ignored.
%!test
%! TAVO_setsampfreq (100);
%! s = signals(1:2);
%! [s.fname] = deal ("v.dat");
%! [s.fmt] = deal (32);
%! TAVO_osigfopen (s);
%! TAVO_putvec ([]);
%! TAVO_putvec ([3.7 -3.7 5; NaN 1e10 5; -1e10 0 5]);
%! TAVO_putvec (int16 ([-2 7; 4 5]));
%! TAVO_putvec (single ([1.5 2.5; -1.5 0]));
%! TAVO_osigfopen (struct ([]));
%! fid = fopen ("v.dat", "rb");
%! v = fread (fid, Inf, "int32=>double")';
%! fclose (fid);
%! assert (v, [3 -3, -2147483648 2147483647, -2147483648 0, -2 7, 4 5, 1 2, -1 0]);

## Too few columns for the open signals: refused before any row is
## written. With no signal open, rows are refused too (an empty matrix is
## still nothing to write).
%!test
%! TAVO_setsampfreq (100);
%! TAVO_osigfopen (signals);
%! assert_error (@() TAVO_putvec (ones (5, 2)),
%!   "TAVO_putvec: SAMPLES has too few columns: the open output signals take 3 values per row.");
%! TAVO_newheader ("short");
%! assert (strncmp (fileread ("short.hea"), "short 3 100 0\r\n", 15));
%! TAVO_osigfopen (struct ([]));
%! assert_error (@() TAVO_putvec (ones (4, 2)), "TAVO_putvec: Failure: no output signals are open");
%! TAVO_putvec ([]);

## Descriptions the library refuses raise osigopen's messages and leave no
## output open, so that rows given next are refused, not lost; but for the
## signals before a format that changes within a file, which stay open.
%!test
%! bad_format = signals(1);
%! bad_format.fmt = 17;
%! bad_group = signals(1:2);
%! bad_group(2).group = 1;
%! mixed = signals(1:2);
%! mixed(2).fmt = 212;
%! unwritable = signals(1);
%! unwritable.fname = "../o.dat";
%! cases = {
%!   bad_format, "TAVO_osigfopen: Failure: incorrect header file format",    0
%!   bad_group,  "TAVO_osigfopen: Failure: incorrect header file format",    0
%!   mixed,      "TAVO_osigfopen: Failure: incorrect header file format",    1
%!   unwritable, "TAVO_osigfopen: Failure: unable to open output signal(s)", 0
%! };
%! for k = 1:rows (cases)
%!   TAVO_osigfopen (signals);
%!   assert_error (@() TAVO_osigfopen (cases{k, 1}), cases{k, 2});
%!   if (cases{k, 3} == 0)
%!     assert_error (@() TAVO_putvec (ones (4, 3)), "TAVO_putvec: Failure: no output signals are open");
%!   else
%!     TAVO_putvec (ones (4, 3));   % to the one signal left open
%!   endif
%! endfor
%! TAVO_osigfopen (struct ([]));

## A failing row ends the call with its message, the ones after it are
## not written. The samples never reached the disk, so no header claims
## them, and closing the file raises; a write error that putvec does not
## see (samples still buffered) is raised there too.
%!test
%! TAVO_setsampfreq (100);
%! s = signals(1);
%! s.fname = "/dev/full";
%! TAVO_osigfopen (s);
%! assert_error (@() TAVO_putvec ((1:200000)'), "TAVO_putvec: Failure: write error");
%! TAVO_newheader ("full");
%! assert (! exist ("full.hea", "file"));
%! assert_error (@() TAVO_osigfopen (struct ([])), "TAVO_osigfopen: Failure: write error");
%! TAVO_osigfopen (s);
%! TAVO_putvec ((1:1000)');
%! TAVO_newheader ("full");
%! assert (! exist ("full.hea", "file"));
%! assert_error (@() TAVO_osigfopen (signals), "TAVO_osigfopen: Failure: write error");
%! assert_error (@() TAVO_putvec (ones (4, 3)), "TAVO_putvec: Failure: no output signals are open");
%! TAVO_osigfopen (struct ([]));

## TAVO_osigopen describes the opened signals as an NSIG-by-1 column; NSIG
## is truncated; "+" adds to the open signals.
%!test
%! fid = fopen ("tmpl.hea", "w");
%! fprintf (fid, "tmpl 2 500\nta.dat 212 100 12 0 0 0 0 one\ntb.dat 16x2 50(-3)/mmHg 16 7 0 0 0 two\n");
%! fclose (fid);
%! s = TAVO_osigopen ("tmpl", 2.9);
%! assert (size (s), [2 1]);
%! assert ({s.fname; s.desc; s.units}, {"ta.dat", "tb.dat"; "one", "two"; "", "mmHg"});
%! assert ([s.group; s.spf; s.baseline; s.nsamp], [0 1; 1 2; 0 -3; 0 0]);
%! z = TAVO_osigopen ("tmpl", 0);
%! assert (size (z), [0 1]);
%! assert (numel (fieldnames (z)), 14);
%! TAVO_osigopen ("tmpl", 1);
%! t = TAVO_osigopen ("+tmpl", 1);
%! assert (t.group, 1);
%! assert_error (@() TAVO_osigopen ("tmpl", 3), "TAVO_osigopen: Failure: unable to open output signal(s)");
%! TAVO_osigfopen (struct ([]));

## The reference write cases, each in a fresh process through the
## gateways; the process never closes its outputs, its exit completes them.
%!test
%! writes = tavo_shared ("reference", "writes");
%! index = jsondecode (fileread (tavo_shared ("reference", "expected", "index.json")));
%! cases = index.write_cases;
%! if (iscell (cases)) cases = [cases{:}]; endif
%! failures = {};
%! for k = 1:numel (cases)
%!   [~, name] = fileparts (cases(k).folder);
%!   if (strncmp (name, "ann_", 4) || strncmp (name, "putann_", 7))
%!     continue;
%!   endif
%!   folder = fullfile (writes, name);
%!   dir = tavo_scratch (["output_case_" name]);
%!   doc = jsondecode (fileread (fullfile (folder, "case.json")));
%!   inputs = doc.inputs;
%!   if (ischar (inputs)) inputs = {inputs}; endif
%!   if (isempty (inputs)) inputs = {}; endif
%!   for f = reshape (inputs, 1, [])
%!     copyfile (fullfile (folder, f{1}), dir);
%!   endfor
%!   [status, output] = run_in_child (sprintf ("write_case_calls ('%s');", folder), dir, ".");
%!   if (status != 0)
%!     failures{end+1} = sprintf ("%s: the process failed: %s", name, output);
%!     continue;
%!   endif
%!   for file = write_case_files (folder)
%!     fid = fopen (fullfile (dir, file.name), "rb");
%!     if (fid < 0)
%!       failures{end+1} = sprintf ("%s: %s not written", name, file.name);
%!       continue;
%!     endif
%!     ours = fread (fid, Inf, "uint8=>uint8")';
%!     fclose (fid);
%!     if (! isequal (ours, file.bytes))
%!       failures{end+1} = sprintf ("%s: %s differs", name, file.name);
%!     endif
%!   endfor
%! endfor
%! cd (here);
%! if (! isempty (failures))
%!   error ("%s", strjoin (failures, "\n"));
%! endif

## Every format, written from a matrix and read back as written: three
## signals (odd sample counts leave 212 a sample to complete at close), one
## signal for the packed formats, and several samples per frame.
%!test
%! TAVO_setsampfreq (360);
%! limits = struct ("f8", 127, "f16", 32767, "f61", 32767, "f80", 127, "f160", 32767, ...
%!                  "f212", 2047, "f310", 511, "f311", 511, "f24", 8388607, "f32", 2147483647);
%! t = (1:1001)';
%! for fmt = [8 16 24 32 61 80 160 212 310 311]
%!   top = limits.(sprintf ("f%d", fmt));
%!   x = round ([0.9 * top * sin(t / 50), -top * ones(size (t)), top * cos(t / 7)]);
%!   if (fmt == 8)
%!     x = round (40 * [sin(t / 5), cos(t / 9), sin(t / 13)]);
%!   endif
%!   s = signals;
%!   [s.fname] = deal (sprintf ("rt%d.dat", fmt));
%!   [s.fmt] = deal (fmt);
%!   TAVO_osigfopen (s);
%!   TAVO_putvec (x);
%!   TAVO_newheader (sprintf ("rt%d", fmt));
%!   TAVO_isigopen (sprintf ("rt%d", fmt));
%!   assert (isequal (TAVO_getvec (3), x), "format %d read back otherwise", fmt);
%!   if (any (fmt == [212 310 311]))
%!     % 212 completes a lone last sample, 310 and 311 a lone one of three.
%!     y = round (0.5 * top * sin ((1:1000 + (fmt == 212))' / 3));
%!     s1 = s(1);
%!     s1.fname = sprintf ("one%d.dat", fmt);
%!     TAVO_osigfopen (s1);
%!     TAVO_putvec (y);
%!     TAVO_newheader (sprintf ("one%d", fmt));
%!     TAVO_isigopen (sprintf ("one%d", fmt));
%!     assert (isequal (TAVO_getvec (1), y), "format %d, one signal, read back otherwise", fmt);
%!   endif
%! endfor
%! s = signals;
%! [s.fname] = deal ("mf.dat");
%! [s.spf] = deal (1, 2, 4);
%! f = round (1000 * sin ((1:70)' * (1:7) / 10));
%! TAVO_osigfopen (s);
%! TAVO_putvec (f);
%! TAVO_newheader ("mf");
%! TAVO_isigopen ("mf");
%! assert (TAVO_getframe (7), f);

## Format 8 clamps steps to -128..127 and catches up; the header's
## checksum adds the values the differences reach.
%!test
%! TAVO_setsampfreq (360);
%! x = [0; 100; 400; 400; -300; 0];
%! s = signals(1);
%! s.fname = "clamp.dat";
%! s.fmt = 8;
%! TAVO_osigfopen (s);
%! TAVO_putvec (x);
%! TAVO_newheader ("clamp");
%! expected = zeros (size (x));
%! prev = x(1);
%! for k = 1:numel (x)
%!   prev += max (-128, min (127, x(k) - prev));
%!   expected(k) = prev;
%! endfor
%! TAVO_isigopen ("clamp");
%! assert (TAVO_getvec (1), expected);
%! lines = strsplit (fileread ("clamp.hea"), "\r\n");
%! assert (sscanf (lines{2}, "clamp.dat 8 200/mV 12 0 0 %d"), sum (expected));

## No data lost: a process that writes a header first, then its samples,
## and exits without closing anything (or after "clear all") leaves every
## sample on disk, as the header describes them.
%!test
%! t = (1:3001)';
%! x = round ([1000 * sin(t / 30), 500 * cos(t / 11)]);
%! ck = mod (sum (x), 65536);
%! ck(ck >= 32768) -= 65536;
%! for ending = {"exit", "clear all"}
%!   dir = tavo_scratch ("output_durable");
%!   save ("-ascii", fullfile (dir, "x.txt"), "x");
%!   code = ["s = struct ('fname', 'd.dat', 'desc', {'a', 'b'}, 'units', 'mV', 'gain', 200, " ...
%!           "'initval', {1000 * sin(1 / 30), 500 * cos(1 / 11)}, 'group', 0, 'fmt', 212, 'spf', 1, " ...
%!           "'bsize', 0, 'adcres', 12, 'adczero', 0, 'baseline', 0, 'nsamp', 3001, " ...
%!           sprintf("'cksum', {%d, %d});", ck) ...
%!           "x = load ('-ascii', 'x.txt');" ...
%!           "[s.initval] = deal (x(1, 1), x(1, 2));" ...
%!           "TAVO_setsampfreq (250); TAVO_osigfopen (s); TAVO_setheader ('d', s, 2);" ...
%!           "TAVO_putvec (x(1:1500, :)); TAVO_putvec (x(1501:end, :));"];
%!   if (strcmp (ending{1}, "clear all"))
%!     code = [code "clear all; d = dir ('d.dat'); printf ('%d bytes\\n', d.bytes);"];
%!   endif
%!   [status, output] = run_in_child (code, dir, ".");
%!   assert (status, 0, output);
%!   if (strcmp (ending{1}, "clear all"))
%!     assert (regexp (output, '(\d+) bytes', "tokens", "once"), {"9003"}, output);
%!   endif
%!   cd (dir);
%!   info = TAVO_isigopen ("d");
%!   assert ([info.nsamp], [3001 3001]);
%!   assert (TAVO_getvec (2), x);
%!   cd (here);
%! endfor
