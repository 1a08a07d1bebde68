#!/usr/bin/env python3
# Fuzzing: writes the seed corpus, one small named case per file, in the
# byte layout that fuzz/plan_walk_checks.h and fuzz/gateway_checks.h decode.
import os
import pathlib
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Extents: 0..6 stand for themselves; these name the near-limit menu.
LIMIT, LIMIT_1, HALF, HALF_1, ROOT, ROOT_1, E65536 = (0xF0, 0xF1, 0xF2, 0xF3,
                                                      0xF4, 0xF5, 0xF6)

INF, NAN = float("inf"), float("nan")
PALETTE = [0.0, -0.0, 1.0, -1.0, 2.0, 0.5, 3.0, -2.5, 4.0, 10.0, INF, -INF,
           "nan", "-nan", "snan", "min", "denorm", "-denorm", "max", "-max",
           1e200, -1e200, 1e-200, 1e-170, 1e300, 1.5e308, 1e-310,
           1.0000000000000002, 1.0 / 3.0, 7.0, 0.1, -3.0]


def value(x):
    """One double: a palette index where the value is there, else raw."""
    for i, p in enumerate(PALETTE):
        if isinstance(x, str) and x == p:
            return bytes([i])
        if (not isinstance(x, str) and not isinstance(p, str) and x == p
                and struct.pack("<d", x) == struct.pack("<d", p)):
            return bytes([i])
    return b"\xe0" + struct.pack("<d", x)


def values(xs):
    return b"".join(value(x) for x in xs)


def plan(dims_a, dims_b, complex_a=False, complex_b=False, logical=False):
    counts = (len(dims_a) - 2) | ((len(dims_b) - 2) << 4)
    mode = int(complex_a) | (int(complex_b) << 1) | (int(logical) << 2)
    return bytes([counts, mode] + list(dims_a) + list(dims_b))


# The operators, in the order of the KELO_OPERATOR rows of operators.def.
OPS = re.findall(r"^KELO_OPERATOR\((\w+),",
                 (pathlib.Path(__file__).resolve().parent.parent / "gateway" /
                  "operators.def").read_text(), re.M)
CLASSES = ["double", "single", "int8", "uint8", "int16", "uint16", "int32",
           "uint32", "int64", "uint64", "logical", "char"]
OUTPUT_CODE = {1: 0, 0: 1, 2: 2, 3: 3}
INPUT_CODE = {2: 0, 0: 1, 1: 2, 3: 3}


def operand(dims, cls="double", complex_=False, sparse=False):
    flags = CLASSES.index(cls) | (0x10 if complex_ else 0) | (0x20 if sparse else 0)
    return bytes([flags, len(dims) - 2] + list(dims))


def gateway(op, a, b, data=b"", nlhs=1, nrhs=2):
    calls = OUTPUT_CODE[nlhs] | (INPUT_CODE[nrhs] << 2)
    return bytes([OPS.index(op), calls]) + a + b + data


def real(dims, *_):
    return operand(dims)


def cplx(dims):
    return operand(dims, complex_=True)


