function tf = reads_multi_segment ()
  % Whether the library reads multi-segment records yet: the reference
  % experiments of the sample record "multi" are checked only then.
  % (Opens "multi", so call it before opening the record a test needs.)
  try
    evalc ("TAVO_isigopen ('multi');");
    tf = true;
  catch
    tf = false;
  end_try_catch
endfunction
