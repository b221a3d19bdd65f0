% Times TAVO_putvec on a 650,000-by-2 matrix (the size of MIT-BIH record
% 100) in format 212 and in format 16, each into a fresh output file, and
% the TAVO_newheader that follows (which puts the samples on disk). Run
% from the project root:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/writing_gateways.m')"
addpath (fileparts (mfilename ("fullpath")));
here = pwd;
dir = tempname ();
mkdir (dir);
cd (dir);
unwind_protect
  t = (1:650000)';
  samples = round ([1000 * sin(0.01 * t), 800 * cos(0.003 * t)]);
  runs = 20;
  for fmt = [212 16]
    s = struct ("fname", "bench.dat", "desc", {"a", "b"}, "units", "mV", "gain", 200, ...
                "initval", 0, "group", 0, "fmt", fmt, "spf", 1, "bsize", 0, "adcres", 12, ...
                "adczero", 0, "baseline", 0, "nsamp", 0, "cksum", 0);
    put = inf;
    header = inf;
    for k = 1:runs
      TAVO_osigfopen (s);
      tic; TAVO_putvec (samples); put = min (put, toc);
      tic; TAVO_newheader ("bench"); header = min (header, toc);
    endfor
    TAVO_osigfopen (struct ([]));
    printf ("TAVO_putvec, 650000 x 2, format %3d: %.2f ms; TAVO_newheader after it: %.2f ms (best of %d)\n",
            fmt, 1000 * put, 1000 * header, runs);
  endfor
unwind_protect_cleanup
  remove_temp_folder (here, dir);
end_unwind_protect