col3, row2 = [3, 1], [1, 2]
PLAN_SEEDS = {
    "worked-3x1-by-1x4": plan([3, 1], [1, 4]),
    "worked-2x3x4-by-2x1-complex": plan([2, 3, 4], [2, 1], True, True),
    "swapped-2x1-by-2x3x4-logical": plan([2, 1], [2, 3, 4], logical=True),
    "both-one-1x3-by-1x1x2": plan([1, 3], [1, 1, 2], False, True),
    "ten-dims-alternating": plan([2, 1] * 5, [1, 2] * 5, True, False),
    "empty-0x3-by-1x3": plan([0, 3], [1, 3], True, True),
    "empty-1x3-by-0x3": plan([1, 3], [0, 3]),
    "empty-0x3-by-0x1": plan([0, 3], [0, 1], logical=True),
    "error-0x3-by-2x3": plan([0, 3], [2, 3]),
    "error-2x3-by-0x3": plan([2, 3], [0, 3]),
    "error-3x4-by-3x5": plan([3, 4], [3, 5]),
    "error-2x3-by-3x2": plan([2, 3], [3, 2]),
    "error-3x4x2-by-3x4x5": plan([3, 4, 2], [3, 4, 5]),
    "too-many-limit-by-2": plan([LIMIT, 1], [1, 2]),
    "too-many-root-squared": plan([ROOT_1, 1], [1, ROOT_1]),
    "fits-root-squared": plan([ROOT, 1], [1, ROOT]),
    "empty-0-by-limit": plan([0, LIMIT], [1, LIMIT]),
    "empty-strides-beyond-limit": plan([LIMIT, LIMIT, 0], [1, 1, 0]),
    "error-near-limit": plan([LIMIT, 2], [LIMIT_1, 2]),
}

