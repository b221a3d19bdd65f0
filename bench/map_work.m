function peaks = map_work(record)
% The work tavo_map_bench.m gives each record: read it in physical units,
% then count the local maxima of each signal's moving energy (the squared
% first difference averaged over 0.1 s), as a beat detector's first stage.
x = tavo_rdsamp(record);
d = diff(x);
e = filter(ones(36, 1) / 36, 1, d .^ 2);
peaks = sum(e(2:end - 1, :) > e(1:end - 2, :) & e(2:end - 1, :) >= e(3:end, :), 1);
end
