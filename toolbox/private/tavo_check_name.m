function tavo_check_name(caller, argument, value)
% A record or annotator name that the library writes into the current
% folder: letters, digits and _ ~ - only, so that no name reaches another
% folder or makes the library refuse the file.
if ~ischar(value) || isempty(value) || size(value, 1) ~= 1
  error('%s: %s must be a non-empty string', caller, argument);
end
if isempty(regexp(value, '^[A-Za-z0-9_~-]+$', 'once'))
  error('%s: %s may hold only letters, digits and _ ~ -', caller, argument);
end
end
