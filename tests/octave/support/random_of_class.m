function X = random_of_class(shape, cls, isComplex)
% Test support: a random operand of any plain class. Doubles and singles
% mix small integers, fractions, negative values and specials (signed
% zeros, infinities, NaN, rarely, so that and/or/xor mostly answer);
% integers take values across their range, near the ends too; logical and
% char are random. Only double and single can be complex in Octave.
  n = prod(shape);
  switch cls
    case {'double', 'single'}
      kind = rand(n, 1);
      v = round(8 * rand(n, 1)) - 4;
      frac = kind >= 0.4 & kind < 0.8;
      v(frac) = randn(nnz(frac), 1) .* 10 .^ randi([-3 3], nnz(frac), 1);
      specials = [0, -0, Inf, -Inf, NaN, 0.5, -0.5, 2, 1e300, 1e-310];
      special = kind >= 0.95;
      v(special) = specials(randi(numel(specials), nnz(special), 1));
      X = reshape(cast(v, cls), shape);
      if isComplex
        X = complex(X, reshape(cast(round(6 * rand(n, 1)) - 3, cls), shape));
      end
    case 'logical'
      X = reshape(rand(n, 1) < 0.5, shape);
    case 'char'
      X = reshape(char(randi([32 126], n, 1)), shape);
    otherwise
      lo = double(intmin(cls));
      hi = double(intmax(cls));
      v = randi([max(lo, -20) min(hi, 20)], n, 1);
      % intmin itself is left out: rem and mod of intmin by -1 trap in the
      % processor's division, and Octave 7 then retries the instruction
      % for ever.
      ends = rand(n, 1) < 0.1;
      v(ends) = [lo + 1, hi](randi(2, nnz(ends), 1));
      X = reshape(cast(v, cls), shape);
  end
end
