function tavo_wrann(record, annotator, ann)
% tavo_wrann  Write an annotation file.
%
%   tavo_wrann(RECORD, ANNOTATOR, ANN)
%
%   Writes the annotations ANN to the file RECORD.ANNOTATOR in the current
%   folder (replaced if it exists), in the MIT format. ANN is a struct as
%   tavo_rdann returns it, with columns (or vectors) of one row per
%   annotation:
%     sample   time in sample intervals (frames), whole numbers from 0
%     anntyp   annotation code 0..49, or
%     type     its mnemonic (cell array of strings, e.g. {'N'; 'V'}); with
%              both, they must agree. A mnemonic that is not built in (nor
%              defined before in the session) is defined: it is given the
%              first free user code (42 to 49), and the file's labels
%              define it, so that tavo_rdann returns it
%     subtyp, chan, num   optional, default 0 (-128..127, 0..255, -128..127)
%     aux      optional cell array of aux texts of at most 254 characters,
%              default '' (none)
%   Other fields (time, for one) are not written. The annotations are
%   written in order of sample, then chan, then num (a stable sort: two
%   annotations alike in all three keep their order), the order every
%   WFDB reader expects. A NOTE (anntyp 22, '"') at sample 0 is written
%   so that it reads back as an annotation: readers take NOTEs at the start
%   of a file, at sample 0, for the file's label definitions, up to the
%   first null annotation (code 0, which they skip), so a file that begins
%   with such NOTEs gets a null annotation before them, unless the library
%   begins it with label definitions of its own (which end in one). RECORD
%   and ANNOTATOR may hold letters, digits and _ ~ - only.
%
%   Library state left: opening the output annotator closes every annotator
%   open before (output annotation files are completed then); the new file
%   is completed, and no annotator is left open.
%
%   Example:
%     ann = tavo_rdann('100', 'atr', 'Types', {'N', 'V'});
%     tavo_wrann('100', 'beats', ann);
%
%   See also tavo_rdann, tavo_wrsamp, TAVO_annopen, TAVO_putann.

caller = 'tavo_wrann';
if nargin < 3
  error('%s: RECORD, ANNOTATOR and ANN are required', caller);
end
tavo_check_name(caller, 'RECORD', record);
tavo_check_name(caller, 'ANNOTATOR', annotator);
if ~isstruct(ann) || ~isscalar(ann) || ~isfield(ann, 'sample')
  error('%s: ANN must be a struct with the field ''sample''', caller);
end
sample = ann.sample;
n = numel(sample);
if ~isnumeric(sample) || ~isreal(sample) || any(~isfinite(sample(:))) ...
   || any(sample(:) ~= fix(sample(:))) || any(sample(:) < 0) || any(sample(:) >= 2 ^ 31)
  error('%s: ANN.sample must hold whole numbers from 0 to 2^31 - 1', caller);
end
sample = double(sample(:));

has_code = isfield(ann, 'anntyp');
has_type = isfield(ann, 'type');
if ~has_code && ~has_type
  error('%s: ANN must have the field ''anntyp'' or ''type''', caller);
end
if has_code
  anntyp = small_integers(caller, ann, 'anntyp', n, 0, 49);
end
if has_type
  names = text_column(caller, ann.type, 'type', n);
  codes = tavo_define_codes(caller, 'ANN.type', names);
  if has_code
    % Label definitions can give two codes one mnemonic: the code's own
    % mnemonic agrees as well as the first code that has it.
    table = tavo_library_call('annstr', 0:49);
    named = table(anntyp + 1);
    disagree = codes ~= anntyp & ~strcmp(named(:), names);
    if any(disagree)
      error('%s: ANN.type and ANN.anntyp disagree at annotation %d', caller, find(disagree, 1));
    end
  else
    anntyp = codes;
  end
end
subtyp = small_integers(caller, ann, 'subtyp', n, -128, 127);
chan = small_integers(caller, ann, 'chan', n, 0, 255);
num = small_integers(caller, ann, 'num', n, -128, 127);
if isfield(ann, 'aux')
  aux = text_column(caller, ann.aux, 'aux', n);
  if any(cellfun('length', aux) > 254)
    error('%s: ANN.aux texts must not be longer than 254 characters', caller);
  end
else
  aux = repmat({''}, n, 1);
end

[~, order] = sortrows([sample chan num]);
a = struct('time', num2cell(sample(order)), 'anntyp', num2cell(anntyp(order)), ...
           'subtyp', num2cell(subtyp(order)), 'chan', num2cell(chan(order)), ...
           'num', num2cell(num(order)), 'aux', aux(order));
guarded = n > 0 && a(1).time == 0 && a(1).anntyp == 22;
if guarded
  % Leading NOTEs at sample 0 are read as label definitions up to the
  % first null annotation: one before them keeps them annotations.
  a = [struct('time', 0, 'anntyp', 0, 'subtyp', 0, 'chan', 0, 'num', 0, 'aux', ''); a];
