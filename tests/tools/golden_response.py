#!/usr/bin/python3
"""Golden response curves for tests/globaldefinelib, from an independent reference.

The filters are built here from their textbook definitions (cookbook biquads for the EQ
bands; analog prototype sections mapped by scipy's bilinear transform for the crossovers) and
evaluated with scipy.signal.freqz, never by porting the C++ code. The frequency grid is
computed with exact decimal arithmetic from its rule.

Run once and check in the output:
    /usr/bin/python3 tests/tools/golden_response.py > tests/fixtures/response_golden.txt

Output lines ("#" lines are comments):
    grid v0 .. v240
    eq <type> <freqHz> <gainDb> <q> v0 .. v240
    hp|lp <family> <slope> <freqHz> v0 .. v240
    peak96 <freqHz> <gainDb> <bandwidth> v0 .. v240
    shelf96 <shelfType> <variant> <freqHz> <gainDb> v0 .. v240
"""

import decimal
import math
import sys

import numpy as np
from scipy import signal

GRID_COUNT = 241

# Points that the processor's grid moves away from the rounded rule.
GRID_OVERRIDES = {72: 158, 76: 179, 99: 344, 105: 409, 137: 1030, 138: 1060, 139: 1090,
                  140: 1123, 142: 1190, 182: 3776, 217: 10374, 222: 11987, 240: 20000}


def frequency_grid():
    """1000 * 2^((i - 136) / 24), rounded half up: 0.1 Hz below index 57, 1 Hz above."""
    ctx = decimal.Context(prec=50, rounding=decimal.ROUND_HALF_UP)
    grid = []
    for i in range(GRID_COUNT):
        exact = ctx.multiply(1000, ctx.power(2, ctx.divide(i - 136, 24)))
        quantum = decimal.Decimal("0.1") if i <= 56 else decimal.Decimal("1")
        value = exact.quantize(quantum, rounding=decimal.ROUND_HALF_UP, context=ctx)
        if i in GRID_OVERRIDES:
            value = decimal.Decimal(GRID_OVERRIDES[i])
        grid.append(float(value))
    return np.array(grid)


GRID = frequency_grid()


def nearest_grid(f):
    """Nearest grid frequency; ties go to the upper point."""
    for i, g in enumerate(GRID):
        if g >= f:
            if i == 0:
                return g
            return GRID[i - 1] if g - f > f - GRID[i - 1] else g
    return GRID[-1]


def db(h):
    return 20.0 * np.log10(np.abs(h))


# ---- EQ bands: cookbook biquads at 192000 Hz ----

def eq_response(kind, freq, gain, q):
    f0 = nearest_grid(freq)
    w0 = 6.2831852 * f0 / 192000.0
    c, s = math.cos(w0), math.sin(w0)
    alpha = s / (2.0 * q)
    a = 10.0 ** (gain / 40.0)
    if kind == 0:  # peaking
        b = [1 + alpha * a, -2 * c, 1 - alpha * a]
        den = [1 + alpha / a, -2 * c, 1 - alpha / a]
    else:
        sa = 2.0 * math.sqrt(a) * alpha
        if kind == 1:  # low shelf
            b = [a * ((a + 1) - (a - 1) * c + sa), 2 * a * ((a - 1) - (a + 1) * c),
                 a * ((a + 1) - (a - 1) * c - sa)]
            den = [(a + 1) + (a - 1) * c + sa, -2 * ((a - 1) + (a + 1) * c),
                   (a + 1) + (a - 1) * c - sa]
        else:  # high shelf
            b = [a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c),
                 a * ((a + 1) + (a - 1) * c - sa)]
            den = [(a + 1) - (a - 1) * c + sa, 2 * ((a - 1) - (a + 1) * c),
                   (a + 1) - (a - 1) * c - sa]
    # Evaluated at pi * trunc(10 f) / 960000 rad/sample, the device's own frequency points.
    w = 3.1415926 * np.trunc(10.0 * GRID) / 960000.0
    _, h = signal.freqz(b, den, worN=w)
    return db(h)


