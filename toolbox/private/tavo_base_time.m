function base = tavo_base_time()
% The base time and date in force, as the time string of sample 0 shows
% them: BASE.time ('hh:mm:ss' or ''), BASE.date ('dd/mm/yyyy' or ''),
% BASE.seconds (time of day in seconds) and BASE.day (day number, 0 when
% there is no date).
text = strtrim(TAVO_timstr(0));
base = struct('time', '', 'date', '', 'seconds', 0, 'day', 0);
parts = regexp(text, '^\[(\d+):(\d+):(\d+)(?:\s+(\d+/\d+/\d+))?\]$', 'tokens', 'once');
if isempty(parts)
  return;  % an elapsed time: no base time is set
end
hms = reshape(str2double(parts(1:3)), 1, 3);
base.time = sprintf('%02d:%02d:%02d', hms);
base.seconds = hms * [3600; 60; 1];
if numel(parts) > 3 && ~isempty(parts{4})
  base.date = parts{4};
  base.day = TAVO_strdat(base.date);
end
end
