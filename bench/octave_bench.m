% Benchmarks: in GNU Octave, kelo_plus against native a + b, bsxfun(@plus),
% the host floor (a MEX file that only creates and fills C) and the read
% floor (the same after reading every element of A and B once, as any
% plug-in that computes C must), and kelo_gt against a > b and the logical
% floors, per shape; then, where MEXDIR holds them, the ten functions the
% host answers against its own broadcasting and bsxfun.
function octave_bench(mexdir, repeats, csvfile)
  % octave_bench(MEXDIR [, REPEATS [, CSVFILE]]): MEXDIR holds kelo_plus.mex.
  % Prints the median time of REPEATS samples per call (default 21) in ns
  % per element of C and the ratios of kelo_plus to the others.
  if nargin < 2
    repeats = 21;
  end
  here = fileparts(mfilename('fullpath'));
  floordir = tempname();
  mkdir(floordir);
  mkoctfile('--mex', fullfile(here, 'host_floor.cpp'), '-o', ...
            fullfile(floordir, 'kelo_bench_floor'));
  addpath(mexdir);
  addpath(floordir);

  shapes = {'S1', [1000 1], [1 1000];
            'S2', [1 1000], [1000 1];
            'S3', [3 1], [1 300000];
            'S4', [300000 1], [1 3];
            'S5', [1000 1000], [1 1000];
            'S6', [1000 1000], [1000 1];
            'S7', [100 100 100], [1 100 1];
            'S8', [2 3 4 5 6 7], [2 1 4 1 6 1];
            'S9', [2 100000], [2 1];
            'S10', [1 200000], [7 1];
            'S11', [4 8 1 500], [4 1 64 1];
            'S12', [17 60000], [1 60000];
            'S13', [50 20000], [1 20000];
            'S14', [513 2000], [1 2000];
            'S15', 4 * ones(1, 8), [4 1 4 1 4 1 4 1];
            'S16', [7 1], [7 200000];
            'S17', [4 1 4 1 4 1 4 1], [1 4 1 4 1 4 1 4]};
  rand('state', 1);
  printf('ns per element of C, medians of %d samples\n', repeats);
  printf('%-5s %9s %8s %8s %8s %8s %8s  %8s %8s %8s %8s | %8s %8s %8s %8s  %8s %8s\n', ...
         'shape', 'elements', 'kelo', 'a+b', 'bsxfun', 'floor', 'rfloor', 'k/(a+b)', ...
         'k/bsxfun', 'k/floor', 'k/rfloor', 'kelo_gt', 'a>b', 'floor', 'rfloor', ...
         'gt/floor', 'gt/rfl');
  measured = {};
  for s = 1:size(shapes, 1)
    a = rand(shapes{s, 2});
    b = rand(shapes{s, 3});
    c = a + b;
    if ! isequal(kelo_plus(a, b), c)
      error('octave_bench: kelo_plus differs from a + b on %s', shapes{s, 1});
    end
    if ! isequal(kelo_gt(a, b), a > b)
      error('octave_bench: kelo_gt differs from a > b on %s', shapes{s, 1});
    end
    n = numel(c);
    % Calls per sample, so that small results still give samples of about
    % a millisecond.
    calls = max(1, round(2e5 / n));
    t = sample({@() kelo_plus(a, b), @() a + b, @() bsxfun(@plus, a, b), ...
                @() kelo_bench_floor(a, b), @() kelo_gt(a, b), @() a > b, ...
                @() kelo_bench_floor(a, b, 1), @() kelo_bench_floor(a, b, 0, 1), ...
                @() kelo_bench_floor(a, b, 1, 1)}, calls, repeats) / n;
    [t_kelo, t_native, t_bsxfun, t_floor] = deal(t(1), t(2), t(3), t(4));
    [t_gt, t_native_gt, t_floor_gt] = deal(t(5), t(6), t(7));
    [t_read, t_read_gt] = deal(t(8), t(9));
    printf('%-5s %9d %8.3f %8.3f %8.3f %8.3f %8.3f  %8.2f %8.2f %8.2f %8.2f | %8.3f %8.3f %8.3f %8.3f  %8.2f %8.2f\n', ...
           shapes{s, 1}, n, t_kelo, t_native, t_bsxfun, t_floor, t_read, ...
           t_kelo / t_native, t_kelo / t_bsxfun, t_kelo / t_floor, t_kelo / t_read, ...
           t_gt, t_native_gt, t_floor_gt, t_read_gt, t_gt / t_floor_gt, t_gt / t_read_gt);
    measured(end + 1, :) = {shapes{s, 1}, n, t_kelo, t_native, t_bsxfun, t_floor, ...
                            t_gt, t_native_gt, t_floor_gt, t_read, t_read_gt};
  end
  if nargin >= 3
    fid = fopen(csvfile, 'w');
    fprintf(fid, ['shape,elements,kelo_ns,native_ns,bsxfun_ns,floor_ns,kelo_over_native,' ...
                  'kelo_over_bsxfun,kelo_over_floor,gt_ns,native_gt_ns,floor_logical_ns,' ...
                  'gt_over_floor,read_floor_ns,kelo_over_read_floor,' ...
                  'read_floor_logical_ns,gt_over_read_floor\n']);
    for r = 1:size(measured, 1)
      [name, n, k, p, x, f, g, pg, fg, rf, rg] = measured{r, :};
      fprintf(fid, '%s,%d,%.4f,%.4f,%.4f,%.4f,%.3f,%.3f,%.3f,%.4f,%.4f,%.4f,%.3f,%.4f,%.3f,%.4f,%.3f\n', ...
              name, n, k, p, x, f, k / p, k / x, k / f, g, pg, fg, g / fg, rf, k / rf, rg, g / rg);
    end
    fclose(fid);
    printf('written: %s\n', csvfile);
  end
  if exist(fullfile(mexdir, ['kelo_power.' mexext()]), 'file')
    delegating_bench(shapes, repeats, csvfile_for_functions(nargin, csvfile));
  end
  rmpath(floordir);
  confirm_recursive_rmdir(false);
  rmdir(floordir, 's');
