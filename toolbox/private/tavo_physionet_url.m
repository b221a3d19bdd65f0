function url = tavo_physionet_url()
% The address of PhysioNet's web site, or of the mirror that the
% environment variable TAVO_PHYSIONET_URL names instead (a local copy, or a
% test's loopback server), without a trailing slash.
url = getenv('TAVO_PHYSIONET_URL');
if isempty(url)
  url = 'https://physionet.org';
end
while ~isempty(url) && url(end) == '/'
  url = url(1:end - 1);
end
end
