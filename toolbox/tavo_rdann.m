function ann = tavo_rdann(record, annotator, varargin)
% tavo_rdann  Read the annotations of a record.
%
%   ANN = tavo_rdann(RECORD, ANNOTATOR)
%   ANN = tavo_rdann(RECORD, ANNOTATOR, 'From', FROM, 'To', TO, 'Types', TYPES)
%
%   Reads the annotation file RECORD.ANNOTATOR (for example tavo_rdann('100',
%   'atr') reads 100.atr), found on the database path, into the struct ANN
%   whose fields are n-by-1 columns, one row per annotation in time order:
%     sample   time in sample intervals (frames) from the start of the record
%     time     time in seconds, at the record's sampling frequency (250 Hz
%              when the record has no readable header)
%     type     mnemonic (cell array of strings): the text that TAVO_strecg
%              turns into the code, 'N' for 1, '[15]' for 15
%     anntyp   annotation code (see TAVO_anndesc)
%     subtyp, chan, num
%              the annotation's subtype, channel and number fields
%     aux      aux text (cell array of strings, '' for none)
%
%   Options (names in any case):
%     'From', 'To'  keep the annotations from FROM up to TO, TO excluded,
%                   given as for tavo_rdsamp: seconds, an elapsed or
%                   absolute time string, or 's<N>' for sample N
%     'Types'       keep only these mnemonics (a string or a cell array of
%                   strings), e.g. {'N', 'V'}
%
%   Library state left: opening the annotator closes every annotator open
%   before (output annotation files are completed then); the annotator is
%   closed again, so none is left open. The resolution mode is low
%   (TAVO_setgvmode('WFDB_LOWRES')); the sampling frequency, base time and
%   date in force are the record's when it has a header.
%
%   Example:
%     ann = tavo_rdann('100', 'atr', 'Types', 'V');
%     fprintf('%d premature ventricular contractions\n', numel(ann.sample));
%
%   See also tavo_wrann, tavo_rdsamp, tavo_plot, TAVO_annopen, TAVO_getann.

caller = 'tavo_rdann';
if nargin < 2
  error('%s: RECORD and ANNOTATOR are required', caller);
end
tavo_check_string(caller, 'RECORD', record);
tavo_check_string(caller, 'ANNOTATOR', annotator);
opts = tavo_options(caller, struct('from', 0, 'to', [], 'types', []), varargin);

% Annotation times count frames, so the frequency is the frame rate, as in
% the low-resolution mode.
TAVO_setgvmode('WFDB_LOWRES');
TAVO_setbasetime('0');
try
  fs = TAVO_sampfreq(record);
catch
  fs = 250;  % no header: the frequency the library assumes
end
base = [];
if ischar(opts.from) || ischar(opts.to)
  base = tavo_base_time();
end
from = tavo_time_arg(caller, 'FROM', opts.from, fs, base);
if isempty(opts.to)
  to = inf;
else
  to = tavo_time_arg(caller, 'TO', opts.to, fs, base);
  if to < from
    error('%s: TO is before FROM', caller);
  end
end
codes = type_codes(caller, opts.types);

TAVO_annopen(record, struct('name', annotator, 'stat', 'WFDB_READ'));
try
  a = TAVO_getann(0);
catch err
  TAVO_iannclose(0);
  if isempty(regexp(err.message, 'End of file$', 'once'))
    rethrow(err);
  end
  a = struct('time', {}, 'anntyp', {}, 'subtyp', {}, 'chan', {}, 'num', {}, 'aux', {});
end
TAVO_iannclose(0);

sample = reshape([a.time], [], 1);
anntyp = reshape([a.anntyp], [], 1);
subtyp = reshape([a.subtyp], [], 1);
chan = reshape([a.chan], [], 1);
num = reshape([a.num], [], 1);
aux = reshape({a.aux}, [], 1);
keep = sample >= from & sample < to;
if ~isempty(codes)
  keep = keep & ismember(anntyp, codes);
end
if ~all(keep)
  sample = sample(keep);
  anntyp = anntyp(keep);
  subtyp = subtyp(keep);
  chan = chan(keep);
  num = num(keep);
  aux = aux(keep);
end
mnemonics = tavo_mnemonics();
standard = anntyp >= 0 & anntyp < numel(mnemonics);
type = reshape(mnemonics(anntyp(standard) + 1), [], 1);
if ~all(standard)
  type = cell(numel(anntyp), 1);
  type(standard) = mnemonics(anntyp(standard) + 1);
  type(~standard) = arrayfun(@(c) sprintf('[%d]', c), anntyp(~standard), 'UniformOutput', false);
end
ann = struct('sample', sample, 'time', sample / fs, 'type', {type}, 'anntyp', anntyp, ...
             'subtyp', subtyp, 'chan', chan, 'num', num, 'aux', {aux});
end