end

function file = csvfile_for_functions(given, csvfile)
  file = '';
  if given >= 3
    file = regexprep(csvfile, '\.csv$', '_functions.csv');
  end
end

% The ten functions that the host answers, on S1, S3, S5 and S8: kelo_<name>
% (expansion by copy, then the host's function on the equal-shaped pair)
% against the host's own broadcasting and bsxfun, in ns per element of C.
% Positive doubles for the arithmetic, logical operands (a > 0.5) for
% and, or and xor. Targets: power atan2 hypot rem mod within 1.3 times the
% native broadcast, max min and or xor within 2.0 times.
function delegating_bench(shapes, repeats, csvfile)
  names = {'power', 'atan2', 'hypot', 'rem', 'mod', 'max', 'min', 'and', 'or', 'xor'};
  targets = [1.3 1.3 1.3 1.3 1.3 2.0 2.0 2.0 2.0 2.0];
  chosen = shapes(ismember(shapes(:, 1), {'S1', 'S3', 'S5', 'S8'}), :);
  printf('\nfunctions the host answers: ns per element of C, medians of %d samples\n', repeats);
  printf('%-6s %-5s %9s %8s %8s %8s  %8s %8s %6s\n', 'name', 'shape', 'elements', ...
         'kelo', 'native', 'bsxfun', 'k/native', 'k/bsxfun', 'target');
  rows = {};
  for f = 1:numel(names)
    name = names{f};
    native = str2func(name);
    kelo = str2func(['kelo_' name]);
    for s = 1:size(chosen, 1)
      a = rand(chosen{s, 2}) + 0.5;
      b = rand(chosen{s, 3}) + 0.5;
      if any(strcmp(name, {'and', 'or', 'xor'}))
        a = a > 1;
        b = b > 1;
      end
      c = native(a, b);
      if ! isequaln(kelo(a, b), c)
        error('octave_bench: kelo_%s differs from %s(a, b) on %s', name, name, chosen{s, 1});
      end
      n = numel(c);
      calls = max(1, round(2e5 / n));
      % Octave's xor, a function file, broadcasts at microseconds per
      % element: where one round of the three takes seconds, 5 samples.
      started = tic();
      bsxfun(native, a, b);
      native(a, b);
      samples = repeats;
      if toc(started) * calls > 1
        samples = min(repeats, 5);
      end
      t = sample({@() kelo(a, b), @() native(a, b), @() bsxfun(native, a, b)}, ...
                 calls, samples) / n;
      printf('%-6s %-5s %9d %8.3f %8.3f %8.3f  %8.2f %8.2f %6.1f\n', name, chosen{s, 1}, ...
             n, t(1), t(2), t(3), t(1) / t(2), t(1) / t(3), targets(f));
      rows(end + 1, :) = {name, chosen{s, 1}, n, t(1), t(2), t(3), targets(f)};
    end
  end
  if ! isempty(csvfile)
    fid = fopen(csvfile, 'w');
    fprintf(fid, 'name,shape,elements,kelo_ns,native_ns,bsxfun_ns,kelo_over_native,kelo_over_bsxfun,target\n');
    for r = 1:size(rows, 1)
      [name, shape, n, k, p, x, target] = rows{r, :};
      fprintf(fid, '%s,%s,%d,%.4f,%.4f,%.4f,%.3f,%.3f,%.1f\n', name, shape, n, k, p, x, ...
              k / p, k / x, target);
    end
    fclose(fid);
    printf('written: %s\n', csvfile);
  end
end

% Median over `repeats` samples of the time of `calls` calls of each
% function, in ns per call. The functions take turns within every round, so
% that the allocator's state and the machine's load fall on all alike.
function t = sample(fs, calls, repeats)
  for j = 1:numel(fs)
    c = fs{j}();  % warm up: first call, loaded MEX file, allocator
  end
  times = zeros(repeats, numel(fs));
  for r = 1:repeats
    for j = 1:numel(fs)
      f = fs{j};
      started = tic();
      for k = 1:calls
        c = f();
      end
      times(r, j) = toc(started);
    end
  end
  t = median(times, 1) / calls * 1e9;
end
