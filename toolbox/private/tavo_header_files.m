function [files, segments] = tavo_header_files(text)
% The signal files and the segments (records) that the header TEXT names,
% as written there (relative to the header's folder), without '~' (null
% signals, gaps) or repeats.
files = {};
segments = {};
lines = regexp(text, '[^\r\n]+', 'match');
lines = lines(cellfun(@isempty, regexp(lines, '^\s*(#|$)', 'once')));
if isempty(lines)
  return;
end
fields = strsplit(strtrim(lines{1}));
layout = regexp(fields{1}, '^[^/]*/(\d+)$', 'tokens', 'once');
if ~isempty(layout)
  segments = first_words(lines(2:end), str2double(layout{1}));
elseif numel(fields) > 1
  files = first_words(lines(2:end), str2double(fields{2}));
end
end

function names = first_words(lines, count)
% The first word of each of the first COUNT lines, without '~' or repeats.
names = {};
for k = 1:min(numel(lines), count)
  name = strtok(lines{k});
  if ~strcmp(name, '~') && ~any(strcmp(names, name))
    names{end + 1} = name;  %#ok<AGROW>
  end
end
end
