function [shapeA, shapeB] = random_shape_pair(maxDims, maxExtent)
% Test support: two compatible size vectors. A result shape of 2 to
% maxDims dimensions with extents 0 to maxExtent is drawn first; then each
% operand keeps an extent or has it set to 1 (never both at once, so that
% most pairs differ), and its trailing dimensions may all become 1, which
% Octave drops, so that the dimension counts differ too.
  dims = randi([2 maxDims]);
  shapeC = randi([0 maxExtent], 1, dims);
  shapeA = shapeC;
  shapeB = shapeC;
  for d = 1:dims
    r = rand();
    if r < 0.35
      shapeA(d) = 1;
    elseif r < 0.7
      shapeB(d) = 1;
    end
  end
  if rand() < 0.3
    shapeA(randi([2 dims]):end) = 1;
  elseif rand() < 0.3
    shapeB(randi([2 dims]):end) = 1;
  end
end
