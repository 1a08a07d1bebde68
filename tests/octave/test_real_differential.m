% Octave suite: real operands of every operator against Octave's own
% operator with its broadcasting, on random compatible shapes of up to 6
% dimensions with extents 0 to 4 and on a few large shapes: the same
% class, size and bits, NaN signs and payloads included (where one
% operand is NaN).
start_suite('real operands against Octave''s operators');

large = {[1000 1], [1 1000]; [3 1], [1 1 1 1 1 40000]; ...
         [64 1 32], [1 48 32 1 2]; [2^20 1], [1 3]; [1 2^18], [4 1]};
ops = kelo_operators();
for k = 1:numel(ops)
  op = ops{k};
  kelo = str2func(['kelo_' op]);
  host = str2func(op);
  for trial = 1:trial_count(200)
    [shapeA, shapeB] = random_shape_pair(6, 4);
    A = random_operand(shapeA, false);
    B = random_operand(shapeB, false);
    expect_host_answer(kelo(A, B), host(A, B), A, B, sprintf('kelo_%s %s with %s', ...
      op, mat2str(size(A)), mat2str(size(B))));
  end
  for s = 1:trial_count(rows(large))
    A = random_operand(large{s, 1}, false);
    B = random_operand(large{s, 2}, false);
    expect_host_answer(kelo(A, B), host(A, B), A, B, sprintf('kelo_%s large %s with %s', ...
      op, mat2str(size(A)), mat2str(size(B))));
    expect_host_answer(kelo(B, A), host(B, A), B, A, sprintf('kelo_%s large %s with %s', ...
      op, mat2str(size(B)), mat2str(size(A))));
  end
end

finish_suite();
