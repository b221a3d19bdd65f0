% Times TAVO_getvec(NSIG) (every vector of the file, in the high resolution
% that opening an EDF file selects) on ../shared/edf's test_generator_2.edf
% (12 signals, 600 data records of 200 samples) and on a 24-hour EDF file
% of 8 signals at 256 Hz written here in a temporary folder, alternating
% with one call of wfdb-python's wfdb.io.convert.edf.read_edf on the same
% file (../shared/peers), and prints the time per frame (data record) and
% per vector, and the ratio of the best times. Run from the project root:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/edf_gateways.m')"
addpath (fileparts (mfilename ("fullpath")));
peer_script = fullfile (fileparts (mfilename ("fullpath")), "edf_peer.py");
peer_path = shared_data ("peers", "wfdb-python");
here = pwd;
dir = tempname ();
mkdir (dir);
unwind_protect
  % 24 hours of 1-second data records: 8 signals of 256 samples each, one
  % hour of sines written 24 times.
  day = fullfile (dir, "day.edf");
  nsig = 8;
  spf = 256;
  records = 86400;
  field = @(text, width) [text repmat(" ", 1, width - numel (text))];
  each = @(text, width) repmat (field (text, width), 1, nsig);
  labels = "";
  for s = 1:nsig
    labels = [labels field(sprintf ("EEG %d", s), 16)];
  endfor
  header = [field("0", 8) field("bench", 80) field("bench", 80) "01.01.20" "00.00.00" ...
            field(num2str (256 * (nsig + 1)), 8) field("", 44) field(num2str (records), 8) ...
            field("1", 8) field(num2str (nsig), 4) labels each("AgAgCl", 80) each("uV", 8) ...
            each("-3276.8", 8) each("3276.7", 8) each("-32768", 8) each("32767", 8) ...
            each("", 80) each(num2str (spf), 8) each("", 32)];
  t = (0:3600 * spf - 1)' / spf;
  hour = int16 (round (30000 * sin (2 * pi * t * (1:nsig))));    % samples x signals
  % Data record r holds signal 1's 256 samples, then signal 2's, ...
  hour = reshape (permute (reshape (hour, spf, 3600, nsig), [1 3 2]), [], 1);
  f = fopen (day, "w");
  fwrite (f, header, "char");
  for h = 1:24
    fwrite (f, hour, "int16", 0, "ieee-le");
  endfor
  fclose (f);
  clear hour t;

  files = {fullfile(shared_data ("edf", "records"), "test_generator_2.edf"), 12, 600, 20;
           day, nsig, records, 3};
  for k = 1:rows (files)
    [file, n, frames, runs] = files{k, :};
    [~, name, ext] = fileparts (file);
    cd (fileparts (file));
    setenv ("WFDB", ".");
    ours = inf;
    peer = inf;
    peer_failure = "";
    for r = 1:runs
      TAVO_isigopen ([name ext]);
      tic; m = TAVO_getvec (n); ours = min (ours, toc);
      vectors = rows (m);
      clear m;
      [~, out] = system (sprintf ("PYTHONPATH='%s' /usr/bin/python3 '%s' '%s'", peer_path, peer_script, file));
      lines = strsplit (strtrim (out), "\n");
      if (strncmp (lines{end}, "fails", 5))
        peer_failure = lines{end};
      else
        peer = min (peer, str2double (lines{end}));
      endif
    endfor
    printf ("%s: TAVO_getvec(%d) %.1f ms for %d vectors (%d frames): %.1f us per frame, %.1f ns per vector (best of %d)\n",
            [name ext], n, 1000 * ours, vectors, frames, 1e6 * ours / frames, 1e9 * ours / vectors, runs);
    if (isempty (peer_failure))
      printf ("  wfdb-python read_edf: %.1f ms (best of %d); ours / peer = %.2f\n", 1000 * peer, runs, ours / peer);
    else
      printf ("  wfdb-python read_edf cannot read it: %s\n", peer_failure);
    endif
  endfor
unwind_protect_cleanup
  remove_temp_folder (here, dir);
end_unwind_protect
