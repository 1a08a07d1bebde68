function target = kelo_overload(folder, mexFolder)
%KELO_OVERLOAD  Put the kelo plug-ins into FOLDER/@double as the operators.
%   KELO_OVERLOAD(FOLDER) compiles the eleven kelo plug-ins from the kelo
%   sources, as KELO_BUILD does, and stores them in FOLDER/@double under the
%   names of the operators they compute: plus, minus, times, rdivide,
%   ldivide, eq, ne, gt, ge, lt and le, each with the extension that MEXEXT
%   gives. Where no sources lie beside this file (the installed Octave
%   package, an installed Octave folder), the plug-ins already on the path,
%   found with WHICH('kelo_plus'), are copied instead.
%
%   KELO_OVERLOAD(FOLDER, MEXFOLDER) copies kelo_<op>.<mexext> from
%   MEXFOLDER instead of compiling.
%
%   TARGET = KELO_OVERLOAD(...) returns the @double folder.
%
%   With FOLDER on the path, ADDPATH(FOLDER), a MATLAB release without
%   implicit expansion expands A + B, A - B, A .* B, A ./ B, A .\ B, A == B,
%   A ~= B, A > B, A >= B, A < B and A <= B on double arrays. Calls that need
%   no expansion (a scalar operand, equal shapes) and calls whose second
%   operand is of another class go on to the built-in operator through
%   BUILTIN, so an overload never calls itself. RMPATH(FOLDER) undoes it.
%
%   Octave does not send its operators on double arrays to an @double
%   folder; there the files can be called directly, for example after
%   CD(FULLFILE(FOLDER, '@double')).
%
%   See also KELO_BUILD, KELO_PLUS, ADDPATH, BUILTIN.

if nargin < 1 || nargin > 2
  error('kelo:overload:usage', ...
        'Usage: kelo_overload(FOLDER) or kelo_overload(FOLDER, MEXFOLDER).');
end
here = fileparts(mfilename('fullpath'));
sourceRoot = fileparts(here);
operators = operatorNames(here, sourceRoot);
ext = mexext();

if nargin < 2
  if exist(fullfile(sourceRoot, 'plugins', 'kelo_plus.cpp'), 'file')
    % Compiled into a scratch folder first, so that a failed build leaves
    % FOLDER as it was.
    mexFolder = tempname();
    mkdir(mexFolder);
    removeScratch = onCleanup(@() removeFolder(mexFolder)); %#ok<NASGU>
    kelo_build(mexFolder);
  else
    mexFolder = fileparts(which('kelo_plus'));
    if isempty(mexFolder)
      error('kelo:overload:noPlugins', ...
            'No kelo sources beside kelo_overload and no kelo_plus on the path.');
    end
  end
end

% Every plug-in must be there before FOLDER is touched: half a set of
% overloads would mix expanding and non-expanding operators.
sources = cell(size(operators));
missing = {};
for k = 1:numel(operators)
  sources{k} = fullfile(mexFolder, ['kelo_' operators{k} '.' ext]);
  if ~exist(sources{k}, 'file')
    missing{end + 1} = ['kelo_' operators{k} '.' ext]; %#ok<AGROW>
  end
end
if ~isempty(missing)
  error('kelo:overload:missing', 'No %s in ''%s''.', ...
        strjoin(missing, ', '), mexFolder);
end

target = fullfile(folder, '@double');
if ~exist(target, 'dir')
  [made, message] = mkdir(target);
  if ~made
    error('kelo:overload:folder', 'Cannot create ''%s'': %s', target, message);
  end
end
for k = 1:numel(operators)
  destination = fullfile(target, [operators{k} '.' ext]);
  [copied, message] = copyfile(sources{k}, destination, 'f');
  if ~copied
    error('kelo:overload:copy', 'Cannot write ''%s'': %s', destination, message);
  end
end
end

% Octave asks before removing a folder tree when run interactively; this
% one is our own scratch folder.
function removeFolder(folder)
if exist('OCTAVE_VERSION', 'builtin')
  confirm_recursive_rmdir(false, 'local');
end
rmdir(folder, 's');
end

% The operators, from the KELO_OPERATOR rows of operators.def: in the
% sources' gateway folder, or beside this file where it is installed.
function names = operatorNames(here, sourceRoot)
file = fullfile(sourceRoot, 'gateway', 'operators.def');
if ~exist(file, 'file')
  file = fullfile(here, 'operators.def');
end
if ~exist(file, 'file')
  error('kelo:overload:noList', 'No operators.def beside kelo_overload.');
end
rows = regexp(fileread(file), '^KELO_OPERATOR\((\w+),', 'tokens', 'lineanchors');
names = cellfun(@(t) t{1}, rows, 'UniformOutput', false);
end
