function bits = bit_pattern(x)
% Test support: the stored bits of a numeric array, one unsigned integer
% per element and plane, so that -0, NaN payloads and Inf compare exactly.
% Complex arrays give their real plane and then their imaginary plane.
  x = full(x);
  if isa(x, 'double')
    kind = 'uint64';
  elseif isa(x, 'single')
    kind = 'uint32';
  else
    bits = x(:);  % integers, logical and char are exact already
    return;
  end
  if iscomplex(x)
    bits = [typecast(real(x)(:), kind); typecast(imag(x)(:), kind)];
  else
    bits = typecast(x(:), kind);
  end
end
