function ok = kelo_selftest(folder)
%KELO_SELFTEST Check the installed kelo functions against this host's own answers.
%   KELO_SELFTEST runs every kelo function found on the path (kelo_plus ...
%   kelo_le, kelo_power, kelo_max, ...) on a table of operand pairs, for
%   every class (double, single, the eight integer classes, logical, char;
%   real and complex where the class has complex values) and shapes that
%   expand (column against row, N-d, empty extents), a 1-by-1 operand,
%   equal shapes and shapes that do not fit. Each answer is compared with
%   this host's own answer for the expanded pair,
%   builtin(NAME, repmat(A, ...), repmat(B, ...)), or for the call as given
%   where nothing expands: the same class, size, complexity and bits, NaN
%   and signed zeros included; where the host raises an error, the kelo
%   function must raise one too.
%
%   KELO_SELFTEST(FOLDER) also checks the overloads that KELO_OVERLOAD put
%   into FOLDER/@<class>, each called by its function name on operands of
%   its class (with double beside it): in MATLAB with FOLDER on the path,
%   in Octave, which sends no call on a built-in class to a MEX file in
%   such a folder, from inside the folder (Octave drops the relative
%   folders of its path when the current folder changes: give it
%   absolute ones).
%
%   Where the eleven double kernels differ from a host on purpose (complex
%   division without scaling, ordered comparisons of complex operands by
%   real part, the plain complex product, real results from two complex
%   operands, the real operand kept out of Im C), a difference on those
%   calls is reported as "design" with the reason, not as a failure.
%   Beside it, it counts where the host's own bsxfun(@NAME, A, B) differs
%   from the expanded pair's answer: that is information about the host,
%   not a kelo failure.
%
%   kelo_max and kelo_min compute the pairs of one class that expand by
%   the rules they read from the host at their first call; KELO_SELFTEST
%   prints this host's answers to those values (whether NaN is left out,
%   which of -0 and +0 and which of two NaNs comes back, and whether
%   kelo computes the class or delegates it) and checks both functions on
%   random double, single and int16 pairs with ties, signed zeros and NaNs.
%
%   It prints one table, function by class (same / design / DIFFERS /
%   error, where the host refuses every call of that class and the kelo
%   function does too / skipped, an overload of a function that the host
%   does not have built in, which Octave cannot call from inside its
%   folder / absent, a help file answers in place of its MEX file), and a
%   summary line. OK is false when
%   anything DIFFERS or no kelo function was found.
%
%   See also kelo_overload, kelo_build, builtin, bsxfun.

  if nargin > 1 || nargin == 1 && ~(ischar(folder) && exist(folder, 'dir'))
    error('kelo:selftest:usage', 'Usage: kelo_selftest or kelo_selftest(FOLDER), FOLDER a folder.');
  end
  [operators, functions] = kelo_row_names();
  names = [operators; functions];
  classes = {'double', 'single', 'int8', 'uint8', 'int16', 'uint16', ...
             'int32', 'uint32', 'int64', 'uint64', 'logical', 'char'};
  cases = cell(size(classes));
  bitCases = cell(size(classes));
  for c = 1:numel(classes)
    cases{c} = caseTable(classes{c}, false);
    bitCases{c} = caseTable(classes{c}, true);
  end

  % The subjects: the kelo functions on the path, then the overloads.
  subjects = struct('label', {}, 'name', {}, 'call', {}, 'classes', {}, 'kernel', {});
  for n = 1:numel(names)
    fn = ['kelo_' names{n}];
    if any(exist(fn) == [2 3 5]) %#ok<EXIST>
      subjects(end + 1) = struct('label', fn, 'name', names{n}, ...
          'call', {{'direct', fn}}, 'classes', {classes}, ...
          'kernel', any(strcmp(names{n}, operators))); %#ok<AGROW>
    end
  end
  if nargin == 1
    for n = 1:numel(names)
      found = classes(cellfun(@(c) exist(fullfile(folder, ['@' c], ...
                         [names{n} '.' mexext()]), 'file') > 0, classes));
      if ~isempty(found)
        subjects(end + 1) = struct('label', [names{n} ' overload'], 'name', names{n}, ...
            'call', {{'overload', folder}}, 'classes', {found}, ...
            'kernel', any(strcmp(names{n}, operators))); %#ok<AGROW>
      end
    end
  end

  counts = struct('same', 0, 'design', 0, 'differs', 0, 'errors', 0, 'bsxfun', 0);
  table = repmat({'-'}, numel(subjects), numel(classes));
  reasons = {};
  failures = {};
  bsxfunNotes = {};
  skipped = {};
  references = containers.Map();
  for s = 1:numel(subjects)
    subject = subjects(s);
    for c = find(ismember(classes, subject.classes))
      key = [subject.name ' ' classes{c}];
      % The bit functions take whole numbers: doubles of them, not fractions.
      subjectCases = cases{c};
      if any(strcmp(subject.name, {'bitand', 'bitor', 'bitxor'}))
        subjectCases = bitCases{c};
      end
      if ~isKey(references, key)
        [want, viaBsxfun] = hostAnswers(subject.name, subjectCases);
        references(key) = {want, viaBsxfun};
        differing = find(cellfun(@(w, b) ~sameAnswer(w, b), want, viaBsxfun));
        if ~isempty(differing)
          counts.bsxfun = counts.bsxfun + numel(differing);
          first = differing(1);
          bsxfunNotes{end + 1} = sprintf('bsxfun(@%s) on %s: %d of %d calls, the first (%s): %s', ...
              subject.name, classes{c}, numel(differing), numel(want), ...
              subjectCases(first).label, ...
              describeAnswers(viaBsxfun{first}, want{first})); %#ok<AGROW>
        end
      end
      stored = references(key);
      want = stored{1};
      % From inside the folder, builtin(NAME, ...) of a function that the
      % host writes in its own language (Octave's xor) finds the overload
      % itself, which would call itself without end.
      if strcmp(subject.call{1}, 'overload') && ...
         exist('OCTAVE_VERSION', 'builtin') && exist(subject.name) ~= 5 %#ok<EXIST>
        table(s, ismember(classes, subject.classes)) = {'skipped'};
        skipped{end + 1} = sprintf(['%s: this host''s %s is no built-in ' ...
            'function, so its overloads cannot be called from inside their ' ...
            'folder'], subject.label, subject.name); %#ok<AGROW>
        break;
      end
      got = keloAnswers(subject, classes{c}, subjectCases);
      % A help-only file in place of its MEX file answers every call with
      % the same error: one line says so.
      if any(strcmp(got{1}.identifier, {'kelo:shadowed', 'kelo:notBuilt'}))
        table(s, :) = {'absent'};
        counts.differs = counts.differs + 1;
        failures{end + 1} = sprintf('%s: %s', subject.label, got{1}.error); %#ok<AGROW>
        break;
      end
      verdicts = cell(size(want));
      differing = {};
      for k = 1:numel(want)
        [verdicts{k}, reason] = verdict(got{k}, want{k}, subjectCases(k), ...
                                        subject.name, subject.kernel);
        switch verdicts{k}
          case 'same', counts.same = counts.same + 1;
          case 'error', counts.errors = counts.errors + 1;
          case 'design'
            counts.design = counts.design + 1;
            reasons{end + 1} = sprintf('%s on %s: %s', subject.label, ...
                                       classes{c}, reason); %#ok<AGROW>
          otherwise
            counts.differs = counts.differs + 1;
            differing{end + 1} = sprintf('%s(%s): %s', subject.label, ...
                                         subjectCases(k).label, reason); %#ok<AGROW>
        end
      end
      if ~isempty(differing)
        failures{end + 1} = sprintf('%s on %s: %d of %d calls, the first %s', ...
            subject.label, classes{c}, numel(differing), numel(want), ...
            differing{1}); %#ok<AGROW>
      end
      table{s, c} = cellVerdict(verdicts);
    end
  end

  % kelo_max and kelo_min compute same-class pairs by the rules they read
  % from this host at their first call: the rules as the host answers
  % them, and random pairs with ties, signed zeros and NaNs.
  [extremumLines, extremumFailures, extremumSame] = extremumChecks({subjects.label});
  counts.same = counts.same + extremumSame;
  counts.differs = counts.differs + numel(extremumFailures);
  failures = [failures, extremumFailures];

  printTable({subjects.label}, classes, table);
  printList('max and min: this host''s rules and random same-class pairs', extremumLines);
  printList('differs by design', unique(reasons));
  printList('DIFFERS', failures);
  printList('skipped', skipped);
  printList('the host''s own bsxfun differs from its answer on the expanded pair (the host''s, not kelo''s)', ...
            bsxfunNotes);
  total = counts.same + counts.design + counts.differs + counts.errors;
  ok = counts.differs == 0 && ~isempty(subjects);
  verdictWord = 'passed';
  if ~ok
    verdictWord = 'FAILED';
  end
  fprintf(['kelo_selftest %s: %d functions, %d calls: %d same, %d differ by ' ...
           'design, %d DIFFER, %d errors on both sides; bsxfun differs in %d\n'], ...
          verdictWord, numel(subjects), total, counts.same, counts.design, ...
          counts.differs, counts.errors, counts.bsxfun);
end

% ---- the cases --------------------------------------------------------

% Operand pairs of one class (with double beside it, and complex values
% where the class has them) over shapes that expand, a 1-by-1 operand,
% equal shapes, empty extents and shapes that do not fit; plain values
% and values with Inf, NaN and the extremes of the class. With wholeOnly,
% floating-point values are non-negative whole numbers up to flintmax, as
% the bit functions take them.
function cases = caseTable(class, wholeOnly)
  shapes = {[3 1], [1 4]; [1 4], [3 1]; [2 1 3], [1 4 1]; ...
            [2 3 1 2], [2 1 4]; [0 1], [1 3]; [3 1], [1 0]; ...
            [1 1], [2 3]; [2 3], [1 1]; [2 3], [2 3]; [2 3], [3 2]};
  kinds = {class, class};
  if ~strcmp(class, 'double')
    kinds = [kinds; {class, 'double'}; {'double', class}];
  end
  if any(strcmp(class, {'double', 'single'}))
    kinds = [kinds; {['complex ' class], class}; {class, ['complex ' class]}; ...
             {['complex ' class], ['complex ' class]}];
  end
  cases = struct('A', {}, 'B', {}, 'label', {}, 'expands', {});
  for special = [false true]
    for p = 1:size(kinds, 1)
      for s = 1:size(shapes, 1)
        A = operand(kinds{p, 1}, shapes{s, 1}, special, 2 * s + p, wholeOnly);
        B = operand(kinds{p, 2}, shapes{s, 2}, special, 3 * s + 5 * p, wholeOnly);
        label = sprintf('%s %s, %s %s', kinds{p, 1}, sizeText(size(A)), ...
                        kinds{p, 2}, sizeText(size(B)));
        if special
          label = [label ', with Inf/NaN/extremes'];
        end
        cases(end + 1) = struct('A', A, 'B', B, 'label', label, ...
            'expands', needsExpansion(size(A), size(B))); %#ok<AGROW>
      end
    end
  end
end

function x = operand(kind, shape, special, seed, wholeOnly)
  words = regexp(kind, ' ', 'split');
  class = words{end};
  values = sampleValues(class, special, wholeOnly);
  if numel(words) == 2
    values = complex(values, values([4:end, 1:3]));
  end
  n = prod(shape);
  x = reshape(values(mod(seed + 3 * (0:n - 1), numel(values)) + 1), shape);
end

function values = sampleValues(class, special, wholeOnly)
  base = [-0, 1.5, -2, 3, 0.25, -7, 100, 0, 5, -1];
  if special
    base = [base, Inf, -Inf, NaN, 1e300, -1e-300];
  end
  if wholeOnly && any(strcmp(class, {'double', 'single'}))
    base = [0, 1, 2, 3, 5, 12, 100, 255, 2^40, 7];
    if special
      base = [base, 2^53, 2^53 - 1, 2^52 + 1];
    end
  end
  switch class
    case 'double'
      values = base;
    case 'single'
      values = single(base);
    case 'logical'
      values = mod(0:numel(base) - 1, 3) ~= 1;
    case 'char'
      values = char('0' + mod(37 * (0:numel(base) - 1), 75));
    otherwise
      % Whole numbers of the class, its saturated ends included.
      values = cast(round(base(isfinite(base)) * 37), class);
      if special
        values = [values, intmin(class), intmax(class)];
      end
  end
end

function yes = needsExpansion(sizeA, sizeB)
  yes = prod(sizeA) ~= 1 && prod(sizeB) ~= 1 && ~isequal(sizeA, sizeB) && ...
        ~isempty(resultSize(sizeA, sizeB));
end

% C's size, or [] where the shapes do not fit.
function sizeC = resultSize(sizeA, sizeB)
  d = max(numel(sizeA), numel(sizeB));
  sizeA(end + 1:d) = 1;
  sizeB(end + 1:d) = 1;
  sizeC = max(sizeA, sizeB);
  sizeC(sizeA == 0 | sizeB == 0) = 0;
  if any(sizeA ~= sizeB & sizeA ~= 1 & sizeB ~= 1)
    sizeC = [];
  end
end

function text = sizeText(extents)
  text = kelo_join_words(arrayfun(@num2str, extents, 'UniformOutput', false), 'x');
end

% ---- the answers ------------------------------------------------------

% The host's answer for the call as an old host sees it (the expanded
% pair, or the call as given where nothing expands), and bsxfun's.
function [want, viaBsxfun] = hostAnswers(name, cases)
  want = cell(size(cases));
  viaBsxfun = cell(size(cases));
  for k = 1:numel(cases)
    A = cases(k).A;
    B = cases(k).B;
    if cases(k).expands
      sizeC = resultSize(size(A), size(B));
      A = repmat(A, repeats(size(A), sizeC));
      B = repmat(B, repeats(size(B), sizeC));
    end
    want{k} = answerOf(@() builtin(name, A, B));
    viaBsxfun{k} = answerOf(@() bsxfun(str2func(name), cases(k).A, cases(k).B));
  end
