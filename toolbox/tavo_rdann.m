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
%     type     mnemonic (cell array of strings): the library's mnemonic of
%              the code once the file is open, 'N' for 1, '[15]' for 15, as
%              TAVO_strecg names the codes, or the mnemonic that the file's
%              labels (or definitions made before in the session, by
%              tavo_wrann for one) give the code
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
%                   strings), e.g. {'N', 'V'}; those the file defines too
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
types = type_names(caller, opts.types);

try
  TAVO_annopen(record, struct('name', annotator, 'stat', 'WFDB_READ'));
catch err
  error('%s: annotator %s of record %s cannot be opened: %s', caller, annotator, record, ...
        regexprep(err.message, '^TAVO_annopen: ', ''));
end
try
  [sample, anntyp, subtyp, chan, num, aux_at, aux_text] = tavo_read_annotations(0);
catch err
  TAVO_iannclose(0);
  error('%s: annotator %s of record %s cannot be read: %s', caller, annotator, record, err.message);
end
TAVO_iannclose(0);

% The library's code table after the open: the built-in mnemonics and
% those the file's labels (or definitions made in the session) give.
mnemonics = tavo_library_call('annstr', 0:49);
known = ismember(types, mnemonics);
if ~all(known)
  error('%s: TYPES holds ''%s'', which is no annotation mnemonic', caller, types{find(~known, 1)});
end
n = numel(sample);
standard = anntyp >= 0 & anntyp < numel(mnemonics);
if all(standard)
  type = mnemonics(anntyp + 1);
else
  type = cell(n, 1);
  type(standard) = mnemonics(anntyp(standard) + 1);
  type(~standard) = arrayfun(@(c) sprintf('[%d]', c), anntyp(~standard), 'UniformOutput', false);
end
% One shared empty text for the annotations without aux.
aux = repmat({''}, n, 1);
aux(aux_at) = aux_text;

keep = sample >= from & sample < to;
if ~isempty(types)
  keep = keep & ismember(type, types);
end
ann = struct('sample', sample, 'time', sample / fs, 'type', {type}, 'anntyp', anntyp, ...
             'subtyp', subtyp, 'chan', chan, 'num', num, 'aux', {aux});
if ~all(keep)
  ann = structfun(@(column) column(keep), ann, 'UniformOutput', false);
end
end

function names = type_names(caller, types)
% The 'Types' option as a cell array of mnemonics (empty: every type).
names = {};
if isempty(types) && ~ischar(types)
  return;
end
if ~(ischar(types) || iscellstr(types))
  error('%s: TYPES must be a mnemonic or a cell array of mnemonics', caller);
end
names = cellstr(types);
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
%!error <annotator qrs of record beats cannot be opened: Failure: unable to open input annotation file> tavo_rdann('beats', 'qrs')

%!test
%! % A file whose label definitions give code 42 a mnemonic: the type is the
%! % library's mnemonic after the open, and Types selects by it. (The
%! % library keeps the definition for the rest of the session.)
%! TAVO_annopen('beats', struct('name', 'cal', 'stat', 'WFDB_WRITE'));
%! TAVO_putann(0, struct('time', {0, 0, 100, 300}, 'anntyp', {22, 0, 42, 1}, 'subtyp', 0, ...
%!                       'chan', 0, 'num', 0, 'aux', {'42 CAL Calibration', '', '', ''}));
%! TAVO_annopen('beats', struct('name', {}, 'stat', {}));
%! ann = tavo_rdann('beats', 'cal');
%! assert([ann.sample ann.anntyp], [100 42; 300 1]);
%! assert(ann.type, {'CAL'; 'N'});
%! assert(TAVO_anndesc(42), 'Calibration');
%! assert(tavo_rdann('beats', 'cal', 'Types', 'CAL').sample, 100);

%!test
%! cd(here); setenv('WFDB', wfdb);
%! confirm_recursive_rmdir(false, 'local');
%! rmdir(dir, 's');