# ---- Crossovers: analog prototype sections, bilinear transform prewarped at w0, 96000 Hz ----

BUTTERWORTH = [(False, [0.70422535]), (False, [0.70422535]), (True, [1.0, 0.5]),
               (False, [0.92592593, 0.38167939]), (True, [1.0, 0.8064616129, 0.3086417953]),
               (False, [0.96153846, 0.70422535211, 0.2590673575]),
               (True, [1.0, 0.90909090909, 0.625, 0.2222222222]),
               (False, [None, 0.83333333, 0.55555556, 0.1953125])]
BUTTERWORTH_7_FIRST = {"hp": 0.98039126, "lp": 0.98039216}
LINKWITZ_RILEY = [[1.0], [0.70422535211, 0.70422535211], [1.0, 0.5, 0.5],
                  [0.92592592593, 0.373134315, 0.92592592593, 0.373134315]]
BESSEL_HP = [(1.2683112435, False, [0.70422535]), (1.2683112435, False, [0.70422535]),
             (1.2854981442, True, [0.756, 0.72463768]),
             (1.5006420029, False, [0.96153846, 0.61728395]),
             (1.3854981442, True, [0.6656, 0.8928571428, 0.54347826]),
             (1.5554981442, False, [0.980392156, 0.819672131, 0.490196]),
             (1.5554981442, True, [0.5937, 0.943396226415, 0.757575757576, 0.4424778761]),
             (1.679120141, False, [0.98039216, 0.89285714, 0.70422535, 0.40650406])]
BESSEL_LP = [(1.3616541287, [(1.0, 0.3333333333)]), (1.3616541287, [(1.0, 0.3333333333)]),
             (1.75567236868, [(0.5693712514, 0.154812441), (0.430628846, 0.0)]),
             (2.1139176749, [(0.369, 0.087858766), (0.6278294896, 0.109408)]),
             (1.0, [(0.6656, 0.0), (1.1402, 0.4128), (0.6216, 0.3245)]),
             (1.0, [(1.2217, 0.3887), (0.9686, 0.3505), (0.5131, 0.2756)]),
             (1.0, [(0.5937, 0.0), (1.0944, 0.3395), (0.8304, 0.3011), (0.4332, 0.2381)]),
             (3.17961723751, [(0.117235677, 0.02064747), (0.226516664, 0.0259273886),
                              (0.3067559, 0.0294683265), (0.3494916166, 0.031272257)])]


def analog_sections(kind, family, slope):
    """(divisor, [(b, a)]) of analog prototype sections in p = s / w0."""
    hp = kind == "hp"
    if family == 0 and not hp:
        divisor, pairs = BESSEL_LP[slope]
        return divisor, [([1.0], [c, b, 1.0] if c != 0.0 else [b, 1.0]) for b, c in pairs]
    if family == 0:
        divisor, first_order, xs = BESSEL_HP[slope]
    elif family == 1:
        first_order, xs = BUTTERWORTH[slope]
        xs = [BUTTERWORTH_7_FIRST[kind] if x is None else x for x in xs]
        divisor = 1.0
    else:
        first_order, xs, divisor = False, LINKWITZ_RILEY[slope], 1.0
    sections = []
    for n, x in enumerate(xs):
        if n == 0 and first_order:
            # p / (p + X0) for the high-pass, 1 / (X0 p + 1) for the low-pass.
            sections.append(([1.0, 0.0], [1.0, x]) if hp else ([1.0], [x, 1.0]))
        else:
            # p^2 / (p^2 + 2 X p + 1) and 1 / (p^2 + 2 X p + 1): damping X = 1 / (2 Q).
            sections.append(([1.0, 0.0, 0.0] if hp else [1.0], [1.0, 2.0 * x, 1.0]))
    return divisor, sections


