#pragma once

// Response maths: turns one EQ band or one crossover filter into its magnitude response in
// dB at the 241 points of g_freqGrid. EQ bands are cookbook biquads at 192000 Hz; crossovers
// are cascades of four sections at 96000 Hz. UI thread only: CalcEqResponse uses the
// process-wide scratch arrays below and is not re-entrant.

#include "globaldefinelib/freqgrid.h"

/// One complex value.
struct SComplex
{
    double re = 0.0;
    double im = 0.0;
};

/// Filter shapes that DesignBiquad builds.
enum BiquadKind {
    BIQUAD_ALLPASS = 0,
    BIQUAD_HIGHPASS = 1,
    BIQUAD_LOWPASS = 2,
    BIQUAD_PEAKING = 3,
    BIQUAD_LOW_SHELF = 4,
    BIQUAD_HIGH_SHELF = 5,
};

/// Coefficient counts that CalcBiquadResponse walks.
inline constexpr int g_biquadNumCount = 3;
inline constexpr int g_biquadDenCount = 3;

/// Denominator {1, a1/a0, a2/a0} and numerator {b0/a0, b1/a0, b2/a0} of the last EQ band
/// designed by CalcEqResponse.
extern double g_biquadDen[g_biquadDenCount];
extern double g_biquadNum[g_biquadNumCount];
/// Accumulator of CalcEqResponse; zero before and after every call.
extern double g_eqRespAccum[g_freqGridCount];

/// Response in dB of an EQ band of type 0 (peaking), 1 (low shelf) or 2 (high shelf),
/// designed at the grid frequency nearest freqHz. Overwrites g_biquadDen and g_biquadNum.
/// Types outside 0..2 give a flat response.
void CalcEqResponse(int type, double freqHz, double gainDb, double q, double out[g_freqGridCount]);

/// Crossover high-pass / low-pass response in dB: family (XoverFamily 0 Bessel,
/// 1 Butterworth, 2 Linkwitz-Riley) and slope index (0..7, 0..3 for Linkwitz-Riley), designed
/// at the grid frequency nearest freqHz. An unknown family or slope index gives a flat
/// response.
void CalcXoverHpResponse(double freqHz, int family, int slope, double out[g_freqGridCount]);
void CalcXoverLpResponse(double freqHz, int family, int slope, double out[g_freqGridCount]);

/// Fills den and num with the normalised cookbook coefficients of kind (BiquadKind) at
/// freqHz for a 192000 Hz rate. An unknown kind gives the unity filter.
void DesignBiquad(int kind, double freqHz, double q, double gainDb, double den[3], double num[3]);

/// Complex response of den/num at each grid point i, at w_i = 3.1415926 x trunc(10 x f_i) /
/// divisor (960000 is the design rate of DesignBiquad). divisor <= 0 gives unity.
void CalcBiquadResponse(const double den[3], const double num[3], SComplex out[g_freqGridCount],
                        int divisor);

/// sqrt(re^2 + im^2).
double ComplexMagnitude(SComplex value);

/// Frequency in Hz at x offset x of a plot w px wide: 20 x 10^(x / (w / 3)), limited to
/// 20..20000 and truncated. The inverse of FreqToPlotX. A plot that is not laid out
/// (w < 3) gives 20.
int PlotXToFreq(int x, int w);

// Response routines that nothing in the system calls; each designs at the grid frequency
// nearest its f and writes 241 dB values.

/// The crossovers without a row for slope index 0: slope 1 .. the last row of the family;
/// anything else gives a flat response.
void CalcXoverHpResponseNoSlope0(double freqHz, int family, int slope, double out[g_freqGridCount]);
void CalcXoverLpResponseNoSlope0(double freqHz, int family, int slope, double out[g_freqGridCount]);

/// Cookbook shelf at 96000 Hz: shelfType 1 low, 2 high (others flat); variant 0 (slope 0.5)
/// or 1 (slope 1.05); gain 0 dB gives a flat response.
void CalcShelfResponse96k(double freqHz, int shelfType, int variant, double gainDb,
                          double out[g_freqGridCount]);

/// Cookbook peaking at 96000 Hz with alpha = sin(w0) x sinh(bandwidth x w0 / sin(w0)).
void CalcPeakResponse96k(double freqHz, double gainDb, double bandwidth,
                         double out[g_freqGridCount]);

/// As CalcPeakResponse96k with bandwidth 4.02 - bandwidth and a positive gain taken as 0.
void CalcCutPeakResponse96k(double freqHz, double gainDb, double bandwidth,
                            double out[g_freqGridCount]);

/// CalcEqResponse of a peaking band.
void CalcPeqBandResponse(double freqHz, double gainDb, double q, double out[g_freqGridCount]);