GATEWAY_SEEDS = {
    # the counts: the input message comes first
    "error-no-inputs": gateway("plus", real(col3), real(row2), nrhs=0),
    "error-one-input": gateway("eq", real(col3), real(row2), nrhs=1, nlhs=2),
    "error-three-inputs": gateway("times", real(col3), real(row2), nrhs=3),
    "error-two-outputs": gateway("minus", real(col3), real(row2), nlhs=2),
    # the host's own operator
    "fallback-scalar-A": gateway("plus", real([1, 1]), real([3, 4])),
    "fallback-scalar-B": gateway("rdivide", real([3, 4]), real([1, 1])),
    "fallback-same-3x4": gateway("times", real([3, 4]), real([3, 4])),
    "fallback-same-2x3x4": gateway("ne", real([2, 3, 4]), real([2, 3, 4])),
    "fallback-B-single": gateway("plus", real(col3), operand(row2, "single")),
    "fallback-B-int8-incompatible": gateway("lt", real([2, 3]), operand([3, 2], "int8")),
    "fallback-B-logical": gateway("eq", real(col3), operand(row2, "logical")),
    "fallback-B-char": gateway("ge", real(col3), operand(row2, "char")),
    "fallback-A-int32": gateway("plus", operand(col3, "int32"), real(row2)),
    "fallback-A-sparse": gateway("minus", operand(col3, sparse=True), real(row2)),
    "fallback-B-sparse": gateway("le", real(col3), operand(row2, sparse=True)),
    "fallback-no-outputs": gateway("gt", real([3, 4]), real([1, 1]), nlhs=0),
    # the expansion route, worked examples
    "plus-3x1-by-1x2": gateway("plus", real(col3), real(row2), values([1, 2, 3, 10, 20])),
    "minus-3x1-by-1x2": gateway("minus", real(col3), real(row2), values([1, 2, 3, 10, 20])),
    "times-3x1-by-1x2": gateway("times", real(col3), real(row2), values([1, 2, 3, 10, 20])),
    "rdivide-3x1-by-1x2": gateway("rdivide", real(col3), real(row2), values([1, 2, 3, 2, 4])),
    "ldivide-3x1-by-1x2": gateway("ldivide", real(col3), real(row2), values([1, 2, 4, 2, 4])),
    "gt-3x1-by-1x2": gateway("gt", real(col3), real(row2), values([1, 2, 3, 2, 3])),
    "eq-3x1-by-1x2": gateway("eq", real(col3), real(row2), values([1, 2, 3, 2, 3])),
    "le-3x1-by-1x2-no-outputs": gateway("le", real(col3), real(row2), values([1, 2, 3, 2, 3]), nlhs=0),
    "plus-2x3-by-2x3x4": gateway("plus", real([2, 3]), real([2, 3, 4])),
    "times-1x3-by-1x1x2": gateway("times", real([1, 3]), cplx([1, 1, 2])),
    # complex cases and the collapse
    "plus-complex-collapses": gateway("plus", cplx([2, 1]), cplx([1, 2]),
                                      values([1, 3, 2, 2, 5, 7, -2, -2])),
    "minus-complex-stays": gateway("minus", cplx([2, 1]), cplx([1, 2]),
                                   values([1, 3, 2, 2, 1, 2, 2, 5])),
    "minus-signed-zero-collapses": gateway("minus", cplx([2, 1]), cplx([1, 2]),
                                           values([1, 2, -0.0, -0.0, 3, 4, 0.0, 0.0])),
    "plus-mixed-zero-imag-stays": gateway("plus", cplx([2, 1]), real([1, 2]),
                                          values([1, 2, 0.0, 0.0, 3, 4])),
    "minus-real-A-flips-zero": gateway("minus", real([2, 1]), cplx([1, 2]),
                                       values([5, 5, 2, 2, 0.0, -0.0])),
    "times-complex-collapses": gateway("times", cplx([2, 1]), cplx([1, 2]),
                                       values([1, 2, 1, 2, 1, 3, -1, -3])),
    "times-infinity-nan": gateway("times", real([2, 1]), cplx([1, 2]),
                                  values([INF, 2, 0.0, INF, 1, 1])),
    "rdivide-complex-collapses": gateway("rdivide", cplx([2, 1]), cplx([1, 2]),
                                         values([2, 4, 2, 4, 1, 2, 1, 2])),
    "rdivide-real-by-complex-zero": gateway("rdivide", real([2, 1]), cplx([1, 2]),
                                            values([1, 1, 2, 0.0, 0.0, 0.0])),
    "rdivide-no-scaling": gateway("rdivide", cplx([2, 1]), cplx([1, 2]),
                                  values([1, 1, 1, 1, 1e-170, 1e200, 1e-170, 1e200])),
    "rdivide-by-zero": gateway("rdivide", real([4, 1]), real([1, 2]),
                               values([1, -1, 0.0, 1, 0.0, -0.0])),
    "ldivide-mixed-stays-complex": gateway("ldivide", real([2, 1]), cplx([1, 2]),
                                           values([1, 2, 2, 4, 0.0, 0.0])),
    "ldivide-complex-divisor": gateway("ldivide", cplx([2, 1]), real([1, 2]),
                                       values([1, 3, 1, 4, 2, 1])),
    "eq-ne-signed-zero-imag": gateway("eq", cplx([2, 1]), real([1, 2]),
                                      values([2, 2, 0.0, -0.0, 2, 3])),
    "ne-nan-imag": gateway("ne", cplx([2, 1]), real([1, 2]),
                           values([2, 2, "nan", 3, 2, 1])),
    "ge-nan-both": gateway("ge", real([2, 1]), real([1, 2]),
                           values(["nan", 1, "nan", 1])),
    "lt-complex-real-parts-only": gateway("lt", cplx([2, 1]), cplx([1, 2]),
                                          values([1, 2, 10, "nan", 2, 2, 5, -1])),
    # empty results and refused shapes
    "plus-empty-complex-collapses": gateway("plus", cplx([0, 3]), cplx([1, 3])),
    "gt-empty-logical": gateway("gt", real([0, 3]), real([1, 3])),
    "error-0x3-by-2x3": gateway("plus", real([0, 3]), real([2, 3])),
    "error-3x4-by-3x5": gateway("eq", real([3, 4]), real([3, 5])),
    "error-empty-near-limit": gateway("times", real([0, LIMIT]), real([2, 1])),
    "too-many-1x65536-by-65536x1": gateway("plus", real([1, E65536]), real([E65536, 1])),
}


def write(folder, seeds):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    for name in os.listdir(path):
        os.remove(os.path.join(path, name))
    for name, data in seeds.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    write("plan_walk", PLAN_SEEDS)
    write("gateway", GATEWAY_SEEDS)
    sys.exit(0)
