function ok = expect_oracle_answer(actual, op, A, B, label)
% Test support: one check of an expanding call against kelo_oracle.
% Octave narrows a complex result whose imaginary parts are all zero to
% real when the plug-in returns it, so a real answer is accepted there,
% with its real plane compared; wherever an expected imaginary part is
% non-zero or NaN the answer must be complex, with both planes compared.
% Where the oracle gives NaN the answer must be NaN; its sign and payload
% are compared wherever the formula fixes them (see kelo_oracle).
  [re, im, openRe, openIm] = kelo_oracle(op, A, B);
  if is_relational(op)
    [same, why] = same_array(actual, re);
    ok = expect_true(same, [label ': ' why]);
    return;
  end
  if isempty(im)
    expected = re;
  elseif any(im(:) ~= 0)
    expected = complex(re, im);
  elseif iscomplex(actual)
    expected = complex(re, im);  % all zero: complex kept, planes compared
  else
    expected = re;
  end
  if isempty(openIm), openIm = false(size(re)); end
  [same, why] = same_array(canonical_nans(actual, openRe, openIm), ...
                           canonical_nans(expected, openRe, openIm));
  ok = expect_true(same, [label ': ' why]);
end
