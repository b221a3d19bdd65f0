## FLAC records (formats 508, 516 and 524) through the gateways: the FLAC
## records of the shared data read as the library that wrote them read
## them, and round trips in each format with several signals and several
## samples per frame, written by a process that just exits.

%!shared here, flac
%! here = tavo_scratch ("flac");
%! flac = ! strcmp (getenv ("TAVO_FLAC"), "0");

## Every FLAC record, read as the reference read it. fspf's signals have 4
## samples per frame: its low-resolution means are rounded by the reference
## (ours truncate), so its frames and high-resolution vectors are checked.
%!test
%! if (! flac)
%!   return;
%! endif
%! records = tavo_shared ("flac", "records");
%! cd (records);
%! setenv ("WFDB", ".");
%! index = jsondecode (fileread (fullfile ("..", "expected", "index.json")));
%! names = {index.records.name};
%! for name = names
%!   if (! strcmp (name{1}, "fspf"))
%!     check_record (name{1}, "../expected");
%!   endif
%! endfor
%! s = TAVO_isigopen ("fspf");
%! assert ([s.spf], [4 4 1]);
%! frames = load ("../expected/fspf.frame.txt");
%! assert (TAVO_getframe (9, 600), frames);
%! TAVO_setgvmode ('WFDB_HIGHRES');
%! TAVO_isigopen ("fspf");
%! assert (TAVO_getvec (3, 2400), load ("../expected/fspf.hvec.txt"));
%! TAVO_setgvmode ('WFDB_LOWRES');
%! cd (here);

## The FLAC write cases through the gateways, each in a fresh process that
## just exits: the files are those 10.7.0 wrote (but flac508_range, whose
## values beyond 8 bits ours clamps; its read-back is checked instead).
%!test
%! if (! flac)
%!   return;
%! endif
%! writes = tavo_shared ("flac", "writes");
%! failures = {};
%! for name = {"flac508", "flac516", "flac524_groups", "flac508_range"}
%!   folder = fullfile (writes, name{1});
%!   dir = tavo_scratch (["flac_case_" name{1}]);
%!   [status, output] = run_in_child (sprintf ("write_case_calls ('%s');", folder), dir, ".");
%!   assert (status, 0, output);
%!   if (strcmp (name{1}, "flac508_range"))
%!     cd (dir);
%!     TAVO_isigopen ("wf8r");
%!     x = load (fullfile (folder, "rows.txt"));
%!     stored = min (max (x, -127), 127);
%!     stored(x == -128) = -32768;
%!     assert (TAVO_getframe (1), stored);
%!     cd (here);
%!     continue;
%!   endif
%!   for file = write_case_files (folder)
%!     fid = fopen (fullfile (dir, file.name), "rb");
%!     ours = fread (fid, Inf, "uint8=>uint8")';
%!     fclose (fid);
%!     if (! isequal (ours, file.bytes))
%!       failures{end+1} = sprintf ("%s: %s differs", name{1}, file.name);
%!     endif
%!   endfor
%! endfor
%! assert (isempty (failures), strjoin (failures, "\n"));

## Round trips: each format with several signals and samples per frame
## (3 per frame does not divide FLAC's 4096-sample blocks), values at the
## edges of the range and beyond it (clamped), written by a child that
## exits without closing anything, read back here.
%!test
%! if (! flac)
%!   return;
%! endif
%! layouts = {508, [2 2 2], 5000; 516, [3 3], 4500; 524, [1 1 1 1], 3000};
%! for k = 1:rows (layouts)
%!   [fmt, spf, frames] = layouts{k, :};
%!   bits = fmt - 500;
%!   top = 2 ^ (bits - 1) - 1;
%!   width = sum (spf);
%!   rand ("seed", k);
%!   x = round ((rand (frames, width) * 2 - 1) * top);
%!   x(1, :) = top;
%!   x(2, :) = -top;
%!   x(3, :) = -32768;                       % written as the invalid code
%!   x(4, 1) = top + 5;                      % clamped
%!   x(5, 1) = -top - 5;
%!   dir = tavo_scratch (sprintf ("flac_round_trip_%d", fmt));
%!   save ("-ascii", fullfile (dir, "x.txt"), "x");
%!   code = [sprintf("spf = [%s]; fmt = %d; bits = %d;", num2str (spf), fmt, bits) ...
%!           "s = struct ('fname', 'f.dat', 'desc', arrayfun (@(i) sprintf ('s%d', i), 1:numel (spf), 'UniformOutput', false), " ...
%!           "'units', 'mV', 'gain', 200, 'initval', 0, 'group', 0, 'fmt', fmt, 'spf', num2cell (spf), " ...
%!           "'bsize', 0, 'adcres', bits, 'adczero', 0, 'baseline', 0, 'nsamp', 0, 'cksum', 0);" ...
%!           "x = load ('-ascii', 'x.txt'); TAVO_setsampfreq (250); TAVO_osigfopen (s);" ...
%!           "TAVO_putvec (x(1:1000, :)); TAVO_putvec (x(1001:end, :)); TAVO_newheader ('f');"];
%!   [status, output] = run_in_child (code, dir, ".");
%!   assert (status, 0, output);
%!   stored = min (max (x, -top), top);
%!   stored(3, :) = -32768;
%!   cd (dir);
%!   s = TAVO_isigopen ("f");
%!   assert ([s.fmt], repmat (fmt, 1, numel (spf)));
%!   assert ([s.nsamp], repmat (frames, 1, numel (spf)));
%!   assert (TAVO_getframe (width, frames), stored);
%!   assert_error (@() TAVO_getframe (width, 1), "TAVO_getframe: Unexpected Failure", "Error code: -1\n");
%!   % A seek lands on the frame asked for.
%!   assert (TAVO_getframe (width, 2, frames - 10), stored(frames - 9:frames - 8, :));
%!   cd (here);
%! endfor

## A FLAC signal file holds 8 signals: 8 are written and read back, 9 are
## refused with an error, and the rows that follow with another.
%!test
%! if (! flac)
%!   return;
%! endif
%! dir = tavo_scratch ("flac_eight");
%! cd (dir);
%! s = struct ("fname", "e.dat", "desc", "", "units", "mV", "gain", 200, "initval", 0, ...
%!             "group", 0, "fmt", 516, "spf", 1, "bsize", 0, "adcres", 16, "adczero", 0, ...
%!             "baseline", 0, "nsamp", 0, "cksum", 0);
%! s = repmat (s, 9, 1);
%! x = reshape (mod ((1:8 * 600) * 37, 2001) - 1000, 600, 8);
%! TAVO_setsampfreq (100);
%! TAVO_osigfopen (s(1:8));
%! TAVO_putvec (x);
%! TAVO_newheader ("e");
%! TAVO_osigfopen (struct ([]));
%! TAVO_isigopen ("e");
%! assert (TAVO_getvec (8), x);
%! assert_error (@() TAVO_osigfopen (s), "TAVO_osigfopen: Failure: incorrect header file format");
%! assert_error (@() TAVO_putvec (ones (9, 9)), "TAVO_putvec: Failure: no output signals are open");
%! cd (here);

## Without libFLAC the formats are illegal, as in a record of a format the
## library does not know.
%!test
%! if (flac)
%!   return;
%! endif
%! cd (tavo_shared ("flac", "records"));
%! setenv ("WFDB", ".");
%! assert_error (@() TAVO_isigopen ("f8one"), "TAVO_isigopen: Failure: incorrect header file format");
%! cd (here);
