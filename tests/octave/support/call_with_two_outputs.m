function call_with_two_outputs(fn, varargin)
% Test support: calls fn asking for two outputs.
  [first, second] = fn(varargin{:});
end
