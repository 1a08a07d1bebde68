## Packaging suite, Octave side of the install check: the installed Octave
## folder OCTAVEDIR answers from the path with help beside each MEX file and
## copies itself into an @double folder; the installed MATLAB kit KITDIR
## compiles the overloads from its own sources. Scratch folders go in WORK.
function install_check (octaveDir, kitDir, work)
  ## The operators: the KELO_OPERATOR rows of gateway/operators.def.
  rows = regexp (fileread (fullfile (fileparts (fileparts (fileparts (mfilename ("fullpath")))), ...
                              "gateway", "operators.def")), ...
                 '^KELO_OPERATOR\((\w+),', "tokens", "lineanchors");
  operators = cellfun (@(t) t{1}, rows, "UniformOutput", false);
  A = [1; -0; 3];
  B = [10, 0, -Inf];

  addpath (octaveDir);
  for k = 1:numel (operators)
    name = ["kelo_" operators{k}];
    if (! strcmp (which (name), fullfile (octaveDir, [name ".mex"])))
      error ("%s resolves to '%s'", name, which (name));
    endif
    if (isempty (get_help_text (name)))
      error ("%s has no help text in the installed folder", name);
    endif
    expect_bits (feval (name, A, B), feval (operators{k}, A, B), name);
  endfor
  ## The functions the host answers expand to its answer on the expanded pair.
  rows = regexp (fileread (fullfile (fileparts (fileparts (fileparts (mfilename ("fullpath")))), ...
                              "gateway", "operators.def")), ...
                 '^KELO_FUNCTION\((\w+),', "tokens", "lineanchors");
  functions = cellfun (@(t) t{1}, rows, "UniformOutput", false);
  for k = 1:numel (functions)
    name = ["kelo_" functions{k}];
    if (isempty (get_help_text (name)))
      error ("%s has no help text in the installed folder", name);
    endif
    expect_bits (feval (name, abs (A), abs (B(1:2))), ...
                 builtin (functions{k}, repmat (abs (A), 1, 2), repmat (abs (B(1:2)), 3, 1)), name);
  endfor
  ## Without sources beside it, kelo_overload copies the plug-ins on the path.
  copied = kelo_overload (fullfile (work, "copied"));
  expect_overloads (copied, operators);
  rmpath (octaveDir);

  addpath (kitDir);
  if (! strcmp (which ("kelo_overload"), fullfile (kitDir, "kelo_overload.m")))
    error ("kelo_overload resolves to '%s'", which ("kelo_overload"));
  endif
  compiled = kelo_overload (fullfile (work, "compiled"));
  expect_overloads (compiled, operators);
  ## A delegating overload compiled from the kit's sources.
  installed = kelo_overload (fullfile (work, "delegating"), {"max"}, {"int16"});
  if (! isequal (installed, {fullfile(work, "delegating", "@int16", ["max." mexext()])}))
    error ("kelo_overload from the kit wrote %s", strjoin (installed', " "));
  endif
  here = pwd ();
  cd (fileparts (installed{1}));
  clear max;
  got = max (int16 ([1; 7]), int16 ([5, 2, 9]));
  cd (here);
  clear max;
  expect_bits (got, int16 ([5 2 9; 7 7 9]), "compiled @int16 max overload");
  expected = A .* B;
  here = pwd ();
  restore = onCleanup (@() cd (here));
  cd (compiled);
  expect_bits (times (A, B), expected, "compiled times overload");
  try
    times (1, 2, 3);
    error ("the compiled times overload was not the one called");
  catch err
    if (isempty (strfind (err.message, "Incorrect number of inputs.")))
      rethrow (err);
    endif
  end_try_catch
  printf ("install check: Octave folder and MATLAB kit work from the prefix\n");
endfunction

function expect_overloads (target, operators)
  listing = dir (target);
  names = sort ({listing.name});
  names = names(! ismember (names, {".", ".."}));
  if (! isequal (names, sort (strcat (operators, ".mex"))))
    error ("%s holds %s", target, strjoin (names, " "));
  endif
endfunction

function expect_bits (C, R, what)
  if (! (strcmp (class (C), class (R)) && isequal (size (C), size (R))
         && isequal (typecast (double (C(:)), "uint64"),
                     typecast (double (R(:)), "uint64"))))
    error ("%s: result differs from Octave's own operator", what);
  endif
endfunction
