function kelo_build(outdir)
%KELO_BUILD Compile the eleven kelo MEX files with the host's own mex.
%   KELO_BUILD(OUTDIR) compiles kelo_plus, kelo_minus, kelo_times,
%   kelo_rdivide, kelo_ldivide, kelo_eq, kelo_ne, kelo_gt, kelo_ge, kelo_lt
%   and kelo_le from the sources of the repository that holds this file,
%   writes the MEX files into OUTDIR (created when missing) and copies
%   their help files beside them. Add OUTDIR to the path to use them.
%
%   It works in MATLAB (a C++17 compiler set up with "mex -setup C++") and
%   in GNU Octave (where mex is mkoctfile --mex). The code is optimised and
%   compiled with -ffp-contract=off, so no multiply-add is fused and every
%   result is fixed to the bit. MATLAB builds use the separate-planes
%   complex API (-R2017b; -largeArrayDims before R2018a).
%
%   Example:
%     kelo_build(fullfile(tempdir, 'kelo'));
%     addpath(fullfile(tempdir, 'kelo'));
%     kelo_plus([1; 2; 3], [10 20])
%
%   See also kelo_plus, mex.

  if nargin ~= 1 || ~ischar(outdir) || isempty(outdir)
    error('kelo_build:usage', 'Usage: kelo_build(OUTDIR), OUTDIR a folder name.');
  end
  here = fileparts(mfilename('fullpath'));
  root = fileparts(here);
  operators = {'plus', 'minus', 'times', 'rdivide', 'ldivide', ...
               'eq', 'ne', 'gt', 'ge', 'lt', 'le'};
  core = [coreSources(root, 'engine'), coreSources(root, 'gateway')];
  if ~exist(outdir, 'dir')
    mkdir(outdir);
  end

  if isOctave()
    % mkoctfile takes its compiler flags from the environment.
    saved = getenv('CXXFLAGS');
    setenv('CXXFLAGS', ['-O2 -std=c++17 -ffp-contract=off ' ...
                        '-fvisibility=hidden -fPIC']);
    restore = onCleanup(@() setenv('CXXFLAGS', saved));
  end
  if ~isOctave()
    options = matlabOptions();
  end
  for k = 1:numel(operators)
    name = ['kelo_' operators{k}];
    plugin = fullfile(root, 'plugins', [name '.cpp']);
    fprintf('kelo_build: %s\n', name);
    if isOctave()
      target = fullfile(outdir, [name '.' mexext()]);
      mex(['-I' root], '-o', target, plugin, core{:});
    else
      mex(options{:}, ['-I' root], '-outdir', outdir, ...
          '-output', name, plugin, core{:});
    end
    copyfile(fullfile(here, [name '.m']), fullfile(outdir, [name '.m']));
  end
  fprintf('kelo_build: %d MEX files in %s\n', numel(operators), outdir);
end

function files = coreSources(root, folder)
  listing = dir(fullfile(root, folder, '*.cpp'));
  files = cellfun(@(f) fullfile(root, folder, f), {listing.name}, ...
                  'UniformOutput', false);
end

function yes = isOctave()
  yes = exist('OCTAVE_VERSION', 'builtin') > 0;
end

% MATLAB: the separate-planes complex API with 64-bit dimensions, and the
% floating-point flags in the form the selected compiler understands.
function options = matlabOptions()
  if verLessThan('matlab', '9.4')
    options = {'-largeArrayDims'};
  else
    options = {'-R2017b'};
  end
  options{end + 1} = '-O';
  compiler = mex.getCompilerConfigurations('C++', 'Selected');
  if ispc() && ~isempty(compiler) && ~isempty(strfind(compiler.ShortName, 'MSVC'))
    % MSVC contracts nothing under /fp:precise unless /fp:contract is given.
    options{end + 1} = 'COMPFLAGS=$COMPFLAGS /std:c++17 /fp:precise';
  else
    options{end + 1} = ['CXXFLAGS=$CXXFLAGS -std=c++17 -ffp-contract=off ' ...
                        '-fvisibility=hidden'];
  end
end
