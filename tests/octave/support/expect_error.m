function ok = expect_error(call, message, label)
% Test support: one check that call() raises exactly this message.
  try
    call();
    got = '(no error)';
  catch err
    got = err.message;
  end
  ok = expect_true(strcmp(got, message), ...
                   sprintf('%s: got "%s", expected "%s"', label, got, message));
end
