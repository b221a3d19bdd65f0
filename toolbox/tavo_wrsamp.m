function tavo_wrsamp(record, signals, fs, varargin)
% tavo_wrsamp  Write a record from signals in physical units.
%
%   tavo_wrsamp(RECORD, SIGNALS, FS)
%   tavo_wrsamp(RECORD, SIGNALS, FS, 'Units', UNITS, 'Descriptions', DESC, ...
%               'Format', FMT, 'Gains', G, 'Baselines', B, 'BaseTime', TIME)
%
%   Writes the record RECORD in the current folder: the header RECORD.hea
%   and the signal file RECORD.dat (both replaced if they exist). SIGNALS
%   is a real matrix in physical units, one column per signal and one row
%   per sample (at least as many rows as columns); NaN is written as an
%   invalid sample. FS is the sampling frequency in Hz. RECORD may hold
%   letters, digits and _ ~ - only.
%
%   Options (names in any case):
%     'Units'         a string for every signal, or a cell array of one
%                     string (one word of printable ASCII, at most 50
%                     characters) per signal; default '' (millivolts)
%     'Descriptions'  a string for every signal, or a cell array of one
%                     per signal (at most 100 characters); default ''
%     'Format'        the storage format: 16 (default), 61, 160, 80, 212,
%                     310, 311, 24 or 32
%     'Gains'         ADC units per physical unit, one per signal (or one
%                     for all); default: chosen for each signal so that
%                     its range fills the format's
%     'Baselines'     the ADC value of zero physical units, one per signal
%                     (or one for all); default: chosen to centre the
%                     signal's range in the format's
%     'BaseTime'      the base time, 'hh:mm:ss' or 'hh:mm:ss dd/mm/yyyy'
%                     (TAVO_setbasetime); default: none
%
%   Each value is written as round(value * gain) + baseline; a value that
%   does not fit the format with its gain and baseline is an error, and
%   nothing is written; so is an ADC value of -32768 in formats 24 and 32,
%   which reads back as an invalid sample (a chosen baseline avoids it).
%   tavo_rdsamp of the record gives SIGNALS back within half an ADC step
%   (0.5 / gain).
%
%   Library state left: output signals open before are completed and
%   closed; the new record's signal file is complete and no output signal
%   is left open. The sampling frequency and base time in force are FS and
%   BaseTime (none when not given).
%
%   Example:
%     t = (0:999)' / 250;
%     tavo_wrsamp('sine', [sin(2*pi*t), cos(2*pi*t)], 250, 'Units', 'mV', ...
%                 'Descriptions', {'sine', 'cosine'});
%
%   See also tavo_rdsamp, tavo_wrann, TAVO_osigfopen, TAVO_putvec, TAVO_newheader.

caller = 'tavo_wrsamp';
if nargin < 3
  error('%s: RECORD, SIGNALS and FS are required', caller);
end
tavo_check_name(caller, 'RECORD', record);
if ~isnumeric(signals) || ~isreal(signals) || issparse(signals) || ndims(signals) > 2 ...
   || isempty(signals)
  error('%s: SIGNALS must be a non-empty real matrix', caller);
end
signals = double(signals);
if any(isinf(signals(:)))
  error('%s: SIGNALS must not hold infinite values', caller);
end
[n, nsig] = size(signals);
if n < nsig
  error('%s: SIGNALS must have at least as many rows (samples) as columns (signals)', caller);
end
if ~isnumeric(fs) || ~isreal(fs) || ~isscalar(fs) || ~isfinite(fs) || fs <= 0
  error('%s: FS must be a positive frequency', caller);
end
opts = tavo_options(caller, struct('units', '', 'descriptions', '', 'format', 16, ...
                                     'gains', [], 'baselines', [], 'basetime', ''), varargin);
units = per_signal_texts(caller, 'UNITS', opts.units, nsig);
if any(cellfun(@(u) any(isspace(u)), units))
  error('%s: UNITS must be single words', caller);
end
% A header keeps units of at most 50 characters, and readers take them
% as ASCII text.
if any(cellfun(@(u) any(u < 33 | u > 126), units))
  error('%s: UNITS must be printable ASCII characters', caller);
end
if any(cellfun('length', units) > 50)
  error('%s: UNITS must not be longer than 50 characters', caller);
