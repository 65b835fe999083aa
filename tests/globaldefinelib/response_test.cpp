/*
 * Checks the frequency-response routines against a golden fixture computed independently, and pins
 * their edge behaviour: exact gain at a band's own grid point, design frequencies snapped to the
 * nearest grid point, flat zero output for unknown types, families and slopes, crossover levels at
 * the cut-off, steady roll-off, and the biquad primitives. The golden test reads every fixture
 * line and skips the grid line. It sends each curve line through Compute by its first word and
 * compares it point by point with a mixed absolute and relative tolerance. Every routine fills a
 * caller's array of g_freqGridCount doubles, which the tests hold as Curve.
 */
#include "globaldefinelib/response.h"

#include "tests/globaldefinelib/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Curve = double[g_freqGridCount];

// The reference evaluates the same filters another way (prototype sections through scipy's
// bilinear transform and freqz), so rounding differs. The largest differences, below 1e-7 dB,
// come from bands of Q 128 at 19.7 Hz, whose poles sit within 1e-5 of the unit circle; any
// fault in a formula shows as 1e-4 dB or far more.
constexpr double ABS_TOLERANCE_DB = 1e-6;
// Scaled by the expected level and added to the absolute part, so a point expected at -200 dB may
// differ by 1e-6 + 2e-6 = 3e-6 dB, while one near 0 dB gets about 1e-6.
constexpr double REL_TOLERANCE = 1e-8;

// Word 0 of a head is the kind, so numeric arguments start at word 1; GoldenNumber does the
// parsing.
double Word(const SGoldenLine &line, int n)
{
    return GoldenNumber(line.head[n]);
}

// std::stoi throws on a word that is not an integer, so a malformed type, family or slope fails
// the test instead of drawing a curve.
int IntWord(const SGoldenLine &line, int n)
{
    return std::stoi(line.head[n]);
}

// Runs the routine that a golden line names; false for a kind this test does not know.
bool Compute(const SGoldenLine &line, Curve out)
{
    // Argument positions differ by kind: for hp, lp and shelf96 the frequency is word 3 but is
    // passed first, after which words 1 and 2 follow as integers; eq and peak96 pass their words
    // in order.
    const std::string &kind = line.head[0];
    if (kind == "eq")
        CalcEqResponse(IntWord(line, 1), Word(line, 2), Word(line, 3), Word(line, 4), out);
    else if (kind == "hp")
        CalcXoverHpResponse(Word(line, 3), IntWord(line, 1), IntWord(line, 2), out);
    else if (kind == "lp")
        CalcXoverLpResponse(Word(line, 3), IntWord(line, 1), IntWord(line, 2), out);
    else if (kind == "peak96")
        CalcPeakResponse96k(Word(line, 1), Word(line, 2), Word(line, 3), out);
    else if (kind == "shelf96")
        CalcShelfResponse96k(Word(line, 3), IntWord(line, 1), IntWord(line, 2), Word(line, 4), out);
    else
        return false;
    return true;
}

// Every curve line must hold exactly one value per grid point and name a known kind; the ASSERTs
// end the test at the first bad curve or point, so one broken formula reports once.
TEST(ResponseGolden, MatchesTheIndependentReference)
{
    const auto golden = ReadGolden();
    int curves = 0;
    double worst = 0.0;
    for (const SGoldenLine &line : golden) {
        if (line.head[0] == "grid")
            continue;
        // The head words joined with trailing spaces name the curve in any failure, pointing
        // straight at its fixture line.
        std::string name;
        for (const std::string &word : line.head)
            name += word + " ";
        SCOPED_TRACE(name);
        ASSERT_EQ(line.values.size(), std::size_t(g_freqGridCount));
        Curve out;
        ASSERT_TRUE(Compute(line, out));
        ++curves;
        for (int i = 0; i < g_freqGridCount; ++i) {
            const double expected = line.values[i];
            const double error = std::fabs(out[i] - expected);
            // worst is the largest error as a fraction of its own allowance, so 0.5 means the
            // closest point used half its tolerance; it is only recorded, never asserted.
            worst =
                std::max(worst, error / (ABS_TOLERANCE_DB + REL_TOLERANCE * std::fabs(expected)));
            ASSERT_LE(error, ABS_TOLERANCE_DB + REL_TOLERANCE * std::fabs(expected))
                << "point " << i << ": " << out[i] << " vs " << expected;
        }
    }
    EXPECT_GE(curves, 170); // every curve of the fixture was read
    // RecordProperty puts the ratio into the test's XML output, showing how much headroom the
    // tolerances leave.
    RecordProperty("worst_error_in_tolerances", std::to_string(worst));
}

