% Benchmarks: the timing of calls that take turns, shared by the Octave
% benchmarks. The functions take turns within a round, and the round's first
% place rotates: the call that follows another of a different footprint pays
% for the pages that one left (a fixed order measured the first function of
% each round up to twice as slow).
function [t, times] = time_rounds(fs, rounds, calls, offset)
  % [T, TIMES] = time_rounds(FS, ROUNDS [, CALLS [, OFFSET]]): FS is a cell
  % of functions of no argument. TIMES(r, j) is the time in seconds of one
  % call of FS{j} in round r, averaged over CALLS calls in a row (default 1,
  % for results too small to time one by one); T is its median per
  % function. OFFSET shifts which function goes first in round 1, so that
  % processes of few rounds each start at different places.
  if nargin < 3
    calls = 1;
  end
  if nargin < 4
    offset = 0;
  end
  for j = 1:numel(fs)
    fs{j}();  % warm up: first call, loaded MEX file, allocator
  end
  n = numel(fs);
  times = zeros(rounds, n);
  for r = 1:rounds
    for k = 0:n - 1
      j = mod(r + offset + k, n) + 1;
      f = fs{j};
      started = tic();
      for i = 1:calls
        f();
      end
      times(r, j) = toc(started) / calls;
    end
  end
  t = median(times, 1);
end
