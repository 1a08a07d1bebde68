function ok = expect_host_answer(actual, expected, A, B, label)
% Test support: one check that an expanding call of real operands gives
% Octave's own answer to the bit. Where both operands are NaN, IEEE 754
% leaves open which NaN propagates, and the compiler may swap the operands
% of + and * (Octave's loops and the plug-in's differ there), so those
% elements need only be NaN; everywhere else sign and payload count.
  if isa(actual, 'double') && isa(expected, 'double') && ...
     isequal(size(actual), size(expected))
    bothNaN = isnan(expand_to(A, size(expected))) & ...
              isnan(expand_to(B, size(expected)));
    actual(bothNaN & isnan(actual)) = NaN;
    expected(bothNaN) = NaN;
  end
  [same, why] = same_array(actual, expected);
  ok = expect_true(same, [label ': ' why]);
end
