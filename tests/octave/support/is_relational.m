function yes = is_relational(op)
% Test support: true for the six operators with a logical result.
  yes = any(strcmp(op, {'eq', 'ne', 'gt', 'ge', 'lt', 'le'}));
end
