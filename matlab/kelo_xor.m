function varargout = kelo_xor(varargin)
%KELO_XOR Element-wise logical exclusive OR with singleton expansion, by the host's xor.
%   C = KELO_XOR(A, B) gives true where exactly one of the element of A and
%   the matching element of B is non-zero.
%   A and B may be of any full numeric class (double, single, the eight
%   integer classes), logical or char, real or complex.
%   Where the sizes differ, each dimension in which one operand has extent
%   1 is stretched to the other operand's extent: a 3-by-1 column and a
%   1-by-4 row give a 3-by-4 C, in any number of dimensions. Any other
%   mismatch of extents is an error.
%
%   Where the sizes differ and expand, kelo_xor computes C itself for two
%   full real operands without NaN, of any class (in MATLAB not a double
%   with a single or two different integer classes, which a host may
%   convert to one class before it tests; in GNU Octave not char, which
%   Octave's logical refuses): C is true where exactly one element is
%   non-zero, the host's xor by definition. An operand that is not double
%   is read once as doubles of its own size, which keeps its zero-ness
%   exactly (the ends of the integer ranges, -0, denormals). Every other
%   expanding call (a NaN, a complex operand, those class pairs) gets the
%   host's own answer on the pair copied out to the size of C, as below.
%
%   C is logical. A NaN operand is an error of the host's logical
%   conversion. In GNU Octave, where xor is a function file, kelo_xor never
%   calls a function named xor: for the calls it leaves to the host it
%   computes what that file computes,
%   logical(A) ~= logical(B), from the built-in logical and ne on the
%   expanded pair, so an overload or shim named xor on the path cannot call
%   it back; more than two inputs fold from the left, as xor does. In
%   MATLAB the answer is builtin('xor', A2, B2).
%
%   Examples:
%       C = kelo_xor([1; 0], [1 0 2])
%       % C = [0 1 0; 1 0 1] (logical)
%
%   Calls that need no expansion go unchanged to the host's own xor
%   (builtin('xor', ...)), with all their inputs and the number of
%   outputs asked for, and get its semantics, result class and errors:
%     - A or B is a 1-by-1 scalar;
%     - A and B have the same size;
%     - any call with other than two inputs, or with more than one output;
%     - A or B is sparse, a cell array, a struct, a function handle or an
%       object.
%
%   Errors of its own (Octave prefixes them with "kelo_xor: "):
%     - "Array dimensions are not appropriate." for sizes that do not
%       expand to each other (another extent than 1 or the other
%       operand's);
%     - "Result has too many elements." when the expanded result would
%       have more elements than the host's array sizes can count.
%   Every other error is the host's xor's own.
%
%   This file holds the help only. A call runs the MEX file of the same
%   name beside it: kelo_xor.mex in Octave, kelo_xor.mexa64, .mexw64
%   ... in MATLAB (see mexext). Every way of installing kelo (the Octave
%   package, kelo_build, a CMake build or install) puts the two side by
%   side. Called without its MEX file, this file raises an error that says
%   whether the MEX file is missing or lies in a folder later on the path.
%
%   See also xor, bsxfun, kelo_overload, kelo_selftest.

  kelo_missing_mex(mfilename(), [mfilename('fullpath') '.m']);
end

%!test
%! ## A column against a row: the host's xor on the expanded pair, bit
%! ## for bit (signed zeros and NaN included).
%! A = [1; 0; 2];
%! B = [0, 1, -3];
%! assert (kelo_same_bits (kelo_xor (A, B), builtin ("xor", repmat (A, 1, columns (B)), repmat (B, rows (A), 1))));
%!test
%! ## Another class, and three dimensions: the copies keep each operand's
%! ## class, so the answer's class is the host's.
%! A = reshape (logical([1; 0]), [2 1 1]);
%! B = reshape (logical([1, 0, 1]), [1 1 numel(logical([1, 0, 1]))]);
%! assert (kelo_same_bits (kelo_xor (A, B), builtin ("xor", repmat (A, [1 1 numel(B)]), repmat (B, [2 1 1]))));
%! assert (kelo_same_bits (kelo_xor (A, double (B)), builtin ("xor", repmat (A, [1 1 numel(B)]), repmat (double (B), [2 1 1]))));
%!test
%! ## Calls that need no expansion go to the host's xor as they are.
%! assert (kelo_same_bits (kelo_xor ([1 2; 3 4], 2), xor ([1 2; 3 4], 2)));
%! assert (kelo_same_bits (kelo_xor ([1 2; 3 4], [4 3; 2 1]), xor ([1 2; 3 4], [4 3; 2 1])));
%!error <Array dimensions are not appropriate> kelo_xor (ones (2, 3), ones (3, 2))
