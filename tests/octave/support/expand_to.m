function X = expand_to(X, shapeC)
% Test support: the operand repeated along its extent-1 dimensions to the
% result's shape, by repmat, so that the oracle never relies on the
% broadcasting under test.
  shapeX = size(X);
  shapeX(end + 1:numel(shapeC)) = 1;
  shapeC(end + 1:numel(shapeX)) = 1;
  repeats = ones(1, numel(shapeC));
  stretched = shapeX == 1 & shapeC ~= 1;
  repeats(stretched) = shapeC(stretched);
  X = repmat(X, repeats);
end
