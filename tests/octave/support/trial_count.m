function n = trial_count(n)
% Test support: how many random trials a loop runs. KELO_OCTAVE_QUICK=1
% cuts them to a twentieth, for runs under valgrind.
  if ~isempty(getenv('KELO_OCTAVE_QUICK'))
    n = max(2, ceil(n / 20));
  end
end