def xover_response(kind, family, slope, freq):
    divisor, sections = analog_sections(kind, family, slope)
    f0 = nearest_grid(freq) / divisor
    w0 = 6.544985e-05 * f0
    # Prewarped bilinear transform: p = (1 / tan(w0 / 2)) (z - 1) / (z + 1).
    fs = 1.0 / (2.0 * math.tan(w0 / 2.0))
    w = 6.2831852 * GRID / 96000.0
    total = np.zeros(GRID_COUNT)
    for b, a in sections:
        bz, az = signal.bilinear(b, a, fs=fs)
        _, h = signal.freqz(bz, az, worN=w)
        total += db(h)
    return total


# ---- Peaking and shelving sections at 96000 Hz ----

def section_response(b, a):
    _, h = signal.freqz(b, a, worN=6.2831852 * GRID / 96000.0)
    return db(h)


def peak96_response(freq, gain, bandwidth):
    w0 = 6.544985e-05 * nearest_grid(freq)
    alpha = math.sin(w0) * math.sinh(bandwidth * w0 / math.sin(w0))
    a = 10.0 ** (gain / 40.0)
    c = math.cos(w0)
    return section_response([1 + alpha * a, -2 * c, 1 - alpha * a],
                            [1 + alpha / a, -2 * c, 1 - alpha / a])


def shelf96_response(shelf, variant, freq, gain):
    factor = {(1, 0): 2.0, (1, 1): 1.2727272727, (2, 0): 0.4545454546, (2, 1): 0.76923076923}
    slope_s = 0.5 if variant == 0 else 1.05
    w0 = 6.544985e-05 * nearest_grid(freq) * factor[(shelf, variant)]
    a = 10.0 ** (gain / 40.0)
    alpha = math.sin(w0) / 2 * math.sqrt((a + 1 / a) * (1 / slope_s - 1) + 2)
    c = math.cos(w0)
    sa = 2 * math.sqrt(a) * alpha
    if shelf == 1:
        b = [a * ((a + 1) - (a - 1) * c + sa), 2 * a * ((a - 1) - (a + 1) * c),
             a * ((a + 1) - (a - 1) * c - sa)]
        den = [(a + 1) + (a - 1) * c + sa, -2 * ((a - 1) + (a + 1) * c),
               (a + 1) + (a - 1) * c - sa]
    else:
        b = [a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c),
             a * ((a + 1) + (a - 1) * c - sa)]
        den = [(a + 1) - (a - 1) * c + sa, 2 * ((a - 1) - (a + 1) * c),
               (a + 1) - (a - 1) * c - sa]
    return section_response(b, den)


def emit(out, head, values):
    out.write(" ".join(head) + " " + " ".join(repr(float(v)) for v in values) + "\n")


def main():
    out = sys.stdout
    out.write("# Generated by tests/tools/golden_response.py (scipy %s); do not edit.\n"
              % __import__("scipy").__version__)
    emit(out, ["grid"], GRID)
    # Band frequencies: the lowest point, a tie between 1000 and 1030 (goes up), a point
    # between grid values, and beyond the top.
    for kind in (0, 1, 2):
        for freq in (19.7, 1015.0, 4321.0, 25000.0):
            for gain, q in ((-24.0, 0.4), (0.0, 1.0), (6.5, 1.41), (12.0, 128.0)):
                emit(out, ["eq", str(kind), repr(freq), repr(gain), repr(q)],
                     eq_response(kind, freq, gain, q))
    slopes = {0: 8, 1: 8, 2: 4}
    for kind in ("hp", "lp"):
        for family, count in slopes.items():
            for slope in range(count):
                for freq in (63.0, 1000.0, 16000.0):
                    emit(out, [kind, str(family), str(slope), repr(freq)],
                         xover_response(kind, family, slope, freq))
    for freq, gain, bandwidth in ((250.0, -9.0, 1.0), (3000.0, 6.0, 0.5)):
        emit(out, ["peak96", repr(freq), repr(gain), repr(bandwidth)],
             peak96_response(freq, gain, bandwidth))
    for shelf in (1, 2):
        for variant in (0, 1):
            emit(out, ["shelf96", str(shelf), str(variant), repr(800.0), repr(-6.0)],
                 shelf96_response(shelf, variant, 800.0, -6.0))


if __name__ == "__main__":
    main()
