/*
 * Turns one EQ band or one crossover filter into 241 dB values, one per g_freqGrid point. Every
 * designer first snaps the requested frequency to the nearest grid point. The EQ path runs
 * CalcEqResponse → DesignBiquad, which writes the globals g_biquadDen/g_biquadNum →
 * CalcBiquadResponse → dB summed into g_eqRespAccum, which is then cleared. The crossover path
 * runs CalcXoverResponse, which picks a table row, builds four SSection values and hands them to
 * EvaluateSections, which sums each section's dB. An unknown type, family or slope writes all
 * zeros, which is a flat 0 dB curve, through Flat.
 */
#include "globaldefinelib/response.h"

#include <algorithm>
#include <cmath>

// Zero-initialised; CalcEqResponse overwrites these on every call, so they hold only the last band
// designed.
double g_biquadDen[g_biquadDenCount] = {};
double g_biquadNum[g_biquadNumCount] = {};
// Must be all zeros on entry to CalcEqResponse, which clears it again before returning.
double g_eqRespAccum[g_freqGridCount] = {};

namespace {

// The processor's constants, kept to the digits its firmware uses: 2 pi and pi are truncated,
// and the crossover rate factor is 2 pi / 96000 to seven figures.
constexpr double TWO_PI_APPROX = 6.2831852;
// Used only by CalcBiquadResponse; the crossover and 96k paths use TWO_PI_APPROX or XOVER_W_PER_HZ
// instead.
constexpr double PI_APPROX = 3.1415926;
// Sample rate DesignBiquad designs at; CalcBiquadResponse with EQ_EVAL_DIVISOR evaluates at the
// same rate.
constexpr double EQ_RATE = 192000.0;
constexpr int EQ_EVAL_DIVISOR = 960000; // ten times the design rate: w = pi x (10 f) / 960000
constexpr double XOVER_RATE = 96000.0;
constexpr double XOVER_W_PER_HZ = 6.544985e-05;
// Stands in for a zero a0 so that the later division by a0 stays finite.
constexpr double A0_GUARD = 1e-10;
// Every crossover is evaluated as exactly four sections; unused ones stay unity and add 0 dB.
constexpr int SECTION_COUNT = 4;
constexpr int SLOPE_ROWS = 8;
constexpr int LR_SLOPE_ROWS = 4;

// Values of the family argument of CalcXoverHpResponse and CalcXoverLpResponse.
enum { FAMILY_BESSEL = 0, FAMILY_BUTTERWORTH = 1, FAMILY_LINKWITZ_RILEY = 2 };

// One second-order (or first-order) section, not yet normalised by a0.
struct SSection
{
    // The defaults form the unity section: in EvaluateSections the numerator and denominator are
    // then both (cos w, sin w), so the section adds 0 dB.
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
};

// One row of a damping table: up to four X values (0 = unity section), whether section 0
// becomes a first-order section built from the first value, and the cut-off divisor.
struct SDampingRow
{
    // When true, section 0 is rebuilt after the loop in DampingSections as a bilinear first-order
    // section.
    bool firstOrder;
    // Values a row leaves out are zero and produce unity sections; for example, BUTTERWORTH_HP[3]
    // gives two real sections and two unity ones.
    double x[SECTION_COUNT];
    // f0 is divided by this before design; it is 1 for Butterworth and above 1 for Bessel, which
    // lowers the design frequency.
    double divisor;
};

// Slope index 0 is drawn as slope 1: a second-order response, not a first-order one.
constexpr SDampingRow BUTTERWORTH_HP[SLOPE_ROWS] = {
    {false, {0.70422535}, 1.0},
    {false, {0.70422535}, 1.0},
    {true, {1.0, 0.5}, 1.0},
    {false, {0.92592593, 0.38167939}, 1.0},
    {true, {1.0, 0.8064616129, 0.3086417953}, 1.0},
    {false, {0.96153846, 0.70422535211, 0.2590673575}, 1.0},
    {true, {1.0, 0.90909090909, 0.625, 0.2222222222}, 1.0},
    {false, {0.98039126, 0.83333333, 0.55555556, 0.1953125}, 1.0},
};

// As the high-pass but for the first value of slope 7, which the firmware keeps as 0.98039216.
constexpr SDampingRow BUTTERWORTH_LP[SLOPE_ROWS] = {
    BUTTERWORTH_HP[0], BUTTERWORTH_HP[1],
    BUTTERWORTH_HP[2], BUTTERWORTH_HP[3],
    BUTTERWORTH_HP[4], BUTTERWORTH_HP[5],
    BUTTERWORTH_HP[6], {false, {0.98039216, 0.83333333, 0.55555556, 0.1953125}, 1.0},
};

// Used for both high-pass and low-pass; no row is first order.
constexpr SDampingRow LINKWITZ_RILEY[LR_SLOPE_ROWS] = {
    {false, {1.0}, 1.0},
    {false, {0.70422535211, 0.70422535211}, 1.0},
    {false, {1.0, 0.5, 0.5}, 1.0},
    {false, {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}, 1.0},
};

// High-pass only; DampingRow never returns it for a low-pass, and that case uses BESSEL_LP.
constexpr SDampingRow BESSEL_HP[SLOPE_ROWS] = {
    {false, {0.70422535}, 1.2683112435},
    {false, {0.70422535}, 1.2683112435},
    {true, {0.756, 0.72463768}, 1.2854981442},
    {false, {0.96153846, 0.61728395}, 1.5006420029},
    {true, {0.6656, 0.8928571428, 0.54347826}, 1.3854981442},
    {false, {0.980392156, 0.819672131, 0.490196}, 1.5554981442},
    {true, {0.5937, 0.943396226415, 0.757575757576, 0.4424778761}, 1.5554981442},
    {false, {0.98039216, 0.89285714, 0.70422535, 0.40650406}, 1.679120141},
};

// Bessel low-pass: analog sections 1 / (C p^2 + B p + 1) (B = 0: unity, C = 0: first order),
// the cut-off divided by m.
struct SBesselLpRow
{
    // Divides f0 before prewarping, like SDampingRow::divisor.
    double m;
    double b[SECTION_COUNT];
    double c[SECTION_COUNT];
};

constexpr SBesselLpRow BESSEL_LP[SLOPE_ROWS] = {
    {1.3616541287, {1.0}, {0.3333333333}},
    {1.3616541287, {1.0}, {0.3333333333}},
    {1.75567236868, {0.5693712514, 0.430628846}, {0.154812441, 0.0}},
    {2.1139176749, {0.369, 0.6278294896}, {0.087858766, 0.109408}},
    {1.0, {0.6656, 1.1402, 0.6216}, {0.0, 0.4128, 0.3245}},
    {1.0, {1.2217, 0.9686, 0.5131}, {0.3887, 0.3505, 0.2756}},
    {1.0, {0.5937, 1.0944, 0.8304, 0.4332}, {0.0, 0.3395, 0.3011, 0.2381}},
    {3.17961723751,
     {0.117235677, 0.226516664, 0.3067559, 0.3494916166},
     {0.02064747, 0.0259273886, 0.0294683265, 0.031272257}},
};

// All zeros means 0 dB at every point, which is a flat response.
void Flat(double out[g_freqGridCount])
{
    std::fill(out, out + g_freqGridCount, 0.0);
}

// Every designer calls this, so a curve's corner always sits on a grid point.
double NearestGridFreq(double freqHz)
{
    return g_freqGrid[FindGridIndex(freqHz)];
}

// Sum over the sections of 20 log10 |H(e^jw)| at each grid point, w for a 96000 Hz rate.
void EvaluateSections(const SSection (&sections)[SECTION_COUNT], double out[g_freqGridCount])
{
    for (int i = 0; i < g_freqGridCount; ++i) {
        // The crossover rate is 96000 Hz. Because |z| = 1, the multiplication by z below leaves
        // the magnitude unchanged.
        const double w = TWO_PI_APPROX * g_freqGrid[i] / XOVER_RATE;
        const double cw = std::cos(w);
        const double sw = std::sin(w);
        double sum = 0.0;
        for (const SSection &section : sections) {
            // Sections are normalised here, not when built, so the builders may leave a0 unequal
            // to 1.
            const double a1 = section.a1 / section.a0;
            const double a2 = section.a2 / section.a0;
            const double b0 = section.b0 / section.a0;
            const double b1 = section.b1 / section.a0;
            const double b2 = section.b2 / section.a0;
            // The section's transfer function multiplied through by z.
            const double nRe = b0 * cw + b1 + b2 * cw;
            const double nIm = b0 * sw - b2 * sw;
            const double dRe = cw + a1 + a2 * cw;
            const double dIm = sw - a2 * sw;
            // The cascade multiplies the sections, so their dB values add.
            sum += 20.0 * std::log10(std::sqrt((nRe * nRe + nIm * nIm) / (dRe * dRe + dIm * dIm)));
        }
        out[i] = sum;
    }
}

double GuardA0(double a0)
{
    return a0 == 0.0 ? A0_GUARD : a0;
}

// Sections of a damping-table row for a high-pass (highPass) or a low-pass at f0.
void DampingSections(const SDampingRow &row, double f0, bool highPass,
                     SSection (&sections)[SECTION_COUNT])
{
    // For example, Bessel high-pass row 0 at f0 = 1000 Hz designs at 1000 / 1.2683112435 ≈ 788.45
    // Hz.
    const double w0 = XOVER_W_PER_HZ * (f0 / row.divisor);
    const double c = std::cos(w0);
    const double s = std::sin(w0);
    // k is needed only by the first-order branch below.
    const double k = std::tan(w0 / 2);
    for (int n = 0; n < SECTION_COUNT; ++n) {
        SSection &section = sections[n];
        section = SSection();
        const double x = row.x[n];
        // A zero value ends the row's real sections; the reset above has already made this one
        // unity.
        if (x == 0.0)
            continue;
        // x takes the place of 1/(2Q) in the cookbook alpha = sin(w0)/(2Q).
        const double alpha = s * x;
        section.a0 = GuardA0(1 + alpha);
        section.a1 = -2 * c;
        section.a2 = 1 - alpha;
        // Cookbook high-pass and low-pass numerators; b2 equals b0 in both, and b1 is twice b0,
        // negated for the high-pass.
        section.b0 = highPass ? (1 + c) / 2 : (1 - c) / 2;
        section.b1 = highPass ? -2 * section.b0 : 2 * section.b0;
        section.b2 = section.b0;
    }
    // Runs after the loop, so it replaces the second-order section 0 built from the same x0.
    if (row.firstOrder) {
        const double x0 = row.x[0];
        SSection &section = sections[0];
        if (highPass) {
            section.a0 = GuardA0(x0 * k + 1);
            // High-pass: (1 − z⁻¹) / ((x0·k + 1) + (x0·k − 1)·z⁻¹). At DC (z = 1) the numerator is
            // 0.
            section.a1 = x0 * k - 1;
            section.b0 = 1;
            section.b1 = -1;
        } else {
            section.a0 = GuardA0(k + x0);
            // Low-pass: k·(1 + z⁻¹) / ((k + x0) + (k − x0)·z⁻¹). At DC this gives 2k / 2k, which
            // is 0 dB.
            section.a1 = k - x0;
            section.b0 = k;
            section.b1 = k;
        }
        // Clears the second-order terms that the loop left in section 0.
        section.a2 = 0;
        section.b2 = 0;
    }
}

// Bilinear transform of the analog Bessel sections, prewarped to the divided cut-off.
void BesselLpSections(const SBesselLpRow &row, double f0, SSection (&sections)[SECTION_COUNT])
{
    // Prewarped design at f0 / m; the rows with m = 1 design at f0 itself.
    const double w0 = XOVER_W_PER_HZ * (f0 / row.m);
    const double k = std::tan(w0 / 2);
    const double k2 = k * k;
    for (int n = 0; n < SECTION_COUNT; ++n) {
        SSection &section = sections[n];
        section = SSection();
        const double b = row.b[n];
        const double c = row.c[n];
        // A zero b ends the row. With c = 0 the section still yields first order: the numerator
        // k²(1 + z⁻¹)² and the denominator k·((k + b) + (k − b)z⁻¹)·(1 + z⁻¹) share a factor of (1
        // + z⁻¹).
        if (b == 0.0)
            continue;
        // This is the result of substituting p = (1 − z⁻¹)/(k(1 + z⁻¹)) into C p² + B p + 1 and
        // multiplying by k²(1 + z⁻¹)². At DC the numerator and the denominator are both 4k², which
        // is 0 dB.
        section.a0 = b * k + k2 + c;
        section.a1 = 2 * k2 - 2 * c;
        section.a2 = k2 - b * k + c;
        section.b0 = k2;
        section.b1 = 2 * k2;
        section.b2 = k2;
    }
}

// Returns nullptr for any out-of-range slope, for an unknown family, and for a Bessel low-pass,
// which CalcXoverResponse handles before calling here.
const SDampingRow *DampingRow(int family, int slope, bool highPass)
{
    switch (family) {
    case FAMILY_BESSEL:
        return highPass && slope >= 0 && slope < SLOPE_ROWS ? &BESSEL_HP[slope] : nullptr;
    case FAMILY_BUTTERWORTH:
        if (slope < 0 || slope >= SLOPE_ROWS)
            return nullptr;
        return highPass ? &BUTTERWORTH_HP[slope] : &BUTTERWORTH_LP[slope];
    case FAMILY_LINKWITZ_RILEY:
        return slope >= 0 && slope < LR_SLOPE_ROWS ? &LINKWITZ_RILEY[slope] : nullptr;
    default:
        return nullptr;
    }
}

void CalcXoverResponse(double freqHz, int family, int slope, bool highPass,
                       double out[g_freqGridCount])
{
    const double f0 = NearestGridFreq(freqHz);
    SSection sections[SECTION_COUNT];
    // The Bessel low-pass has its own analog-prototype table; every other case goes through a
    // damping row.
    if (!highPass && family == FAMILY_BESSEL) {
        if (slope < 0 || slope >= SLOPE_ROWS)
            return Flat(out);
        BesselLpSections(BESSEL_LP[slope], f0, sections);
    } else {
        const SDampingRow *row = DampingRow(family, slope, highPass);
        if (row == nullptr)
            return Flat(out);
        DampingSections(*row, f0, highPass, sections);
    }
    EvaluateSections(sections, out);
}

// Cookbook peaking section at w0 with the given alpha and A.
SSection PeakingSection(double w0, double alpha, double a)
{
    const double c = std::cos(w0);
    SSection section;
    section.b0 = 1 + alpha * a;
    section.b1 = -2 * c;
    section.b2 = 1 - alpha * a;
    section.a0 = 1 + alpha / a;
    section.a1 = -2 * c;
    section.a2 = 1 - alpha / a;
    return section;
}

// Cookbook shelf section (low or high) at w0 with the given alpha and A.
SSection ShelfSection(bool low, double w0, double alpha, double a)
{
    const double c = std::cos(w0);
    // Shared by CalcShelfResponse96k and DesignBiquad; the callers decide how alpha is formed.
    const double twoSqrtAAlpha = 2 * std::sqrt(a) * alpha;
    SSection section;
    if (low) {
        section.b0 = a * ((a + 1) - (a - 1) * c + twoSqrtAAlpha);
        section.b1 = 2 * a * ((a - 1) - (a + 1) * c);
        section.b2 = a * ((a + 1) - (a - 1) * c - twoSqrtAAlpha);
        section.a0 = (a + 1) + (a - 1) * c + twoSqrtAAlpha;
        section.a1 = -2 * ((a - 1) + (a + 1) * c);
        section.a2 = (a + 1) + (a - 1) * c - twoSqrtAAlpha;
    } else {
        section.b0 = a * ((a + 1) + (a - 1) * c + twoSqrtAAlpha);
        section.b1 = -2 * a * ((a - 1) + (a + 1) * c);
        section.b2 = a * ((a + 1) + (a - 1) * c - twoSqrtAAlpha);
        section.a0 = (a + 1) - (a - 1) * c + twoSqrtAAlpha;
        section.a1 = 2 * ((a - 1) - (a + 1) * c);
        section.a2 = (a + 1) - (a - 1) * c - twoSqrtAAlpha;
    }
    return section;
}

void EvaluateOneSection(const SSection &section, double out[g_freqGridCount])
{
    // Pads the one section with three unity sections so EvaluateSections can be reused; they add 0
    // dB.
    const SSection sections[SECTION_COUNT] = {section, SSection(), SSection(), SSection()};
    EvaluateSections(sections, out);
}

} // namespace

