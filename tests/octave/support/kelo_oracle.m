function [re, im, openRe, openIm] = kelo_oracle(op, A, B)
% Test support: the expected answer of an expanding call, computed plane
% by plane with real arithmetic, one operation at a time, from the
% element formulas of each operator. A real operand has no imaginary
% plane and enters no term through one. Returns the real plane (or the
% logical result) and the imaginary plane, [] where C is real; a complex
% C of two complex arithmetic operands is returned real when every
% imaginary value is zero (+0 or -0), and only then.
%
% openRe and openIm mark the NaNs whose bits the formula leaves open: one
% that an operation produced (0/0, Inf-Inf) or that came from two
% differing NaNs meeting. Any other NaN entered alone and keeps its
% payload, its sign flipped only where the formula negates it.
  shapeC = result_shape(size(A), size(B));
  cA = iscomplex(A);
  cB = iscomplex(B);
  rA = traced(expand_to(real(A), shapeC));
  rB = traced(expand_to(real(B), shapeC));
  iA = [];
  iB = [];
  if cA, iA = traced(expand_to(imag(A), shapeC)); end
  if cB, iB = traced(expand_to(imag(B), shapeC)); end
  im = [];
  switch op
    case 'plus'
      re = add(rA, rB);
      if cA && cB, im = add(iA, iB); elseif cA, im = iA; elseif cB, im = iB; end
    case 'minus'
      re = sub(rA, rB);
      if cA && cB, im = sub(iA, iB); elseif cA, im = iA; elseif cB, im = neg(iB); end
    case 'times'
      if cA && cB
        re = sub(mul(rA, rB), mul(iA, iB));
        im = add(mul(iA, rB), mul(rA, iB));
      else
        re = mul(rA, rB);
        if cA, im = mul(iA, rB); elseif cB, im = mul(rA, iB); end
      end
    case 'rdivide'
      % A ./ B: B is the divisor; D = (Re B)^2 + (Im B)^2.
      if ~cB
        re = dvd(rA, rB);
        if cA, im = dvd(iA, rB); end
      else
        D = add(mul(rB, rB), mul(iB, iB));
        if cA
          re = dvd(add(mul(rA, rB), mul(iA, iB)), D);
          im = dvd(sub(mul(iA, rB), mul(rA, iB)), D);
        else
          re = dvd(mul(rA, rB), D);
          im = dvd(mul(neg(rA), iB), D);
        end
      end
    case 'ldivide'
      % A .\ B = B ./ A: A is the divisor; D = (Re A)^2 + (Im A)^2.
      if ~cA
        re = dvd(rB, rA);
        if cB, im = dvd(iB, rA); end
      else
        D = add(mul(rA, rA), mul(iA, iA));
        if cB
          re = dvd(add(mul(rA, rB), mul(iA, iB)), D);
          im = dvd(sub(mul(rA, iB), mul(iA, rB)), D);
        else
          re = dvd(mul(rA, rB), D);
          im = dvd(mul(neg(iA), rB), D);
        end
      end
    case 'eq'
      [rA, rB, iA, iB] = values(rA, rB, iA, iB);
      re = rA == rB;
      if cA && cB, re = re & iA == iB; elseif cA, re = re & iA == 0;
      elseif cB, re = re & iB == 0; end
    case 'ne'
      [rA, rB, iA, iB] = values(rA, rB, iA, iB);
      re = rA ~= rB;
      if cA && cB, re = re | iA ~= iB; elseif cA, re = re | iA ~= 0;
      elseif cB, re = re | iB ~= 0; end
    case 'gt'
      re = rA.v > rB.v;
    case 'ge'
      re = rA.v >= rB.v;
    case 'lt'
      re = rA.v < rB.v;
    case 'le'
      re = rA.v <= rB.v;
    otherwise
      error('kelo_oracle: unknown operator %s', op);
  end
  openRe = false(size(re));
  openIm = [];
  if isstruct(re)
    openRe = re.o;
    re = re.v;
  end
  if ~isempty(im)
    openIm = im.o;
    im = im.v;
  end
  if cA && cB && ~isempty(im) && all(im(:) == 0)
    im = [];
    openIm = [];
  end
end

% A plane of values with no open NaN yet.
function x = traced(v)
  x = struct('v', v, 'o', false(size(v)));
end

% The plain values of traced planes; a missing plane stays [].
function varargout = values(varargin)
  varargout = varargin;
  for k = 1:nargin
    if isstruct(varargin{k}), varargout{k} = varargin{k}.v; end
  end
end

% One operation on two traced planes of the same size.
function z = traced_op(f, x, y)
  v = f(x.v, y.v);
  nx = isnan(x.v);
  ny = isnan(y.v);
  differ = nx & ny & reshape(typecast(x.v(:), 'uint64') ~= ...
                             typecast(y.v(:), 'uint64'), size(v));
  z = struct('v', v, 'o', x.o | y.o | differ | (~nx & ~ny & isnan(v)));
end

function z = add(x, y), z = traced_op(@plus, x, y); end
function z = sub(x, y), z = traced_op(@minus, x, y); end
function z = mul(x, y), z = traced_op(@times, x, y); end
function z = dvd(x, y), z = traced_op(@rdivide, x, y); end
function z = neg(x), z = struct('v', -x.v, 'o', x.o); end
