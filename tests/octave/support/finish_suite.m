function finish_suite()
% Test support: prints the summary line and ends Octave, non-zero when
% any check failed.
  global kelo_suite
  printf('%s: %d passed, %d failed\n', kelo_suite.name, kelo_suite.passed, ...
         kelo_suite.failed);
  exit(kelo_suite.failed > 0);
end
