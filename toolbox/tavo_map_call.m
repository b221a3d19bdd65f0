function outcome = tavo_map_call(fn, record)
% tavo_map_call  One call of tavo_map: FN(RECORD), its error caught.
%
%   OUTCOME = tavo_map_call(FN, RECORD)
%   tavo_map_call()
%
%   Returns {true, FN(RECORD)} (FN's one output, or [] when FN has none), or
%   {false, MESSAGE, IDENTIFIER} when FN raised an error. tavo_map's
%   worker processes run it; it is public only so that they find it on
%   their path. Use tavo_map instead.
%
%   Without arguments (Octave) it stops the worker processes tavo_map
%   kept; tavo_map has it run when Octave exits, because the parallel
%   package's own stopping at exit reads memory already freed.
%
%   See also tavo_map.

if nargin == 0
  if exist('parcellfun_set_nproc') ~= 0
    parcellfun_set_nproc(0);
  end
  return;
end
try
  declared = -1;
  try
    declared = nargout(fn);
  catch
  end
  if declared == 0
    fn(record);
    outcome = {true, []};
  else
    outcome = {true, fn(record)};
  end
catch err
  outcome = {false, err.message, err.identifier};
end
end

%!test
%! assert(tavo_map_call(@(r) [r 'x'], 'a'), {true, 'ax'});
%! assert(tavo_map_call(@(r) error('my:id', 'no %s', r), 'b'), {false, 'no b', 'my:id'});
%! outcome = tavo_map_call(@(r) tavo_rdsamp(r), 'absent-record');
%! assert(outcome{1}, false);
%! assert(ischar(outcome{2}) && ~isempty(outcome{2}));
