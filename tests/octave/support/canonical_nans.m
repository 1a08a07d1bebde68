function x = canonical_nans(x, openRe, openIm)
% Test support: the NaNs that openRe and openIm mark (the real and the
% imaginary plane) replaced by Octave's own NaN, where an operation
% produced them or two NaNs met: IEEE 754 leaves open which of them
% propagates, and a compiler may swap the operands of + and *, so only the
% NaN itself is fixed there. Every other NaN keeps its sign and payload.
  if iscomplex(x)
    re = real(x);
    im = imag(x);
    re(isnan(re) & openRe) = NaN;
    if ~isempty(openIm)
      im(isnan(im) & openIm) = NaN;
    end
    x = complex(re, im);
  elseif isfloat(x)
    x(isnan(x) & openRe) = NaN;
  end
end