end

function r = repeats(sizeX, sizeC)
  sizeX(end + 1:numel(sizeC)) = 1;
  r = ones(size(sizeC));
  r(sizeX == 1) = sizeC(sizeX == 1);
end

function got = keloAnswers(subject, class, cases)
  got = cell(size(cases));
  if strcmp(subject.call{1}, 'direct')
    for k = 1:numel(cases)
      got{k} = answerOf(@() feval(subject.call{2}, cases(k).A, cases(k).B));
    end
    return;
  end
  % MATLAB sends a call by function name on an operand of class X (the
  % other operand X or double) to FOLDER/@X while FOLDER is on the path.
  % Octave sends no call on a built-in class to a MEX file in such a
  % folder: there it is called from inside its folder, where it comes
  % first. Only the calls under test run while it is there.
  folder = subject.call{2};
  if exist('OCTAVE_VERSION', 'builtin')
    % Octave keeps the file it found for a name until the name is cleared.
    back = pwd();
    cd(fullfile(folder, ['@' class]));
    restore = onCleanup(@() leaveFolder(back, subject.name));
    clear(subject.name);
    file = fullfile(folder, ['@' class], [subject.name '.' mexext()]);
    if ~strcmp(which(subject.name), file)
      got(:) = {struct('value', [], 'error', ['the call reaches ' ...
                which(subject.name) ', not ' file], 'identifier', '')};
      return;
    end
  else
    addpath(folder);
    restore = onCleanup(@() rmpath(folder));
  end
  for k = 1:numel(cases)
    got{k} = answerOf(@() feval(subject.name, cases(k).A, cases(k).B));
  end
  clear restore;
