function varargout = kelo_build(outdir)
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
  % The operators, core sources and compile settings come from their one
  % place each: gateway/operators.def and deliverables.txt.
  operators = operatorNames(fullfile(root, 'gateway', 'operators.def'));
  settings = readSettings(fullfile(root, 'deliverables.txt'));
  core = cellfun(@(f) fullfile(root, f), settings.core, 'UniformOutput', false);
  [cxxflags, options] = compileFlags(settings);
  % kelo_build('--flags') only reports what it would compile with.
  if strcmp(outdir, '--flags')
    varargout = {struct('cxxflags', cxxflags, 'options', {options})};
    return;
  end
  if ~exist(outdir, 'dir')
    mkdir(outdir);
  end

  if isOctave()
    % mkoctfile takes its compiler flags from the environment.
    saved = getenv('CXXFLAGS');
    setenv('CXXFLAGS', cxxflags);
    restore = onCleanup(@() setenv('CXXFLAGS', saved));
  end
  for k = 1:numel(operators)
    name = ['kelo_' operators{k}];
    plugin = fullfile(root, 'plugins', [name '.cpp']);
    fprintf('kelo_build: %s\n', name);
    if isOctave()
      target = fullfile(outdir, [name '.' mexext()]);
      mex(options{:}, ['-I' root], '-o', target, plugin, core{:});
    else
      mex(options{:}, ['-I' root], '-outdir', outdir, ...
          '-output', name, plugin, core{:});
    end
    copyfile(fullfile(here, [name '.m']), fullfile(outdir, [name '.m']));
  end
  copyfile(fullfile(here, 'kelo_missing_mex.m'), ...
           fullfile(outdir, 'kelo_missing_mex.m'));
  fprintf('kelo_build: %d MEX files in %s\n', numel(operators), outdir);
end

% The first field of each KELO_OPERATOR row.
function names = operatorNames(file)
  rows = regexp(fileread(file), '^KELO_OPERATOR\((\w+),', 'tokens', 'lineanchors');
  names = cellfun(@(t) t{1}, rows, 'UniformOutput', false);
end

% The "key = words" lines of deliverables.txt, each as a cell of words.
function settings = readSettings(file)
  settings = struct();
  lines = regexp(fileread(file), '^(\w+) *= *([^\r\n]*)', 'tokens', 'lineanchors');
  for k = 1:numel(lines)
    settings.(lines{k}{1}) = strsplit(strtrim(lines{k}{2}), ' ');
  end
end

function yes = isOctave()
  yes = exist('OCTAVE_VERSION', 'builtin') > 0;
end

function text = joined(words)
  text = strjoin(words, ' ');
end

% What mex is given: in Octave, CXXFLAGS for mkoctfile (Octave's own flags
% first, then the project's, whose optimisation level wins) and the
% defines; in MATLAB, the separate-planes complex API with 64-bit
% dimensions and the settings in the form the selected compiler takes:
% MSVC, or gcc and clang (Linux, macOS, MinGW-w64 on Windows).
function [cxxflags, options] = compileFlags(settings)
  defines = cellfun(@(d) ['-D' d], settings.defines, 'UniformOutput', false);
  cxxflags = '';
  if isOctave()
    [octaveFlags, ~] = mkoctfile('-p', 'CXXFLAGS');
    cxxflags = [strtrim(octaveFlags) ' ' ...
                joined(settings.optimise) ' ' joined(settings.fp) ...
                ' -std=c++17 -fvisibility=hidden -fPIC'];
    options = defines;
    return;
  end
  if verLessThan('matlab', '9.4')
    options = {'-largeArrayDims'};
  else
    options = {'-R2017b'};
  end
  options = [options, {'-O'}, defines];
  compiler = mex.getCompilerConfigurations('C++', 'Selected');
  if ispc() && ~isempty(compiler) && ~isempty(strfind(compiler.ShortName, 'MSVC'))
    fp = settings.msvc_fp;
    if str2double(strtok(compiler.Version, '.')) < 17  % before VS 2022
      fp = settings.msvc_fp_before_2022;
    end
    options{end + 1} = ['COMPFLAGS=$COMPFLAGS /std:c++17 ' joined(fp)];
    options{end + 1} = ['OPTIMFLAGS=' joined(settings.msvc_optimise) ' /DNDEBUG'];
  else
    options{end + 1} = ['CXXFLAGS=$CXXFLAGS -std=c++17 ' joined(settings.fp) ...
                        ' -fvisibility=hidden'];
    options{end + 1} = ['CXXOPTIMFLAGS=' joined(settings.optimise) ' -DNDEBUG'];
  end
end
