#pragma once

// Conversions between the processor's integer encodings (levels in hundredths of a dB,
// frequencies in Hz, ratios x 100, crossover codes) and the step indices, floating values
// and texts of the user interface. Every conversion limits its input first, so that an
// out-of-range device value never gives an out-of-range index. Texts are read and written
// independently of the user's locale.

#include "globaldefinelib/volumesteps.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>

/// hz limited to 20..20000.
int ClampFreqHz(int hz);
/// hz limited to 20..20000 (crossover frequencies).
int ClampXoverFreqHz(int hz);
/// Crossover gain in 0.01 dB, limited to -1500..1500, to the index 0..300 of 0.1 dB steps
/// from -15 dB (150 = 0 dB), nearest step with halves upward.
int XoverGainToIndex(int raw);

/// Truncation toward zero that saturates to the int range; not a number gives 0.
int SaturatingTrunc(double value);

// ---- Table-driven families: each row is one conversion of the catalogue. ----

/// Device value in hundredths limited to [lo, hi], to trunc((v x 0.01 + bias + offset) /
/// step), offset = -lo / 100.
struct SIndexEncoder
{
    int lo;
    int hi;
    double step;
    double bias;
};
inline constexpr SIndexEncoder INDEX_ENCODERS[] = {
    {-1500, 1500, 0.1, 0.055},   // 0..300 (XoverGainToIndex)
    {-2000, 0, 0.01, 0.0055},    // 0..2000
    {-3000, 0, 0.01, 0.0055},    // 0..3000
    {-2400, 3000, 0.01, 0.0055}, // 0..5400
    {-7200, 1200, 0.01, 0.0055}, // 0..8400
    {-7200, 1200, 0.1, 0.055},   // 0..840
    {-6000, 2400, 0.1, 0.055},   // 0..840
    {-8400, 0, 0.1, 0.0},        // 0..840, no bias: truncates
    {-6000, -2000, 0.1, 0.055},  // 0..400
    {-4800, 0, 0.1, 0.055},      // 0..480
    {-5600, 0, 0.1, 0.055},      // 0..560
    {-8000, -2000, 0.1, 0.055},  // 0..600
};
int EncodeIndex(const SIndexEncoder &encoder, int v);

/// Index limited to 0..n, to index x multiplier + base.
struct SIndexDecoder
{
    int n;
    int multiplier;
    int base;
};
inline constexpr SIndexDecoder INDEX_DECODERS[] = {
    {300, 10, -1500}, {840, 10, -7200}, {8400, 1, -7200}, {840, 10, -6000},
    {840, 10, -8400}, {400, 10, -6000}, {480, 10, -4800}, {560, 10, -5600},
    {600, 10, -8000}, {5400, 1, -2400}, {3000, 1, -3000},
};
int DecodeIndex(const SIndexDecoder &decoder, int index);

/// Plain limit of v to [lo, hi].
struct SLimitRange
{
    int lo;
    int hi;
};
inline constexpr SLimitRange LIMIT_RANGES[] = {
    {20, 20000}, {1, 1000}, {2, 400},   {5, 5000},  {0, 10},     {2000, 2000000},
    {3, 15},     {0, 600},  {100, 300}, {0, 4},     {0, 5},      {1, 10},
    {1, 300},    {1, 3000}, {0, 64},    {10, 6000}, {0, 200000},
};
int LimitValue(const SLimitRange &range, int v);

/// v limited to [lo, hi], then v x scale + add formatted with `decimals` decimals
/// ("%.Nf"), or as a whole number when decimals is 0 ("%d").
struct SValueFormatter
{
    int lo;
    int hi;
    double scale;
    double add;
    int decimals;
};
inline constexpr SValueFormatter VALUE_FORMATTERS[] = {
    {-1500, 1500, 0.01, 0.0, 1},   {100, 2000, 0.01, 0.0, 1},   {-4800, 0, 0.01, 0.0, 1},
    {-7200, 1200, 0.01, 0.0, 1},   {-6000, 2000, 0.01, 0.0, 1}, {-2400, 3000, 0.01, 0.0, 1},
    {-8000, -2000, 0.01, 20.0, 1}, {-2000, 0, 0.01, 0.0, 2},    {-3000, 0, 0.01, 0.0, 2},
    {2000, 2000000, 0.01, 0.0, 2}, {0, 200000, 0.01, 0.0, 2},   {2, 400, 0.01, 0.0, 2},
    {10, 6000, 0.001, 0.0, 3},     {1, 1000, 1.0, 0.0, 0},
};
QString FormatValue(const SValueFormatter &formatter, int v);

