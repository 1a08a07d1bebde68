% Benchmarks: the medians of bench/octave_function_ratios.m over the rounds
% of several processes, as one CSV (what bench/function_tables.sh makes the
% tables of) and a text table. A ratio is the median of the ratios of the
% same round, whose calls took turns, so that a slower spell of the machine
% falls on both sides of it; the times are the medians of their own.
function octave_function_ratios_combine(rawfiles, csvfile, txtfile, header)
  % octave_function_ratios_combine(RAWFILES, CSVFILE, TXTFILE, HEADER):
  % RAWFILES a cell of the processes' files; HEADER the machine's state
  % (lines "key: value"), written first in TXTFILE.
  keys = {};
  meta = {};
  notes = {};
  samples = {};
  refused = cell(0, 3);
  for f = 1:numel(rawfiles)
    fid = fopen(rawfiles{f}, 'r');
    fgetl(fid);
    while true
      line = fgetl(fid);
      if ! ischar(line)
        break;
      end
      field = strsplit(line, ',', 'CollapseDelimiters', false);
      if strcmp(field{1}, 'refused')
        key = [field{2} ',' field{5}];
        if ! any(strcmp(key, refused(:, 1)'))
          refused(end + 1, :) = {key, field{3}, field{12}}; %#ok<AGROW>
        end
        continue;
      end
      key = strjoin(field(2:6), ',');
      k = find(strcmp(key, keys), 1);
      if isempty(k)
        keys{end + 1} = key; %#ok<AGROW>
        k = numel(keys);
        meta{k} = field(2:6);
        samples{k} = [];
        notes{k} = '';
      end
      if numel(field) >= 12 && ! isempty(field{12})
        notes{k} = field{12};
      end
      samples{k}(end + 1, :) = str2double(field(7:11));
    end
    fclose(fid);
  end

  out = fopen(csvfile, 'w');
  fprintf(out, ['name,kind,shape,class,elements,rounds,kelo_ms,repmat_ms,native_ms,' ...
                'plus_ms,native_plus_ms,kelo_over_native,kelo_over_repmat,' ...
                'kelo_over_plus,plus_over_native,note\n']);
  text = sprintf(['%sms per call and ratios, medians over the rounds of every process\n' ...
                  '%-8s %-10s %-5s %-8s %6s %9s %9s %9s %9s %8s %8s %8s %8s\n'], header, ...
                 'name', 'kind', 'shape', 'class', 'rounds', 'kelo', 'repmat', 'native', ...
                 'kelo_plus', 'k/native', 'k/repmat', 'k/plus', 'p/native');
  for k = 1:numel(keys)
    s = samples{k};
    t = [known_median(s(:, 1)), known_median(s(:, 2)), known_median(s(:, 3)), ...
         known_median(s(:, 4)), known_median(s(:, 5))];
    ratio = [known_median(s(:, 1) ./ s(:, 3)), known_median(s(:, 1) ./ s(:, 2)), ...
             known_median(s(:, 1) ./ s(:, 4)), known_median(s(:, 4) ./ s(:, 5))];
    m = meta{k};
    fprintf(out, '%s,%s,%s,%s,%s,%d,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n', m{:}, rows(s), ...
            number(t(1), 4), number(t(2), 4), number(t(3), 4), number(t(4), 4), ...
            number(t(5), 4), number(ratio(1), 3), number(ratio(2), 3), ...
            number(ratio(3), 3), number(ratio(4), 3), notes{k});
    text = [text sprintf('%-8s %-10s %-5s %-8s %6d %9.3f %9.3f %9s %9s %8s %8.2f %8s %8s %s\n', ...
                         m{1:4}, rows(s), t(1), t(2), number(t(3), 3), number(t(4), 3), ...
                         number(ratio(1), 2), ratio(2), number(ratio(3), 2), ...
                         number(ratio(4), 2), notes{k})]; %#ok<AGROW>
  end
  for r = 1:rows(refused)
    field = strsplit(refused{r, 1}, ',', 'CollapseDelimiters', false);
    fprintf(out, '%s,%s,,%s,,0,,,,,,,,,,%s\n', field{1}, refused{r, 2}, field{2}, ...
            refused{r, 3});
    text = [text sprintf('%s %s: not measured, the host refuses it (%s)\n', field{1}, ...
                         field{2}, refused{r, 3})]; %#ok<AGROW>
  end
  fclose(out);
  fid = fopen(txtfile, 'w');
  fprintf(fid, '%s', text);
  fclose(fid);
  printf('written: %s, %s\n', csvfile, txtfile);
end

% The median of the values that were measured; NaN where none was.
function m = known_median(x)
  x = x(! isnan(x));
  if isempty(x)
    m = NaN;
  else
    m = median(x);
  end
end

% A figure for the CSV, empty where the call was not timed.
function s = number(x, digits)
  if isnan(x)
    s = '';
  else
    s = sprintf('%.*f', digits, x);
  end
end