void DesignBiquad(int kind, double freqHz, double q, double gainDb, double den[3], double num[3])
{
    // Example: 1000 Hz gives w0 ≈ 6.2831852 × 1000 / 192000 ≈ 0.03272.
    const double w0 = TWO_PI_APPROX * freqHz / EQ_RATE;
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    // The shelves take their Q directly: there is no shelf-slope form here.
    const double alpha = s / (2 * q);
    // A = 10^(gainDb/40), so A² is the linear peak or shelf gain. For example, +6 dB gives A ≈
    // 1.995.
    const double a = std::pow(10.0, gainDb / 40);

    SSection section;
    switch (kind) {
    case BIQUAD_ALLPASS:
        // The all-pass numerator is the denominator reversed, so |H| = 1 at every frequency.
        section = {1 + alpha, -2 * c, 1 - alpha, 1 - alpha, -2 * c, 1 + alpha};
        break;
    case BIQUAD_HIGHPASS:
        section = {1 + alpha, -2 * c, 1 - alpha, (1 + c) / 2, -(1 + c), (1 + c) / 2};
        break;
    case BIQUAD_LOWPASS:
        section = {1 + alpha, -2 * c, 1 - alpha, (1 - c) / 2, 1 - c, (1 - c) / 2};
        break;
    case BIQUAD_PEAKING:
        section = PeakingSection(w0, alpha, a);
        break;
    case BIQUAD_LOW_SHELF:
    case BIQUAD_HIGH_SHELF:
        section = ShelfSection(kind == BIQUAD_LOW_SHELF, w0, alpha, a);
        break;
    default:
        // The default SSection leads to den {1, 0, 0} and num {1, 0, 0}.
        break; // unity
    }
    // Dividing every term by a0 makes den[0] exactly 1, which CalcBiquadResponse relies on.
    den[0] = 1;
    den[1] = section.a1 / section.a0;
    den[2] = section.a2 / section.a0;
    num[0] = section.b0 / section.a0;
    num[1] = section.b1 / section.a0;
    num[2] = section.b2 / section.a0;
}

