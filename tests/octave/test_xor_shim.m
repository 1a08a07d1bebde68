% Octave suite: kelo_xor with a function named xor first on the path (an
% overload or shim that calls kelo_xor). Octave's xor is a function file,
% so builtin('xor', ...) would run the shim and come back without end;
% kelo_xor must answer every call form without reaching it. Octave's own
% xor tests run through the shim, and the answers are the xor file's own
% formula, logical(x) != logical(y), on the expanded pair, bit for bit.
start_suite('kelo_xor with a shim named xor first on the path');

host_xor = which('xor');
shim_dir = tempname();
mkdir(shim_dir);
fid = fopen(fullfile(shim_dir, 'xor.m'), 'w');
fprintf(fid, ['function varargout = xor(varargin)\n' ...
              '  [varargout{1:max(1, nargout)}] = kelo_xor(varargin{:});\n' ...
              'end\n']);
fclose(fid);
warning('off', 'Octave:shadowed-function');
addpath(shim_dir);
expect_true(strcmp(which('xor'), fullfile(shim_dir, 'xor.m')), 'the shim is the first xor');

% Octave's own tests of xor, every xor in them now kelo_xor. The one
% expected failure is kelo's own message for incompatible shapes, which
% the help of kelo_xor documents for every host.
log_file = [tempname() '.log'];
log_fid = fopen(log_file, 'w');
[n_passed, n_tests] = test(host_xor, 'quiet', log_fid);
fclose(log_fid);
log_text = fileread(log_file);
expect_true(n_tests == 8, sprintf('Octave''s xor file has %d tests, expected 8', n_tests));
expect_true(n_passed == n_tests - 1, sprintf('%d of %d of Octave''s xor tests passed:\n%s', ...
                                             n_passed, n_tests, log_text));
expect_true(numel(strfind(log_text, '!!!!!')) == 1 && ...
            ~isempty(strfind(log_text, 'kelo_xor: Array dimensions are not appropriate.')), ...
            sprintf('the only failure is the incompatible-shape message:\n%s', log_text));
expect_true(isempty(strfind(log_text, 'max_recursion_depth')), 'no recursion');
printf('Octave''s own xor tests through the shim: %d of %d passed\n', n_passed, n_tests);

% The xor file's formula on the expanded pair.
function c = file_formula(x, y)
  c = logical(x) != logical(y);
end
function [x2, y2] = expanded(x, y)
  n = max(ndims(x), ndims(y));
  sx = [size(x) ones(1, n - ndims(x))];
  sy = [size(y) ones(1, n - ndims(y))];
  shape = max(sx, sy);
  shape(sx == 0 | sy == 0) = 0;
  x2 = repmat(x, shape ./ max(sx, 1) .* (sx > 0) + (sx == 0));
  y2 = repmat(y, shape ./ max(sy, 1) .* (sy > 0) + (sy == 0));
end

column = [0; 1; -2; 0.5];
row = [1 0 Inf -0];
cases = {
  1, 0, '1-by-1';
  [1 0; 0 1], 3, 'a matrix with a 1-by-1';
  column, row, 'double column with row';
  single(column), int16(row), 'single with int16';
  int8([0; 1; -128]), uint64([0 2^60]), 'int8 with uint64';
  column > 0, row, 'logical with double';
  complex(column, [0; 0; 1; 0]), row, 'complex with real';
  reshape(0:5, 2, 1, 3), [1 0 1; 0 0 1], 'N-d';
  zeros(0, 3), [1 0 1], 'empty';
  int64([intmin('int64'); 0; intmax('int64')]), logical([1 0]), 'int64 range ends with logical';
  [realmin / 4; -0], single([0 1e-45]), 'a denormal and -0 with single denormals';
};
for k = 1:rows(cases)
  [x, y, label] = cases{k, :};
  [x2, y2] = expanded(x, y);
  expect_same_array(xor(x, y), file_formula(x2, y2), label);
  expect_same_array(kelo_xor(x, y), file_formula(x2, y2), [label ', called directly']);
end

% Sparse operands of one shape, more than two inputs (folded from the
% left, each step expanding), the answer as ans.
S = speye(3);
expect_same_array(kelo_xor(S, fliplr(S)), file_formula(S, fliplr(S)), 'sparse pair');
% Sparse operands that need expansion: the file's bsxfun of the pair.
expect_same_array(kelo_xor(sparse([1; 0; 2]), sparse([1 0 1 0])), ...
                  bsxfun(@ne, logical(sparse([1; 0; 2])), logical(sparse([1 0 1 0]))), ...
                  'sparse column with sparse row');
expect_same_array(kelo_xor(sparse([1; 0; 2]), [1 0 1 0]), ...
                  bsxfun(@ne, logical(sparse([1; 0; 2])), logical([1 0 1 0])), ...
                  'sparse column with full row');
expect_same_array(kelo_xor([1; 0], [1 1 0], [0 1 1; 1 1 1]), logical([0 1 0; 0 0 1]), ...
                  'three inputs');
kelo_xor([1; 0], [1 0]);
expect_same_array(ans, logical([0 1; 1 0]), 'ans');

% The host's errors, and kelo's own.
function message = error_of(f)
  message = '(no error)';
  try
    f();
  catch err
    message = err.message;
  end
end
expect_true(strcmp(error_of(@() kelo_xor([NaN; 1], [1 0])), error_of(@() logical(NaN))), ...
            'a NaN: the host''s conversion error');
expect_true(strcmp(error_of(@() kelo_xor(char([0; 97]), [1 0])), error_of(@() logical('a'))), ...
            'char: the host''s conversion error');
expect_true(~isempty(strfind(error_of(@() kelo_xor(1)), 'Invalid call to xor')), 'one input');
expect_true(~isempty(strfind(error_of(@() kelo_xor()), 'Invalid call to xor')), 'no input');
expect_true(~isempty(strfind(error_of(@() call_with_two_outputs(@kelo_xor, 1, 0)), ...
                             'Too many output arguments')), 'two outputs');

rmpath(shim_dir);
confirm_recursive_rmdir(false);
rmdir(shim_dir, 's');
delete(log_file);
finish_suite();
