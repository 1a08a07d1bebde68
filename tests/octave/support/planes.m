function X = planes(shape, re, im)
% Test support: an array of the given shape from its planes; a scalar
% plane is repeated (by repmat, which keeps -0 and NaN payloads), and an
% imaginary plane, even of zeros, makes the array complex.
  if isscalar(re), re = repmat(re, shape); end
  X = reshape(re, shape);
  if nargin > 2 && ~isempty(im)
    if isscalar(im), im = repmat(im, shape); end
    X = complex(X, reshape(im, shape));
  end
end
