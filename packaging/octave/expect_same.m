## expect_same (C, R, what): C has R's class, shape and complexity and the
## same bits in every plane, or the check fails naming WHAT. Shared by the
## package check and the packaging tests.
function expect_same (C, R, what)
  same = strcmp (class (C), class (R)) && isequal (size (C), size (R)) ...
         && iscomplex (C) == iscomplex (R);
  if (same && isfloat (C))
    ## Bits, so that NaN matches NaN and signed zeros count.
    same = isequal (typecast (real (C(:)), "uint8"), typecast (real (R(:)), "uint8")) ...
           && isequal (typecast (imag (C(:)), "uint8"), typecast (imag (R(:)), "uint8"));
  elseif (same)
    same = isequal (C, R);
  endif
  if (! same)
    error ("%s: result differs from Octave's own operator", what);
  endif
endfunction