void CalcBiquadResponse(const double den[3], const double num[3], SComplex out[g_freqGridCount],
                        int divisor)
{
    for (int i = 0; i < g_freqGridCount; ++i) {
        // Checked inside the loop, so a non-positive divisor still fills all 241 points with 1 +
        // 0j.
        if (divisor <= 0) {
            out[i] = {1.0, 0.0};
            continue;
        }
        // Truncated to tenths of a hertz; exact for every grid value.
        const double w = PI_APPROX * std::trunc(10 * g_freqGrid[i]) / divisor;
        // Evaluated at z⁻ᵏ = e^(−jkw), which is why each sine term is subtracted.
        SComplex n{num[0], 0.0};
        for (int k = 1; k < g_biquadNumCount; ++k) {
            n.re += num[k] * std::cos(k * w);
            n.im -= num[k] * std::sin(k * w);
        }
        SComplex d{1.0, 0.0}; // den[0] is always 1
        for (int k = 1; k < g_biquadDenCount; ++k) {
            d.re += den[k] * std::cos(k * w);
            d.im -= den[k] * std::sin(k * w);
        }
        // n / d is computed as n·conj(d) / |d|².
        const double d2 = d.re * d.re + d.im * d.im;
        out[i].re = (n.re * d.re + n.im * d.im) / d2;
        out[i].im = (n.im * d.re - n.re * d.im) / d2;
    }
}

