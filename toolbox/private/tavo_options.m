function opts = tavo_options(caller, defaults, args)
% Name/value options of a toolbox function: DEFAULTS is a struct whose
% field names (lower case) are the option names; names in ARGS match them
% regardless of case. Unknown names and missing values are errors naming
% the option.
opts = defaults;
if mod(numel(args), 2) ~= 0
  error('%s: options come in name/value pairs', caller);
end
for k = 1:2:numel(args)
  name = args{k};
  if ~ischar(name) || isempty(name) || size(name, 1) ~= 1
    error('%s: option names must be strings', caller);
  end
  field = lower(name);
  if ~isfield(defaults, field)
    error('%s: unknown option ''%s''', caller, name);
  end
  opts.(field) = args{k + 1};
end
end
