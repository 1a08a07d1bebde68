% Benchmarks: the delegating route in GNU Octave against the line a user
% writes by hand, builtin(f, repmat(A, ...), repmat(B, ...)) timed as a
% whole (repmat included), and against Octave's own broadcasting f(A, B),
% for the functions the host answers, per shape and class. Milliseconds
% per call, the median of SAMPLES rounds in which the three take turns, the
% first place rotating (bench/time_rounds.m).
function octave_repmat_line(mexdir, samples, outfile, header)
  % octave_repmat_line(MEXDIR [, SAMPLES [, OUTFILE [, HEADER]]]): MEXDIR
  % holds the kelo_<name> MEX files; OUTFILE gets the table as text, after
  % HEADER (the machine's state, as the caller knows it).
  if nargin < 2
    samples = 7;
  end
  addpath(mexdir);
  names = {'power', 'max', 'min', 'rem', 'mod', 'atan2', 'hypot', 'and', 'or', 'xor'};
  shapes = {'2000x1 with 1x2000', [2000 1], [1 2000];
            '100x1x50 with 1x200x1', [100 1 50], [1 200 1];
            '1e6x1 with 1x2', [1e6 1], [1 2];
            '2x1e5 with 2x1', [2 1e5], [2 1]};
  classes = {'double', 'single', 'int16', 'logical'};
  rand('state', 7);
  if nargin < 4
    header = '';
  end
  text = sprintf(['%sms per call, medians of %d rounds, Octave %s\n' ...
                  '%-6s %-22s %-8s %9s %9s %9s %8s %8s\n'], header, samples, OCTAVE_VERSION, ...
                 'name', 'shape', 'class', 'kelo', 'repmat', 'native', 'k/repmat', ...
                 'k/native');
  printf('%s', text);
  worst = 0;
  for f = 1:numel(names)
    name = names{f};
    kelo = str2func(['kelo_' name]);
    native = str2func(name);
    for c = 1:numel(classes)
      for s = 1:rows(shapes)
        [label, shapeA, shapeB] = shapes{s, :};
        [a, b] = operands(shapeA, shapeB, classes{c});
        repA = max(shapeA, shapeB) ./ shapeA;
        repB = max(shapeA, shapeB) ./ shapeB;
        try
          expected = builtin(name, repmat(a, repA), repmat(b, repB));
        catch
          continue;  % the host's function takes no such pair
        end
        if ! isequaln(kelo(a, b), expected) || ! strcmp(class(kelo(a, b)), class(expected))
          error('octave_repmat_line: kelo_%s differs from the repmat line on %s, %s', ...
                name, label, classes{c});
        end
        calls = {@() kelo(a, b), @() builtin(name, repmat(a, repA), repmat(b, repB)), ...
                 @() native(a, b)};
        % Octave's xor file broadcasts through bsxfun at microseconds per
        % element: it is timed once.
        rounds = samples;
        if strcmp(name, 'xor')
          calls{3} = @() 0;
        end
        t = time_rounds(calls, rounds) * 1e3;
        if strcmp(name, 'xor')
          started = tic(); native(a, b); t(3) = toc(started) * 1e3;
        end
        row = sprintf('%-6s %-22s %-8s %9.3f %9.3f %9.3f %8.2f %8.2f\n', name, label, ...
                      classes{c}, t(1), t(2), t(3), t(1) / t(2), t(1) / t(3));
        printf('%s', row);
        text = [text row]; %#ok<AGROW>
        worst = max(worst, t(1) / t(2));
      end
    end
  end
  text = [text sprintf('largest kelo / repmat line: %.2f\n', worst)];
  printf('largest kelo / repmat line: %.2f\n', worst);
  if nargin >= 3
    fid = fopen(outfile, 'w');
    fprintf(fid, '%s', text);
    fclose(fid);
    printf('written: %s\n', outfile);
  end
end

% Values away from zero and NaN, so that every function answers; logical
% operands hold both values.
function [a, b] = operands(shapeA, shapeB, class)
  a = rand(shapeA) * 100 + 1;
  b = rand(shapeB) * 10 + 1;
  if strcmp(class, 'logical')
    a = a > 50;
    b = b > 5;
  else
    a = cast(a, class);
    b = cast(b, class);
  end
end
