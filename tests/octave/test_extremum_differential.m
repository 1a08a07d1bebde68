% Octave suite: kelo_max and kelo_min over every same-class pair, which
% they compute themselves by the rules read from Octave's max and min,
% against builtin on the pair expanded by repmat, bit for bit: signed
% zeros and NaNs of different payloads and signs in both orders,
% infinities, the ends of every integer class, logical and char pairs in
% the class Octave answers them, empty results, and random shapes. The corpus is drawn from a fresh seed each run
% (KELO_OCTAVE_SEED replays one).
start_suite('kelo_max and kelo_min on same-class pairs against builtin on the expanded pair');
global kelo_suite
if isempty(getenv('KELO_OCTAVE_SEED'))
  kelo_suite.seed = mod(floor(now * 86400 * 1000), 2^31);
  rand('state', kelo_suite.seed);
  randn('state', kelo_suite.seed);
end
printf('corpus seed %d (KELO_OCTAVE_SEED=%d replays it)\n', kelo_suite.seed, kelo_suite.seed);

% Specials from their bits: hex2dec would round a payload away.
function x = double_of_bits(high, low)
  x = typecast(bitor(bitshift(uint64(high), 32), uint64(low)), 'double');
end
function x = single_of_bits(word)
  x = typecast(uint32(word), 'single');
end

doubleSpecials = [0, -0, 1, -1, Inf, -Inf, NaN, 2.5, realmax, 4.9406564584124654e-324, ...
                  double_of_bits(hex2dec('7FF80000'), 1), ...
                  double_of_bits(hex2dec('FFF80000'), 2), ...
                  double_of_bits(hex2dec('7FFFFFFF'), hex2dec('FFFFFFFF'))];
singleSpecials = [single(0), single(-0), single(1), single(-1), single(Inf), single(-Inf), ...
                  single(NaN), single(2.5), realmax('single'), ...
                  single_of_bits(hex2dec('7FC00001')), single_of_bits(hex2dec('FFC00002'))];

classes = {'double', 'single', 'int8', 'uint8', 'int16', 'uint16', 'int32', ...
           'uint32', 'int64', 'uint64'};
trials = trial_count(12);
checked = 0;
for name = {'max', 'min'}
  kelo = str2func(['kelo_' name{1}]);
  for c = 1:numel(classes)
    cls = classes{c};
    switch cls
      case 'double'
        values = doubleSpecials;
      case 'single'
        values = singleSpecials;
      otherwise
        lo = intmin(cls);
        hi = intmax(cls);
        values = [lo, lo + 1, hi - 1, hi, 0, 1, hi / 2, cast(-1, cls)];
    end
    % Every ordered pair of the values: a column against a row.
    check_delegated_call(name{1}, kelo, values(:), values);
    check_delegated_call(name{1}, kelo, values, values(:));
    % Held in the middle of three dimensions, and beyond the second.
    check_delegated_call(name{1}, kelo, reshape(values(1:6), 2, 1, 3), values(1:4));
    check_delegated_call(name{1}, kelo, values(1:3)', reshape(values(end - 3:end), 1, 1, 1, 4));
    % Empty results.
    check_delegated_call(name{1}, kelo, zeros(0, 1, cls), values(1:3));
    check_delegated_call(name{1}, kelo, zeros(2, 0, cls), values(1:2)');
    checked = checked + 6;
    for t = 1:trials
      [shapeA, shapeB] = random_shape_pair(4, 4);
      A = random_of_class(shapeA, cls, false);
      B = random_of_class(shapeB, cls, false);
      % Ties and specials: a share of B's elements taken from A's or the
      % specials, where the shapes allow.
      if numel(A) > 0 && numel(B) > 0
        pick = rand(size(B)) < 0.3;
        B(pick) = A(randi(numel(A), nnz(pick), 1));
        pick = rand(size(B)) < 0.2;
        B(pick) = values(randi(numel(values), nnz(pick), 1));
      end
      check_delegated_call(name{1}, kelo, A, B);
      checked = checked + 1;
    end
  end
end
% Logical and char pairs, whose answer's class is Octave's (logical for a
% logical pair, double for a char pair): both truth values, and char codes
% from 0 to 255.
codePairs = {logical([0, 1, 1, 0, 1]), char([0, 97, 122, 65, 200, 255, 97])};
for name = {'max', 'min'}
  kelo = str2func(['kelo_' name{1}]);
  for p = 1:numel(codePairs)
    values = codePairs{p};
    check_delegated_call(name{1}, kelo, values(:), values);
    check_delegated_call(name{1}, kelo, values, values(:));
    check_delegated_call(name{1}, kelo, reshape(values(1:4), 2, 1, 2), values(1:3));
    check_delegated_call(name{1}, kelo, values(1:3)', reshape(values(end - 3:end), 1, 1, 1, 4));
    check_delegated_call(name{1}, kelo, values(1:0)', values(1:3));
    checked = checked + 5;
    for t = 1:trials
      [shapeA, shapeB] = random_shape_pair(4, 4);
      A = reshape(values(randi(numel(values), prod(shapeA), 1)), shapeA);
      B = reshape(values(randi(numel(values), prod(shapeB), 1)), shapeB);
      check_delegated_call(name{1}, kelo, A, B);
      checked = checked + 1;
    end
  end
end
printf('%d same-class calls of kelo_max and kelo_min checked\n', checked);
finish_suite();
