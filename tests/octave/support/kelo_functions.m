function names = kelo_functions()
% Test support: the functions that delegate to the host, as the
% KELO_FUNCTION rows of gateway/operators.def list them.
  root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
  rows = regexp(fileread(fullfile(root, 'gateway', 'operators.def')), ...
                '^KELO_FUNCTION\((\w+),', 'tokens', 'lineanchors');
  names = cellfun(@(row) row{1}, rows, 'UniformOutput', false);
end
