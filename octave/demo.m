% Octave host: a short tour of the plug-ins in GNU Octave, with the MEX
% folder on the path (make demo puts it there).

disp('A 3-by-1 column plus a 1-by-4 row is 3-by-4:');
C = kelo_plus([1; 2; 3], [10 20 30 40])

disp('A 2-by-3 matrix times a 1-by-1-by-2 pair of weights is 2-by-3-by-2:');
C = kelo_times([1 2 3; 4 5 6], reshape([1 -1], 1, 1, 2))

disp('Comparisons give logical arrays:');
L = kelo_gt([1; 2; 3], [2 3])

disp('Two complex operands whose imaginary parts cancel come back real:');
C = kelo_plus([1+2i; 3+2i], [5-2i 7-2i]);
printf('  iscomplex(C) = %d, C = %s\n', iscomplex(C), mat2str(C));

disp('Only the real parts order complex operands on the expansion route,');
disp('while a same-size call is Octave''s own (by modulus):');
printf('  kelo_gt([1+3i; 2], [2 1+1i]) = %s\n', mat2str(kelo_gt([1+3i; 2], [2 1+1i])));
printf('  kelo_gt([1+3i 2], [2 1+1i])  = %s\n', mat2str(kelo_gt([1+3i 2], [2 1+1i])));

disp('Shapes that do not expand to each other are refused:');
try
  kelo_minus(ones(2, 3), ones(3, 2));
catch err
  printf('  error: %s\n', err.message);
end
