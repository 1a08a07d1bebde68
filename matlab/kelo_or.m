function varargout = kelo_or(varargin)
%KELO_OR Element-wise logical OR with singleton expansion, by the host's or.
%   C = KELO_OR(A, B) gives true where the element of A or the matching
%   element of B is non-zero.
%   A and B may be of any full numeric class (double, single, the eight
%   integer classes), logical or char, real or complex.
%   Where the sizes differ, each dimension in which one operand has extent
%   1 is stretched to the other operand's extent: a 3-by-1 column and a
%   1-by-4 row give a 3-by-4 C, in any number of dimensions. Any other
%   mismatch of extents is an error.
%
%   Where the sizes differ and expand, kelo_or computes C itself for two
%   full real operands without NaN, of any class but a double with a
%   single or two different integer classes, which the host may convert to
%   one class before it tests (Octave does, or raises): C is true where
%   either element is non-zero, the host's or by definition. An operand
%   that is not double is read once as doubles of its own size, which
%   keeps its zero-ness exactly (the ends of the integer ranges, -0,
%   denormals). Every other expanding call (a NaN, a complex operand,
%   those class pairs) gets the host's own answer: each operand that does
%   not already have the size of C is copied out to it and
%   builtin('or', A2, B2) answers, as a host without implicit expansion
%   gives or(repmat(A, ...), repmat(B, ...)).
%
%   C is logical. A NaN operand is an error of the host's or. The operator
%   form A | B of a program short-circuits in if and while conditions; a
%   call of kelo_or never does.
%
%   Examples:
%       C = kelo_or([1; 0], [1 0 2])
%       % C = [1 1 1; 1 0 1] (logical)
%
%   Calls that need no expansion go unchanged to the host's own or
%   (builtin('or', ...)), with all their inputs and the number of
%   outputs asked for, and get its semantics, result class and errors:
%     - A or B is a 1-by-1 scalar;
%     - A and B have the same size;
%     - any call with other than two inputs, or with more than one output;
%     - A or B is sparse, a cell array, a struct, a function handle or an
%       object.
%
%   Errors of its own (Octave prefixes them with "kelo_or: "):
%     - "Array dimensions are not appropriate." for sizes that do not
%       expand to each other (another extent than 1 or the other
%       operand's);
%     - "Result has too many elements." when the expanded result would
%       have more elements than the host's array sizes can count.
%   Every other error is the host's or's own.
%
%   This file holds the help only. A call runs the MEX file of the same
%   name beside it: kelo_or.mex in Octave, kelo_or.mexa64, .mexw64
%   ... in MATLAB (see mexext). Every way of installing kelo (the Octave
%   package, kelo_build, a CMake build or install) puts the two side by
%   side. Called without its MEX file, this file raises an error that says
%   whether the MEX file is missing or lies in a folder later on the path.
%
%   See also or, bsxfun, kelo_overload, kelo_selftest.

  kelo_missing_mex(mfilename(), [mfilename('fullpath') '.m']);
end

%!test
%! ## A column against a row: the host's or on the expanded pair, bit
%! ## for bit (signed zeros and NaN included).
%! A = [1; 0; 2];
%! B = [0, 1, -3];
%! assert (kelo_same_bits (kelo_or (A, B), builtin ("or", repmat (A, 1, columns (B)), repmat (B, rows (A), 1))));
%!test
%! ## Another class, and three dimensions: the copies keep each operand's
%! ## class, so the answer's class is the host's.
%! A = reshape (logical([1; 0]), [2 1 1]);
%! B = reshape (logical([1, 0, 1]), [1 1 numel(logical([1, 0, 1]))]);
%! assert (kelo_same_bits (kelo_or (A, B), builtin ("or", repmat (A, [1 1 numel(B)]), repmat (B, [2 1 1]))));
%! assert (kelo_same_bits (kelo_or (A, double (B)), builtin ("or", repmat (A, [1 1 numel(B)]), repmat (double (B), [2 1 1]))));
%!test
%! ## Calls that need no expansion go to the host's or as they are.
%! assert (kelo_same_bits (kelo_or ([1 2; 3 4], 2), or ([1 2; 3 4], 2)));
%! assert (kelo_same_bits (kelo_or ([1 2; 3 4], [4 3; 2 1]), or ([1 2; 3 4], [4 3; 2 1])));
%!error <Array dimensions are not appropriate> kelo_or (ones (2, 3), ones (3, 2))
