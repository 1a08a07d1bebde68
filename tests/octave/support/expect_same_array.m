function ok = expect_same_array(actual, expected, label)
% Test support: one check that two arrays are identical to the bit.
  [same, why] = same_array(actual, expected);
  ok = expect_true(same, [label ': ' why]);
end