// A peak band reaches exactly its gain at the grid index of its own frequency, for cuts and boosts
// alike, and at zero gain types 0, 1 and 2 are flat. Afterwards the shared g_eqRespAccum must be
// all zero and g_biquadDen[0] one.
TEST(EqResponse, PeakGivesItsGainAtItsOwnPoint)
{
    Curve out;
    for (double gain : {-24.0, -3.5, 6.0, 12.0}) {
        for (double f : {50.0, 1000.0, 12000.0}) {
            CalcEqResponse(0, f, gain, 2.0, out);
            EXPECT_NEAR(out[FindGridIndex(f)], gain, 1e-9) << gain << " dB at " << f;
        }
    }
    for (int type : {0, 1, 2}) {
        CalcEqResponse(type, 700.0, 0.0, 0.7, out);
        for (double v : out)
            ASSERT_NEAR(v, 0.0, 1e-12) << type;
    }
    EXPECT_TRUE(std::all_of(std::begin(g_eqRespAccum), std::end(g_eqRespAccum),
                            [](double v) { return v == 0.0; }));
    EXPECT_EQ(g_biquadDen[0], 1.0);
}

// A design frequency off the grid gives, bit for bit, the curve of the nearest grid point: 1015
// goes up to 1030 and 1014.9 down to 1000, so the boundary lies between them; 5 Hz and 30 kHz
// clamp to the grid's ends, 19.7 and 20000.
TEST(EqResponse, DesignsAtTheNearestGridPoint)
{
    Curve between, onGrid;
    const struct
    {
        double f;
        double grid;
    } cases[] = {{1015.0, 1030.0}, {1014.9, 1000.0}, {5.0, 19.7}, {30000.0, 20000.0}};
    for (const auto &c : cases) {
        CalcEqResponse(1, c.f, -6.0, 0.9, between);
        CalcEqResponse(1, c.grid, -6.0, 0.9, onGrid);
        EXPECT_TRUE(std::equal(std::begin(between), std::end(between), std::begin(onGrid))) << c.f;
    }
}

// Type 3 is outside the known types; the prefilled 5.0 proves every point is overwritten with zero
// rather than left alone.
TEST(EqResponse, UnknownTypeIsFlat)
{
    Curve out;
    std::fill(std::begin(out), std::end(out), 5.0);
    CalcEqResponse(3, 1000.0, 6.0, 1.0, out);
    EXPECT_TRUE(std::all_of(std::begin(out), std::end(out), [](double v) { return v == 0.0; }));
}