double ComplexMagnitude(SComplex value)
{
    return std::sqrt(value.re * value.re + value.im * value.im);
}

void CalcEqResponse(int type, double freqHz, double gainDb, double q, double out[g_freqGridCount])
{
    // Only types 0..2 are accepted; adding BIQUAD_PEAKING maps them to peaking, low shelf and high
    // shelf.
    if (type < 0 || type > 2)
        return Flat(out);
    const double f0 = NearestGridFreq(freqHz);
    // The results go into the globals, so every call replaces the previous band's coefficients.
    DesignBiquad(type + BIQUAD_PEAKING, f0, q, gainDb, g_biquadDen, g_biquadNum);
    SComplex response[g_freqGridCount];
    CalcBiquadResponse(g_biquadDen, g_biquadNum, response, EQ_EVAL_DIVISOR);
    for (int i = 0; i < g_freqGridCount; ++i) {
        // The accumulator starts at zero, so out ends up holding this band's dB alone.
        g_eqRespAccum[i] += 20 * std::log10(ComplexMagnitude(response[i]));
        out[i] = g_eqRespAccum[i];
    }
    // Restores the all-zero state that the next call expects.
    std::fill(std::begin(g_eqRespAccum), std::end(g_eqRespAccum), 0.0);
}

void CalcXoverHpResponse(double freqHz, int family, int slope, double out[g_freqGridCount])
{
    CalcXoverResponse(freqHz, family, slope, true, out);
}

