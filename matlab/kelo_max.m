function varargout = kelo_max(varargin)
%KELO_MAX Element-wise maximum of A and B with singleton expansion, by the host's max.
%   C = KELO_MAX(A, B) takes the larger of each element of A and the
%   matching element of B.
%   A and B may be of any full numeric class (double, single, the eight
%   integer classes), logical or char, real or complex.
%   Where the sizes differ, each dimension in which one operand has extent
%   1 is stretched to the other operand's extent: a 3-by-1 column and a
%   1-by-4 row give a 3-by-4 C, in any number of dimensions. Any other
%   mismatch of extents is an error.
%
%   The answer is the host's own: kelo_max does the expansion and
%   nothing else. It copies each operand that does not already have the
%   size of C into an array of that size, in C's storage order (both planes
%   of a complex operand), calls builtin('max', A2, B2) on the
%   equal-sized pair and returns that answer unchanged. Its class, its
%   values to the bit, its NaN rules and its errors are those of the host's
%   max on the expanded pair, as a host without implicit expansion gives
%   them for max(repmat(A, ...), repmat(B, ...)); the copies are freed
%   before the call returns.
%
%   NaN is left out where the other element is a number. Two full real
%   arrays of one class (double, single or an integer class) whose shapes
%   expand are computed by kelo itself, by the rules it reads from the
%   host's max at its first call (which of -0 and +0 and which of two
%   NaNs comes back); a class whose answers follow no rule kelo
%   implements goes to the host's max on the expanded pair, as every other
%   class pair does. Every other form of
%   max, max(A), [M, I] = max(A, [], DIM), max(A, [], 'all') and the host's
%   further options, goes to the host's max unchanged.
%
%   Examples:
%       C = kelo_max([1; 5], [2 3 4])
%       % C = [2 3 4; 5 5 5]
%       C = kelo_max([NaN; 1], [0 2])
%       % C = [0 2; 1 2]
%       C = kelo_max([3 7 5])
%       % C = 7
%       C = kelo_max([4 1; 2 8], [], 2)
%       % C = [4; 8]
%
%   Calls that need no expansion go unchanged to the host's own max
%   (builtin('max', ...)), with all their inputs and the number of
%   outputs asked for, and get its semantics, result class and errors:
%     - A or B is a 1-by-1 scalar;
%     - A and B have the same size;
%     - any call with other than two inputs, or with more than one output;
%     - A or B is sparse, a cell array, a struct, a function handle or an
%       object.
%
%   Errors of its own (Octave prefixes them with "kelo_max: "):
%     - "Array dimensions are not appropriate." for sizes that do not
%       expand to each other (another extent than 1 or the other
%       operand's);
%     - "Result has too many elements." when the expanded result would
%       have more elements than the host's array sizes can count.
%   Every other error is the host's max's own.
%
%   This file holds the help only. A call runs the MEX file of the same
%   name beside it: kelo_max.mex in Octave, kelo_max.mexa64, .mexw64
%   ... in MATLAB (see mexext). Every way of installing kelo (the Octave
%   package, kelo_build, a CMake build or install) puts the two side by
%   side. Called without its MEX file, this file raises an error that says
%   whether the MEX file is missing or lies in a folder later on the path.
%
%   See also max, bsxfun, kelo_overload, kelo_selftest.

  kelo_missing_mex(mfilename(), [mfilename('fullpath') '.m']);
end

%!test
%! ## A column against a row: the host's max on the expanded pair, bit
%! ## for bit (signed zeros and NaN included).
%! A = [1; NaN; -0];
%! B = [0, 2, NaN];
%! assert (kelo_same_bits (kelo_max (A, B), builtin ("max", repmat (A, 1, columns (B)), repmat (B, rows (A), 1))));
%!test
%! ## Another class, and three dimensions: the copies keep each operand's
%! ## class, so the answer's class is the host's.
%! A = reshape (int16([3; -4]), [2 1 1]);
%! B = reshape (int16([1, -5, 7]), [1 1 numel(int16([1, -5, 7]))]);
%! assert (kelo_same_bits (kelo_max (A, B), builtin ("max", repmat (A, [1 1 numel(B)]), repmat (B, [2 1 1]))));
%! assert (kelo_same_bits (kelo_max (A, double (B)), builtin ("max", repmat (A, [1 1 numel(B)]), repmat (double (B), [2 1 1]))));
%!test
%! ## Calls that need no expansion go to the host's max as they are.
%! assert (kelo_same_bits (kelo_max ([1 2; 3 4], 2), max ([1 2; 3 4], 2)));
%! assert (kelo_same_bits (kelo_max ([1 2; 3 4], [4 3; 2 1]), max ([1 2; 3 4], [4 3; 2 1])));
%!error <Array dimensions are not appropriate> kelo_max (ones (2, 3), ones (3, 2))
%!test
%! ## Its other call forms reach the host's max unchanged.
%! A = [3 -1 7; 2 8 -4];
%! [m, i] = kelo_max (A, [], 2);
%! [m0, i0] = max (A, [], 2);
%! assert (isequal (m, m0) && isequal (i, i0));
%! assert (isequal (kelo_max (A), max (A)));
