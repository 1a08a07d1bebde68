function start_suite(name)
% Test support: opens a suite. Counts start at zero, and the random
% generators get a fixed seed (KELO_OCTAVE_SEED overrides it) so that a
% failure can be replayed.
  global kelo_suite
  seed = str2double(getenv('KELO_OCTAVE_SEED'));
  if isnan(seed)
    seed = 20261221;
  end
  rand('state', seed);
  randn('state', seed);
  kelo_suite = struct('name', name, 'passed', 0, 'failed', 0, 'seed', seed);
  printf('%s (seed %d)\n', name, seed);
end
