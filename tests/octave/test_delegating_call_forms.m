% Octave suite: every call form of the delegating deliverables other than
% two expanding operands goes to the host's own function unchanged, with
% all its inputs and outputs: the same answers, or the same error.
start_suite('delegating deliverables: other call forms pass through');

% answers_of(f, nout, args): the outputs of f(args{:}) as a cell, or the
% error message as a char row.
function out = answers_of(f, nout, args)
  try
    out = cell(1, max(nout, 1));
    if nout == 0
      f(args{:});
      out = {ans};
    else
      [out{:}] = f(args{:});
    end
  catch err
    out = err.message;
  end
end

% The same outputs, or an error with the host's message. Where Octave
% raises only when it assigns outputs that its function did not give
% (more outputs asked for than max or power has), kelo raises one of its
% own: the message then differs.
function expect_same_answers(name, kelo, nout, args, label)
  expected = answers_of(str2func(name), nout, args);
  actual = answers_of(kelo, nout, args);
  if ischar(expected) && strcmp(expected, 'some elements undefined in return list')
    expect_true(ischar(actual), sprintf('%s: expected an error, got %s', label, ...
                                        disp_text(actual)));
  elseif ischar(expected)
    expect_true(ischar(actual) && ~isempty(strfind(actual, expected)), ...
                sprintf('%s: expected the error "%s", got %s', label, expected, ...
                        disp_text(actual)));
  else
    expect_true(iscell(actual) && numel(actual) == numel(expected), ...
                sprintf('%s: got %s', label, disp_text(actual)));
    for i = 1:min(numel(expected), numel(actual))
      if iscell(actual)
        expect_same_array(actual{i}, expected{i}, sprintf('%s, output %d', label, i));
      end
    end
  end
end

function text = disp_text(x)
  if ischar(x)
    text = ['"' x '"'];
  else
    text = sprintf('%d outputs', numel(x));
  end
end

A = reshape(random_of_class([3 4 2], 'double', false), 3, 4, 2);
A(2) = NaN;
I = int16(reshape(1:24, 4, 3, 2));
S = single([3 NaN 1; 2 5 -1]);
forms = {
  'max', 1, {A}, 'max(A)';
  'max', 2, {A}, '[m, i] = max(A)';
  'max', 2, {A, [], 2}, '[m, i] = max(A, [], 2)';
  'max', 1, {A, [], 3}, 'max(A, [], 3)';
  'max', 1, {A, [], 'all'}, 'max(A, [], ''all'') (an error in Octave 7)';
  'max', 2, {A(:, 1), A(1, :)}, '[m, i] = max(col, row)';
  'min', 1, {I}, 'min(int16)';
  'min', 2, {I, [], 1}, '[m, i] = min(int16, [], 1)';
  'min', 1, {S, [], 2}, 'min(single, [], 2)';
  'min', 1, {S(:, 1), S(1, :), 'includenan'}, 'min(col, row, ''includenan'')';
  'max', 0, {A(:, 1), 2}, 'max(col, 2) with no output: ans';
  'max', 1, {A(:, 1), A(1, :), 1, 2}, 'max with four inputs';
  'rem', 1, {A(:, 1)}, 'rem with one input';
  'mod', 1, {}, 'mod with no input';
  'power', 2, {A(:, 1), A(1, :)}, 'power with two outputs';
  'plus', 1, {[1; 2], [10 20], 300}, 'plus with three inputs';
  'and', 1, {true(2, 1), [true false], true}, 'and with three inputs';
  'or', 1, {true(2, 1), [true false], false}, 'or with three inputs';
  'max', 1, {sparse([1; 0; 3]), sparse([0 2])}, 'max of sparse operands';
  'plus', 1, {sparse([1; 0; 3]), [1 2]}, 'plus of a sparse operand';
  'atan2', 1, {sparse([1; 0]), [1 2]}, 'atan2 of a sparse operand';
  'plus', 1, {{1, 2}, [1; 2]}, 'plus of a cell';
  'max', 1, {struct('a', 1), [1 2]}, 'max of a struct';
  'times', 1, {@sin, [1; 2]}, 'times of a function handle';
  'hypot', 1, {int8([1; 2]), single([3 4])}, 'hypot of int8 and single';
  'xor', 1, {[1 NaN], [1 0]}, 'xor of a NaN';
};
for r = 1:rows(forms)
  name = forms{r, 1};
  if any(strcmp(name, kelo_operators()))
    kelo = str2func(['kelo_delegating_' name]);
  else
    kelo = str2func(['kelo_' name]);
  end
  expect_same_answers(name, kelo, forms{r, 2}, forms{r, 3}, forms{r, 4});
end

% A call with no output still sets ans, on the expanding route too.
kelo_hypot([3; 6], [4 8]);
expect_same_array(ans, hypot([3 3; 6 6], [4 8; 4 8]), 'kelo_hypot with no output: ans');

% The eleven kelo_<op> deliverables keep their own route: double operands
% expand by formula, and other classes go to the host's operator.
expect_same_array(kelo_plus([1; 2], [10 20]), [11 21; 12 22], 'kelo_plus still expands');
expect_same_array(kelo_plus(single([1; 2]), single([10 20])), ...
                  single([1; 2]) + single([10 20]), 'kelo_plus of singles: the host''s');

finish_suite();
