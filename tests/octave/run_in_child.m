function [status, output] = run_in_child (code, directory, wfdb_path)
  % Runs CODE in a fresh Octave process with the plug-ins on its path, in
  % DIRECTORY with WFDB set to WFDB_PATH; standard input is empty. A crash
  % of the child shows as a non-zero STATUS.
  script = [tempname() ".m"];
  fid = fopen (script, "w");
  fprintf (fid, "addpath ('%s', '%s');\n", getenv ("TAVO_MEX_DIR"), fileparts (mfilename ("fullpath")));
  fprintf (fid, "%s\n", code);
  fclose (fid);
  command = sprintf ("cd '%s' && WFDB='%s' '%s' --no-gui --quiet --norc --no-history '%s' < /dev/null 2>&1",
                     directory, wfdb_path, getenv ("TAVO_OCTAVE"), script);
  [status, output] = system (command);
  delete (script);
endfunction
