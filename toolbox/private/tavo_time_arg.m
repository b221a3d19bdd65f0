function sample = tavo_time_arg(caller, argument, value, fs, base)
% A 'From' or 'To' value as a sample number: seconds from the start of the
% record, an elapsed time string as TAVO_timstr prints it ('1:02:03.5'),
% an absolute time '[hh:mm:ss dd/mm/yyyy]' or '[hh:mm:ss]' on a record
% with a base time (BASE, from tavo_base_time), 's<N>', sample N, or 'e',
% the end of the record (Inf: the caller knows where that is).
if isnumeric(value) && isscalar(value) && isreal(value)
  seconds = double(value);
  if ~isfinite(seconds) || seconds < 0
    error('%s: %s must be a time of 0 seconds or more', caller, argument);
  end
  sample = round(seconds * fs);
  return;
end
if ~ischar(value) || size(value, 1) ~= 1
  error('%s: %s must be seconds or a time string', caller, argument);
end
text = strtrim(value);
if strcmp(text, 'e')
  sample = Inf;
elseif ~isempty(regexp(text, '^s\d+$', 'once'))
  sample = str2double(text(2:end));
elseif ~isempty(regexp(text, '^(\d+:){0,2}\d+(\.\d*)?$', 'once'))
  fields = str2double(strsplit(text, ':'));
  sample = round(polyval(fields, 60) * fs);
else
  parts = regexp(text, '^\[\s*(\d+):(\d+):(\d+(?:\.\d*)?)\s*(\d+/\d+/\d+)?\s*\]$', 'tokens', 'once');
  if isempty(parts)
    error('%s: %s ''%s'' is not a time', caller, argument, value);
  end
  if isempty(base.time)
    error('%s: %s ''%s'' is an absolute time, but the record has no base time', ...
           caller, argument, value);
  end
  seconds = reshape(str2double(parts(1:3)), 1, 3) * [3600; 60; 1] - base.seconds;
  if numel(parts) > 3 && ~isempty(parts{4})
    if base.day == 0
      error('%s: %s ''%s'' has a date, but the record has none', caller, argument, value);
    end
    day = TAVO_strdat(parts{4});
    if day == 0
      error('%s: %s ''%s'' is not a date', caller, argument, value);
    end
    seconds = seconds + 86400 * (day - base.day);
  elseif seconds < 0
    seconds = seconds + 86400;  % a time of day before the base is on the next day
  end
  if seconds < 0
    error('%s: %s ''%s'' is before the start of the record', caller, argument, value);
  end
  sample = round(seconds * fs);
end
end
