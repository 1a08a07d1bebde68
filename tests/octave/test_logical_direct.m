% Octave suite: the direct route of kelo_and, kelo_or and kelo_xor. Over
% every class pair, with NaNs, signed zeros, denormals and the ends of the
% integer ranges, the answer is the host's on the pair expanded by repmat
% (builtin and/or; Octave's xor file), bit for bit, or both raise the same
% message. A function named builtin first on the path records every call
% that reaches the host's builtin: a call the walk answers reaches none, a
% NaN, complex or char (xor) one reaches the host.
start_suite('and, or and xor over every class pair: the walk, or the host where it must');
global kelo_builtin_calls
kelo_builtin_calls = {};

shim_dir = tempname();
mkdir(shim_dir);
fid = fopen(fullfile(shim_dir, 'builtin.m'), 'w');
fprintf(fid, ['function varargout = builtin(varargin)\n' ...
              '  global kelo_builtin_calls\n' ...
              '  kelo_builtin_calls{end + 1} = varargin{1};\n' ...
              '  here = fileparts(mfilename(''fullpath''));\n' ...
              '  rmpath(here);\n' ...
              '  unwind_protect\n' ...
              '    [varargout{1:max(1, nargout)}] = feval(''builtin'', varargin{:});\n' ...
              '  unwind_protect_cleanup\n' ...
              '    addpath(here);\n' ...
              '  end_unwind_protect\n' ...
              'end\n']);
fclose(fid);
warning('off', 'Octave:shadowed-function');
addpath(shim_dir);
expect_true(strcmp(which('builtin'), fullfile(shim_dir, 'builtin.m')), ...
            'the recording builtin is first on the path');

function [answer, message] = outcome(f)
  answer = [];
  message = '';
  try
    answer = f();
  catch err
    message = err.message;
  end
end

% Each class's values: zero, values whose zero-ness a careless conversion
% loses, and (where the class has one) NaN last.
function v = class_values(cls)
  switch cls
    case 'double'
      v = [0; -0; realmin / 4; -Inf; 2.5; -realmin; NaN];
    case 'single'
      v = single([-0; realmin('single') / 4; 0; Inf; -1e-45; 1e38; NaN]);
    case 'logical'
      v = logical([1; 0; 0; 1; 1; 0]);
    case 'char'
      v = char([97; 0; 32; 0; 48; 1]);
    otherwise
      v = [intmin(cls); 0; intmax(cls); 0; 1; intmin(cls) + 1];
  end
end

classes = {'double', 'single', 'int8', 'uint8', 'int16', 'uint16', 'int32', ...
           'uint32', 'int64', 'uint64', 'logical', 'char'};
functions = {'and', 'or', 'xor'};
walked = 0;
delegated = 0;
for k = 1:numel(functions)
  name = functions{k};
  kelo = str2func(['kelo_' name]);
  for ia = 1:numel(classes)
    for ib = 1:numel(classes)
      ca = classes{ia};
      cb = classes{ib};
      a = class_values(ca);
      b = class_values(cb);
      % Without NaN, then with a NaN in A (a column), then in B (a row).
      pairs = {a(~isnan(double(a))), b(~isnan(double(b))).'; ...
               a, b(~isnan(double(b))).'; ...
               a(~isnan(double(a))), b.'};
      for p = 1:rows(pairs)
        [A, B] = pairs{p, :};
        if p > 1 && ~any(isnan(double(A(:)))) && ~any(isnan(double(B(:))))
          continue;  % no NaN in this class pair
        end
        shapeC = result_shape(size(A), size(B));
        A2 = expand_to(A, shapeC);
        B2 = expand_to(B, shapeC);
        if strcmp(name, 'xor')
          [expected, expectedError] = outcome(@() xor(A2, B2));
        else
          [expected, expectedError] = outcome(@() builtin(name, A2, B2));
        end
        kelo_builtin_calls = {};
        [actual, actualError] = outcome(@() kelo(A, B));
        label = sprintf('%s(%s, %s), pair %d', name, ca, cb, p);
        if isempty(expectedError)
          expect_same_array(actual, expected, label);
        else
          expect_true(strcmp(actualError, expectedError), ...
                      sprintf('%s: raised "%s", the host "%s"', label, actualError, ...
                              expectedError));
        end
        nan_free = p == 1;
        % xor (its file here) refuses char; & and | take a double with a
        % single as two singles and refuse two integer classes.
        host_refuses_char = strcmp(name, 'xor') && (ischar(A) || ischar(B));
        integers = {'int8', 'uint8', 'int16', 'uint16', 'int32', 'uint32', 'int64', 'uint64'};
        converts_across = ~strcmp(name, 'xor') && ~strcmp(ca, cb) && ...
            (all(ismember({ca, cb}, {'double', 'single'})) || all(ismember({ca, cb}, integers)));
        if nan_free && ~host_refuses_char && ~converts_across
          walked = walked + 1;
          expect_true(isempty(kelo_builtin_calls), ...
                      sprintf('%s: the walk answers, no builtin (%s)', label, ...
                              strjoin(kelo_builtin_calls, ', ')));
        else
          delegated = delegated + 1;
          expect_true(~isempty(kelo_builtin_calls), [label ': the host answers']);
        end
      end
    end
  end
end
printf('%d calls walked, %d reached the host\n', walked, delegated);

% N-d shapes and an empty C walk too; complex operands reach the host.
function check_walk(name, A, B, label)
  global kelo_builtin_calls
  shapeC = result_shape(size(A), size(B));
  if strcmp(name, 'xor')
    expected = xor(expand_to(A, shapeC), expand_to(B, shapeC));
  else
    expected = builtin(name, expand_to(A, shapeC), expand_to(B, shapeC));
  end
  kelo_builtin_calls = {};
  actual = feval(['kelo_' name], A, B);
  expect_same_array(actual, expected, [name ': ' label]);
  expect_true(isempty(kelo_builtin_calls), [name ': ' label ': walked']);
end
for k = 1:numel(functions)
  name = functions{k};
  check_walk(name, reshape(int16(-2:3), 2, 1, 3), [0 1 -0 2], 'N-d against a row');
  check_walk(name, zeros(0, 1), int8([1 0 1]), 'empty C');
  check_walk(name, rand(40, 1) > 0.5, uint64([0 2^63 1]), 'logical against uint64');
  kelo_builtin_calls = {};
  actual = feval(['kelo_' name], [1i; 0], [1 0 1]);
  expect_true(~isempty(kelo_builtin_calls), [name ': complex: the host answers']);
  if strcmp(name, 'xor')
    expected = xor([true; false], logical([1 0 1]));
  else
    expected = builtin(name, repmat([1i; 0], 1, 3), repmat([1 0 1], 2, 1));
  end
  expect_same_array(actual, expected, [name ': complex']);
end

% A NaN anywhere in a long operand reaches the host: first, at a chunk's
% start and in the middle of the check's chunks, last; double and single.
for k = 1:numel(functions)
  name = functions{k};
  for at = [1 1025 2500 3000]
    for cls = {'double', 'single'}
      A = ones(3000, 1, cls{1});
      A(at) = NaN;
      kelo_builtin_calls = {};
      [~, actualError] = outcome(@() feval(['kelo_' name], A, int8([1 0])));
      expect_true(~isempty(actualError) && ~isempty(kelo_builtin_calls), ...
                  sprintf('%s: %s NaN at %d: "%s" from the host', name, cls{1}, at, ...
                          actualError));
    end
  end
end

rmpath(shim_dir);
confirm_recursive_rmdir(false);
rmdir(shim_dir, 's');
finish_suite();
