% Benchmarks: what one call costs in GNU Octave, for the functions the host
% answers and the delegating forms of the operators, per class: a call that
% expands (3-by-1 with 1-by-4) and one that needs none (3-by-4 with a
% 1-by-1), each against the host's own function on the same operands, and
% the one-operand form max(A) that an overload also takes. Microseconds
% per call, the median of 5 loops of LOOPS calls.
function octave_call_costs(mexdir, loops, outfile)
  % octave_call_costs(MEXDIR [, LOOPS [, OUTFILE]]): MEXDIR holds the
  % kelo_<name> and kelo_delegating_<op> MEX files.
  if nargin < 2
    loops = 20000;
  end
  addpath(mexdir);
  functions = {'power', 'max', 'min', 'rem', 'mod', 'atan2', 'hypot', 'and', 'or', 'xor'};
  operators = {'plus', 'minus', 'times', 'rdivide', 'ldivide', 'eq', 'ne', 'gt', ...
               'ge', 'lt', 'le'};
  rows = {};
  for f = 1:numel(functions)
    for class = {'double', 'single', 'int16', 'logical'}
      if strcmp(class{1}, 'logical') && ~any(strcmp(functions{f}, {'and', 'or', 'xor', 'max', 'min'}))
        continue;
      end
      rows(end + 1, :) = measure(['kelo_' functions{f}], functions{f}, class{1}, loops); %#ok<AGROW>
    end
  end
  for f = 1:numel(operators)
    for class = {'single', 'int16', 'logical', 'char'}
      rows(end + 1, :) = measure(['kelo_delegating_' operators{f}], operators{f}, ...
                                 class{1}, loops); %#ok<AGROW>
    end
  end
  A = rand(3, 4);
  oneOperand = [time_loop(@() kelo_max(A), loops), time_loop(@() max(A), loops)];

  text = sprintf(['microseconds per call, medians of 5 loops of %d calls, Octave %s\n' ...
                  '%-22s %-8s %10s %10s %7s %10s %10s %7s\n'], loops, OCTAVE_VERSION, ...
                 'deliverable', 'class', 'expanding', 'native', 'ratio', 'none', ...
                 'native', 'ratio');
  for r = 1:size(rows, 1)
    [name, class, t] = rows{r, :};
    text = [text sprintf('%-22s %-8s %10.2f %10.2f %7.2f %10.2f %10.2f %7.2f\n', name, ...
                         class, t(1), t(2), t(1) / t(2), t(3), t(4), t(3) / t(4))]; %#ok<AGROW>
  end
  text = [text sprintf('kelo_max(A), A 3x4: %.2f, max(A): %.2f\n', oneOperand)];
  printf('%s', text);
  if nargin >= 3
    fid = fopen(outfile, 'w');
    fprintf(fid, '%s', text);
    fclose(fid);
    printf('written: %s\n', outfile);
  end
end

% The four costs of one deliverable on one class: kelo expanding, native
% expanding, kelo with a 1-by-1 operand, native with it.
% Each call is written out by name, as a program calls it: a call through a
% handle to a function costs Octave several microseconds more.
function row = measure(deliverable, name, class, loops)
  [column, row4, grid, scalar] = operands(class);
  if ~isequaln(feval(deliverable, column, row4), feval(name, column, row4))
    error('octave_call_costs: %s differs from %s on %s', deliverable, name, class);
  end
  calls = {eval(sprintf('@() %s(column, row4)', deliverable)), ...
           eval(sprintf('@() %s(column, row4)', name)), ...
           eval(sprintf('@() %s(grid, scalar)', deliverable)), ...
           eval(sprintf('@() %s(grid, scalar)', name))};
  t = cellfun(@(f) time_loop(f, loops), calls);
  row = {deliverable, class, t};
end

function [column, row, grid, scalar] = operands(class)
  column = [1; 2; 3];
  row = [2 1 3 1];
  grid = reshape(1:12, 3, 4);
  scalar = 2;
  if strcmp(class, 'logical')
    [column, row, grid, scalar] = deal(column > 1, row > 1, grid > 5, true);
  elseif strcmp(class, 'char')
    [column, row, grid, scalar] = deal(char(column + 96), char(row + 96), ...
                                       char(grid + 96), 'b');
  else
    [column, row, grid, scalar] = deal(cast(column, class), cast(row, class), ...
                                       cast(grid, class), cast(scalar, class));
  end
end

function t = time_loop(f, loops)
  f();
  times = zeros(1, 5);
  for r = 1:5
    started = tic();
    for k = 1:loops
      f();
    end
    times(r) = toc(started);
  end
  t = median(times) / loops * 1e6;
end