end

function leaveFolder(back, name)
  cd(back);
  clear(name);
end

function answer = answerOf(call)
  try
    answer = struct('value', call(), 'error', '', 'identifier', '');
  catch err
    answer = struct('value', [], 'error', err.message, 'identifier', err.identifier);
  end
end

% ---- max and min ------------------------------------------------------

function [lines, failures, same] = extremumChecks(labels)
  lines = {};
  failures = {};
  same = 0;
  for name = {'max', 'min'}
    fn = ['kelo_' name{1}];
    if ~any(strcmp(labels, fn))
      continue;
    end
    for cls = {'double', 'single'}
      lines{end + 1} = sprintf('%s (%s): %s', name{1}, cls{1}, ...
                               extremumRule(name{1}, cls{1})); %#ok<AGROW>
    end
    total = 0;
    for cls = {'double', 'single', 'int16'}
      state = 20270101;
      differing = 0;
      first = '';
      for k = 1:24
        [A, B, state] = extremumPair(cls{1}, k, state);
        sizeC = resultSize(size(A), size(B));
        want = answerOf(@() builtin(name{1}, repmat(A, repeats(size(A), sizeC)), ...
                                    repmat(B, repeats(size(B), sizeC))));
        got = answerOf(@() feval(fn, A, B));
        total = total + 1;
        if sameAnswer(got, want)
          same = same + 1;
        else
          differing = differing + 1;
          if isempty(first)
            first = sprintf('(%s %s, %s): %s', sizeText(size(A)), sizeText(size(B)), ...
                            cls{1}, describeAnswers(got, want));
          end
        end
      end
      if differing > 0
        failures{end + 1} = sprintf(['%s on random %s pairs with ties, signed ' ...
            'zeros and NaNs: %d of 24 calls, the first %s'], fn, cls{1}, ...
            differing, first); %#ok<AGROW>
      end
    end
    lines{end + 1} = sprintf(['%s on %d random double, single and int16 pairs ' ...
        'with ties, signed zeros and NaNs: checked against builtin %s on the ' ...
        'expanded pair'], fn, total, name{1}); %#ok<AGROW>
  end
