function files = write_case_files (folder)
  % The files the write case in FOLDER must leave, as a struct array with
  % fields name and bytes (uint8 rows): the reference library's files,
  % patched where our library writes something else on purpose.
  doc = jsondecode (fileread (fullfile (folder, "case.json")));
  list = doc.files_written;
  if (! iscell (list))
    list = num2cell (list);
  endif
  files = struct ("name", {}, "bytes", {});
  for k = 1:numel (list)
    f = list{k};
    stored = f.name;
    if (isfield (f, "stored_as"))
      stored = f.stored_as;
    endif
    files(end+1) = struct ("name", f.name, "bytes", read_bytes (fullfile (folder, stored)));
  endfor
  [~, name] = fileparts (folder);
  switch (name)
    case "fmt212"
      % The last sample of an odd count is written at close, not dropped.
      r = load ("-ascii", fullfile (folder, "rows.txt"));
      files = append_to (files, "w212.dat", le16 (bitand (mod (r(end, end), 65536), 4095)));
    case "newheader_nofreq"
      % A frequency never set is written as 250.
      files = replace_in (files, "wnofreq.hea", "wnofreq 1 0 10", "wnofreq 1 250 10");
    case "setheader_nsig0_nofreq"
      files = replace_in (files, "wzero.hea", "wzero 0 0 0", "wzero 0 250 0");
    case "osigfopen_nullsignal"
      % putvec with a null signal works; the real signal's samples reach
      % its file when the process ends.
      r = load ("-ascii", fullfile (folder, "rows.txt"));
      bytes = [];
      for v = r(:, 2)'
        bytes = [bytes le16(mod (v, 65536))];
      endfor
      files = set_bytes (files, "real.dat", bytes);
  endswitch
endfunction

function b = read_bytes (file)
  fid = fopen (file, "rb");
  b = fread (fid, Inf, "uint8=>uint8")';
  fclose (fid);
endfunction

function b = le16 (v)
  b = uint8 ([mod(v, 256), floor(v / 256)]);
endfunction

function files = set_bytes (files, name, bytes)
  k = find (strcmp ({files.name}, name));
  files(k).bytes = uint8 (bytes);
endfunction

function files = append_to (files, name, bytes)
  k = find (strcmp ({files.name}, name));
  files(k).bytes = [files(k).bytes uint8(bytes)];
endfunction

function files = replace_in (files, name, from, to)
  k = find (strcmp ({files.name}, name));
  files(k).bytes = uint8 (strrep (char (files(k).bytes), from, to));
endfunction
