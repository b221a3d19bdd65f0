function [signals, fs, t, info] = tavo_rdsamp(record, varargin)
% tavo_rdsamp  Read the signals of a record, in physical units.
%
%   [SIGNALS, FS, T, INFO] = tavo_rdsamp(RECORD)
%   [...] = tavo_rdsamp(RECORD, 'From', FROM, 'To', TO, 'Signals', LIST, ...
%                       'Physical', TF, 'HighRes', TF)
%
%   Reads the record named RECORD, found on the database path (the
%   environment variable WFDB, see TAVO_getwfdb), into SIGNALS: one column
%   per signal, one row per sample. The rows are those TAVO_getvec(NSIG)
%   reads from the start of the record, whatever its kind: a record with
%   skewed signals gives its length less the largest skew, a multi-segment
%   record every segment, an EDF file (RECORD its file name) every data
%   record. Signals in format 8 (differences) are read from the start also
%   for a later FROM, so that every part has the values of a whole read.
%   A record that cannot be read whole is an error naming it: a signal file
%   the header names that cannot be opened, or a read that ends on a
%   failure (a file cut short, a checksum error, a missing segment).
%
%   Options (names in any case):
%     'From'      where reading starts (default: the start of the record)
%     'To'        where reading stops, that sample excluded (default, or
%                 'e': the end of the record; a TO beyond the end reads to
%                 the end)
%                 FROM and TO are seconds from the start of the record, an
%                 elapsed time as TAVO_timstr prints it ('0:07', '1:02:03.5'),
%                 an absolute time '[hh:mm:ss dd/mm/yyyy]' or '[hh:mm:ss]'
%                 on a record with a base time, or 's<N>' for sample N.
%     'Signals'   the signals to read, in this order: numbers counted from 1
%                 (the columns of the whole result), or descriptions (a
%                 string or a cell array of strings; each names the first
%                 signal with that description, trailing blanks ignored).
%                 Default: all.
%     'Physical'  true (default): physical units, (adc - baseline) / gain
%                 as TAVO_aduphys converts them (to within an ulp; a gain
%                 of 0 counts as 200), invalid samples as NaN. false: ADC
%                 units as TAVO_getvec reads them, invalid samples -32768.
%     'HighRes'   false (default): one row per frame, a signal with several
%                 samples per frame gives their mean. true: one row per
%                 sample of the fastest signal, slower signals repeat.
%                 The mode is set after the record is opened, so it holds
%                 for EDF files too (whose opening selects high resolution).
%
%   FS is the sampling frequency of the rows in Hz; T the time of each row
%   in seconds from the start of the record (a column). INFO is a struct:
%     record     RECORD
%     siginfo    the signal-information structures (TAVO_isigopen) of the
%                signals read, in the order of the columns
%     fs         FS
%     from, to   the samples read: from FROM up to TO, TO excluded
%     basetime   the record's base time 'hh:mm:ss' ('hh:mm:ss.mmm' when it
%                has milliseconds), '' when it has none
%     basedate   the record's base date 'dd/mm/yyyy', '' when it has none
%     segments   a multi-segment record's segments, in order: a struct
%                array with the fields name (record name, '~' for a gap),
%                length and start (in frames); empty for other records
%   A record without signals gives a 0-by-0 SIGNALS.
%
%   Library state left (every toolbox function shares the one library):
%   the record's input signals stay open, as after TAVO_isigopen, with the
%   read position after the last row read; the resolution mode is the one
%   chosen by 'HighRes' (TAVO_setgvmode); the sampling frequency, length,
%   base time and date in force are the record's, as after TAVO_isigopen
%   (while output signals are open, those of the record being written).
%
%   Example:
%     [x, fs, t] = tavo_rdsamp('100', 'To', 10);
%     plot(t, x(:, 1));
%
%   See also tavo_rdann, tavo_wrsamp, tavo_plot, TAVO_isigopen, TAVO_getvec.

caller = 'tavo_rdsamp';
if nargin < 1
  error('%s: RECORD is required', caller);
end
tavo_check_string(caller, 'RECORD', record);
opts = tavo_options(caller, struct('from', 0, 'to', [], 'signals', [], ...
                                     'physical', true, 'highres', false), varargin);