function codes = type_codes(caller, types)
% The 'Types' option as annotation codes; every mnemonic must be one.
codes = [];
if isempty(types) && ~ischar(types)
  return;
end
if ~(ischar(types) || iscellstr(types))
  error('%s: TYPES must be a mnemonic or a cell array of mnemonics', caller);
end
codes = tavo_codes(caller, 'TYPES', cellstr(types));
end

%!shared here, wfdb, dir
%! % The tests run in a scratch folder holding record 'beats' (200 Hz) and
%! % its annotator 'atr', written through the gateways.
%! here = pwd(); wfdb = getenv('WFDB');
%! dir = tempname(); mkdir(dir); cd(dir); setenv('WFDB', '.');
%! s = struct('fname', 'beats.dat', 'desc', 'ECG', 'units', 'mV', 'gain', 200, 'initval', 0, ...
%!            'group', 0, 'fmt', 16, 'spf', 1, 'bsize', 0, 'adcres', 16, 'adczero', 0, ...
%!            'baseline', 0, 'nsamp', 0, 'cksum', 0);
%! TAVO_setsampfreq(200); TAVO_setbasetime('12:00:00 24/12/2026');
%! TAVO_osigfopen(s); TAVO_putvec(zeros(1000, 1)); TAVO_newheader('beats'); TAVO_osigfopen(s([]));
%! written = struct('time', {100, 300, 500, 700, 900}, 'anntyp', {1, 5, 1, 28, 55}, ...
%!                  'subtyp', {0, 0, -3, 0, 0}, 'chan', {0, 1, 0, 0, 0}, 'num', {0, 0, 0, 7, 0}, ...
%!                  'aux', {'', '', '', '(AFIB', ''});
%! TAVO_annopen('beats', struct('name', 'atr', 'stat', 'WFDB_WRITE'));
%! TAVO_putann(0, written);
%! TAVO_annopen('beats', struct('name', {}, 'stat', {}));

%!test
%! ann = tavo_rdann('beats', 'atr');
%! assert(ann.sample, [100; 300; 500; 700; 900]);
%! assert(ann.time, [0.5; 1.5; 2.5; 3.5; 4.5]);
%! assert(ann.type, {'N'; 'V'; 'N'; '+'; '[55]'});
%! assert(ann.anntyp, [1; 5; 1; 28; 55]);
%! assert([ann.subtyp ann.chan ann.num], [0 0 0; 0 1 0; -3 0 0; 0 0 7; 0 0 0]);
%! assert(ann.aux, {''; ''; ''; '(AFIB'; ''});

%!test
%! % Intervals and types select; an empty selection keeps the columns.
%! cases = {{'From', 1.5},                          [300; 500; 700; 900]
%!          {'From', 's300', 'To', '0:03.5'},       [300; 500]
%!          {'To', '[12:00:02.5 24/12/2026]'},      [100; 300]
%!          {'Types', 'N'},                         [100; 500]
%!          {'Types', {'V', '+'}, 'From', 2},       700
%!          {'Types', 'A'},                         zeros(0, 1)};
%! for k = 1:rows(cases)
%!   ann = tavo_rdann('beats', 'atr', cases{k, 1}{:});
%!   assert(isequal(ann.sample, cases{k, 2}) && isequal(size(ann.type), size(cases{k, 2})), 'case %d', k);
%! end

%!test
%! % Every code's mnemonic is the one TAVO_strecg turns into that code.
%! TAVO_annopen('beats', struct('name', 'all', 'stat', 'WFDB_WRITE'));
%! TAVO_putann(0, struct('time', num2cell(1:49), 'anntyp', num2cell(1:49), 'subtyp', 0, ...
%!                       'chan', 0, 'num', 0, 'aux', ''));
%! TAVO_annopen('beats', struct('name', {}, 'stat', {}));
%! ann = tavo_rdann('beats', 'all');
%! assert(ann.anntyp, (1:49)');
%! assert(TAVO_strecg(ann.type), (1:49)');

%!error <RECORD and ANNOTATOR are required> tavo_rdann('beats')
%!error <ANNOTATOR must be a non-empty string> tavo_rdann('beats', 1)
%!error <TYPES holds 'NN', which is no annotation mnemonic> tavo_rdann('beats', 'atr', 'Types', 'NN')
%!error <TYPES must be a mnemonic or a cell array of mnemonics> tavo_rdann('beats', 'atr', 'Types', 5)
%!error <TO is before FROM> tavo_rdann('beats', 'atr', 'From', 2, 'To', 1)
%!error <unknown option 'Kind'> tavo_rdann('beats', 'atr', 'Kind', 'N')
%!error <Failure: unable to open input annotation file> tavo_rdann('beats', 'qrs')

%!test
%! cd(here); setenv('WFDB', wfdb);
%! confirm_recursive_rmdir(false, 'local');
%! rmdir(dir, 's');
