function d = corpus_records ()
  % The corpus records of the shared data.
  d = shared_data ("corpus", "records");
endfunction