end
descriptions = per_signal_texts(caller, 'DESCRIPTIONS', opts.descriptions, nsig);
if any(cellfun(@(d) any(d == 10 | d == 13), descriptions))
  error('%s: DESCRIPTIONS must not hold line ends', caller);
end
if any(cellfun('length', descriptions) > 100)
  error('%s: DESCRIPTIONS must not be longer than 100 characters', caller);
end
[fmt, bits] = format_bits(caller, opts.format);
top = 2 ^ (bits - 1) - 1;  % the most negative value is the invalid sample
if ~ischar(opts.basetime) || size(opts.basetime, 1) > 1
  error('%s: BASETIME must be a string', caller);
end

gains = per_signal_values(caller, 'GAINS', opts.gains, nsig);
baselines = per_signal_values(caller, 'BASELINES', opts.baselines, nsig);
if any(gains == 0)
  error('%s: GAINS must not be 0', caller);
end
given = baselines(~isnan(baselines));
if any(given ~= fix(given)) || any(abs(given) >= 2 ^ 31)
  error('%s: BASELINES must be whole numbers of at most 31 bits', caller);
end
for k = 1:nsig
  [gains(k), baselines(k)] = fit_calibration(signals(:, k), gains(k), baselines(k), top);
end
% The header keeps 12 significant digits of a gain: convert with what it
% will say.
gains = str2double(arrayfun(@(g) sprintf('%.12g', g), gains, 'UniformOutput', false));
adc = round(signals .* gains) + baselines;
% -32768 is how an invalid sample reads back, also in the wide formats: a
% chosen baseline steps aside from it.
for k = find(isnan(per_signal_values(caller, 'BASELINES', opts.baselines, nsig)))
  while any(adc(:, k) == -32768)
    baselines(k) = baselines(k) + 1;
    adc(:, k) = adc(:, k) + 1;
  end
end
if any(adc(:) == -32768)
  k = find(any(adc == -32768, 1), 1);
  error('%s: SIGNALS column %d has a value at ADC -32768, which reads as an invalid sample', ...
         caller, k);
end
beyond = any(abs(adc) > top, 1);
if any(beyond)
  k = find(beyond, 1);
  error('%s: SIGNALS column %d does not fit format %d with gain %.12g and baseline %d', ...
         caller, k, fmt, gains(k), baselines(k));
end

try
  if isempty(opts.basetime)
    TAVO_setbasetime('0');
  else
    TAVO_setbasetime(opts.basetime);
  end
catch
  error('%s: BASETIME ''%s'' is not a time', caller, opts.basetime);
end
TAVO_setsampfreq(fs);
s = struct('fname', [record '.dat'], 'desc', descriptions, 'units', units, ...
            'gain', num2cell(gains), 'initval', 0, 'group', 0, 'fmt', fmt, 'spf', 1, ...
            'bsize', 0, 'adcres', bits, 'adczero', 0, 'baseline', num2cell(baselines), ...
            'nsamp', 0, 'cksum', 0);
TAVO_osigfopen(s);
TAVO_putvec(adc);
TAVO_newheader(record);
TAVO_osigfopen(s([]));  % completes the signal file
if ~exist([record '.hea'], 'file')
  error('%s: the header %s.hea could not be written', caller, record);
end
end

function texts = per_signal_texts(caller, argument, value, nsig)
% One string for every signal, or a cell array of one per signal.
if ischar(value) && size(value, 1) <= 1
  texts = repmat({value}, 1, nsig);
elseif iscellstr(value) && numel(value) == nsig
  texts = reshape(value, 1, []);
else
  error('%s: %s must be a string or a cell array of %d strings', caller, argument, nsig);
end
end

function values = per_signal_values(caller, argument, value, nsig)
% Numbers given for every signal (NaN: to be chosen), one for all, or one
% per signal.
if isempty(value)
  values = nan(1, nsig);
elseif isnumeric(value) && isreal(value) && all(isfinite(value(:))) ...
       && (isscalar(value) || numel(value) == nsig)
  values = double(reshape(value, 1, [])) .* ones(1, nsig);
else
  error('%s: %s must hold one finite number, or one per signal (%d)', caller, argument, nsig);
end
end

