function [same, why] = same_array(actual, expected)
% Test support: true when two arrays agree in class, size, sparsity,
% complexity and every stored bit.
  same = false;
  if ~strcmp(class(actual), class(expected))
    why = sprintf('class %s, expected %s', class(actual), class(expected));
  elseif ~isequal(size(actual), size(expected))
    why = sprintf('size %s, expected %s', mat2str(size(actual)), ...
                  mat2str(size(expected)));
  elseif issparse(actual) ~= issparse(expected)
    why = 'sparsity differs';
  elseif isnumeric(actual) && iscomplex(actual) ~= iscomplex(expected)
    why = sprintf('complex %d, expected %d', iscomplex(actual), iscomplex(expected));
  elseif ~isequal(bit_pattern(actual), bit_pattern(expected))
    why = 'bits differ';
  else
    same = true;
    why = '';
  end
end