void CalcXoverLpResponse(double freqHz, int family, int slope, double out[g_freqGridCount])
{
    CalcXoverResponse(freqHz, family, slope, false, out);
}

int PlotXToFreq(int x, int w)
{
    // Below a width of 3, the integer w / 3 would be 0 and the exponent would divide by zero.
    if (w < 3)
        return 20; // not laid out
    // w / 3 is integer division, matching FreqToPlotX. Example: w = 600 and x = 200 give 20 ×
    // 10^(200/200) = 200 Hz.
    const double freq = 20 * std::pow(10.0, static_cast<double>(x) / (w / 3));
    // The value is clamped first and then truncated, so an x left of 0 gives 20 and one past the
    // width gives 20000.
    return static_cast<int>(std::clamp(freq, 20.0, 20000.0));
}

void CalcXoverHpResponseNoSlope0(double freqHz, int family, int slope, double out[g_freqGridCount])
{
    // Only slope 0 and negative slopes are caught here; a slope beyond the family's rows becomes
    // flat inside CalcXoverResponse.
    if (slope < 1)
        return Flat(out);
    CalcXoverResponse(freqHz, family, slope, true, out);
}

void CalcXoverLpResponseNoSlope0(double freqHz, int family, int slope, double out[g_freqGridCount])
{
    if (slope < 1)
        return Flat(out);
    CalcXoverResponse(freqHz, family, slope, false, out);
}

