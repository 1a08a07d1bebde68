function ok = compare_answers(kelo, host, A, B, op)
% Test support: one check that the plug-in answers A, B exactly as
% Octave's own operator does: the same value to the bit, or the same
% error message.
  mine = answer_of(kelo, A, B);
  theirs = answer_of(host, A, B);
  label = sprintf('kelo_%s with %s %s and %s %s', op, class(A), ...
                  mat2str(size(A)), class(B), mat2str(size(B)));
  if issparse(A), label = [label ' (A sparse)']; end
  if issparse(B), label = [label ' (B sparse)']; end
  if isempty(theirs.message)
    [same, why] = same_array(mine.value, theirs.value);
    if ~isempty(mine.message), why = ['error: ' mine.message]; end
    ok = expect_true(same && isempty(mine.message), [label ': ' why]);
  else
    ok = expect_true(strcmp(mine.message, theirs.message), sprintf( ...
      '%s: got "%s", expected "%s"', label, mine.message, theirs.message));
  end
end
