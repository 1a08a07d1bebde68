function [operators, functions] = kelo_row_names()
% The names of the eleven operators and of the functions the host answers,
% as columns: the first fields of the KELO_OPERATOR and KELO_FUNCTION rows
% of operators.def. In the sources this file lies in matlab/private and the
% list in gateway/; where kelo is installed without its sources, the list
% lies beside this file.
  here = fileparts(mfilename('fullpath'));
  file = fullfile(fileparts(fileparts(here)), 'gateway', 'operators.def');
  if ~exist(file, 'file')
    file = fullfile(here, 'operators.def');
  end
  if ~exist(file, 'file')
    error('kelo:noNameList', 'No operators.def in the sources or beside %s.', ...
          mfilename('fullpath'));
  end
  text = fileread(file);
  operators = firstFields(text, 'KELO_OPERATOR');
  functions = firstFields(text, 'KELO_FUNCTION');
end

function names = firstFields(text, kind)
  rows = regexp(text, ['^' kind '\((\w+),'], 'tokens', 'lineanchors');
  names = reshape(cellfun(@(t) t{1}, rows, 'UniformOutput', false), [], 1);
end
