function x = canonical_nans(x)
% Test support: every NaN replaced by Octave's own NaN, plane by plane,
% for results where two NaNs can meet in one operation: IEEE 754 leaves
% open which of them propagates, and a compiler may swap the operands of
% + and *, so only the NaN itself is fixed there, not its sign or payload.
  if iscomplex(x)
    re = real(x);
    im = imag(x);
    re(isnan(re)) = NaN;
    im(isnan(im)) = NaN;
    x = complex(re, im);
  elseif isfloat(x)
    x(isnan(x)) = NaN;
  end
end
