function X = random_values(shape)
% Test support: doubles of the given size, a mix of small integers (so
% that comparisons tie), values of random magnitude, and special values:
% signed zeros, infinities, NaNs of both signs with payloads (one of them
% signalling), subnormals and values near the ends of the range.
  specials = [0, -0, Inf, -Inf, NaN, -NaN, hex2num('7ff8000000000123'), ...
              hex2num('fff8000000000456'), hex2num('7ff0000000000789'), ...
              5e-324, -5e-324, realmin / 3, realmin, realmax, -realmax, ...
              1e-170, -1e-170, 1e154, 1e200, -1e200, 1, -1];
  n = prod(shape);
  kind = rand(n, 1);
  values = round(6 * rand(n, 1)) - 3;
  scaled = kind >= 0.35 & kind < 0.75;
  values(scaled) = randn(nnz(scaled), 1) .* 10 .^ randi([-8 8], nnz(scaled), 1);
  special = kind >= 0.75;
  values(special) = specials(randi(numel(specials), nnz(special), 1));
  X = reshape(values, shape);
end
