function base = tavo_base_time(text)
% The base time and date in force, as the time string of sample 0 shows
% them (TEXT, default TAVO_timstr(0); a string with milliseconds as the
% library's mstimstr gives it also works): BASE.time ('hh:mm:ss', with
% '.mmm' when the base time has milliseconds, or ''), BASE.date
% ('dd/mm/yyyy' or ''), BASE.seconds (time of day in seconds) and BASE.day
% (day number, 0 when there is no date).
if nargin < 1
  text = TAVO_timstr(0);
end
text = strtrim(text);
base = struct('time', '', 'date', '', 'seconds', 0, 'day', 0);
% Every group takes part in a match (the two hosts differ on the tokens of
% groups that do not).
parts = regexp(text, '^\[(\d+):(\d+):(\d+)((?:\.\d+)?)\s*(\S*)\]$', 'tokens', 'once');
if isempty(parts)
  return;  % an elapsed time: no base time is set
end
hms = reshape(str2double(parts(1:3)), 1, 3);
base.time = sprintf('%02d:%02d:%02d', hms);
base.seconds = hms * [3600; 60; 1];
if ~isempty(parts{4}) && str2double(parts{4}) > 0
  base.time = [base.time parts{4}];
  base.seconds = base.seconds + str2double(parts{4});
end
if ~isempty(parts{5})
  base.date = parts{5};
  base.day = TAVO_strdat(base.date);
end
end
