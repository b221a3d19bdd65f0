function [low, high] = tavo_range (x)
% The smallest and the largest value of X that is not NaN (0 and 0 when
% there is none).
x = x(~isnan(x));
if isempty(x)
  x = 0;
end
low = min(x);
high = max(x);
end