// Expected level at the cut-off for each direction, family and slope. The first two rows compute
// theirs from the shown expression, the second doubling the first; -3.0103 is 20·log10(1/√2).
TEST(XoverResponse, LevelAtTheCutOff)
{
    const struct
    {
        bool highPass;
        int family;
        int slope;
        double dB;
    } cases[] = {
        {true, 1, 1, 20 * std::log10(1 / (2 * 0.70422535))},        // -2.97
        {true, 2, 1, 2 * 20 * std::log10(1 / (2 * 0.70422535211))}, // -5.95
        {true, 1, 2, -3.0103},
        {true, 1, 3, -3.0103},
        {false, 0, 1, -3.0103},
        {true, 0, 1, -1.39},
    };
    Curve out;
    for (const auto &c : cases) {
        // Family and slope as one number in the trace, e.g. 12 for family 1, slope 2.
        SCOPED_TRACE(c.family * 10 + c.slope);
        // Where the bilinear transform's frequency warping is still small.
        for (double f : {100.0, 1000.0}) {
            (c.highPass ? CalcXoverHpResponse : CalcXoverLpResponse)(f, c.family, c.slope, out);
            // FindGridIndex picks the grid point for the cut-off itself; the 0.01 dB allowance
            // absorbs what warping remains there.
            EXPECT_NEAR(out[FindGridIndex(f)], c.dB, 0.01) << f;
        }
    }
}

// Slope 0 draws exactly like slope 1 for both directions and for families 0 and 1; the NoSlope0
// variants tested below instead give a flat curve at slope 0.
TEST(XoverResponse, SlopeZeroDrawsAsSlopeOne)
{
    Curve zero, one;
    for (int family : {0, 1}) {
        for (auto calc : {CalcXoverHpResponse, CalcXoverLpResponse}) {
            calc(1000.0, family, 0, zero);
            calc(1000.0, family, 1, one);
            EXPECT_TRUE(std::equal(std::begin(zero), std::end(zero), std::begin(one)));
        }
    }
}

// With the cut-off at the top or bottom of the grid, the whole grid lies in the stop band: the
// high-pass never falls and the low-pass never rises, with no infinity or NaN. This holds for
// every slope the routines accept: eight for families 0 and 1, four for family 2.
TEST(XoverResponse, FallsAwayFromThePassBandAndStaysFinite)
{
    const int slopes[] = {8, 8, 4};
    Curve out;
    for (int family = 0; family < 3; ++family) {
        for (int slope = 0; slope < slopes[family]; ++slope) {
            SCOPED_TRACE(family * 10 + slope);
            CalcXoverHpResponse(20000.0, family, slope, out);
            EXPECT_TRUE(std::all_of(std::begin(out), std::end(out),
                                    [](double v) { return std::isfinite(v); }));
            EXPECT_TRUE(std::is_sorted(std::begin(out), std::end(out))) << "high-pass rises";
            CalcXoverLpResponse(19.7, family, slope, out);
            EXPECT_TRUE(std::all_of(std::begin(out), std::end(out),
                                    [](double v) { return std::isfinite(v); }));
            EXPECT_TRUE(std::is_sorted(std::rbegin(out), std::rend(out))) << "low-pass falls";
        }
    }
}

TEST(XoverResponse, UnknownFamilyOrSlopeIsFlat)
{
    // Families 3 and -1 are out of range, as are slope 8 for family 0, -1 for family 1 and 4 for
    // family 2; prefilling with 1.0 proves each point is written as zero.
    const int cases[][2] = {{3, 1}, {-1, 1}, {0, 8}, {1, -1}, {2, 4}};
    Curve out;
    for (const auto &c : cases) {
        for (auto calc : {CalcXoverHpResponse, CalcXoverLpResponse}) {
            std::fill(std::begin(out), std::end(out), 1.0);
            calc(1000.0, c[0], c[1], out);
            EXPECT_TRUE(
                std::all_of(std::begin(out), std::end(out), [](double v) { return v == 0.0; }))
                << c[0] << "/" << c[1];
        }
    }
}

