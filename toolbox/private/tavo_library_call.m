function varargout = tavo_library_call(varargin)
% Calls the private plug-in tavo_library (see its source) after a gateway,
% so that the one signal library every plug-in shares is loaded: the
% plug-in finds it among the libraries already in the process, wherever
% the package's folders are.
TAVO_getwfdb();
varargout = cell(1, max(nargout, 1));
[varargout{:}] = tavo_library(varargin{:});
end
