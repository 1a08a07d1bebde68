function answer = answer_of(fn, A, B)
% Test support: what fn(A, B) gives, as a value or as an error message,
% so that a plug-in and Octave's own operator can be compared either way.
  try
    answer = struct('value', {fn(A, B)}, 'message', '');
  catch err
    answer = struct('value', {[]}, 'message', err.message);
  end
end
