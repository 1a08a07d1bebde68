function same = kelo_same_bits(x, y)
%KELO_SAME_BITS  True when X and Y are the same answer, to the bit.
%   KELO_SAME_BITS(X, Y) is true when X and Y have the same class, size and
%   complexity and every part of every element has the same bits, so that
%   signed zeros and NaN payloads count. The checks in the kelo function
%   files (pkg test kelo) compare a kelo answer with the host's own by it.
%
%   See also isequal, typecast, kelo_selftest.

  same = strcmp(class(x), class(y)) && isequal(size(x), size(y)) && ...
         isreal(x) == isreal(y) && isequal(bitsOf(x), bitsOf(y));
end

function bits = bitsOf(x)
  if islogical(x) || ischar(x)
    bits = uint16(x(:));
  elseif isreal(x)
    bits = typecast(x(:), 'uint8');
  else
    bits = [typecast(real(x(:)), 'uint8'); typecast(imag(x(:)), 'uint8')];
  end
end

%!assert (kelo_same_bits ([1 NaN -0], [1 NaN -0]))
%!assert (! kelo_same_bits (-0, 0))
%!assert (! kelo_same_bits (single (1), 1))
%!assert (! kelo_same_bits (complex (1, 0), 1))
%!assert (! kelo_same_bits ([1 2], [1; 2]))
%!assert (kelo_same_bits (int8 ([1 -2]), int8 ([1 -2])))
