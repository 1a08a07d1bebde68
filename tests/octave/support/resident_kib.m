function kib = resident_kib()
% Test support: the Octave process's resident memory (VmRSS), in KiB.
  text = fileread('/proc/self/status');
  kib = str2double(regexp(text, 'VmRSS:\s*(\d+)', 'tokens', 'once'){1});
end