function [fmt, bits] = format_bits(caller, fmt)
% The storage formats whose values have a fixed range of bits.
formats = [16 61 160 80 212 310 311 24 32];
widths = [16 16 16 8 12 10 10 24 32];
if ~isnumeric(fmt) || ~isscalar(fmt) || ~any(fmt == formats)
  error('%s: FORMAT must be one of 16, 61, 160, 80, 212, 310, 311, 24, 32', caller);
end
fmt = double(fmt);
bits = widths(fmt == formats);
end

function [gain, baseline] = fit_calibration(x, gain, baseline, top)
% A gain and a baseline that put the signal's range inside -TOP..TOP; the
% ones given are kept. A chosen gain has six significant digits and is
% rounded down, so that its header text is short and the range still fits.
[lo, hi] = tavo_range(x);
if hi == lo
  lo = lo - 1;
  hi = hi + 1;
end
if isnan(gain)
  if isnan(baseline)
    gain = (2 * top - 2) / (hi - lo);
  else
    % The room on each side of the given baseline.
    limits = [(top - 1 - baseline) / max(hi, eps), (-top + 1 - baseline) / min(lo, -eps)];
    gain = min(limits(limits > 0));
    if isempty(gain)
      gain = 1;
    end
  end
  if isnan(baseline)
    % The baseline is an int of the header: far from zero, a narrow range
    % gets a smaller gain.
    gain = min(gain, (2 ^ 31 - 2) / max(abs(hi + lo) / 2, eps));
  end
  digits = 10 ^ (floor(log10(gain)) - 5);
  gain = floor(gain / digits) * digits;
end
if isnan(baseline)
  baseline = round(-(hi + lo) / 2 * gain);
end
end

%!shared here, wfdb, dir, x
%! % The tests run in a scratch folder.
%! here = pwd(); wfdb = getenv('WFDB');
%! dir = tempname(); mkdir(dir); cd(dir); setenv('WFDB', '.');
%! x = [1 2; 3 4; 5 6];

%!test
%! % Round trip in every format: back within half an ADC step.
%! t = (0:499)' / 500;
%! wave = [3 * sin(2 * pi * t) + 1, 0.001 * t - 2, 1e4 * cos(6 * pi * t)];
%! wave(17, 2) = NaN;
%! valid = ~isnan(wave);
%! for fmt = [16 61 160 80 212 310 311 24 32]
%!   tavo_wrsamp('trip', wave, 500, 'Format', fmt, 'Units', {'mV', 'V', 'mmHg'}, ...
%!               'Descriptions', {'ECG lead II', 'drift', 'BP'}, 'BaseTime', '07:30:00 01/01/2025');
%!   [y, fs, ~, info] = tavo_rdsamp('trip');
%!   step = 0.5 ./ [info.siginfo.gain] .* ones(size(wave));
%!   assert(fs, 500);
%!   assert(isequal(isnan(y), ~valid), 'format %d', fmt);
%!   assert(all(abs(y(valid) - wave(valid)) <= step(valid) * (1 + 1e-9)), 'format %d', fmt);
%!   assert([info.siginfo.fmt], [fmt fmt fmt]);
%!   assert({info.siginfo.units; info.siginfo.desc}, {'mV', 'V', 'mmHg'; 'ECG lead II', 'drift', 'BP'});
%!   assert({info.basetime, info.basedate}, {'07:30:00', '01/01/2025'});
%! end

