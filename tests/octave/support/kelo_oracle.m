function [re, im] = kelo_oracle(op, A, B)
% Test support: the expected answer of an expanding call, computed plane
% by plane with real arithmetic, one operation at a time, from the
% element formulas of each operator. A real operand has no imaginary
% plane and enters no term through one. Returns the real plane (or the
% logical result) and the imaginary plane, [] where C is real; a complex
% C of two complex arithmetic operands is returned real when every
% imaginary value is zero (+0 or -0), and only then.
  shapeC = result_shape(size(A), size(B));
  cA = iscomplex(A);
  cB = iscomplex(B);
  rA = expand_to(real(A), shapeC);
  rB = expand_to(real(B), shapeC);
  iA = [];
  iB = [];
  if cA, iA = expand_to(imag(A), shapeC); end
  if cB, iB = expand_to(imag(B), shapeC); end
  im = [];
  switch op
    case 'plus'
      re = rA + rB;
      if cA && cB, im = iA + iB; elseif cA, im = iA; elseif cB, im = iB; end
    case 'minus'
      re = rA - rB;
      if cA && cB, im = iA - iB; elseif cA, im = iA; elseif cB, im = -iB; end
    case 'times'
      if cA && cB
        re = (rA .* rB) - (iA .* iB);
        im = (iA .* rB) + (rA .* iB);
      else
        re = rA .* rB;
        if cA, im = iA .* rB; elseif cB, im = rA .* iB; end
      end
    case 'rdivide'
      % A ./ B: B is the divisor; D = (Re B)^2 + (Im B)^2.
      if ~cB
        re = rA ./ rB;
        if cA, im = iA ./ rB; end
      else
        D = (rB .* rB) + (iB .* iB);
        if cA
          re = ((rA .* rB) + (iA .* iB)) ./ D;
          im = ((iA .* rB) - (rA .* iB)) ./ D;
        else
          re = (rA .* rB) ./ D;
          im = ((-rA) .* iB) ./ D;
        end
      end
    case 'ldivide'
      % A .\ B = B ./ A: A is the divisor; D = (Re A)^2 + (Im A)^2.
      if ~cA
        re = rB ./ rA;
        if cB, im = iB ./ rA; end
      else
        D = (rA .* rA) + (iA .* iA);
        if cB
          re = ((rA .* rB) + (iA .* iB)) ./ D;
          im = ((rA .* iB) - (iA .* rB)) ./ D;
        else
          re = (rA .* rB) ./ D;
          im = ((-iA) .* rB) ./ D;
        end
      end
    case 'eq'
      re = rA == rB;
      if cA && cB, re = re & iA == iB; elseif cA, re = re & iA == 0;
      elseif cB, re = re & iB == 0; end
    case 'ne'
      re = rA ~= rB;
      if cA && cB, re = re | iA ~= iB; elseif cA, re = re | iA ~= 0;
      elseif cB, re = re | iB ~= 0; end
    case 'gt'
      re = rA > rB;
    case 'ge'
      re = rA >= rB;
    case 'lt'
      re = rA < rB;
    case 'le'
      re = rA <= rB;
    otherwise
      error('kelo_oracle: unknown operator %s', op);
  end
  if cA && cB && ~isempty(im) && all(im(:) == 0)
    im = [];
  end
end
