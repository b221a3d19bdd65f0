function docs = record_references (keep)
  % The reference files of the records (reference/expected/<record>.json),
  % decoded exactly by reference_json with only the experiments whose names
  % match KEEP: a cell row of the decoded files, each with its file name in
  % the member "file".
  docs = {};
  for f = dir (tavo_shared ("reference", "expected", "*.json"))'
    doc = reference_json (f.name, keep);
    if (isfield (doc, "record"))
      doc.file = f.name;
      docs{end+1} = doc;
    endif
  endfor
endfunction
