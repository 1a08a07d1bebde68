## Packaging check, Octave side: installs the package TARBALL with every
## package location under WORK, loads it, calls each function once with an
## expansion and compares with Octave's own broadcasting operator, then
## uninstalls it. Any failure is an error, so octave-cli exits non-zero.
function check_package (tarball, work)
  ## The user's package lists and prefixes are never read or written.
  pkg ("prefix", fullfile (work, "share"), fullfile (work, "lib"));
  pkg ("local_list", fullfile (work, "octave_packages"));
  pkg ("global_list", fullfile (work, "octave_global_packages"));

  pkg ("install", "-local", tarball);
  pkg ("load", "kelo");

  ## The operators: the KELO_OPERATOR rows of gateway/operators.def.
  rows = regexp (fileread (fullfile (fileparts (fileparts (fileparts (mfilename ("fullpath")))), ...
                              "gateway", "operators.def")), ...
                 '^KELO_OPERATOR\((\w+),', "tokens", "lineanchors");
  operators = cellfun (@(t) t{1}, rows, "UniformOutput", false);
  ## A 4-by-1 column against a 1-by-3 row; signed zeros, an infinity and
  ## division by zero make the bit comparison worth doing.
  A = [-0; 1.5; -Inf; 3];
  B = [0, -2, 0.25];
  for k = 1:numel (operators)
    op = operators{k};
    name = ["kelo_" op];
    where = which (name);
    if (! strncmp (where, work, numel (work)) || ! strcmp (where(end-3:end), ".mex"))
      error ("%s resolves to '%s', not to the installed MEX file", name, where);
    endif
    if (isempty (get_help_text (name)))
      error ("%s has no help text beside its MEX file", name);
    endif
    expect_same (feval (name, A, B), feval (op, A, B), name);
  endfor
  ## Every help file's error comes from this one shared function.
  if (exist ("kelo_missing_mex") != 2)
    error ("kelo_missing_mex is not reachable from the loaded package");
  endif
  ## Complex planes through the installed build: a 2-by-1-by-2 against a
  ## 1-by-3 gives 2-by-3-by-2.
  Z = reshape ([1+2i, -3i, 0.5, -0-1i], [2, 1, 2]);
  expect_same (kelo_times (Z, [2, -0, -1]), Z .* [2, -0, -1], "kelo_times complex");
  ## The functions the host answers, and the delegating forms of the
  ## operators that kelo_overload installs for the other classes.
  rows = regexp (fileread (fullfile (fileparts (fileparts (fileparts (mfilename ("fullpath")))), ...
                              "gateway", "operators.def")), ...
                 '^KELO_FUNCTION\((\w+),', "tokens", "lineanchors");
  functions = cellfun (@(t) t{1}, rows, "UniformOutput", false);
  X = single ([1; 2; 3]);
  Y = single ([4, 0, 1]);
  for k = 1:numel (functions)
    name = ["kelo_" functions{k}];
    if (isempty (get_help_text (name)))
      error ("%s has no help text beside its MEX file", name);
    endif
    expect_same (feval (name, X, Y), ...
                 builtin (functions{k}, repmat (X, 1, 3), repmat (Y, 3, 1)), name);
  endfor
  for k = 1:numel (operators)
    name = ["kelo_delegating_" operators{k}];
    expect_same (feval (name, int16 (X), int16 (Y)), ...
                 builtin (operators{k}, repmat (int16 (X), 1, 3), repmat (int16 (Y), 3, 1)), name);
  endfor
  ## The check a user runs after installing.
  printed = evalc ("passed = kelo_selftest ();");
  if (! passed)
    error ("kelo_selftest fails in the installed package:\n%s", printed);
  endif
  ## The list of names those two read is no function of the package: it
  ## lies in the private folder, not beside the functions.
  installed_at = fileparts (which ("kelo_overload"));
  if (exist (fullfile (installed_at, "operators.def"), "file")
      || ! exist (fullfile (installed_at, "private", "operators.def"), "file"))
    error ("operators.def is not in private/ of %s", installed_at);
  endif
  ## The installed kelo_overload has no sources beside it: it copies the
  ## package's own MEX files.
  target = kelo_overload (fullfile (work, "overload"));
  listing = dir (target);
  names = sort ({listing.name});
  if (! isequal (names(! ismember (names, {".", ".."})), sort (strcat (operators, ".mex"))))
    error ("kelo_overload from the package filled %s with %s", target,
           strjoin (names, " "));
  endif
  evalc ("installed = kelo_overload (fullfile (work, 'every'), 'all', 'all');");
  if (numel (installed) != 12 * (numel (operators) + numel (functions)))
    error ("kelo_overload 'all', 'all' from the package wrote %d files", numel (installed));
  endif

  pkg ("unload", "kelo");
  pkg ("uninstall", "-local", "kelo");
  if (exist ("kelo_plus") != 0)
    error ("kelo_plus is still reachable after pkg uninstall");
  endif
  if (! isempty (pkg ("list")))
    error ("the package list is not empty after pkg uninstall");
  endif
  left = [glob(fullfile (work, "share", "*")); glob(fullfile (work, "lib", "*"))];
  if (! isempty (left))
    error ("pkg uninstall left %s", strjoin (left', " "));
  endif
  printf ("package check: %s installed, every function checked, uninstalled\n",
          tarball);
endfunction
