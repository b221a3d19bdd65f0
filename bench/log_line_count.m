function n = log_line_count(file)
% The number of lines of FILE (0 while it does not exist): the requests the
% loopback server has logged so far.
n = 0;
fid = fopen(file, 'r');
if fid < 0
  return;
end
text = fread(fid, Inf, 'char=>char')';
fclose(fid);
n = sum(text == sprintf('\n'));
end
