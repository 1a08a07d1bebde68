% Octave suite: Octave's dimension type is signed 64-bit, so extents and
% element counts beyond 2^31 and 2^32 must come through whole: empty
% results with huge extents, and one logical result of more than 2^31
% elements (about 2 GiB).
start_suite('64-bit extents and counts in Octave');

huge = 3e9;  % beyond both 2^31 and 2^32
cases = {zeros(0, 1, 5), zeros(1, huge, 1, 0), [0 huge 5 0]; ...
         zeros(0, huge), zeros(0, 1), [0 huge]; ...
         zeros(huge, 0), zeros(1, 0, 2), [huge 0 2]};
for k = 1:rows(cases)
  [A, B, shape] = cases{k, :};
  C = kelo_plus(A, B);
  expect_true(isequal(size(C), shape) && isa(C, 'double'), ...
              sprintf('kelo_plus %s with %s: size %s', mat2str(size(A)), ...
                      mat2str(size(B)), mat2str(size(C))));
  L = kelo_le(A, B);
  expect_true(isequal(size(L), shape) && islogical(L), ...
              sprintf('kelo_le %s with %s: size %s', mat2str(size(A)), ...
                      mat2str(size(B)), mat2str(size(L))));
end

% A column of 2^16 and a row of 2^15 + 1: 2^31 + 2^16 elements. Only the
% last row and the last column differ from the rest, so the count of
% true elements pins down every position that a 32-bit count would lose.
A = zeros(2^16, 1);
A(end) = 1;
B = zeros(1, 2^15 + 1);
B(end) = 1;
C = kelo_eq(A, B);
expect_true(islogical(C) && isequal(size(C), [2^16, 2^15 + 1]), ...
            sprintf('kelo_eq of 2^31 + 2^16 elements: size %s', mat2str(size(C))));
expect_true(nnz(C) == (2^16 - 1) * 2^15 + 1, ...
            sprintf('kelo_eq of 2^31 + 2^16 elements: %d true', nnz(C)));
expect_true(C(end, end) && ~C(end, 1) && ~C(1, end) && C(2^16 - 1, 2^15), ...
            'kelo_eq of 2^31 + 2^16 elements: corners');
clear C;

finish_suite();