physical = tavo_check_flag(caller, 'PHYSICAL', opts.physical);
highres = tavo_check_flag(caller, 'HIGHRES', opts.highres);

% Opening the record puts its own frequencies, length and base time in
% force (while no output signal is open).
[described, files] = tavo_library_call('header', record);
if described < 0
  refusals = {'unable to read header file', 'incorrect header file format'};
  error('%s: record %s cannot be opened: %s', caller, record, refusals{min(-described, 2)});
end
siginfo = TAVO_isigopen(record);
nsig = numel(siginfo);
if nsig < described
  missing_signals_error(caller, record, files, siginfo);
end
segments = tavo_library_call('segments');
% Opening an EDF file selects the high resolution: the mode is set after
% the open.
if highres
  TAVO_setgvmode('WFDB_HIGHRES');
else
  TAVO_setgvmode('WFDB_LOWRES');
end
fs = TAVO_getifreq();
[stated, skew, base_text] = tavo_library_call('extent', nsig);
% The rows a read from the start delivers when the files hold the whole
% record: its length less the largest skew.
available = stated - skew * TAVO_getspf();
base = tavo_base_time(base_text);
columns = signal_columns(caller, opts.signals, siginfo);

from = tavo_time_arg(caller, 'FROM', opts.from, fs, base);
if isempty(opts.to)
  to = Inf;
else
  to = tavo_time_arg(caller, 'TO', opts.to, fs, base);
end
if to < from
  error('%s: TO is before FROM', caller);
end
% The reading step stores the chosen columns, converted to physical units
% when asked, as it reads (tavo_read_signals): one pass, one matrix.
% (adc - baseline) / gain, gain 0 counting as 200 as in TAVO_aduphys, as a
% product with 1 / gain (within an ulp of the quotient, at half its cost);
% invalid samples (-32768) as NaN.
if physical && nsig > 0
  gains = [siginfo(columns).gain];
  gains(gains == 0) = 200;
  baselines = [siginfo(columns).baseline];
else
  gains = [];
  baselines = [];
end
if nsig == 0
  count = 0;
  signals = zeros(0, 0);
else
  % Format 8 stores differences: only a read from the start knows the
  % running value, so such records are read from there.
  start = from;
  if any([siginfo.fmt] == 8)
    start = 0;
  end
  signals = zeros(0, numel(columns));
  read = false;
  if to <= available
    [signals, read] = read_range(caller, record, nsig, to - start, start, columns, gains, baselines);
  end
  if ~read && from < to
    % The whole record, or a part that the stated length does not vouch
    % for: every row the record holds, as TAVO_getvec(NSIG) reads them.
    signals = read_all(caller, record, nsig, columns, gains, baselines);
    available = size(signals, 1);
    start = 0;
  end
  count = available;
end
to = min(to, count);
if from > count
  error('%s: FROM is after the end of the record (%d samples)', caller, count);
end
if nsig > 0 && (from > start || to - start < size(signals, 1))
  signals = signals(from - start + 1:to - start, :);
