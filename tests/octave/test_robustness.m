% Octave suite: first operands of other classes and sparse operands never
% crash Octave and answer exactly as Octave's own operator does, or with
% its error; and many random calls leave Octave's memory where it was.
start_suite('robustness in Octave');

% Every pairing below goes to Octave's own operator: A is not double, or
% an operand is sparse. Expanding, equal and 1-by-1 shapes alike.
firsts = {@int8, @single, @logical, @(x) char(x + 64), @(x) num2cell(x), ...
          @(x) struct('v', num2cell(x)), @sparse, @(x) sparse(complex(x, 1))};
shapes = {[3 1], [1 4]; [2 3], [2 3]; [1 1], [2 2]; [2 3], [1 1]; [2 1 2], [2 3]};
ops = kelo_operators();
for k = 1:numel(ops)
  op = ops{k};
  kelo = str2func(['kelo_' op]);
  host = str2func(op);
  for s = 1:rows(shapes)
    values = reshape(1:prod(shapes{s, 1}), shapes{s, 1}) - 2;
    B = reshape(0.5:prod(shapes{s, 2}), shapes{s, 2});
    for f = 1:numel(firsts)
      A = firsts{f}(values);
      compare_answers(kelo, host, A, B, op);
      compare_answers(kelo, host, values, sparse(B), op);
      compare_answers(kelo, host, A, sparse(B), op);
    end
  end
end

% Memory: 10,000 random calls after a warm-up, in two loops. The first
% has no complex operand and covers every route and error: the resident
% memory may grow by a small allowance only (one leaked result or plan
% per call would be megabytes). The second has complex operands, where
% Octave 7 itself loses each complex input's dimension vector (about 80
% bytes of heap per operand and call: it allocates the vector when asked
% for the dimensions and drops it when the separate planes are made); the
% allowance there adds that much per complex operand.
realCalls = {@() deal(rand(3, 1), rand(1, 4)), @() deal(rand(2, 1, 3, 1, 2), rand(1, 4)), ...
             @() deal(rand(2, 3), rand(2, 3)), @() deal(rand(1), rand(2, 3)), ...
             @() deal(rand(2, 3), rand(3, 2)), @() deal(int8(1:3)', rand(1, 4)), ...
             @() deal(rand(5, 1), single(1:2)), @() deal(rand(5, 1), single(1:5)'), ...
             @() deal(sparse(rand(3, 1)), rand(1, 4)), @() deal(rand(3, 1), true(1, 4)), ...
             @() deal(zeros(0, 3), rand(1, 3))};
complexCalls = {@() deal(complex(rand(3, 1), 1), rand(1, 4)), ...
                @() deal(rand(4, 1), complex(rand(1, 5), -1)), ...
                @() deal(complex(rand(3, 1), 1), complex(rand(1, 4), -1)), ...
                @() deal(complex(rand(2, 1, 3), 2), complex(rand(1, 4), 1))};
kelos = cellfun(@(op) str2func(['kelo_' op]), ops, 'UniformOutput', false);
for loop = 1:2
  if loop == 1, calls = realCalls; else, calls = complexCalls; end
  for round = 1:2  % the first is the warm-up
    complexOperands = 0;
    before = resident_kib();
    for call = 1:trial_count(8000 * round - 6000)
      [A, B] = calls{randi(numel(calls))}();
      complexOperands += iscomplex(A) + iscomplex(B);
      kelo = kelos{randi(numel(kelos))};
      try
        if rand() < 0.05
          C = kelo(A);  % the entry point's own error
        else
          C = kelo(A, B);
        end
      catch
      end
    end
    growth = resident_kib() - before;
  end
  allowance = 512 + ceil(complexOperands * 128 / 1024);
  if ~isempty(getenv('KELO_OCTAVE_QUICK'))
    printf('loop %d: quick run, memory not measured\n', loop);
    continue;
  end
  printf('loop %d: resident memory grew by %d KiB over 10000 calls (allowed %d KiB)\n', ...
         loop, growth, allowance);
  expect_true(growth <= allowance, sprintf( ...
    'memory grew by %d KiB over 10000 calls, loop %d', growth, loop));
end

finish_suite();