end

% The host's answers to the values kelo_max and kelo_min read at their
% first call, 1-by-2 pairs as the host answers arrays, and whether the
% kelo function computes the class itself under them.
function text = extremumRule(name, cls)
  one = cast(1, cls);
  nan = cast(NaN, cls);
  zerosA = cast([-0 0], cls);
  zerosB = cast([0 -0], cls);
  [nanX, nanY] = twoNaNs(cls);
  try
    leftOut = builtin(name, [nan one], [one nan]);
    zeroAnswer = builtin(name, zerosA, zerosB);
    nanAnswer = builtin(name, [nanX nanY], [nanY nanX]);
  catch err
    text = ['the host raised "' err.message '": kelo_' name ' delegates'];
    return;
  end
  isLeftOut = isequal(bitsOf(leftOut), bitsOf([one one]));
  ordered = cast(-0, cls);
  orderedWord = '-0, the smaller';
  if strcmp(name, 'max')
    ordered = cast(0, cls);
    orderedWord = '+0, the larger';
  end
  zeroWord = 'neither operand''s';
  zeroKnown = true;
  if isequal(bitsOf(zeroAnswer), bitsOf(zerosA))
    zeroWord = 'the first operand''s';
  elseif isequal(bitsOf(zeroAnswer), bitsOf(zerosB))
    zeroWord = 'the second operand''s';
  elseif isequal(bitsOf(zeroAnswer), bitsOf([ordered ordered]))
    zeroWord = orderedWord;
  else
    zeroKnown = false;
  end
  nanWord = 'other bits';
  nanKnown = true;
  if isequal(bitsOf(nanAnswer), bitsOf([nanX nanY]))
    nanWord = 'the first operand''s bits';
  elseif isequal(bitsOf(nanAnswer), bitsOf([nanY nanX]))
    nanWord = 'the second operand''s bits';
  else
    nanKnown = false;
  end
  leftWord = 'NaN left out';
  if ~isLeftOut
    leftWord = 'NaN not left out';
  end
  route = 'delegated';
  if isLeftOut && zeroKnown && nanKnown
    route = 'computed by kelo';
  end
  text = sprintf('%s; -0 vs +0: %s; two NaNs: %s (%s)', leftWord, zeroWord, ...
                 nanWord, route);
