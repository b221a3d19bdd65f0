function build_matlab (wfdb_include, wfdb_lib_dir, out)
% BUILD_MATLAB  Build the gateways with MATLAB's mex (not tested here).
%
%   build_matlab()                     uses the bundled library, built first
%                                      with CMake into build/wfdb
%   build_matlab(INCLUDE_DIR, LIB_DIR) uses the WFDB library installed there
%   build_matlab(INCLUDE_DIR, LIB_DIR, OUT_DIR) installs into OUT_DIR instead
%                                      of build/matlab
%
%   Each gateway is compiled with the foundation, in the compatible
%   array-dimension mode, and linked dynamically against libwfdb so that all
%   gateways of a MATLAB session share one library state. The plug-ins, their
%   help files and the toolbox's functions go to build/matlab (or OUT_DIR),
%   the toolbox's private helpers (M files and plug-ins) to its private
%   folder; the addpath line that puts that folder on the MATLAB path is
%   printed at the end.

root = fileparts (fileparts (mfilename ('fullpath')));
if nargin < 1
  wfdb_include = fullfile (root, 'wfdb', 'include');
end
if nargin < 2
  wfdb_lib_dir = fullfile (root, 'build', 'wfdb');
end
if nargin < 3
  out = fullfile (root, 'build', 'matlab');
end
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
    build_plugin (source, out, root, foundation, wfdb_include, wfdb_lib_dir);
    [~, name] = fileparts (source);
    help_file = fullfile (folder, [name '.m']);
    if exist (help_file, 'file')
      copyfile (help_file, out);
    end
  end
end

% The high-level functions, with their private helpers (M files and
% plug-ins, such as tavo_rdsamp's reading step) beside them as in toolbox/,
% so that they call these plug-ins.
copy_m_files (fullfile (root, 'toolbox'), out);
private = fullfile (out, 'private');
copy_m_files (fullfile (root, 'toolbox', 'private'), private);
helpers = dir (fullfile (root, 'toolbox', 'private', '*.cpp'));
for h = 1:numel (helpers)
  build_plugin (fullfile (root, 'toolbox', 'private', helpers(h).name), private, ...
                root, foundation, wfdb_include, wfdb_lib_dir);
end
fprintf ('Put the toolbox on the MATLAB path with:\n  addpath(''%s'')\n', out);
end

function build_plugin (source, out, root, foundation, wfdb_include, wfdb_lib_dir)
% Compiles the plug-in SOURCE with the foundation into the folder OUT.
[~, name, suffix] = fileparts (source);
fprintf ('%s%s\n', name, suffix);
mex ('-compatibleArrayDims', '-outdir', out, ...
     ['-I' wfdb_include], ['-I' fullfile(root, 'foundation')], ...
     'CXXFLAGS=$CXXFLAGS -std=c++17', ...
     ['LDFLAGS=$LDFLAGS -Wl,-rpath,' wfdb_lib_dir], ...
     source, foundation{:}, ['-L' wfdb_lib_dir], '-lwfdb', '-lut');
end

function copy_m_files (from, to)
% Copies the M files of the folder FROM into the folder TO.
if ~exist (to, 'dir')
  mkdir (to);
end
files = dir (fullfile (from, '*.m'));
for k = 1:numel (files)
  copyfile (fullfile (from, files(k).name), to);
end
end
