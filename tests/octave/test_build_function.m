% Octave suite: kelo_build compiles the eleven deliverables from the
% sources with Octave's mex into a folder of the user's choosing, with
% their help files beside them; the results work and, like the CMake
% build's, export mexFunction alone.
start_suite('kelo_build in Octave');

% What kelo_build compiles with: every word of the optimisation level,
% the floating-point flags and the defines of deliverables.txt, the
% project's level after Octave's own so that it wins, and no fast-math.
root = fileparts(fileparts(which('kelo_build')));
settings = fileread(fullfile(root, 'deliverables.txt'));
setting = @(key) strsplit(strtrim(regexp(settings, ['^' key ' *= *([^\n]*)'], ...
                                         'tokens', 'once', 'lineanchors'){1}), ' ');
flags = kelo_build('--flags');
words = [strsplit(flags.cxxflags, ' '), flags.options];
wanted = [setting('optimise'), setting('fp'), ...
          cellfun(@(d) ['-D' d], setting('defines'), 'UniformOutput', false)];
for k = 1:numel(wanted)
  expect_true(any(strcmp(words, wanted{k})), ['kelo_build compiles with ' wanted{k}]);
end
expect_true(any(~cellfun(@isempty, strfind(setting('fp'), 'fp-contract=off'))), ...
            'the floating-point flags forbid contraction');
levels = words(~cellfun(@isempty, regexp(words, '^-O')));
expect_true(strcmp(levels{end}, setting('optimise'){1}), ...
            sprintf('the last optimisation level is %s', levels{end}));
expect_true(~any(~cellfun(@isempty, regexp(words, 'fast-math|^-O(fast)'))), 'no fast-math');

% Called without an output, '--flags' prints the same flags.
printed = evalc('kelo_build(''--flags'')');
expect_true(~isempty(strfind(printed, flags.cxxflags)), '--flags prints the CXXFLAGS');
expect_true(~isempty(strfind(printed, 'mex options:')), '--flags prints the mex options');

outdir = tempname();
built = evalc('kelo_build(outdir)');
printf('%s', built);
expect_true(~isempty(regexp(built, 'compiling [0-9]+ MEX files .*minutes', 'once')), ...
            'kelo_build says how long the build takes');
addpath(outdir);

ops = kelo_operators();
for k = 1:numel(ops)
  name = ['kelo_' ops{k}];
  mexfile = fullfile(outdir, [name '.' mexext()]);
  expect_true(exist(mexfile, 'file') == 3 || exist(mexfile, 'file') == 2, ...
              [name ': MEX file built']);
  expect_true(exist(fullfile(outdir, [name '.m']), 'file') == 2, ...
              [name ': help file copied beside it']);
  expect_true(strcmp(which(name), mexfile), [name ': the built file is the one called']);
  A = [1; -2; 0.5];
  B = [3 -0 NaN Inf];
  expect_same_array(feval(name, A, B), feval(ops{k}, A, B), [name ': expands']);
  expect_error(@() feval(name, A), [name ': Incorrect number of inputs.'], ...
               [name ': checks its inputs']);
end

% Only mexFunction is exported, from kelo_build's files and from the
% CMake build's (whose folder the suite is told).
folders = {outdir, getenv('KELO_OCTAVE_MEX_DIR')};
for f = 1:numel(folders)
  if isempty(folders{f}), continue; end
  for k = 1:numel(ops)
    file = fullfile(folders{f}, ['kelo_' ops{k} '.' mexext()]);
    [status, symbols] = system(sprintf('nm -D --defined-only "%s"', file));
    names = regexp(symbols, '\s[A-Za-z]\s+(\S+)', 'tokens');
    names = cellfun(@(c) c{1}, names, 'UniformOutput', false);
    expect_true(status == 0 && isequal(names, {'mexFunction'}), ...
                sprintf('%s exports %s', file, strjoin(names, ', ')));
  end
end

expect_error(@() kelo_build(), 'Usage: kelo_build(OUTDIR) or kelo_build(OUTDIR, NAMES), OUTDIR a folder name.', ...
             'kelo_build without a folder');
confirm_recursive_rmdir(false);
rmdir(outdir, 's');
finish_suite();
