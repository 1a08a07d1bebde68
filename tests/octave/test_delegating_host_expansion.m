% Octave suite: the delegating route on results large enough that Octave's
% own indexing expands an operand repeated along short dimensions, while
% one repeated along a long dimension, one whose runs are short and a
% complex one are still copied by kelo: both ways in one call, every plain
% class, mixed pairs, N-d shapes, both sides of the size at which the
% route changes ways, and operands Octave stores in forms of its own (a
% range, a double-quoted string, a diagonal matrix). Every answer must be
% the host's on the pair expanded by repmat, bit for bit (NaN payloads, a
% signalling NaN and signed zeros among the doubles); the inputs must come
% back unchanged, and a function named subsref first on the path must
% never be reached.
start_suite('delegating route, operands expanded by the host''s indexing');
quick = ~isempty(getenv('KELO_OCTAVE_QUICK'));

% name, A's shape, B's shape. C holds at least 65536 elements except where
% the row says otherwise.
shapes = {'column with row',            [300 1],         [1 300];
          'C''s shape with a row',      [300 300],       [1 300];
          'long repeat copied',         [70000 1],       [1 2];
          'long repeat, other side',    [1 3],           [40000 1];
          'N-d both repeated',          [100 1 20],      [1 60 1];
          'five dimensions',            [80 1 10 1 4],   [1 12 1 9 1];
          'short runs copied',          [8 1 10 1 30],   [1 12 1 9 1];
          'short column copied',        [3 1],           [1 30000];
          'at the size',                [256 1],         [1 256];
          'below the size (65280)',     [255 1],         [1 256];
          'empty C with long extents',  [0 1],           [1 70000]};
classes = {'double', 'single', 'int8', 'uint8', 'int16', 'uint16', 'int32', ...
           'uint32', 'int64', 'uint64', 'logical', 'char'};
if quick
  classes = {'double', 'int16', 'logical', 'char'};
end

% Doubles with payloads and signed zeros; every other class from its own
% generator (integers near both ends of their range).
function X = operand(shape, cls)
  if strcmp(cls, 'double')
    X = random_values(shape);
  else
    X = random_of_class(shape, cls, false);
  end
end

% A function whose host answer every pair of these classes has: eq for
% every class pair, plus for the pairs the host adds, power and hypot on
% floating point.
function names = functions_for(ca, cb)
  floating = {'double', 'single'};
  names = {'kelo_delegating_eq'};
  if strcmp(ca, cb) || any(strcmp(ca, floating)) || any(strcmp(cb, floating))
    names{end + 1} = 'kelo_delegating_plus';
  end
  if any(strcmp(ca, floating)) && any(strcmp(cb, floating))
    names = [names, {'kelo_power', 'kelo_hypot'}];
  end
end

function check_pair(A, B, names)
  A0 = A;
  B0 = B;
  for k = 1:numel(names)
    kelo = str2func(names{k});
    name = regexprep(names{k}, '^kelo_(delegating_)?', '');
    check_delegated_call(name, kelo, A, B);
  end
  expect_true(same_array(A, A0) && same_array(B, B0), ...
              sprintf('%s %s with %s %s: the inputs are unchanged', class(A), ...
                      mat2str(size(A)), class(B), mat2str(size(B))));
end

% Every class with itself and with double, on every shape.
for s = 1:rows(shapes)
  [label, shapeA, shapeB] = shapes{s, :};
  printf('%s: %s with %s\n', label, mat2str(shapeA), mat2str(shapeB));
  for c = 1:numel(classes)
    cls = classes{c};
    check_pair(operand(shapeA, cls), operand(shapeB, cls), functions_for(cls, cls));
    if ~strcmp(cls, 'double')
      check_pair(operand(shapeA, cls), operand(shapeB, 'double'), functions_for(cls, 'double'));
      check_pair(operand(shapeA, 'double'), operand(shapeB, cls), functions_for('double', cls));
    end
  end
end

% A complex operand is copied by kelo, its real partner expanded by the
% host; an operand with complex storage and zero imaginary parts too.
A = complex(random_values([300 1]), random_values([300 1]));
check_pair(A, random_values([1 300]), {'kelo_delegating_plus', 'kelo_power', 'kelo_delegating_eq'});
check_pair(random_values([300 1]), single(A.'), {'kelo_delegating_times', 'kelo_power'});
check_pair(complex(random_values([1 300]), zeros(1, 300)), random_values([300 1]), ...
           {'kelo_delegating_plus', 'kelo_power'});

% Octave's own storage forms: a range, a double-quoted string, a diagonal
% matrix of C's shape, a permuted view.
check_pair((1:300)', random_values([1 300]), {'kelo_delegating_minus', 'kelo_power'});
check_pair(0.5:0.5:150, random_values([300 1]), {'kelo_delegating_lt', 'kelo_atan2'});
check_pair(repmat("double-quoted", 1, 25)', repmat('single', 1, 50), ...
           {'kelo_delegating_eq', 'kelo_delegating_plus'});
check_pair(eye(300), random_values([1 300]), {'kelo_delegating_times', 'kelo_rem'});
check_pair(permute(random_values([1 300]), [2 1]), random_values([1 300]), ...
           {'kelo_delegating_ge', 'kelo_mod'});

% The host's indexing is reached through builtin: a subsref first on the
% path (an overload a user might have) must not be called.
shim_dir = tempname();
mkdir(shim_dir);
fid = fopen(fullfile(shim_dir, 'subsref.m'), 'w');
fprintf(fid, ['function varargout = subsref(varargin)\n' ...
              '  error(''shim:reached'', ''the subsref on the path was called'');\n' ...
              'end\n']);
fclose(fid);
warning('off', 'Octave:shadowed-function');
addpath(shim_dir);
expect_true(strcmp(which('subsref'), fullfile(shim_dir, 'subsref.m')), 'the shim is the first subsref');
check_pair(random_values([300 1]), random_values([1 300]), {'kelo_delegating_plus', 'kelo_hypot'});
check_pair(int8(operand([100 1 20], 'int8')), int8(operand([1 60 1], 'int8')), ...
           {'kelo_delegating_plus', 'kelo_bitxor'});
rmpath(shim_dir);
confirm_recursive_rmdir(false);
rmdir(shim_dir, 's');

finish_suite();
