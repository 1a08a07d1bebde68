function ok = expect_true(condition, label)
% Test support: records one check; a failure prints its label.
  global kelo_suite
  ok = isequal(condition, true);
  if ok
    kelo_suite.passed += 1;
  else
    kelo_suite.failed += 1;
    printf('FAIL: %s\n', label);
  end
end
