function text = tavo_web_failure(failure, message, url)
% The words of an error for a URL that tavo_web_read could not read.
message = regexprep(message, '^__restful_service__: ', '');
if strcmp(failure, 'server')
  text = sprintf('the server answered %s with an error (%s)', url, message);
else
  text = sprintf('cannot reach %s (%s)', url, message);
end
end
