function build_matlab (wfdb_include, wfdb_lib_dir)
% BUILD_MATLAB  Build the gateways with MATLAB's mex (not tested here).
%
%   build_matlab()                     uses the bundled library, built first
%                                      with CMake into build/wfdb
%   build_matlab(INCLUDE_DIR, LIB_DIR) uses the WFDB library installed there
%
%   Each gateway is compiled with the foundation, in the compatible
%   array-dimension mode, and linked dynamically against libwfdb so that all
%   gateways of a MATLAB session share one library state. The plug-ins and
%   their help files go to build/matlab; add that folder to the MATLAB path.

root = fileparts (fileparts (mfilename ('fullpath')));
if nargin < 1
  wfdb_include = fullfile (root, 'wfdb', 'include');
end
if nargin < 2
  wfdb_lib_dir = fullfile (root, 'build', 'wfdb');
end
out = fullfile (root, 'build', 'matlab');
if ~exist (out, 'dir')
  mkdir (out);
end

foundation = dir (fullfile (root, 'foundation', '*.cpp'));
foundation = cellfun (@(f) fullfile (root, 'foundation', f), {foundation.name}, 'UniformOutput', false);
families = {'input', 'output', 'annotations', 'parameters', 'database'};
for f = 1:numel (families)
  folder = fullfile (root, 'gateways', families{f});
  gateways = dir (fullfile (folder, 'TAVO_*.cpp'));
  for g = 1:numel (gateways)
    source = fullfile (folder, gateways(g).name);
    fprintf ('%s\n', gateways(g).name);
    mex ('-compatibleArrayDims', '-outdir', out, ...
         ['-I' wfdb_include], ['-I' fullfile(root, 'foundation')], ...
         'CXXFLAGS=$CXXFLAGS -std=c++17', ...
         ['LDFLAGS=$LDFLAGS -Wl,-rpath,' wfdb_lib_dir], ...
         source, foundation{:}, ['-L' wfdb_lib_dir], '-lwfdb', '-lut');
    [~, name] = fileparts (source);
    help_file = fullfile (folder, [name '.m']);
    if exist (help_file, 'file')
      copyfile (help_file, out);
    end
  end
end
% The toolbox functions' private plug-ins, built the same way into the
% private folder beside them.
helpers = dir (fullfile (root, 'toolbox', 'private', '*.cpp'));
if ~isempty (helpers) && ~exist (fullfile (out, 'private'), 'dir')
  mkdir (fullfile (out, 'private'));
end
for h = 1:numel (helpers)
  fprintf ('%s\n', helpers(h).name);
  mex ('-compatibleArrayDims', '-outdir', fullfile (out, 'private'), ...
       ['-I' wfdb_include], ['-I' fullfile(root, 'foundation')], ...
       'CXXFLAGS=$CXXFLAGS -std=c++17', ...
       ['LDFLAGS=$LDFLAGS -Wl,-rpath,' wfdb_lib_dir], ...
       fullfile (root, 'toolbox', 'private', helpers(h).name), foundation{:}, ...
       ['-L' wfdb_lib_dir], '-lwfdb');
end
end
