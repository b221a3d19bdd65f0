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
  count = str2double(layout{1});
  for k = 2:min(numel(lines), count + 1)
    name = strtok(lines{k});
    if ~strcmp(name, '~')
      segments{end + 1} = name;  %#ok<AGROW>
    end
  end
  segments = unique_in_order(segments);
  return;
end
count = 0;
if numel(fields) > 1
  count = str2double(fields{2});
end
for k = 2:min(numel(lines), count + 1)
  name = strtok(lines{k});
  if ~strcmp(name, '~')
    files{end + 1} = name;  %#ok<AGROW>
  end
end
files = unique_in_order(files);
end

function out = unique_in_order(list)
out = {};
for k = 1:numel(list)
  if ~any(strcmp(out, list{k}))
    out{end + 1} = list{k};  %#ok<AGROW>
  end
end
end