end
if nargout > 2
  t = (from + (0:to - from - 1)') / fs;
end
if nargout > 3
  info = struct('record', record, 'siginfo', siginfo(columns), 'fs', fs, ...
                'from', from, 'to', to, 'basetime', base.time, 'basedate', base.date);
  info.segments = segments;
end
end

function [signals, read] = read_range(caller, record, nsig, count, start, varargin)
% COUNT rows from START, which the record's stated length covers; READ is
% false when the files end before (the caller then reads what they hold).
read = true;
try
  % The "Error code" line a read past the end prints is not the caller's.
  evalc('signals = tavo_read_signals(nsig, count, start, varargin{:});');
catch err
  if isempty(regexp(err.message, 'Unexpected Failure$', 'once'))
    error('%s: record %s cannot be read: %s', caller, record, library_message(err));
  end
  signals = [];
  read = false;
end
end

function signals = read_all(caller, record, nsig, varargin)
% Every row of the record; a read that ends on a failure (a damaged or
% missing file, a segment that cannot be opened) is an error, not a short
% result.
state = warning('query', 'TAVO:getvec:ended');
restore = onCleanup(@() warning(state));
warning('error', 'TAVO:getvec:ended');
try
  signals = tavo_read_signals(nsig, [], 0, varargin{:});
catch err
  % (The rows read are not returned: the warning's last words go.)
  reason = regexprep(library_message(err), '; those rows are returned$', '');
  error('%s: record %s cannot be read to its end: %s', caller, record, reason);
end
end

function text = library_message(err)
% A plug-in's error message without the plug-in's name.
text = regexprep(err.message, '^(TAVO_\w+|tavo_read_signals): ', '');
end

function missing_signals_error(caller, record, files, siginfo)
% The header describes signals that could not be opened: their files are
% missing or unreadable.
opened = {siginfo.fname};
lost = files(~ismember(files, opened));
if isempty(lost)
  lost = files;
end
lost = unique(lost, 'stable');
error('%s: record %s: signal file %s cannot be read (%d of the %d signals opened)', ...
      caller, record, strjoin(lost, ', '), numel(siginfo), numel(files));
end

function columns = signal_columns(caller, list, siginfo)
% The 'Signals' option as column numbers of the whole record.
nsig = numel(siginfo);
if isempty(list) && ~ischar(list)
  columns = 1:nsig;
elseif isnumeric(list)
  columns = double(list(:)');
  if any(columns ~= fix(columns)) || any(columns < 1) || any(columns > nsig)
    error('%s: SIGNALS must hold signal numbers from 1 to %d', caller, nsig);
  end
elseif ischar(list) || iscellstr(list)
  names = cellstr(list);
  descriptions = {siginfo.desc};
  columns = zeros(1, numel(names));
  for k = 1:numel(names)
    found = find(strcmp(deblank(descriptions), deblank(names{k})), 1);
    if isempty(found)
      error('%s: SIGNALS names ''%s'', which no signal of the record has', caller, names{k});
    end
    columns(k) = found;
  end
else
  error('%s: SIGNALS must be signal numbers or descriptions', caller);
end
end

%!shared here, wfdb, dir, gains, baselines, adc
%! % The tests run in a scratch folder holding record 'fixture': two
%! % signals in format 16 with known calibration, written through the
%! % gateways, an invalid sample in signal 2.
%! here = pwd(); wfdb = getenv('WFDB');
%! dir = tempname(); mkdir(dir); cd(dir); setenv('WFDB', '.');
%! gains = [200 0]; baselines = [10 -5];
%! adc = [(0:99)' * 3, 50 - (0:99)'];
%! adc(7, 2) = -32768;
%! s = struct('fname', 'fixture.dat', 'desc', {'ECG', 'resp'}, 'units', {'mV', 'l'}, ...
%!            'gain', num2cell(gains), 'initval', 0, 'group', 0, 'fmt', 16, 'spf', 1, ...
%!            'bsize', 0, 'adcres', 16, 'adczero', 0, 'baseline', num2cell(baselines), ...
%!            'nsamp', 0, 'cksum', 0);
%! TAVO_setsampfreq(100); TAVO_setbasetime('10:00:00 02/03/2024');
%! TAVO_osigfopen(s); TAVO_putvec(adc); TAVO_newheader('fixture');
%! s(1).fname = 'nobase.dat'; s = s(1);
%! TAVO_setbasetime('0');
%! TAVO_osigfopen(s); TAVO_putvec((1:5)'); TAVO_newheader('nobase');
%! TAVO_osigfopen(s([]));

%!test
%! [x, fs, t, info] = tavo_rdsamp('fixture');
%! assert(fs, 100);
%! assert(t, (0:99)' / 100);
%! expected = (adc - baselines) ./ [200 200];  % a gain of 0 counts as 200
%! expected(7, 2) = NaN;
%! assert(x, expected, 1e-12);
%! assert({info.siginfo.desc}, {'ECG', 'resp'});
%! assert([info.from info.to], [0 100]);
%! assert({info.basetime, info.basedate}, {'10:00:00', '02/03/2024'});

%!test
%! % Physical units over many rows (read and converted in several runs),
%! % the signals with different calibrations, invalid samples on either
%! % side of power-of-two row counts and in the last row.
%! n = 140001;
%! s = struct('fname', 'long.dat', 'desc', {'a', 'b'}, 'units', 'mV', 'gain', {100, 0.5}, ...
%!            'initval', 0, 'group', 0, 'fmt', 16, 'spf', 1, 'bsize', 0, 'adcres', 16, ...
%!            'adczero', 0, 'baseline', {-3, 7}, 'nsamp', 0, 'cksum', 0);
%! long = [mod((0:n - 1)', 2001) - 1000, mod((0:n - 1)' * 7, 30001) - 15000];
%! long([65536 65537 131073 n], 2) = -32768;
%! TAVO_setsampfreq(1000); TAVO_setbasetime('0');
%! TAVO_osigfopen(s); TAVO_putvec(long); TAVO_newheader('long'); TAVO_osigfopen(s([]));
%! expected = [(long(:, 1) + 3) / 100, (long(:, 2) - 7) / 0.5];
%! expected(long == -32768) = NaN;
%! x = tavo_rdsamp('long');
%! assert(isequaln(size(x), [n 2]) && all(isnan(x(:)) == isnan(expected(:))));
%! assert(x, expected, 4 * eps(max(abs(expected(:)))));

%!test
%! % Intervals in every form, signals by number and by description, ADC units.
%! cases = {{'From', 0.5, 'To', 0.6},                 51:60
%!          {'From', '0:00.5', 'To', 's60'},          51:60
%!          {'From', '[10:00:00.5 02/03/2024]', 'To', '[10:00:00.6]'}, 51:60
%!          {'From', 0.95, 'To', 5},                  96:100
%!          {'From', 1, 'To', 1},                     []};
%! for k = 1:rows(cases)
%!   [x, fs, t] = tavo_rdsamp('fixture', cases{k, 1}{:}, 'Signals', 'resp', 'Physical', false);
%!   assert(isequal(x, adc(cases{k, 2}, 2)) && isequal(t, (cases{k, 2}(:) - 1) / 100), 'case %d', k);
%! end
%! assert(tavo_rdsamp('fixture', 'Signals', [2 1], 'Physical', false), adc(:, [2 1]));

%!test
%! % HighRes: a signal of two samples per frame beside one of one.
%! s = struct('fname', 'multi.dat', 'desc', {'fast', 'slow'}, 'units', 'mV', 'gain', 1, ...
%!            'initval', 0, 'group', 0, 'fmt', 16, 'spf', {2, 1}, 'bsize', 0, ...
%!            'adcres', 16, 'adczero', 0, 'baseline', 0, 'nsamp', 0, 'cksum', 0);
%! TAVO_setsampfreq(50); TAVO_setbasetime('0');
%! frames = [(1:2:19)', (2:2:20)', (101:110)'];
%! TAVO_osigfopen(s); TAVO_putvec(frames); TAVO_newheader('multi'); TAVO_osigfopen(s([]));
%! [low, fs_low] = tavo_rdsamp('multi');
%! [high, fs_high, t, info] = tavo_rdsamp('multi', 'HighRes', true, 'From', 0.1);
%! assert([fs_low fs_high], [50 100]);
%! assert(low, [fix((frames(:, 1) + frames(:, 2)) / 2), frames(:, 3)]);
%! assert(high(:, 1), (11:20)');
%! assert(high(:, 2), kron((106:110)', [1; 1]));
%! assert(t(1), 0.1);
%! assert({info.basetime, info.basedate}, {'', ''});

%!test
%! % A header without the record's length: the samples are counted.
%! fid = fopen('nolength.hea', 'w');
%! fprintf(fid, 'nolength 2 100\nfixture.dat 16 200(10) 16 0 0 0 0 ECG\nfixture.dat 16 0(-5) 16 0 0 0 0 resp\n');
%! fclose(fid);
%! [x, ~, t, info] = tavo_rdsamp('nolength', 'From', 0.9, 'Physical', false);
%! assert(x, adc(91:100, :));
%! assert([info.from info.to], [90 100]);

%!error <RECORD is required> tavo_rdsamp()
%!error <RECORD must be a non-empty string> tavo_rdsamp(5)
%!error <options come in name/value pairs> tavo_rdsamp('fixture', 'From')
%!error <unknown option 'Start'> tavo_rdsamp('fixture', 'Start', 1)
%!error <PHYSICAL must be true or false> tavo_rdsamp('fixture', 'Physical', 'yes')
%!error <FROM must be a time of 0 seconds or more> tavo_rdsamp('fixture', 'From', -1)
%!error <TO 'soon' is not a time> tavo_rdsamp('fixture', 'To', 'soon')
%!error <FROM is after the end of the record \(100 samples\)> tavo_rdsamp('fixture', 'From', 2)
%!error <TO is before FROM> tavo_rdsamp('fixture', 'From', 0.5, 'To', 0.2)
%!error <SIGNALS must hold signal numbers from 1 to 2> tavo_rdsamp('fixture', 'Signals', 3)
%!error <SIGNALS names 'BP', which no signal of the record has> tavo_rdsamp('fixture', 'Signals', 'BP')
%!error <FROM '\[10:00:00\]' is an absolute time, but the record has no base time>
%! tavo_rdsamp('nobase', 'From', '[10:00:00]')

%!test
%! % The conversion made while reading is the one of the ADC values read
%! % by TAVO_getvec, bit for bit: chosen, repeated and reordered columns,
%! % stated and counted lengths, intervals, invalid samples as NaN.
%! raw = TAVO_isigopen('fixture');
%! all_adc = TAVO_getvec(2, 100, 0);
%! g = gains; g(g == 0) = 200;
%! cases = {'fixture', {},                                    [1 2], 1:100
%!          'fixture', {'Signals', [2 1 2]},                  [2 1 2], 1:100
%!          'fixture', {'From', 0.05, 'To', 0.5, 'Signals', 2}, 2, 6:50
%!          'nolength', {},                                   [1 2], 1:100
%!          'nolength', {'From', 0.02, 'Signals', [2 2]},     [2 2], 3:100};
%! for k = 1:size(cases, 1)
%!   cols = cases{k, 3};
%!   rows_read = all_adc(cases{k, 4}, cols);
%!   expected = (rows_read - baselines(cols)) .* (1 ./ g(cols));
%!   expected(rows_read == -32768) = NaN;
%!   got = tavo_rdsamp(cases{k, 1}, cases{k, 2}{:});
%!   assert(isequaln(got, expected), 'case %d', k);
%!   assert(isequal(tavo_rdsamp(cases{k, 1}, cases{k, 2}{:}, 'Physical', false), rows_read), 'ADC case %d', k);
%! end

%!test
%! % Nine signals, 101 rows, invalid samples: columns stored four at a time
%! % and one by one convert alike.
%! nine = round(4000 * sin((1:101)' * (1:9) / 7));
%! nine(5, 3) = -32768; nine(100, 8) = -32768; nine(101, 9) = -32768;
%! s = struct('fname', 'nine.dat', 'desc', 'x', 'units', 'mV', 'gain', num2cell(100 + (1:9)), ...
%!            'initval', 0, 'group', 0, 'fmt', 16, 'spf', 1, 'bsize', 0, 'adcres', 16, ...
%!            'adczero', 0, 'baseline', num2cell(-4:4), 'nsamp', 0, 'cksum', 0);
%! TAVO_setsampfreq(100); TAVO_osigfopen(s); TAVO_putvec(nine); TAVO_newheader('nine'); TAVO_osigfopen(s([]));
%! for cols = {1:9, 2:5, [5 4 3 2], [9 8 1 2 3 4 5 6 7]}
%!   c = cols{1};
%!   expected = (nine(:, c) - (c - 5)) .* (1 ./ (100 + c));
%!   expected(nine(:, c) == -32768) = NaN;
%!   assert(isequaln(tavo_rdsamp('nine', 'Signals', c), expected), mat2str(c));
%! end

%!test
%! % A signal file cut short of the stated length: the reading's failure,
%! % under this function's name, with the record's.
%! fid = fopen('cut.dat', 'w'); fwrite(fid, 1:50, 'int16'); fclose(fid);
%! fid = fopen('cut.hea', 'w'); fprintf(fid, 'cut 1 100 100\ncut.dat 16 200 16 0 1 0 0 x\n'); fclose(fid);
%! try
%!   tavo_rdsamp('cut');
%!   error('no error');
%! catch err
%!   assert(err.message, ['tavo_rdsamp: record cut cannot be read to its end: the record ended ' ...
%!                        'on an unexpected physical end of file (code -3) after 50 rows']);
%! end

%!test
%! % Leave nothing behind: the scratch folder, the environment.
%! cd(here); setenv('WFDB', wfdb);
%! confirm_recursive_rmdir(false, 'local');
%! rmdir(dir, 's');
