function kelo_missing_mex(name, helpFile)
%KELO_MISSING_MEX Raise the error of a kelo help file called instead of its MEX file.
%   KELO_MISSING_MEX(NAME, HELPFILE) is what the help-only file HELPFILE
%   (kelo_plus.m, kelo_power.m, ...) runs when a call reaches it instead
%   of the MEX file NAME.<mexext>. It raises kelo:shadowed, naming both
%   files, when the MEX file is on the path but in a folder after the help
%   file's, and kelo:notBuilt when it is not on the path at all. It is
%   shipped beside every set of kelo help files.
%
%   See also kelo_plus, kelo_build.

  mex_file = [name '.' mexext()];
  if exist(mex_file, 'file')
    % The MEX file is on the path, but in a folder after the help file's.
    if exist('OCTAVE_VERSION', 'builtin')
      found = file_in_loadpath(mex_file);
    else
      found = which(mex_file);
    end
    error('kelo:shadowed', ['%s: the help-only file %s comes before the ' ...
          'MEX file %s on the path; addpath the MEX file''s folder again ' ...
          '(addpath puts it first) or rmpath this file''s folder.'], ...
          name, helpFile, found);
  end
  error('kelo:notBuilt', ['%s: the MEX file %s is not on the path; ' ...
        'pkg load kelo, addpath the folder that holds it, or build it ' ...
        'with kelo_build(OUTDIR), then addpath(OUTDIR).'], name, mex_file);
end
