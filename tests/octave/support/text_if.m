function text = text_if(condition, yes, no)
% Test support: yes where condition holds, else no ('' when not given),
% for labels.
  if nargin < 3
    no = '';
  end
  if condition
    text = yes;
  else
    text = no;
  end
end
