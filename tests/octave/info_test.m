## TAVO_getinfo and TAVO_putinfo: messages, the result's shape, the order
## of strings read and written, whole long lines.

%!shared records, here
%! records = tavo_shared ("reference", "records");
%! here = tavo_scratch ("info");
%! setenv ("WFDB", ".");

%!test
%! cd (here);
%! TAVO_setsampfreq (100);
%! TAVO_setheader ("guarded", struct ([]), 0);
%! cases = {
%!   @() TAVO_getinfo (),            "TAVO_getinfo: One input argument required."
%!   @() TAVO_getinfo ("a", "b"),    "TAVO_getinfo: One input argument required."
%!   @() TAVO_getinfo (5),           "TAVO_getinfo: RECORD must be a string."
%!   @() TAVO_getinfo ({"100s"}),    "TAVO_getinfo: RECORD must be a string."
%!   @() TAVO_putinfo (),            "TAVO_putinfo: INFO is required."
%!   @() TAVO_putinfo (5),           "TAVO_putinfo: INFO must be a string or a cell array of strings."
%!   @() TAVO_putinfo ({"a", 5}),    "TAVO_putinfo: INFO must be a string or a cell array of strings."
%!   @() TAVO_putinfo ({"a", {}}),   "TAVO_putinfo: INFO must be a string or a cell array of strings."
%! };
%! for k = 1:rows (cases)
%!   assert_error (cases{k, :});
%! endfor
%! % A refused cell array writes none of its strings.
%! assert (fileread ("guarded.hea"), "guarded 0 100 0\r\n");

## The records' info strings, in order: a column of strings, one string
## still a 1-by-1 cell, none the empty string; long lines whole.
%!test
%! cd (records);
%! assert (TAVO_getinfo ("100s"), {" 69 M 1085 1629 x1"; " Aldomet, Inderal"; ...
%!                                 "Produced by xform from record 100, beginning at 0:0"});
%! assert (TAVO_getinfo ("nosig.hea"), {"no signals, only a length"});
%! for name = {"fmt16", "nohea", "newver"}
%!   info = TAVO_getinfo (name{1});
%!   assert (ischar (info) && isempty (info), name{1});
%! endfor
%! info = TAVO_getinfo ("timeinfo");
%! assert (size (info), [5 1]);
%! assert (info([1 2 3 5]), {"age 61, sex F"; ""; "   indented info string"; "last info string"});
%! assert (numel (info{4}), 300);

## Strings written after a header, a cell array in column-major order, and
## read back in that order; an empty cell array writes nothing.
%!test
%! cd (here);
%! TAVO_setsampfreq (100);
%! TAVO_setheader ("notes", struct ([]), 0);
%! TAVO_putinfo ("first");
%! TAVO_putinfo ({"a", "c"; "b", "d"});
%! TAVO_putinfo ({});
%! TAVO_putinfo ("");
%! assert (fileread ("notes.hea"), "notes 0 100 0\r\n#first\r\n#a\r\n#b\r\n#c\r\n#d\r\n#\r\n");
%! assert (TAVO_getinfo ("notes"), {"first"; "a"; "b"; "c"; "d"; ""});
%! % Reopening outputs ends the header's binding: nothing more is written.
%! TAVO_osigfopen (struct ([]));
%! TAVO_putinfo ("too late");
%! assert (TAVO_getinfo ("notes"), {"first"; "a"; "b"; "c"; "d"; ""});
