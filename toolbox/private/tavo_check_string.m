function tavo_check_string(caller, argument, value)
% A record or annotator name to read: a non-empty character row.
if ~ischar(value) || isempty(value) || size(value, 1) ~= 1
  error('%s: %s must be a non-empty string', caller, argument);
end
end
