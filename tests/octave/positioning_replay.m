function problems = positioning_replay ()
  % Replays every seek and frequency experiment of the reference records
  % through the gateways, from wherever the database path finds them, and
  % returns one line per answer that differs (where ours deliberately
  % departs from the reference, the expected calls are patched first).
  problems = {};
  for d = record_references ("open|freq_.*|sampfreq_fresh|isgsettime.*")
    doc = d{1};
    max_spf = 1;
    groups = 0;
    for e = reference_list (doc.experiments)'
      name = e{1}.name;
      if (strcmp (name, "open"))
        max_spf = e{1}.max_spf;
        groups = e{1}.groups;
        continue;
      endif
      if (strcmp (doc.record, "skewoff") && strncmp (name, "isgsettime", 10))
        continue;  # ours deskews as the header says; the reading tests check those values
      endif
      calls = reference_list (e{1}.calls);
      if (strcmp (name, "freq_highres") && max_spf > 1 && numel (calls) == 10)
        ## sampfreq(RECORD) in high resolution, with the record's inputs
        ## open, gives the sample rate (frame rate times samples per frame)
        ## and leaves the samples per frame as they were.
        calls{7}.ret = calls{5}.ret;
        calls{8}.ret = calls{4}.ret;
        calls{9}.ret = calls{5}.ret;
        calls{10}.ret = calls{5}.ret;
      endif
      ## sampfreq(RECORD) of the multi-segment record that is open reads its
      ## header like any other (the reference took it for a segment nested
      ## in the open record, failed with -2 and left no frequency).
      before = 0;
      nested = false;
      for k = 1:numel (calls)
        if (strcmp (calls{k}.fn, "sampfreq") && isfield (calls{k}, "stderr")
            && ! isempty (strfind (calls{k}.stderr, "cannot be nested")))
          nested = true;
          calls{k} = rmfield (calls{k}, "stderr");
        elseif (strcmp (calls{k}.fn, "sampfreq") && ! nested)
          before = k;
        endif
        if (nested && any (strcmp (calls{k}.fn, {"sampfreq", "getifreq"})))
          calls{k}.ret = calls{before}.ret;
        endif
      endfor
      for k = 1:numel (calls)
        ## A group without open signals is always reported as such, also
        ## where the reference read past its arrays and answered 0.
        if (strcmp (calls{k}.fn, "isgsettime") && ! isfield (calls{k}, "crash")
            && calls{k}.args(1) >= groups)
          calls{k}.ret = -2;
        endif
      endfor
      if (strcmp (doc.record, "groups") && strcmp (name, "isgsettime 0 2011"))
        ## Group 0 is not repositioned before the first read, so after the
        ## failed seek the reads meet the end of its file while its length
        ## is still checked (the reference went back to frame 0).
        calls{4}.ret = -3;
        calls{5}.ret = -3;
      endif
      found = gateway_replay (calls);
      where = sprintf ("%s %s: ", doc.file, name);
      problems = [problems, cellfun(@(p) [where p], found, "UniformOutput", false)];
    endfor
  endfor
endfunction
