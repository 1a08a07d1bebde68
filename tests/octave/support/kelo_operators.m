function names = kelo_operators()
% Test support: the eleven operators, arithmetic first, as the
% KELO_OPERATOR rows of gateway/operators.def list them.
  root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
  rows = regexp(fileread(fullfile(root, 'gateway', 'operators.def')), ...
                '^KELO_OPERATOR\((\w+),', 'tokens', 'lineanchors');
  names = cellfun(@(t) t{1}, rows, 'UniformOutput', false);
end
