function shapeC = result_shape(shapeA, shapeB)
% Test support: the expanded shape of two compatible size vectors.
  n = max(numel(shapeA), numel(shapeB));
  shapeA(end + 1:n) = 1;
  shapeB(end + 1:n) = 1;
  shapeC = shapeA;
  shapeC(shapeA == 1) = shapeB(shapeA == 1);
end
