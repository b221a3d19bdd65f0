function [data, failure, message] = tavo_web_read(url, first, count, timeout)
% The bytes of URL as a uint8 row: all of them, or with FIRST and COUNT the
% COUNT bytes from byte FIRST (counted from 0), asked for with an HTTP Range
% header. They come through the host's own web function (webread), so the
% proxy settings of the host apply (http_proxy, https_proxy and no_proxy,
% which the signal library's URLs follow too; in MATLAB, its web
% preferences). FAILURE is '' when the bytes arrived, 'server' when the
% server answered with an HTTP error status (404 included) and 'network'
% when it was not reached or the transfer broke off; MESSAGE is then the
% host's own words.
if nargin < 4
  timeout = 60;
end
is_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
options = weboptions('Timeout', timeout);
if nargin >= 3 && ~isempty(first)
  options.HeaderFields = {'Range', sprintf('bytes=%d-%d', first, first + count - 1)};
end
if ~is_octave
  options.ContentType = 'binary';
  % MATLAB verifies certificates against its own store unless told a file;
  % the library takes the same file from these variables.
  authorities = getenv('CURL_CA_BUNDLE');
  if isempty(authorities)
    authorities = getenv('SSL_CERT_FILE');
  end
  if ~isempty(authorities)
    options.CertificateFilename = authorities;
  end
end
data = zeros(1, 0, 'uint8');
failure = '';
message = '';
try
  body = webread(url, options);
  data = reshape(uint8(body), 1, []);
catch err
  message = err.message;
  if ~isempty(regexp(message, 'HTTP response code|status \d\d\d', 'once')) || ...
     ~isempty(regexp(err.identifier, 'HTTP\d+StatusCodeError', 'once'))
    failure = 'server';
  else
    failure = 'network';
  end
end
end
