function names = kelo_operators()
% Test support: the eleven operators, arithmetic first.
  names = {'plus', 'minus', 'times', 'rdivide', 'ldivide', ...
           'eq', 'ne', 'gt', 'ge', 'lt', 'le'};
end
