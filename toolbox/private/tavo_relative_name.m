function ok = tavo_relative_name(name)
% True when NAME, taken from a database's own files (RECORDS, a header,
% SHA256SUMS.txt), names a file inside the database folder: folders and a
% name of letters, digits and _ ~ + - . separated by '/', none of them
% empty or starting with '.', so that neither '..', an absolute path nor a
% hidden file can be written by a mirror.
ok = ischar(name) && size(name, 1) == 1 && numel(name) <= 1024 && ...
     ~isempty(regexp(name, '^[A-Za-z0-9_~+-][A-Za-z0-9_.~+-]*(/[A-Za-z0-9_~+-][A-Za-z0-9_.~+-]*)*$', 'once'));
end
