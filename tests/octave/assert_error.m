function assert_error (call, message, printed)
  % assert_error (@() CALL, MESSAGE) checks that CALL raises an error whose
  % whole text is MESSAGE. With PRINTED, what the call wrote on the console
  % before the error must be exactly that text as well.
  raised = false;
  got = "";
  output = evalc ("try, call (); catch failure, raised = true; got = failure.message; end");
  if (! raised)
    error ("expected error '%s', but the call succeeded", message);
  endif
  if (! strcmp (got, message))
    error ("expected error '%s', got '%s'", message, got);
  endif
  if (nargin > 2 && ! strcmp (output, printed))
    error ("expected console output '%s', got '%s'", printed, output);
  endif
endfunction
