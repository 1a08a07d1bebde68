## Packaging suite, Octave side of kelo_overload: fills a scratch @double
## folder from the MEX files in MEXFOLDER and calls each overload directly,
## from inside that folder, since Octave never dispatches its own operators
## on doubles to @double. Any failure is an error: octave-cli exits non-zero.
function overload_check (mexFolder)
  work = tempname ();
  mkdir (work);
  removeWork = onCleanup (@() remove_tree (work));
  ## The operators: the KELO_OPERATOR rows of gateway/operators.def.
  rows = regexp (fileread (fullfile (fileparts (fileparts (fileparts (mfilename ("fullpath")))), ...
                              "gateway", "operators.def")), ...
                 '^KELO_OPERATOR\((\w+),', "tokens", "lineanchors");
  operators = cellfun (@(t) t{1}, rows, "UniformOutput", false);

  ## A folder without every plug-in is refused before anything is written.
  incomplete = fullfile (work, "incomplete");
  mkdir (incomplete);
  copyfile (fullfile (mexFolder, ["kelo_plus." mexext()]), incomplete);
  refused = fullfile (work, "refused");
  expect_error (@() kelo_overload (refused, incomplete), "No kelo_minus.mex");
  if (exist (fullfile (refused, "@double"), "dir"))
    error ("a refused kelo_overload still created %s/@double", refused);
  endif

  target = kelo_overload (work, mexFolder);
  if (! strcmp (target, fullfile (work, "@double")))
    error ("kelo_overload returned '%s'", target);
  endif
  listing = dir (target);
  names = sort ({listing.name});
  names = names(! ismember (names, {".", ".."}));
  if (! isequal (names, sort (strcat (operators, ".mex"))))
    error ("@double holds %s", strjoin (names, " "));
  endif

  ## Octave's own answers, taken before the overloads shadow the names.
  A = [-0; 2; -Inf];
  B = [0.5, -0, 4];
  expanded = cellfun (@(op) feval (op, A, B), operators, "UniformOutput", false);
  scalar = cellfun (@(op) feval (op, A, 2), operators, "UniformOutput", false);
  sameShape = cellfun (@(op) feval (op, B, B), operators, "UniformOutput", false);
  otherClass = cellfun (@(op) feval (op, A, int16 (B)), operators, ...
                        "UniformOutput", false);

  here = pwd ();
  restore = onCleanup (@() cd (here));
  cd (target);
  for k = 1:numel (operators)
    op = operators{k};
    if (! strcmp (which (op), fullfile (target, [op ".mex"])))
      error ("%s resolves to '%s' inside @double", op, which (op));
    endif
    ## Three inputs reach the plug-in's own check, which the built-in
    ## operators do not have: proof that the overload is the one called.
    expect_error (@() feval (op, 1, 2, 3), "Incorrect number of inputs.");
    expect_same (feval (op, A, B), expanded{k}, [op " expanded"]);
    ## These go back to the built-in operator through "builtin"; a
    ## recursion into the overload would never return.
    expect_same (feval (op, A, 2), scalar{k}, [op " scalar"]);
    expect_same (feval (op, B, B), sameShape{k}, [op " same shape"]);
    expect_same (feval (op, A, int16 (B)), otherClass{k}, [op " int16"]);
  endfor
  printf ("overload check: %d overloads in %s\n", numel (operators), target);
endfunction

function remove_tree (folder)
  confirm_recursive_rmdir (false, "local");
  rmdir (folder, "s");
endfunction

function expect_error (call, message)
  try
    call ();
  catch err
    if (isempty (strfind (err.message, message)))
      error ("expected an error with '%s', got '%s'", message, err.message);
    endif
    return;
  end_try_catch
  error ("expected an error with '%s', got none", message);
endfunction
