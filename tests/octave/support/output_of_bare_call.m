function answer = output_of_bare_call(name, A, B)
% Test support: calls the plug-in with no output requested, as a
% statement, and returns what that left in ans.
  feval(name, A, B);
  answer = ans;
end
