function flag = tavo_check_flag(caller, argument, value)
% A true/false option: a logical or numeric scalar.
if ~(islogical(value) || isnumeric(value)) || ~isscalar(value) || isnan(double(value))
  error('%s: %s must be true or false', caller, argument);
end
flag = logical(value);
end
