% Benchmarks: the 24 names whose answer is the host's or fixed by it, in GNU
% Octave, one process's samples: kelo_<name> for the 13 functions and
% kelo_delegating_<op> for the 11 operators, each against Octave's own
% broadcasting f(A, B) and against the repmat line builtin(f, repmat(A, ...),
% repmat(B, ...)) timed as a whole; and, for the direct names (and, or, xor,
% max, min), kelo_plus and A + B on the same operands, kelo_plus being the
% reference those are held to. The calls of one case take turns in every
% round (bench/time_rounds.m); bench/octave_function_ratios_combine.m takes
% the medians over the rounds of several processes.
function octave_function_ratios(mexdir, rounds, rawfile, process, only)
  % octave_function_ratios(MEXDIR, ROUNDS, RAWFILE [, PROCESS [, ONLY]]):
  % MEXDIR holds the MEX files; RAWFILE gets one line per case and round (ms
  % per call) and one per name and class the host refuses. PROCESS (from 1)
  % shifts which call goes first; ONLY, a cell of names, keeps those alone.
  if nargin < 4
    process = 1;
  end
  if nargin < 5
    only = {};
  end
  addpath(mexdir);
  direct = {'and', 'or', 'xor', 'max', 'min'};
  functions = {'power', 'max', 'min', 'rem', 'mod', 'atan2', 'hypot', 'and', 'or', ...
               'xor', 'bitand', 'bitor', 'bitxor'};
  operators = {'plus', 'minus', 'times', 'rdivide', 'ldivide', 'eq', 'ne', 'gt', 'ge', ...
               'lt', 'le'};
  names = [functions operators];
  classes = {'double', 'single', 'int16', 'logical'};
  shapes = {'S1', [1000 1], [1 1000];
            'S3', [3 1], [1 300000];
            'S5', [1000 1000], [1 1000];
            'S8', [2 3 4 5 6 7], [2 1 4 1 6 1];
            'T1', [1e6 1], [1 2];
            'T2', [2 1e5], [2 1]};
  % The shapes of the first measurement of the route, double only, for the
  % names it covered.
  earlier = {'E1', [2000 1], [1 2000], {'max', 'min', 'and', 'or', 'power', 'rem', ...
                                        'mod', 'atan2', 'hypot'};
             'E2', [100 1 50], [1 200 1], {'max', 'min', 'and', 'or'}};
  if ! isempty(only)
    names = names(ismember(names, only));
    for e = 1:rows(earlier)
      earlier{e, 4} = earlier{e, 4}(ismember(earlier{e, 4}, only));
    end
  end
  cases = {};
  for f = 1:numel(names)
    for c = 1:numel(classes)
      for s = 1:rows(shapes)
        cases(end + 1, :) = [names(f), classes(c), shapes(s, :)]; %#ok<AGROW>
      end
    end
  end
  for e = 1:rows(earlier)
    for f = 1:numel(earlier{e, 4})
      cases(end + 1, :) = [earlier{e, 4}(f), {'double'}, earlier(e, 1:3)]; %#ok<AGROW>
    end
  end

  rand('state', 100 + process);
  fid = fopen(rawfile, 'w');
  fprintf(fid, 'row,name,kind,shape,class,elements,kelo_ms,repmat_ms,native_ms,plus_ms,native_plus_ms,note\n');
  refused = {};
  started = tic();
  for i = 1:rows(cases)
    [name, cls, label, shapeA, shapeB] = cases{i, :};
    isOperator = any(strcmp(name, operators));
    isDirect = any(strcmp(name, direct));
    kind = 'function';
    if isOperator
      kind = 'delegating';
      kelo = str2func(['kelo_delegating_' name]);
    else
      kelo = str2func(['kelo_' name]);
      if isDirect
        kind = 'direct';
      end
    end
    key = [name ' ' cls];
    if any(strcmp(key, refused))
      continue;
    end
    % The host decides which classes its function takes.
    try
      builtin(name, cast_to(cls, [1 2]), cast_to(cls, [1 1]));
    catch err
      refused{end + 1} = key; %#ok<AGROW>
      fprintf(fid, 'refused,%s,%s,,%s,,,,,,,%s\n', name, kind, cls, ...
              strrep(err.message, ',', ';'));
      printf('%s %s: refused by the host (%s)\n', name, cls, err.message);
      continue;
    end
    [a, b] = operands(name, shapeA, shapeB, cls);
    native = str2func(name);
    repA = max(shapeA, shapeB) ./ shapeA;
    repB = max(shapeA, shapeB) ./ shapeB;
    expected = builtin(name, repmat(a, repA), repmat(b, repB));
    answer = kelo(a, b);
    if ! isequaln(answer, expected) || ! strcmp(class(answer), class(expected))
      error('octave_function_ratios: %s differs from the repmat line on %s, %s', ...
            func2str(kelo), label, cls);
    end
    clear answer expected;
    % Octave's bit functions do not broadcast, and its xor file goes
    % through bsxfun at microseconds per element on some shapes: such a
    % call is timed once, in the first process, not in every round.
    note = '';
    once = NaN;
    try
      clock = tic();
      native(a, b);
      once = toc(clock);
    catch
      note = 'no native broadcast';
    end
    calls = {@() kelo(a, b), @() builtin(name, repmat(a, repA), repmat(b, repB)), ...
             @() native(a, b)};
    timedOnce = isnan(once) || once > 0.25;
    if timedOnce
      calls{3} = @() 0;
    end
    if once > 0.25
      note = 'native timed once';
      if process > 1
        once = NaN;
      end
    end
    if isDirect
      calls = [calls, {@() kelo_plus(a, b), @() a + b}]; %#ok<AGROW>
    end
    n = prod(max(shapeA, shapeB));
    [~, times] = time_rounds(calls, rounds, max(1, round(2e5 / n)), process - 1);
    times = times * 1e3;
    if timedOnce
      times(:, 3) = once * 1e3;
    end
    if ! isDirect
      times(:, 4:5) = NaN;
    end
    for r = 1:rounds
      fprintf(fid, 'sample,%s,%s,%s,%s,%d,%.5f,%.5f,%.5f,%.5f,%.5f,%s\n', name, kind, ...
              label, cls, n, times(r, :), note);
    end
    t = median(times, 1);
    printf('[%d/%d %4.0fs] %-7s %-2s %-7s kelo %8.3f ms  /repmat %5.2f  /native %5.2f', ...
           i, rows(cases), toc(started), name, label, cls, t(1), t(1) / t(2), t(1) / t(3));
    if isDirect
      printf('  /kelo_plus %5.2f', t(1) / t(4));
    end
    printf('\n');
    fflush(stdout);
  end
  fclose(fid);
