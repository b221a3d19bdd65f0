% Writes the demo record examples/records/demo (the one the demo reads)
% with the toolbox's own writer: 10 s of a synthetic two-channel recording
% at 250 Hz in format 212, with a few beat annotations. Run from the build
% tree's plug-in folder on the path:
%   octave --no-gui --quiet --eval "addpath(fullfile(pwd, 'build', 'mex')); run('examples/make_demo_record.m')"
% TAVO_DEMO_DIR, when set, names another folder to write to.
here = pwd;
target = getenv('TAVO_DEMO_DIR');
if isempty(target)
  target = fullfile(fileparts(mfilename('fullpath')), 'records');
end
cd(target);
% A script's variables outlive it, so an onCleanup object would return to
% the caller's folder only when it is cleared: try/catch does it now.
try
  fs = 250;
  t = (0:10 * fs - 1)' / fs;
  % A beat every 0.8 s: a narrow spike over a slow wave, in ADC units (200/mV).
  phase = mod(t, 0.8);
  ecg = 200 * (1.2 * exp(-((phase - 0.2) / 0.012) .^ 2) + 0.25 * exp(-((phase - 0.45) / 0.05) .^ 2));
  resp = 300 * sin(2 * pi * 0.25 * t);
  samples = round([ecg resp]);

  TAVO_setsampfreq(fs);
  TAVO_setbasetime('08:00:00 01/06/2026');
  s = struct('fname', 'demo.dat', 'desc', {'synthetic ECG', 'synthetic respiration'}, ...
             'units', {'mV', 'V'}, 'gain', {200, 1000}, 'initval', 0, 'group', 0, ...
             'fmt', 212, 'spf', 1, 'bsize', 0, 'adcres', 12, 'adczero', 0, 'baseline', 0, ...
             'nsamp', 0, 'cksum', 0);
  TAVO_osigfopen(s);
  TAVO_putvec(samples);
  TAVO_newheader('demo');
  TAVO_putinfo('Synthetic record written by the toolbox''s own writer for its demo');

  beats = round((0.2:0.8:9.9)' * fs);
  a = struct('time', num2cell(beats), 'anntyp', 1, 'subtyp', 0, 'chan', 0, 'num', 0, 'aux', '');
  TAVO_annopen('demo', struct('name', 'atr', 'stat', 'WFDB_WRITE'));
  TAVO_putann(0, a);
  % Reopening annotators completes the annotation file; so does leaving the host.
  TAVO_annopen('demo', struct('name', {}, 'stat', {}));
catch failure
  cd(here);
  rethrow(failure);
end
cd(here);