end
write_annotations(record, annotator, a);
if guarded
  % The library begins a file with its own label block (definitions made
  % or read in this session), which ends in a null annotation: then ours
  % would read back as an annotation, and the file is written without it.
  TAVO_annopen(record, struct('name', annotator, 'stat', 'WFDB_READ'));
  first = TAVO_getann(0, 1);
  TAVO_iannclose(0);
  if first.anntyp == 0
    write_annotations(record, annotator, a(2:end));
  end
end
end

function write_annotations(record, annotator, a)
% The file RECORD.ANNOTATOR holding the annotations A, completed.
TAVO_annopen(record, struct('name', annotator, 'stat', 'WFDB_WRITE'));
TAVO_putann(0, a);
TAVO_annopen(record, struct('name', {}, 'stat', {}));
end

function texts = text_column(caller, value, field, n)
% A text field of ANN as a column of N strings (one string for N = 1).
if ischar(value) && n == 1
  value = {value};
end
if ~iscellstr(value) || numel(value) ~= n
  error('%s: ANN.%s must be a cell array of %d strings', caller, field, n);
end
texts = value(:);
end

function values = small_integers(caller, ann, field, n, lo, hi)
% An optional integer field of ANN, one value per annotation, within the
% range its byte holds (default 0).
if ~isfield(ann, field)
  values = zeros(n, 1);
  return;
end
values = ann.(field);
if ~isnumeric(values) || ~isreal(values) || numel(values) ~= n || any(~isfinite(values(:))) ...
   || any(values(:) ~= fix(values(:))) || any(values(:) < lo) || any(values(:) > hi)
  error('%s: ANN.%s must hold %d whole numbers from %d to %d', caller, field, n, lo, hi);
end
values = double(values(:));
end

%!shared here, wfdb, dir, good
%! % The tests run in a scratch folder holding record 'rec' (250 Hz).
%! here = pwd(); wfdb = getenv('WFDB');
%! dir = tempname(); mkdir(dir); cd(dir); setenv('WFDB', '.');
%! tavo_wrsamp('rec', zeros(2000, 1), 250);
%! good = struct('sample', [1; 2], 'anntyp', [1; 1]);

%!test
%! % What tavo_rdann returns is written back as it was, in time order.
%! ann = struct('sample', [750; 250; 500; 1500], 'type', {{'V'; 'N'; 'N'; '+'}}, ...
%!              'chan', [1; 0; 0; 0], 'num', [0; 0; -2; 0], 'subtyp', [0; 0; 0; 3], ...
%!              'aux', {{''; ''; ''; '(AFL'}});
%! tavo_wrann('rec', 'beats', ann);
%! back = tavo_rdann('rec', 'beats');
%! tavo_wrann('rec', 'again', back);
%! assert(back.sample, [250; 500; 750; 1500]);
%! assert(back.type, {'N'; 'N'; 'V'; '+'});
%! assert([back.chan back.num back.subtyp], [0 0 0; 0 -2 0; 1 0 0; 0 0 3]);
%! assert(back.aux, {''; ''; ''; '(AFL'});
%! assert(back.time, back.sample / 250);
%! assert(tavo_rdann('rec', 'again'), back);

%!test
%! % Sorted by sample, chan and num, alike annotations kept in order; NOTEs
%! % at sample 0 read back, with their aux, as do the other annotations at 0.
%! ann = struct('sample', [5; 0; 5; 5; 0; 5; 0], 'anntyp', [1; 1; 5; 8; 22; 28; 22], ...
%!              'chan', [1; 1; 0; 1; 0; 1; 0], 'num', [0; 0; 0; -1; 3; 0; 3], ...
%!              'aux', {{''; ''; ''; ''; 'first note'; '(N'; '42 CAL Calibration'}});
%! tavo_wrann('rec', 'sorted', ann);
%! back = tavo_rdann('rec', 'sorted');
%! assert([back.sample back.chan back.num back.anntyp], ...
%!        [0 0 3 22; 0 0 3 22; 0 1 0 1; 5 0 0 5; 5 1 -1 8; 5 1 0 1; 5 1 0 28]);
%! assert(back.aux([1 2 7]), {'first note'; '42 CAL Calibration'; '(N'});
%! tavo_wrann('rec', 'again', back);
%! assert(tavo_rdann('rec', 'again'), back);
%! % The same once the session has read a label definition (here, or in
%! % an earlier test), which the library then writes at the start of every
%! % file.
%! TAVO_annopen('rec', struct('name', 'labels', 'stat', 'WFDB_WRITE'));
%! TAVO_putann(0, struct('time', {0, 0, 10}, 'anntyp', {22, 0, 1}, 'subtyp', 0, 'chan', 0, 'num', 0, ...
%!                       'aux', {'45 XYZ a code of our own', '', ''}));
%! TAVO_annopen('rec', struct('name', {}, 'stat', {}));
%! tavo_rdann('rec', 'labels');
%! tavo_wrann('rec', 'after', back);
%! assert(tavo_rdann('rec', 'after'), back);