end

% Two NaNs of different signs and payloads, from their bits (the low word
% of a double first: every MATLAB platform is little-endian).
function [x, y] = twoNaNs(cls)
  if strcmp(cls, 'double')
    x = typecast(uint32([1, hex2dec('7FF80000')]), 'double');
    y = typecast(uint32([2, hex2dec('FFF80000')]), 'double');
  else
    x = typecast(uint32(hex2dec('7FC00001')), 'single');
    y = typecast(uint32(hex2dec('FFC00002')), 'single');
  end
end

% A pair of one class that expands, its elements drawn (by the minimal
% standard generator, so the host's random state is left alone) from
% values with many ties, both zeros, NaNs and infinities, or the ends of
% the integer class.
function [A, B, state] = extremumPair(cls, k, state)
  shapes = {[4 1], [1 5]; [2 1 3], [1 4]; [1 6], [3 1]; [3 1 2], [3 4 1]};
  shape = shapes(mod(k - 1, size(shapes, 1)) + 1, :);
  if strcmp(cls, 'int16')
    pool = [intmin('int16'), intmax('int16'), 0, 0, -1, 1, 5, 5, -5, intmin('int16') + 1];
  else
    [nanX, nanY] = twoNaNs(cls);
    pool = [cast([-0, 0, 0, -0, NaN, 1, 1, -1, 2, Inf, -Inf, 0.5], cls), nanX, nanY];
  end
  operands = cell(1, 2);
  for side = 1:2
    n = prod(shape{side});
    picks = zeros(1, n);
    for i = 1:n
      state = mod(state * 16807, 2147483647);
      picks(i) = mod(state, numel(pool)) + 1;
    end
    operands{side} = reshape(pool(picks), shape{side});
  end
  A = operands{1};
  B = operands{2};
end

% ---- the verdicts -----------------------------------------------------

function [word, reason] = verdict(got, want, testCase, name, isKernel)
  reason = '';
  if ~isempty(want.error) && ~isempty(got.error)
    word = 'error';
    return;
  end
  if ~isempty(got.error)
    word = 'DIFFERS';
    reason = ['raised ' got.error];
    return;
  end
  if ~isempty(want.error)
    word = 'DIFFERS';
    reason = ['gave an answer where the host raises ' want.error];
    return;
  end
  if sameAnswer(got, want)
    word = 'same';
    return;
  end
  reason = designReason(got.value, want.value, testCase, name, isKernel);
  if isempty(reason)
    word = 'DIFFERS';
    reason = describeAnswers(got, want);
  else
    word = 'design';
  end
end

% The kernels' own formulas apply only on the expansion route of two
% double operands; there they differ from a host on purpose in these ways.
function reason = designReason(got, want, testCase, name, isKernel)
  reason = '';
  A = testCase.A;
  B = testCase.B;
  if ~isKernel || ~testCase.expands || ~isa(A, 'double') || ~isa(B, 'double') || ...
     ~isequal(size(got), size(want)) || ~strcmp(class(got), class(want))
    return;
  end
  divisor = B;
  if strcmp(name, 'ldivide')
    divisor = A;
  end
  if any(strcmp(name, {'rdivide', 'ldivide'})) && ~isreal(divisor)
    reason = 'complex division is not scaled';
  elseif any(strcmp(name, {'gt', 'ge', 'lt', 'le'})) && (~isreal(A) || ~isreal(B))
    reason = 'ordered comparisons of complex operands compare real parts only';
  elseif strcmp(name, 'times') && (~isreal(A) || ~isreal(B))
    reason = 'complex products are the plain four-multiplication formula';
  elseif any(strcmp(name, {'plus', 'minus', 'times', 'rdivide', 'ldivide'})) && ...
         ~isreal(A) && ~isreal(B) && isreal(got) && ~isreal(want) && ...
         all(imag(want(:)) == 0) && isequal(bitsOf(got), bitsOf(real(want)))
    reason = 'real results from two complex operands';
  elseif any(strcmp(name, {'plus', 'minus'})) && isreal(A) ~= isreal(B) && ...
         isequal(bitsOf(real(got)), bitsOf(real(want))) && ...
         all(imag(got(:)) == imag(want(:)))
    reason = 'a real operand takes no part in Im C (signed zeros)';
  end
end

function same = sameAnswer(x, y)
  if ~isempty(x.error) || ~isempty(y.error)
    same = ~isempty(x.error) && ~isempty(y.error);
    return;
  end
  same = strcmp(class(x.value), class(y.value)) && ...
         isequal(size(x.value), size(y.value)) && ...
         isreal(x.value) == isreal(y.value) && ...
         isequal(bitsOf(x.value), bitsOf(y.value));
end

% Every part of every element as its bytes: NaN payloads and signed zeros
% count.
function bits = bitsOf(x)
  if islogical(x) || ischar(x)
    bits = uint16(x(:));
  elseif isnumeric(x) && isreal(x)
    bits = typecast(x(:), 'uint8');
  elseif isnumeric(x)
    bits = [typecast(real(x(:)), 'uint8'); typecast(imag(x(:)), 'uint8')];
  else
    bits = x;
  end
end

function text = describeAnswers(gotAnswer, wantAnswer)
  if ~isempty(gotAnswer.error) || ~isempty(wantAnswer.error)
    text = sprintf('error "%s", the host''s "%s"', gotAnswer.error, wantAnswer.error);
    return;
  end
  got = gotAnswer.value;
  want = wantAnswer.value;
  if ~strcmp(class(got), class(want))
    text = sprintf('class %s, the host''s %s', class(got), class(want));
  elseif ~isequal(size(got), size(want))
    text = sprintf('size %s, the host''s %s', sizeText(size(got)), sizeText(size(want)));
  elseif isreal(got) ~= isreal(want)
    text = sprintf('complex %d, the host''s %d', ~isreal(got), ~isreal(want));
  else
    gb = bitsOf(got);
    wb = bitsOf(want);
    text = sprintf('%d bytes of %d differ', sum(gb ~= wb), numel(wb));
  end
end

function word = cellVerdict(verdicts)
  if any(strcmp(verdicts, 'DIFFERS'))
    word = 'DIFFERS';
  elseif all(strcmp(verdicts, 'error'))
    word = 'error';
  elseif any(strcmp(verdicts, 'design'))
    word = 'design';
  else
    word = 'same';
  end
end

% ---- the report -------------------------------------------------------

function printTable(rows, classes, table)
  width = max(cellfun(@numel, rows)) + 1;
  fprintf('%-*s', width, '');
  fprintf(' %-7s', classes{:});
  fprintf('\n');
  for r = 1:numel(rows)
    fprintf('%-*s', width, rows{r});
    fprintf(' %-7s', table{r, :});
    fprintf('\n');
  end
end

function printList(title, lines)
  if isempty(lines)
    return;
  end
  fprintf('%s:\n', title);
  fprintf('  %s\n', lines{:});
end