// ---- Encoders of other shapes ----

/// EQ gain in the device encoding (25600 = 0 dB), limited to 24400..26800 (+-12 dB), to
/// trunc((v - 24400 + 0.5) / 10), 0..240.
int EqGainCodeToIndex(int v);
/// v limited to 50..600, divided by 10 (integer division): 5..60.
int TenthOf50To600(int v);
/// v limited to 1360..2060, minus 1360: 0..700.
int OffsetFrom1360(int v);
/// v limited to 120..200, minus 120: 0..80.
int OffsetFrom120(int v);
/// v limited to 1..3, minus 1: 0..2.
int OffsetFrom1(int v);
/// v limited to 10936..16000, to a step 0..16 of width 324.096.
int LevelToStep16(int v);

// ---- Ratios (held as 100 x the ratio) ----

/// Limited to 100..2000, times 0.01: 1.00..20.00.
float RatioCodeToFloat(int v);
/// Below 1 gives 100, above 20 gives 2000, otherwise trunc(x x 100); not a number gives 100.
int RatioFloatToCode(double x);
/// Limited to 1..100, plus 0.5: 1.5..100.5.
float RatioIndexToFloat(int v);

// ---- Crossover and type code maps ----

/// Crossover code (limited to 0..39) decoded as a high-pass code 1 + 16 x family + 2 x slope
/// or a low-pass code 16 x family + 2 x slope; a code that is not one of that kind gives 0.
int XoverCodeToHpSlope(int code);
int XoverCodeToHpFamily(int code);
int XoverCodeToLpSlope(int code);
int XoverCodeToLpFamily(int code);
/// Crossover type number 1..24: Bessel slope + 1, Butterworth 9 + slope, Linkwitz-Riley
/// 18 + 2 x slope; any other pair gives 1.
int XoverTypeNumber(int family, int slope);
/// Type limited to 0..5: 0->0, 1->3, 2->1, 3->2, 4->4, 5->5.
int MapType0To5(int type);
/// 1->1, 2->2, anything else 0.
int MapTypeShelf(int type);
/// 1->2, 2->3, 3->4, 4->5, anything else 0.
int MapTypeNext(int type);
/// 1->2, 2->3, 3->1, anything else 0.
int MapTypeRotate(int type);

// ---- The model's values in the processor's encodings ----
// One pair per quantity: to the processor's form (...ToDevice), as the model's mirror writes,
// the frame builders and the factory image hold it, and back (...FromDevice), as the loaders
// read it.

/// EQ band gain index of 0 dB, and the Q index of Q 1.0.
inline constexpr int EQ_GAIN_INDEX_0DB = 240;
inline constexpr int EQ_Q_INDEX_UNITY = 10;

/// EQ band gain index range: 0.1 dB steps from -24 dB (0) to +12 dB (360).
inline constexpr int EQ_GAIN_INDEX_MIN = 0;
inline constexpr int EQ_GAIN_INDEX_MAX = 360;

/// EQ band gain index 0..360, 0.1 dB steps from -24 dB, to the processor's 0.01 dB above
/// -256 dB (index 240, 0 dB, is 25600).
constexpr int EqGainToDevice(int gainIndex)
{
    return (gainIndex + 2320) * 10;
}
/// The processor's band gain to the 0.1 dB index at or below it (a bias of 0.005 dB keeps
/// exact steps exact), not limited: an out-of-range gain gives an out-of-range index.
int EqGainFromDevice(std::int32_t gain);
/// EQ band Q index (Q x 10) to the processor's Q x 100.
constexpr int EqQToDevice(int qIndex)
{
    return qIndex * 10;
}
/// The processor's Q x 100, limited to 40..12800, to the Q index 4..1280.
int EqQFromDevice(std::int32_t q);