// The checks take grid index 136 as the 1 kHz corner, index 0 as the low end of the low-pass pass
// band and index 240 as a point in the high-pass pass band.
TEST(Biquad, DesignAndEvaluation)
{
    double den[3], num[3];
    SComplex h[g_freqGridCount];
    // An all-pass keeps every magnitude at one.
    DesignBiquad(BIQUAD_ALLPASS, 1000.0, 0.7, 0.0, den, num);
    CalcBiquadResponse(den, num, h, 960000);
    for (const SComplex &v : h)
        ASSERT_NEAR(ComplexMagnitude(v), 1.0, 1e-12);
    // Low-pass and high-pass: -3 dB at their corner with Q = 1/sqrt(2), pass band near 0 dB.
    DesignBiquad(BIQUAD_LOWPASS, 1000.0, std::sqrt(0.5), 0.0, den, num);
    CalcBiquadResponse(den, num, h, 960000);
    EXPECT_NEAR(20 * std::log10(ComplexMagnitude(h[136])), -3.0103, 1e-3);
    EXPECT_NEAR(20 * std::log10(ComplexMagnitude(h[0])), 0.0, 1e-3);
    DesignBiquad(BIQUAD_HIGHPASS, 1000.0, std::sqrt(0.5), 0.0, den, num);
    CalcBiquadResponse(den, num, h, 960000);
    EXPECT_NEAR(20 * std::log10(ComplexMagnitude(h[136])), -3.0103, 1e-3);
    EXPECT_NEAR(20 * std::log10(ComplexMagnitude(h[240])), 0.0, 0.01);
    // An unknown kind is the unity filter, a divisor of zero gives unity instead of dividing.
    DesignBiquad(9, 1000.0, 1.0, 6.0, den, num);
    EXPECT_EQ(num[0], 1.0);
    EXPECT_EQ(den[1], 0.0);
    CalcBiquadResponse(den, num, h, 0);
    EXPECT_EQ(h[100].re, 1.0);
    // ComplexMagnitude is the plain modulus: 3 and -4 give 5.
    EXPECT_EQ(ComplexMagnitude({3.0, -4.0}), 5.0);
}

// Checks the variant routines against the routines they mirror. The NoSlope0 crossovers match for
// slopes 1 to 7 and are flat at slope 0. The cut-peak routine matches a zero-gain peak for
// positive gain and a peak of that gain for negative gain, with third argument 4.02 minus its own.
// Shelves with zero gain, or with 3 as second argument, are flat. CalcPeqBandResponse equals a
// type 0 EQ band.
TEST(UncalledResponses, VariantsOfTheCalledOnes)
{
    Curve a, b;
    auto same = [&] { return std::equal(std::begin(a), std::end(a), std::begin(b)); };
    auto flat = [&] {
        return std::all_of(std::begin(a), std::end(a), [](double v) { return v == 0.0; });
    };

    for (int slope = 1; slope < 8; ++slope) {
        CalcXoverHpResponseNoSlope0(800.0, 1, slope, a);
        CalcXoverHpResponse(800.0, 1, slope, b);
        EXPECT_TRUE(same()) << slope;
        CalcXoverLpResponseNoSlope0(800.0, 0, slope, a);
        CalcXoverLpResponse(800.0, 0, slope, b);
        EXPECT_TRUE(same()) << slope;
    }
    CalcXoverHpResponseNoSlope0(800.0, 1, 0, a);
    EXPECT_TRUE(flat());

    CalcCutPeakResponse96k(2000.0, 6.0, 1.5, a);
    CalcPeakResponse96k(2000.0, 0.0, 4.02 - 1.5, b);
    EXPECT_TRUE(same());
    CalcCutPeakResponse96k(2000.0, -6.0, 1.5, a);
    CalcPeakResponse96k(2000.0, -6.0, 4.02 - 1.5, b);
    EXPECT_TRUE(same());

    CalcShelfResponse96k(500.0, 1, 0, 0.0, a);
    EXPECT_TRUE(flat());
    CalcShelfResponse96k(500.0, 3, 0, 6.0, a);
    EXPECT_TRUE(flat());

    CalcPeqBandResponse(3000.0, 4.0, 2.0, a);
    CalcEqResponse(0, 3000.0, 4.0, 2.0, b);
    EXPECT_TRUE(same());
}

} // namespace
