function X = random_operand(shape, isComplex)
% Test support: a random operand; a complex one is made by complex() as
% the last step, since Octave narrows a complex array whose imaginary
% parts are all zero as soon as it is indexed or reshaped.
  X = random_values(shape);
  if isComplex
    X = complex(X, random_values(shape));
  end
end
