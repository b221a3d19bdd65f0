function tavo_wrsegments(record, segments)
% tavo_wrsegments  Write a multi-segment record made of existing records.
%
%   tavo_wrsegments(RECORD, SEGMENTS)
%
%   Writes the master header RECORD.hea in the current folder (replaced if
%   it exists): the record that reads as the records named in SEGMENTS (a
%   cell array of record names, e.g. written by tavo_wrsamp), one after the
%   other, in that order. Every segment must have the same number of
%   signals and the same sampling frequency as the first, and a header that
%   states its length (tavo_wrsamp's headers do). The segments' own files
%   are left as they are. RECORD may hold letters, digits and _ ~ - only.
%
%   The record's frequency, counter, base time and date are those of the
%   first segment.
%
%   Library state left: every input signal is closed, the record
%   parameters are the first segment's (its header is read as TAVO_isigopen
%   reads it), and the output header written before is closed.
%
%   Example:
%     tavo_wrsamp('part1', x1, 360);
%     tavo_wrsamp('part2', x2, 360);
%     tavo_wrsegments('whole', {'part1', 'part2'});
%     [x, fs, t, info] = tavo_rdsamp('whole');  % info.segments lists both
%
%   See also tavo_wrsamp, tavo_rdsamp.

caller = 'tavo_wrsegments';
if nargin < 2
  error('%s: RECORD and SEGMENTS are required', caller);
end
tavo_check_name(caller, 'RECORD', record);
if ischar(segments)
  segments = {segments};
end
if ~iscell(segments) || isempty(segments)
  error('%s: SEGMENTS must be a non-empty cell array of record names', caller);
end
for k = 1:numel(segments)
  tavo_check_string(caller, sprintf('SEGMENTS{%d}', k), segments{k});
end
% The master header takes the frequency and base time in force: those of
% the first segment, read afresh (a missing one is reported below).
try
  TAVO_isigopen(segments{1});
catch
end
[status, message] = tavo_library_call('setmsheader', record, segments(:)');
if status < 0
  error('%s: %s', caller, message);
end
end

%!shared dir
%! dir = tempname(getenv('TAVO_SCRATCH_DIR'));
%! mkdir(dir); cd(dir);
%! tavo_wrsamp('part1', [(1:10)', (11:20)'] / 100, 100, 'Format', 16, 'Gains', [100 100], 'Baselines', [0 0]);
%! tavo_wrsamp('part2', [(21:25)', (31:35)'] / 100, 100, 'Format', 16, 'Gains', [100 100], 'Baselines', [0 0]);
%! tavo_wrsamp('single', (1:3)' / 100, 100, 'Format', 16, 'Gains', 100, 'Baselines', 0);
%! tavo_wrsamp('fast', [(1:4)', (1:4)'] / 100, 250, 'Format', 16, 'Gains', [100 100], 'Baselines', [0 0]);
%! TAVO_setsampfreq(500);  % a frequency in force is not the record's

%!test
%! tavo_wrsegments('whole', {'part1', 'part2', 'part1'});
%! fid = fopen('whole.hea'); text = fread(fid, Inf, 'char=>char')'; fclose(fid);
%! assert(text, sprintf('whole/3 2 100 25\r\npart1 10\r\npart2 5\r\npart1 10\r\n'));
%! [x, fs, t, info] = tavo_rdsamp('whole', 'Physical', false);
%! assert(x(:, 1), [1:10, 21:25, 1:10]');
%! assert({info.segments.name}, {'part1', 'part2', 'part1'});
%! assert([info.segments.length; info.segments.start], [10 5 10; 0 10 15]);
%! [~, ~, ~, plain] = tavo_rdsamp('part1');
%! assert(isempty(plain.segments));

%!test
%! % Faults of the segments are errors with the library's message, and
%! % leave no header.
%! cases = {{'part1', 'single'},   'incorrect number of signals in segment single'
%!          {'part1', 'fast'},     'incorrect sampling frequency in segment fast'
%!          {'part1', 'nosuch'},   'can''t read segment nosuch header'
%!          {'nosuch'},            'can''t read segment nosuch header'};
%! for k = 1:rows(cases)
%!   name = sprintf('bad%d', k);
%!   try
%!     tavo_wrsegments(name, cases{k, 1});
%!     error('case %d did not fail', k);
%!   catch e
%!     assert(! isempty(strfind(e.message, cases{k, 2})), e.message);
%!   end
%!   assert(! exist([name '.hea'], 'file'));
%! end

%!error <RECORD and SEGMENTS are required> tavo_wrsegments('x')
%!error <RECORD may hold only> tavo_wrsegments('a.b', {'part1'})
%!error <SEGMENTS must be a non-empty cell array> tavo_wrsegments('x', {})
%!error <SEGMENTS\{2\} must be a non-empty string> tavo_wrsegments('x', {'part1', 3})