%!test
%! % Mnemonics that are not built in are defined, in the file's labels.
%! tavo_wrann('rec', 'own', struct('sample', [1; 2; 3], 'type', {{'NN'; 'N'; 'zz'}}));
%! back = tavo_rdann('rec', 'own');
%! assert(back.type, {'NN'; 'N'; 'zz'});
%! assert(back.anntyp(1) >= 42 && back.anntyp(3) >= 42 && back.anntyp(1) ~= back.anntyp(3));
%! fid = fopen('rec.own'); bytes = fread(fid, Inf, 'char=>char')'; fclose(fid);
%! assert(! isempty(strfind(bytes, sprintf('%d NN ', back.anntyp(1)))));
%! % In a fresh session the labels give the codes their mnemonics again.
%! octave = getenv('TAVO_OCTAVE');
%! if isempty(octave), octave = 'octave-cli'; end
%! dirs = sprintf('addpath(''%s'', ''%s'');', fileparts(which('tavo_rdann')), fileparts(which('TAVO_getwfdb')));
%! [status, out] = system(sprintf(['%s --no-gui --quiet --norc --eval "%s ' ...
%!                                 'a = tavo_rdann(''rec'', ''own''); printf(''%%s,'', a.type{:})"'], ...
%!                                octave, dirs));
%! assert(status, 0);
%! assert(strtrim(out), 'NN,N,zz,');
%! % The same mnemonic again keeps its code; more than 8 new ones do not fit.
%! tavo_wrann('rec', 'own2', struct('sample', 1, 'type', 'NN'));
%! assert(tavo_rdann('rec', 'own2').anntyp, back.anntyp(1));
%! many = arrayfun(@(k) sprintf('m%d', k), (1:8)', 'UniformOutput', false);
%! try
%!   tavo_wrann('rec', 'own3', struct('sample', (1:8)', 'type', {many}));
%!   error('eight new mnemonics were accepted');
%! catch e
%!   assert(! isempty(strfind(e.message, 'user codes 42 to 49')), e.message);
%! end

%!test
%! % A label definition that gives a built-in mnemonic to a second code:
%! % what tavo_rdann returns of that code is written back as it was.
%! % The file by hand: the label NOTE '46 V second', a null annotation
%! % (SKIP -1, code 0 after 1), then codes 46 at 10 and 5 at 20.
%! fid = fopen('rec.twice', 'w');
%! fwrite(fid, [0 88 11 252 double('46 V second') 0 0 236 255 255 255 255 1 0 10 184 10 20 0 0], 'uint8');
%! fclose(fid);
%! back = tavo_rdann('rec', 'twice');
%! assert([back.anntyp'; strcmp(back.type', 'V')], [46 5; 1 1]);
%! tavo_wrann('rec', 'twice2', back);
%! assert(tavo_rdann('rec', 'twice2'), back);

%!test
%! % Codes alone, and an empty list, which writes a file without annotations.
%! tavo_wrann('rec', 'codes', struct('sample', [10 20], 'anntyp', [1 5]));
%! assert(tavo_rdann('rec', 'codes').type, {'N'; 'V'});
%! tavo_wrann('rec', 'none', struct('sample', [], 'anntyp', []));
%! assert(size(tavo_rdann('rec', 'none').sample), [0 1]);

%!error <RECORD, ANNOTATOR and ANN are required> tavo_wrann('rec', 'x')
%!error <ANNOTATOR may hold only letters, digits and _ ~ -> tavo_wrann('rec', 'a.b', good)
%!error <ANN must be a struct with the field 'sample'> tavo_wrann('rec', 'x', struct('time', 1))
%!error <ANN must have the field 'anntyp' or 'type'> tavo_wrann('rec', 'x', struct('sample', 1))
%!error <ANN.sample must hold whole numbers from 0 to 2\^31 - 1> tavo_wrann('rec', 'x', struct('sample', -1, 'anntyp', 1))
%!error <ANN.anntyp must hold 1 whole numbers from 0 to 49> tavo_wrann('rec', 'x', struct('sample', 1, 'anntyp', 60))
%!error <ANN.type holds 'N N', which cannot be an annotation mnemonic> tavo_wrann('rec', 'x', struct('sample', 1, 'type', 'N N'))
%!error <ANN.type and ANN.anntyp disagree at annotation 1> tavo_wrann('rec', 'x', struct('sample', 1, 'type', 'N', 'anntyp', 5))
%!error <ANN.chan must hold 2 whole numbers from 0 to 255>
%! tavo_wrann('rec', 'x', struct('sample', [1 2], 'anntyp', [1 1], 'chan', 256))
%!error <ANN.aux texts must not be longer than 254 characters>
%! tavo_wrann('rec', 'x', struct('sample', 1, 'anntyp', 1, 'aux', repmat('a', 1, 255)))
%!assert(~exist('rec.x', 'file'))

%!test
%! cd(here); setenv('WFDB', wfdb);
%! confirm_recursive_rmdir(false, 'local');
%! rmdir(dir, 's');