end

function x = cast_to(cls, x)
  if strcmp(cls, 'logical')
    x = x > 1.5;
  else
    x = cast(x, cls);
  end
end

% Operands that give each function meaningful work in every class: no NaN
% (and, or, xor take none), nonzero divisors (never an integer minimum by
% -1), positive bases with small exponents (real powers), whole numbers for
% the bit functions, signed values of overlapping ranges where signs and
% ties matter; logical operands hold both values.
function [a, b] = operands(name, shapeA, shapeB, cls)
  switch name
    case 'power'
      a = rand(shapeA) * 10 + 0.5;
      b = rand(shapeB) * 3;
    case {'rem', 'mod', 'rdivide'}
      a = rand(shapeA) * 200 - 100;
      b = rand(shapeB) * 9 + 1;
    case 'ldivide'
      a = rand(shapeA) * 9 + 1;
      b = rand(shapeB) * 200 - 100;
    case {'and', 'or', 'xor'}
      % About half of each operand zero.
      a = (rand(shapeA) > 0.5) .* (rand(shapeA) * 200 - 100);
      b = (rand(shapeB) > 0.5) .* (rand(shapeB) * 200 - 100);
    case {'bitand', 'bitor', 'bitxor'}
      a = floor(rand(shapeA) * 1000);
      b = floor(rand(shapeB) * 1000);
    otherwise
      a = rand(shapeA) * 200 - 100;
      b = rand(shapeB) * 200 - 100;
  end
  if strcmp(cls, 'logical')
    a = rand(shapeA) > 0.5;
    b = rand(shapeB) > 0.5;
  else
    a = cast(a, cls);
    b = cast(b, cls);
  end
end