%!test
%! % Given calibrations are kept; a constant signal and defaults.
%! tavo_wrsamp('given', [(1:10)', 4 * ones(10, 1)], 100, 'Gains', [200 0.5], 'Baselines', [3 -4]);
%! [y, fs, ~, info] = tavo_rdsamp('given');
%! assert([info.siginfo.gain; info.siginfo.baseline], [200 0.5; 3 -4]);
%! assert(y, [(1:10)', 4 * ones(10, 1)]);
%! tavo_wrsamp('plain', (1:4)' / 7, 360);
%! [y, fs, ~, info] = tavo_rdsamp('plain', 'Physical', false);
%! assert(fs, 360);
%! assert({info.siginfo.units, info.siginfo.desc, info.basetime}, {'', 'record plain, signal 0', ''});
%! assert(max(abs(y)) > 30000 && max(abs(y)) <= 32767);

%!error <RECORD, SIGNALS and FS are required> tavo_wrsamp('bad', x)
%!error <RECORD may hold only letters, digits and _ ~ -> tavo_wrsamp('../up', x, 1)
%!error <SIGNALS must be a non-empty real matrix> tavo_wrsamp('bad', 'abc', 1)
%!error <SIGNALS must not hold infinite values> tavo_wrsamp('bad', [1 Inf; 2 3], 1)
%!error <SIGNALS must have at least as many rows> tavo_wrsamp('bad', [1 2 3], 1)
%!error <FS must be a positive frequency> tavo_wrsamp('bad', x, 0)
%!error <FORMAT must be one of 16, 61, 160, 80, 212, 310, 311, 24, 32> tavo_wrsamp('bad', x, 1, 'Format', 8)
%!error <UNITS must be a string or a cell array of 2 strings> tavo_wrsamp('bad', x, 1, 'Units', {'mV'})
%!error <UNITS must be single words> tavo_wrsamp('bad', x, 1, 'Units', 'm V')
%!error <GAINS must hold one finite number, or one per signal \(2\)> tavo_wrsamp('bad', x, 1, 'Gains', [1 2 3])
%!error <GAINS must not be 0> tavo_wrsamp('bad', x, 1, 'Gains', 0)
%!error <BASELINES must be whole numbers of at most 31 bits> tavo_wrsamp('bad', x, 1, 'Baselines', 0.5)
%!error <SIGNALS column 1 does not fit format 212 with gain 2000 and baseline -6000>
%! tavo_wrsamp('bad', x, 1, 'Format', 212, 'Gains', 2000)
%!test
%! % Values beyond either end of a format's range are refused, as are
%! % texts a header would cut or change.
%! cases = {{[-40000; 0; 1], 1, 'Gains', 1, 'Baselines', 0},  'column 1 does not fit format 16'
%!          {[-40000; 0; 30000], 1, 'Gains', 1},              'column 1 does not fit format 16'
%!          {[0; 40000; 1], 1, 'Gains', 1, 'Baselines', 0},   'column 1 does not fit format 16'
%!          {[-2048; 0; 1], 1, 'Gains', 1, 'Baselines', 0, 'Format', 212}, 'column 1 does not fit format 212'
%!          {[-129; 0; 1], 1, 'Gains', 1, 'Baselines', 0, 'Format', 80}, 'column 1 does not fit format 80'
%!          {x, 1, 'Units', char([109 195 181])},              'UNITS must be printable ASCII characters'
%!          {x, 1, 'Units', repmat('u', 1, 51)},               'UNITS must not be longer than 50 characters'
%!          {x, 1, 'Descriptions', {repmat('d', 1, 101), ''}}, 'DESCRIPTIONS must not be longer than 100 characters'};
%! for k = 1:rows(cases)
%!   try
%!     tavo_wrsamp('refused', cases{k, 1}{:});
%!     error('case %d: written', k);
%!   catch err
%!     assert(! isempty(strfind(err.message, cases{k, 2})), 'case %d: %s', k, err.message);
%!   end
%! end
%! assert(! exist('refused.hea', 'file'));
%! tavo_wrsamp('edges', [-32767; 32767; 0], 1, 'Gains', 1, 'Baselines', 0);
%! assert(tavo_rdsamp('edges', 'Physical', false), [-32767; 32767; 0]);
%! tavo_wrsamp('texts', x, 1, 'Units', {'mV/s', repmat('u', 1, 50)}, 'Descriptions', repmat('d', 1, 100));
%! [~, ~, ~, info] = tavo_rdsamp('texts');
%! assert({info.siginfo.units; info.siginfo.desc}, {'mV/s', repmat('u', 1, 50); repmat('d', 1, 100), repmat('d', 1, 100)});

%!error <SIGNALS column 1 has a value at ADC -32768, which reads as an invalid sample>
%! tavo_wrsamp('bad', x, 1, 'Format', 24, 'Gains', 1, 'Baselines', -32773)
%!error <BASETIME 'noon' is not a time> tavo_wrsamp('bad', x, 1, 'BaseTime', 'noon')
%!assert(~exist('bad.hea', 'file') && ~exist('bad.dat', 'file'))

%!test
%! cd(here); setenv('WFDB', wfdb);
%! confirm_recursive_rmdir(false, 'local');
%! rmdir(dir, 's');
