function [C, failed, message] = delegating_reference(name, A, B)
% Test support: the host's own answer for the call as an old host sees
% it: builtin(name, A2, B2) on the pair expanded by repmat where the
% shapes need expansion, the call as given otherwise. failed is true (C
% empty) where that call raises.
  C = [];
  failed = false;
  message = '';
  try
    sa = size(A);
    sb = size(B);
    sa(end + 1:numel(sb)) = 1;
    sb(end + 1:numel(sa)) = 1;
    if numel(A) ~= 1 && numel(B) ~= 1 && ~isequal(size(A), size(B))
      shapeC = max(sa, sb);
      shapeC(sa == 0 | sb == 0) = 0;
      C = builtin(name, expanded(A, shapeC), expanded(B, shapeC));
    else
      C = builtin(name, A, B);
    end
  catch err
    failed = true;
    message = err.message;
  end
end

function X2 = expanded(X, shapeC)
  % An operand that has C's shape already is passed as it is.
  shapeX = size(X);
  shapeX(end + 1:numel(shapeC)) = 1;
  shapeC(end + 1:numel(shapeX)) = 1;
  if isequal(shapeX, shapeC)
    X2 = X;
    return;
  end
  % Octave hands the function a complex array that a MEX file made, and
  % whose imaginary parts are all zero (or that has no elements), as a
  % real one, as its repmat narrows the expanded operand.
  X2 = expand_to(X, shapeC);
end
