% Octave suite: complex operands on the expansion route against an oracle
% of real-plane arithmetic (Octave's own complex arithmetic handles Inf and
% NaN differently, scales its division and orders by modulus).
start_suite('complex operands against the real-plane oracle');

cases = {'RealComplex', false, true; 'ComplexReal', true, false; ...
         'ComplexComplex', true, true};
ops = kelo_operators();
for k = 1:numel(ops)
  op = ops{k};
  kelo = str2func(['kelo_' op]);
  for c = 1:rows(cases)
    for trial = 1:trial_count(60)
      [shapeA, shapeB] = random_shape_pair(6, 4);
      A = random_operand(shapeA, cases{c, 2});
      B = random_operand(shapeB, cases{c, 3});
      if isequal(size(A), size(B)) || numel(A) == 1 || numel(B) == 1
        continue;  % the host's own operator answers those
      end
      expect_oracle_answer(kelo(A, B), op, A, B, sprintf('kelo_%s %s %s with %s', ...
        op, cases{c, 1}, mat2str(size(A)), mat2str(size(B))));
    end
  end
end

% Fixed cases with exact bits, NaN signs included: A is a 2-by-1 column
% and B a 1-by-2 row, so every call expands; a scalar part fills its
% whole plane. {op, Re A, Im A, Re B, Im B, Re C, Im C, rule}, [] for a
% missing plane; a result whose imaginary parts all come out zero is
% listed real, as Octave narrows it.
qNaN = NaN;
dNaN = Inf * 0;  % the NaN the hardware generates
fixed = {
  'plus',    1, [], 2, 3,          3, 3,  'real A adds no imaginary part'
  'minus',   1, [], 2, 3,          -1, -3, 'real A minus complex B'
  'minus',   5, [], [2 2], [0 1],  3, [-0 -1; -0 -1], 'Im C = -Im B flips +0 to -0'
  'minus',   1, [], [1 1], [qNaN 1], 0, [-qNaN -1; -qNaN -1], 'sign flip of a NaN'
  'plus',    [1; 3], 2, [5 7], -2, [6 8; 8 10], [], 'imaginary parts cancel: real'
  'minus',   [1; 3], 2, [1 2], [2 5], [0 -1; 2 1], [0 -3; 0 -3], 'one non-zero: complex'
  'minus',   [1; 2], -0, [3 4], 0, [-2 -3; -1 -2], [], '-0 counts as zero'
  'plus',    [1; 2], [qNaN; 0], 1, 0, [2 2; 3 3], [qNaN qNaN; 0 0], 'a NaN keeps it complex'
  'times',   Inf, [], 0, 1,        dNaN, Inf, 'Inf * 0 in Re C only'
  'times',   2, [], Inf, 1,        Inf, 2, 'real A enters each part once'
  'times',   2, 0, Inf, 1,         Inf, dNaN, '0 * Inf reaches Im C'
  'times',   [1; 2], [1; 2], [1 3], [-1 -3], [2 6; 4 12], [], 'product is real'
  'times',   1, 2, 3, 4,           -5, 10, 'four products'
  'rdivide', [1; 1], [2; 0], [0 1], [], [Inf 1; Inf 1], [Inf 2; dNaN 0], 'real divisor 0'
  'rdivide', [2; 1], [], [1 2], [1 0], [1 1; 0.5 0.5], [-1 -0; -0.5 -0], 'real dividend, complex divisor'
  'rdivide', 1, [], [0 Inf], 0,    [dNaN dNaN; dNaN dNaN], [dNaN -0; dNaN -0], 'D = 0 and D = Inf'
  'rdivide', 1, [], 1e-200, 0,     Inf, dNaN, 'no real-divisor shortcut'
  'rdivide', 1, 2, 3, 4,           11 / 25, 2 / 25, 'conjugate over D'
  'ldivide', 3, 4, 1, 2,           11 / 25, 2 / 25, 'B ./ A'
  'ldivide', 1, 1, 2, [],          1, -1, 'complex divisor A, real B'
  'rdivide', [2; 4], [2; 4], [1 2], [1 2], [2 1; 4 2], [], 'quotient is real'
  'rdivide', 1, 1, 1e-170, 1e-170, Inf, dNaN, 'no scaling: D underflows'
  'rdivide', 1, 1, 1e200, 1e200,   0, [], 'no scaling: D overflows'
  'rdivide', qNaN, [], 1, 1,       qNaN, -qNaN, 'the sign sits on Re A'
  'ldivide', 1, qNaN, 2, [],       qNaN, -qNaN, 'the sign sits on Im A'
  'ldivide', 1, 1, qNaN, [],       qNaN, qNaN, 'Re B is never negated: (-Im A) x Re B'
  'ldivide', 1, 1, -qNaN, [],      -qNaN, -qNaN, 'a negative Re B keeps its sign'
  'rdivide', 1, [], 1, qNaN,       qNaN, qNaN, 'Im B is never negated: (-Re A) x Im B'
  'rdivide', 3, 6, 5, [],          3 / 5, 6 / 5, 'true divisions by Re B, no reciprocal'
  'eq',      2, [], 2, -0,         true, [], '-0 imaginary part equals 0'
  'ne',      2, [], 2, qNaN,       true, [], 'NaN imaginary part differs'
  'ge',      2, [], 2, qNaN,       true, [], 'ordered tests ignore Im'
  'lt',      1, 10, 2, [],         true, [], 'real parts decide'
  'gt',      2, 1, 2, 5,           false, [], 'real parts equal'
};
for k = 1:rows(fixed)
  [op, reA, imA, reB, imB, reC, imC, rule] = fixed{k, :};
  A = planes([2 1], reA, imA);
  B = planes([1 2], reB, imB);
  expected = planes([2 2], reC, imC);
  actual = feval(['kelo_' op], A, B);
  expect_same_array(actual, expected, sprintf('kelo_%s: %s', op, rule));
end

finish_suite();
