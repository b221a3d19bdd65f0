function remove_temp_folder (here, dir)
  % Goes back to HERE and removes the benchmark's temporary folder DIR.
  cd (here);
  confirm_recursive_rmdir (false, "local");
  rmdir (dir, "s");
endfunction