/// The processor's form of a 0 dB compressor threshold; a text preset holds thresholds less it.
inline constexpr int COMP_THRESHOLD_DEVICE_ZERO = 110;
/// Compressor threshold in dB (-96..0) to the processor's 110 - 10 x dB (1070..110).
constexpr int CompThresholdToDevice(int db)
{
    return COMP_THRESHOLD_DEVICE_ZERO - 10 * db;
}
/// The processor's threshold to dB, 11 - value / 10 with integer division, saturating.
int CompThresholdFromDevice(std::int64_t value);
/// Compressor ratio to the processor's ratio x 10, saturating.
int CompRatioToDevice(double ratio);
/// The processor's ratio x 10 to the ratio, with integer division.
constexpr int CompRatioFromDevice(std::int32_t value)
{
    return value / 10;
}

/// Gate level in dB (-80..0) to the processor's positive dB below full scale; the same
/// negation reads it back. The one int without a negation gives the largest int.
int GateLevelToDevice(std::int32_t level);
int GateLevelFromDevice(std::int32_t value);

/// A volume level in 0.1 dB (outputs, inputs and masters in dB mode) to the processor's
/// level + 1100.
constexpr int DbLevelToDevice(int level)
{
    return level + 1100;
}
/// The processor's level + 1100 to the level, saturating at the lowest int.
int DbLevelFromDevice(std::int32_t value);

/// Master volume to the processor's value: in dB mode the level + 1100, otherwise the step
/// (limited to 0..64) looked up in the master's table.
int MasterVolumeToDevice(int volume, bool dbMode, const VolStepTable &steps);
/// The processor's master value to the model's: the level in dB mode, otherwise the nearest
/// step by the master's reverse lookup.
int MasterVolumeFromDevice(std::int32_t value, bool dbMode, int (*toStep)(int));

/// Virtual-bass pre-gain in dB to the processor's dB + 100.
constexpr int VBassPreGainToDevice(int db)
{
    return db + 100;
}
/// The processor's pre-gain to dB, limited to -72..18.
int VBassPreGainFromDevice(std::int32_t value);

/// Output bridging mode 0..2 to the processor's code 0, 6 or 5; any other mode gives 0.
int BtlModeToDevice(int mode);
/// Over-temperature index 0..6 to degrees Celsius 84 down to 78; any other index gives 78.
int TempThresholdToDevice(int index);
/// Feedback-control mode 0..3 to the processor's frequency code, on the low or the high code
/// base that the processor reports; -1 for any other mode.
int FbcFreqCode(int mode, bool lowBase);

// ---- Bytes and text ----

/// 32-bit value from four bytes, least significant first.
std::int32_t ReadLe32(const unsigned char bytes[4]);
/// Zeroes len bytes of buffer, then stores value in its first min(len, 4) bytes, least
/// significant first.
void WriteLe32(std::int32_t value, unsigned char *buffer, int len);

/// UTF-8 text to a new UTF-16 string; null gives an empty string.
std::u16string Utf8ToNewWide(const char *text);

inline constexpr int ANSI_BUFFER_SIZE = 256;
/// Shared buffer of WideToAnsiStatic; always zero-terminated.
extern char g_ansiBuffer[ANSI_BUFFER_SIZE];
/// Converts at most min(count, 256) UTF-16 units of text to UTF-8 in g_ansiBuffer and
/// returns it. The text is cut at a whole character so that it always ends in a zero
/// within the buffer. Valid until the next call; one thread at a time.
const char *WideToAnsiStatic(const char16_t *text, int count);

// ---- Locale-independent numbers ----

/// value formatted like printf "%.Nf" in the C locale (point as decimal separator,
/// exact binary value rounded to nearest, ties to even), whatever the user's locale.
QString FormatFixed(double value, int decimals);

/// The leading number of text, read like the C library reads a decimal number in the C
/// locale (leading blanks, sign, digits, point, exponent), whatever the user's locale. No
/// number (also "nan", "inf" and hex forms) gives 0 and *ok = false.
double ParseLeadingNumber(QStringView text, bool *ok = nullptr);
