% The toolbox's demo: opens the record examples/records/demo, prints its
% signal table, its first samples and its first annotations, then plots it
% with its beat labels (tavo_plot) and saves the picture as a PNG: the file
% TAVO_DEMO_PNG names, or tavo-demo.png in the temporary folder (run
% changes into this script's folder, which is the project's). No display
% is needed.
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('examples/demo.m')"
here = pwd;
png = getenv('TAVO_DEMO_PNG');
if isempty(png)
  png = fullfile(tempdir(), 'tavo-demo.png');
end
cd(fullfile(fileparts(mfilename('fullpath')), 'records'));
setenv('WFDB', '.');
% A script's variables outlive it, so an onCleanup object would return to
% the caller's folder only when it is cleared: try/catch does it now.
try
  s = TAVO_isigopen('demo');
  fprintf('Record demo: %d signals at %g Hz, %d frames, starting %s\n\n', numel(s), ...
          TAVO_sampfreq('demo'), s(1).nsamp, TAVO_timstr(0));
  fprintf('%-3s %-10s %-6s %-8s %-6s %-24s\n', '#', 'file', 'format', 'gain', 'units', 'description');
  for k = 1:numel(s)
    fprintf('%-3d %-10s %-6d %-8g %-6s %-24s\n', k - 1, s(k).fname, s(k).fmt, s(k).gain, ...
            s(k).units, s(k).desc);
  end

  % Ten samples across the first beat, from 0.18 s on.
  fs = TAVO_sampfreq();
  first = 45;
  x = TAVO_getvec(numel(s), 10, first);
  fprintf('\nSamples across the first beat (ADC units; physical units in brackets):\n');
  for r = 1:size(x, 1)
    fprintf('%7.3f s', (first + r - 1) / fs);
    for k = 1:numel(s)
      fprintf('  %6d [%8.4f %s]', x(r, k), TAVO_aduphys(k - 1, x(r, k)), s(k).units);
    end
    fprintf('\n');
  end

  TAVO_annopen('demo', struct('name', 'atr', 'stat', 'WFDB_READ'));
  a = TAVO_getann(0, 5);
  fprintf('\nFirst annotations:\n');
  for k = 1:numel(a)
    fprintf('%7.3f s  %s  at %s\n', a(k).time / fs, TAVO_anndesc(a(k).anntyp), ...
            TAVO_timstr(-a(k).time));
  end

  % The whole record, drawn off screen; in Octave gnuplot is enough for that.
  warning('off', 'Octave:gnuplot-graphics');
  figure('visible', 'off');
  h = tavo_plot('demo', 'Annotator', 'atr');
  print(h.figure, png, '-dpng');
  close(h.figure);
  fprintf('\nPlot of the record with its %d beat labels: %s\n', numel(h.labels), png);
catch failure
  cd(here);
  rethrow(failure);
end
cd(here);
