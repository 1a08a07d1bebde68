## Packaging suite, kelo_selftest in Octave: it passes on the MEX files in
## MEXFOLDER and on the overloads that kelo_overload writes from them, and
## it fails, naming the function and class, on a planted wrong answer: a
## kelo_plus that flips one bit, and an @int16 max that computes plus.
## Any failure is an error: octave-cli exits non-zero.
function selftest_check (mexFolder)
  work = tempname ();
  mkdir (work);
  removeWork = onCleanup (@() remove_tree (work));
  addpath (mexFolder);

  printed = evalc ("ok = kelo_selftest ();");
  expect_verdict (ok, true, printed, "kelo_selftest on the MEX files");
  expect_row (printed, "kelo_power", "same", "same");
  expect_row (printed, "kelo_gt", "design", "same");
  expect_text (printed, "ordered comparisons of complex operands compare real parts only");
  ## The rules of max and min that the README quotes are the ones printed.
  readme = fullfile (fileparts (fileparts (fileparts (mfilename ("fullpath")))), "README.md");
  quoted = regexp (fileread (readme), '^ {4}((max|min) \((double|single)\): [^\n]*)$', ...
                   "tokens", "lineanchors");
  if (numel (quoted) < 2)
    error ("README.md quotes %d lines of the rules of max and min", numel (quoted));
  endif
  for q = 1:numel (quoted)
    expect_text (printed, quoted{q}{1});
  endfor

  folder = fullfile (work, "overloads");
  evalc ("kelo_overload (folder, 'all', 'all', mexFolder)");
  printed = evalc ("ok = kelo_selftest (folder);");
  expect_verdict (ok, true, printed, "kelo_selftest on the overloads");
  expect_row (printed, "max overload", "same", "same");
  expect_row (printed, "xor overload", "skipped", "skipped");
  printf ("%s", printed);

  ## One wrong bit in one element of kelo_plus's answer.
  fake = fullfile (work, "fake");
  mkdir (fake);
  fid = fopen (fullfile (fake, "kelo_plus.m"), "w");
  fprintf (fid, "%s\n", ...
           "function C = kelo_plus (A, B)", ...
           "  C = plus (A, B);", ...
           "  if (isa (C, 'double') && isreal (C) && numel (C) > 1)", ...
           "    C(end) = typecast (bitxor (typecast (C(end), 'uint64'), uint64 (1)), 'double');", ...
           "  endif", ...
           "endfunction");
  fclose (fid);
  addpath (fake);
  printed = evalc ("ok = kelo_selftest ();");
  rmpath (fake);
  expect_verdict (ok, false, printed, "kelo_selftest with a kelo_plus one bit off");
  expect_row (printed, "kelo_plus", "DIFFERS", "same");
  expect_row (printed, "kelo_minus", "same", "same");
  expect_text (printed, "kelo_plus on double: ");
  expect_text (printed, "kelo_selftest FAILED");

  ## The plus plug-in in place of @int16/max.
  copyfile (fullfile (mexFolder, ["kelo_delegating_plus." mexext()]), ...
            fullfile (folder, "@int16", ["max." mexext()]));
  printed = evalc ("ok = kelo_selftest (folder);");
  expect_verdict (ok, false, printed, "kelo_selftest with plus as @int16/max");
  expect_text (printed, "max overload on int16: ");
  row = table_row (printed, "max overload");
  if (! strcmp (row{5}, "DIFFERS") || any (strcmp (row([1:4, 6:end]), "DIFFERS")))
    error ("the max overload row reads %s", strjoin (row, " "));
  endif
  printf ("selftest check: passes on %s and its overloads, fails on two planted faults\n", ...
          mexFolder);
endfunction

function expect_verdict (ok, want, printed, what)
  if (! isequal (ok, want))
    error ("%s returned %d:\n%s", what, ok, printed);
  endif
endfunction

function expect_text (printed, text)
  if (isempty (strfind (printed, text)))
    error ("kelo_selftest printed no '%s':\n%s", text, printed);
  endif
endfunction

## The row's verdicts for double (the first class column) and for int8.
function expect_row (printed, label, double_verdict, int8_verdict)
  row = table_row (printed, label);
  if (! strcmp (row{1}, double_verdict) || ! strcmp (row{3}, int8_verdict))
    error ("row '%s' reads %s", label, strjoin (row, " "));
  endif
endfunction

function row = table_row (printed, label)
  line = regexp (printed, ["(?m)^" label " +(\\S.*)$"], "tokens", "once");
  if (isempty (line))
    error ("kelo_selftest printed no row '%s':\n%s", label, printed);
  endif
  row = strsplit (strtrim (line{1}), " ", "CollapseDelimiters", true);
endfunction

function remove_tree (folder)
  confirm_recursive_rmdir (false, "local");
  rmdir (folder, "s");
endfunction