void CalcShelfResponse96k(double freqHz, int shelfType, int variant, double gainDb,
                          double out[g_freqGridCount])
{
    // Corner factors per shelf type and variant; the slope S is 0.5 or 1.05.
    static constexpr double CORNER[2][2] = {{2.0, 1.2727272727}, {0.4545454546, 0.76923076923}};
    static constexpr double SLOPE[2] = {0.5, 1.05};
    // Zero gain shortcuts to a flat curve without designing.
    if ((shelfType != 1 && shelfType != 2) || (variant != 0 && variant != 1) || gainDb == 0.0)
        return Flat(out);
    const bool low = shelfType == 1;
    const double f0 = NearestGridFreq(freqHz);
    // Row 0 of CORNER holds the low shelf's factors, row 1 the high shelf's. For example, a low
    // shelf with variant 0 at 1000 Hz designs at 2000 Hz.
    const double w0 = XOVER_W_PER_HZ * f0 * CORNER[low ? 0 : 1][variant];
    const double a = std::pow(10.0, gainDb / 40);
    // This is the cookbook shelf-slope alpha, with S taken from SLOPE[variant].
    const double alpha = std::sin(w0) / 2 * std::sqrt((a + 1 / a) * (1 / SLOPE[variant] - 1) + 2);
    EvaluateOneSection(ShelfSection(low, w0, alpha, a), out);
}

void CalcPeakResponse96k(double freqHz, double gainDb, double bandwidth,
                         double out[g_freqGridCount])
{
    const double f0 = NearestGridFreq(freqHz);
    const double w0 = XOVER_W_PER_HZ * f0;
    // bandwidth scales the sinh argument directly, with no other factor.
    const double alpha = std::sin(w0) * std::sinh(bandwidth * w0 / std::sin(w0));
    EvaluateOneSection(PeakingSection(w0, alpha, std::pow(10.0, gainDb / 40)), out);
}

void CalcCutPeakResponse96k(double freqHz, double gainDb, double bandwidth,
                            double out[g_freqGridCount])
{
    // Gain is limited to at most 0 dB, and the bandwidth is mirrored about 4.02 before the peaking
    // design.
    CalcPeakResponse96k(freqHz, std::min(gainDb, 0.0), 4.02 - bandwidth, out);
}

void CalcPeqBandResponse(double freqHz, double gainDb, double q, double out[g_freqGridCount])
{
    // Type 0 makes this a peaking band; it shares CalcEqResponse's globals and is not re-entrant.
    CalcEqResponse(0, freqHz, gainDb, q, out);
}
