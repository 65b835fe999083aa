/*
 * Unit tests for the value conversions between the model, the processor and the text shown to the
 * user: frequency limits, index encoders and decoders driven by the INDEX_ENCODERS,
 * INDEX_DECODERS, LIMIT_RANGES and VALUE_FORMATTERS tables, device encodings, crossover codes,
 * little-endian byte helpers, UTF-8 and UTF-16 text, and locale-free number formatting and
 * parsing. Most tests check round trips and edges: the ends of each range, INT_MIN and INT_MAX,
 * NaN and infinity. The last test switches the C library into a comma-decimal locale, and
 * LocaleGuard restores it afterwards, so the results must not depend on the process locale.
 */
#include "globaldefinelib/conversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Both clamps are expected to limit to 20..20000 Hz; the INT_MIN and INT_MAX cases check that
// limiting does not overflow.
TEST(ClampFreqHz, LimitsToTheAudioBand)
{
    for (int (*clamp)(int) : {ClampFreqHz, ClampXoverFreqHz}) {
        const int cases[][2] = {{19, 20},       {20, 20}, {1000, 1000},  {20000, 20000},
                                {20001, 20000}, {-5, 20}, {INT_MIN, 20}, {INT_MAX, 20000}};
        for (const auto &c : cases)
            EXPECT_EQ(clamp(c[0]), c[1]) << c[0];
    }
}

// The expected index is 150 plus the value in tenths, rounded half up and limited to 0..300: 5 is
// 150.5 and gives 151, -5 is 149.5 and gives 150, and 1495 is 299.5 and rounds to 300.
TEST(XoverGainToIndex, NearestTenthWithHalvesUp)
{
    const int cases[][2] = {{0, 150},    {1500, 300}, {2000, 300}, {-1500, 0},     {-2000, 0},
                            {4, 150},    {5, 151},    {-5, 150},   {-6, 149},      {1495, 300},
                            {1494, 299}, {-1496, 0},  {-1495, 1},  {INT_MAX, 300}, {INT_MIN, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(XoverGainToIndex(c[0]), c[1]) << c[0];
}

// NaN gives 0 and values past the int range saturate; 2147483646.5 shows that a value just under
// INT_MAX is truncated, not saturated.
TEST(SaturatingTrunc, TowardZeroWithinTheIntRange)
{
    const struct
    {
        double value;
        int result;
    } cases[] = {{2.9, 2},          {-2.9, -2},       {0.0, 0},
                 {NOT_A_NUMBER, 0}, {INF, INT_MAX},   {-INF, INT_MIN},
                 {1e12, INT_MAX},   {-1e12, INT_MIN}, {2147483646.5, 2147483646}};
    for (const auto &c : cases)
        EXPECT_EQ(SaturatingTrunc(c.value), c.result) << c.value;
}

// Every row maps lo to 0 and limits values outside lo..hi; rows with a nonzero bias also land hi
// on the index listed in top.
TEST(IndexEncoders, RangeEndsStepsAndLimits)
{
    // Highest index of each row of INDEX_ENCODERS, in its order.
    const int top[] = {300, 2000, 3000, 5400, 8400, 840, 840, 840, 400, 480, 560, 600};
    // Keeps the hand-written top list the same length as the table, so a row added or removed
    // fails here instead of reading past top.
    ASSERT_EQ(std::size(top), std::size(INDEX_ENCODERS));
    for (std::size_t r = 0; r < std::size(INDEX_ENCODERS); ++r) {
        const SIndexEncoder &e = INDEX_ENCODERS[r];
        SCOPED_TRACE(r);
        EXPECT_EQ(EncodeIndex(e, e.lo), 0);
        EXPECT_EQ(EncodeIndex(e, e.lo - 100000), 0);
        EXPECT_EQ(EncodeIndex(e, e.hi + 100000), EncodeIndex(e, e.hi));
        if (e.bias != 0.0) {
            EXPECT_EQ(EncodeIndex(e, e.hi), top[r]);
            // One step above the bottom is index 1; half a step below it rounds up to it.
            const int stepRaw = static_cast<int>(std::lround(e.step * 100));
            EXPECT_EQ(EncodeIndex(e, e.lo + stepRaw), 1);
        }
    }
    // Without a bias the row truncates: values on a step can land one index lower.
    const SIndexEncoder &noBias = INDEX_ENCODERS[7];
    EXPECT_EQ(EncodeIndex(noBias, -8390), 0);
    EXPECT_EQ(EncodeIndex(noBias, -8385), 1);
}

// DecodeIndex is expected to limit the index to 0..n before computing base + index × multiplier,
// so -5 decodes like 0 and n + 7 like n.
TEST(IndexDecoders, LimitTheIndexFirst)
{
    for (const SIndexDecoder &d : INDEX_DECODERS) {
        SCOPED_TRACE(d.base);
        EXPECT_EQ(DecodeIndex(d, 0), d.base);
        EXPECT_EQ(DecodeIndex(d, -5), d.base);
        EXPECT_EQ(DecodeIndex(d, 1), d.base + d.multiplier);
        EXPECT_EQ(DecodeIndex(d, d.n), d.base + d.n * d.multiplier);
        EXPECT_EQ(DecodeIndex(d, d.n + 7), d.base + d.n * d.multiplier);
    }
    EXPECT_EQ(DecodeIndex(INDEX_DECODERS[0], 150), 0); // 0 dB of the crossover gain
    // A decoder undoes its encoder.
    for (int i = 0; i <= 300; ++i)
        EXPECT_EQ(XoverGainToIndex(DecodeIndex(INDEX_DECODERS[0], i)), i);
}

// Each range returns lo and hi unchanged and moves a value one past either end onto that end.
TEST(LimitValue, PlainLimits)
{
    for (const SLimitRange &r : LIMIT_RANGES) {
        SCOPED_TRACE(r.lo);
        EXPECT_EQ(LimitValue(r, r.lo - 1), r.lo);
        EXPECT_EQ(LimitValue(r, r.hi + 1), r.hi);
        EXPECT_EQ(LimitValue(r, r.lo), r.lo);
        EXPECT_EQ(LimitValue(r, r.hi), r.hi);
    }
}

// Each case picks a VALUE_FORMATTERS row by number; the expected text shows each row limits,
// scales and prints a fixed count of decimals. Row 0 prints hundredths with one decimal, so 150
// gives 1.5 and -4 keeps its sign as -0.0; row 13 limits to 1..1000, so 0 gives 1 and 2000 gives
// 1000.
TEST(FormatValue, LimitsScalesAndFormats)
{
    const struct
    {
        int row;
        int value;
        const char *text;
    } cases[] = {
        {0, 150, "1.5"},
        {0, -2000, "-15.0"},
        {0, 1500, "15.0"},
        {0, 0, "0.0"},
        {0, -4, "-0.0"},
        {1, 50, "1.0"},
        {1, 1999, "20.0"},
        {6, -2000, "0.0"},
        {6, -8000, "-60.0"},
        {6, -9000, "-60.0"},
        {7, -1234, "-12.34"},
        {7, 5, "0.00"},
        {9, 2000000, "20000.00"},
        {12, 5, "0.010"},
        {12, 6000, "6.000"},
        {12, 1234, "1.234"},
        {13, 0, "1"},
        {13, 1000, "1000"},
        {13, 2000, "1000"},
        {13, 42, "42"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatValue(VALUE_FORMATTERS[c.row], c.value), QString::fromLatin1(c.text));
    }
}

TEST(OtherEncoders, LimitThenConvert)
{
    const struct
    {
        int (*convert)(int);
        int value;
        int result;
    } cases[] = {
        {EqGainCodeToIndex, 25600, 120},
        {EqGainCodeToIndex, 24400, 0},
        {EqGainCodeToIndex, 26800, 240},
        {EqGainCodeToIndex, 0, 0},
        {EqGainCodeToIndex, 99999, 240},
        {EqGainCodeToIndex, 25609, 120},
        {EqGainCodeToIndex, 25610, 121},
        {TenthOf50To600, 0, 5},
        {TenthOf50To600, 59, 5},
        {TenthOf50To600, 600, 60},
        {TenthOf50To600, 9000, 60},
        {OffsetFrom1360, 0, 0},
        {OffsetFrom1360, 1500, 140},
        {OffsetFrom1360, 5000, 700},
        {OffsetFrom120, 121, 1},
        {OffsetFrom120, 500, 80},
        {OffsetFrom1, -3, 0},
        {OffsetFrom1, 3, 2},
        {OffsetFrom1, 9, 2},
        {LevelToStep16, 0, 0},
        {LevelToStep16, 10936 + 324, 0},
        {LevelToStep16, 10936 + 325, 1},
        {LevelToStep16, 10936 + 5063, 15},
        {LevelToStep16, 10936 + 5064, 16},
        {LevelToStep16, 99999, 16},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.convert(c.value), c.result) << c.value;
}

// Ratio codes are hundredths limited to 100..2000: code 50 reads as 1.0 and 5000 as 20.0.
// RatioFloatToCode multiplies by 100 and limits the result the same way, with NaN landing on 100.
TEST(RatioConversions, LimitedBothWays)
{
    EXPECT_FLOAT_EQ(RatioCodeToFloat(50), 1.0f);
    EXPECT_FLOAT_EQ(RatioCodeToFloat(150), 1.5f);
    EXPECT_FLOAT_EQ(RatioCodeToFloat(5000), 20.0f);
    EXPECT_EQ(RatioFloatToCode(0.5), 100);
    EXPECT_EQ(RatioFloatToCode(2.5), 250);
    EXPECT_EQ(RatioFloatToCode(20.0), 2000);
    EXPECT_EQ(RatioFloatToCode(25.0), 2000);
    EXPECT_EQ(RatioFloatToCode(NOT_A_NUMBER), 100);
    EXPECT_FLOAT_EQ(RatioIndexToFloat(0), 1.5f);
    EXPECT_FLOAT_EQ(RatioIndexToFloat(100), 100.5f);
    EXPECT_FLOAT_EQ(RatioIndexToFloat(500), 100.5f);
}

// The processor's encodings: what the setters and builders write, the loaders must read back
// to the same model value across the whole model range.
TEST(DeviceEncodings, EveryModelValueComesBackFromItsEncoding)
{
    // Gain indices 0..360 run from -24 dB to +12 dB, as the labelled cases in the next test show.
    for (int index = 0; index <= 360; ++index) {
        EXPECT_EQ(EqGainFromDevice(EqGainToDevice(index)), index) << "gain index " << index;
    }
    for (int index = 4; index <= 1280; ++index)
        EXPECT_EQ(EqQFromDevice(EqQToDevice(index)), index) << "Q index " << index;
    for (int db = -96; db <= 0; ++db)
        EXPECT_EQ(CompThresholdFromDevice(CompThresholdToDevice(db)), db) << "threshold " << db;
    for (int ratio = 1; ratio <= 100; ++ratio)
        EXPECT_EQ(CompRatioFromDevice(CompRatioToDevice(ratio)), ratio) << "ratio " << ratio;
    for (int level = -80; level <= 0; ++level)
        EXPECT_EQ(GateLevelFromDevice(GateLevelToDevice(level)), level) << "gate " << level;
    for (int level = 0; level <= 1000; ++level)
        EXPECT_EQ(DbLevelFromDevice(DbLevelToDevice(level)), level) << "level " << level;
    for (int db = -72; db <= 18; ++db)
        EXPECT_EQ(VBassPreGainFromDevice(VBassPreGainToDevice(db)), db) << "pre-gain " << db;
    // Master volume goes through a step table: the device value comes from g_micVolSteps, and
    // MicVolToStep must find the same step again for each step below VOL_STEP_COUNT.
    for (int step = 0; step < VOL_STEP_COUNT; ++step) {
        const int device = MasterVolumeToDevice(step, false, g_micVolSteps);
        EXPECT_EQ(MasterVolumeFromDevice(device, false, MicVolToStep), step) << "step " << step;
    }
}

// Fixed values at labelled points, and what happens past each range. The gain cases fit
// subtracting 23200 and dividing by ten with truncation and no limit: 25599 gives 239, 30000 gives
// 680, and INT_MIN gives -214750684 without wrapping.
TEST(DeviceEncodings, ProcessorFormsAndTheirEdges)
{
    // CompThresholdFromDevice takes a 64-bit value and saturates to INT_MAX. GateLevelToDevice
    // negates, so INT_MIN, whose negation does not fit in int, comes back as INT_MAX. A master
    // step past 64 uses the last table entry, and dB mode follows the DbLevel mapping, 900 to 2000
    // and back. An unknown temperature index is expected to give the value of index 6, and an
    // unknown feedback mode -1.
    const struct
    {
        const char *what;
        int got;
        int want;
    } cases[] = {
        {"gain -24 dB", EqGainToDevice(0), 23200},
        {"gain 0 dB", EqGainToDevice(EQ_GAIN_INDEX_0DB), 25600},
        {"gain +12 dB", EqGainToDevice(360), 26800},
        // The 0.1 dB step at or below, not limited.
        {"gain 0.09 dB", EqGainFromDevice(25609), 240},
        {"gain -0.01 dB", EqGainFromDevice(25599), 239},
        {"gain beyond +12 dB", EqGainFromDevice(30000), 680},
        {"gain at the lowest int", EqGainFromDevice(INT_MIN), -214750684},
        {"Q 1.0", EqQToDevice(EQ_Q_INDEX_UNITY), 100},
        {"Q below its range", EqQFromDevice(0), 4},
        {"Q above its range", EqQFromDevice(INT_MAX), 1280},
        {"Q between steps", EqQFromDevice(109), 10},
        {"threshold -20 dB", CompThresholdToDevice(-20), 310},
        {"threshold past the int range", CompThresholdFromDevice(-std::int64_t{INT_MAX} * 20),
         INT_MAX},
        {"ratio 2.59", CompRatioToDevice(2.59), 25},
        {"ratio beyond the int range", CompRatioToDevice(1e300), INT_MAX},
        {"gate -40 dB", GateLevelToDevice(-40), 40},
        {"gate without a negation", GateLevelFromDevice(INT_MIN), INT_MAX},
        {"level 0 dB", DbLevelToDevice(900), 2000},
        {"level below the int range", DbLevelFromDevice(INT_MIN), INT_MIN},
        {"master step 40", MasterVolumeToDevice(40, false, g_musicVolSteps), 100},
        {"master step past 64", MasterVolumeToDevice(99, false, g_musicVolSteps),
         g_musicVolSteps[64]},
        {"master in dB mode", MasterVolumeToDevice(900, true, g_musicVolSteps), 2000},
        {"master from dB mode", MasterVolumeFromDevice(2000, true, MusicVolToStep), 900},
        {"pre-gain limited low", VBassPreGainFromDevice(INT_MIN), -72},
        {"pre-gain limited high", VBassPreGainFromDevice(INT_MAX), 18},
        {"bridging mode 1", BtlModeToDevice(1), 6},
        {"bridging mode 2", BtlModeToDevice(2), 5},
        {"bridging mode unknown", BtlModeToDevice(3), 0},
        {"temperature index 0", TempThresholdToDevice(0), 84},
        {"temperature index 6", TempThresholdToDevice(6), 78},
        {"temperature index unknown", TempThresholdToDevice(-1), 78},
        {"feedback mode 1, high base", FbcFreqCode(1, false), 170},
        {"feedback mode 3, low base", FbcFreqCode(3, true), 10},
        {"feedback mode unknown", FbcFreqCode(4, false), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

// High-pass codes are odd, 1 + 16 × family + 2 × slope, and low-pass codes are even, 16 × family +
// 2 × slope. Slopes run 0..7 for families 0 and 1 and 0..3 for family 2.
TEST(XoverCodes, DecodeWhatTheEncodersWrite)
{
    const int lastSlope[] = {7, 7, 3};
    for (int family = 0; family < 3; ++family) {
        for (int slope = 0; slope <= lastSlope[family]; ++slope) {
            // family × 10 + slope names both loop values in one number in the failure trace.
            SCOPED_TRACE(family * 10 + slope);
            const int hp = 1 + 16 * family + 2 * slope;
            const int lp = 16 * family + 2 * slope;
            EXPECT_EQ(XoverCodeToHpFamily(hp), family);
            EXPECT_EQ(XoverCodeToHpSlope(hp), slope);
            EXPECT_EQ(XoverCodeToLpFamily(lp), family);
            EXPECT_EQ(XoverCodeToLpSlope(lp), slope);
            // A code of the other kind is not one of this kind.
            EXPECT_EQ(XoverCodeToHpSlope(lp), 0);
            EXPECT_EQ(XoverCodeToLpSlope(hp), 0);
        }
    }
    EXPECT_EQ(XoverCodeToHpSlope(500), 3); // limited to 39: Linkwitz-Riley slope 3
    EXPECT_EQ(XoverCodeToHpFamily(500), 2);
    // A negative code reads as family 0.
    EXPECT_EQ(XoverCodeToLpFamily(-9), 0);

    // Each row is family, slope and expected type number: family 0 gives 1..8, family 1 gives
    // 9..16, family 2 starts at 18 and reaches 24 at slope 3, and each pair outside these gives 1.
    const int types[][3] = {{0, 0, 1},  {0, 7, 8}, {1, 0, 9}, {1, 7, 16}, {2, 0, 18},
                            {2, 3, 24}, {2, 4, 1}, {3, 0, 1}, {0, -1, 1}, {1, 8, 1}};
    for (const auto &t : types)
        EXPECT_EQ(XoverTypeNumber(t[0], t[1]), t[2]) << t[0] << "/" << t[1];
}

TEST(TypeMaps, AllInputs)
{
    const int toFive[] = {0, 3, 1, 2, 4, 5};
    for (int t = -2; t <= 7; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(MapType0To5(t), toFive[std::clamp(t, 0, 5)]);
        EXPECT_EQ(MapTypeShelf(t), t == 1 || t == 2 ? t : 0);
        EXPECT_EQ(MapTypeNext(t), t >= 1 && t <= 4 ? t + 1 : 0);
        EXPECT_EQ(MapTypeRotate(t), t >= 1 && t <= 3 ? t % 3 + 1 : 0);
    }
}

// ReadLe32 returns a signed int, so an all-ones word reads as -1 and a lone top bit gives INT_MIN.
TEST(Le32Bytes, LittleEndianReadAndWrite)
{
    const unsigned char a[] = {0x78, 0x56, 0x34, 0x12};
    const unsigned char b[] = {0xFF, 0xFF, 0xFF, 0xFF};
    const unsigned char c[] = {0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(ReadLe32(a), 0x12345678);
    EXPECT_EQ(ReadLe32(b), -1);
    EXPECT_EQ(ReadLe32(c), INT_MIN);

    unsigned char buffer[8];
    std::memset(buffer, 0xAA, sizeof buffer);
    // Writing into six bytes puts the value in the first four and zeroes the rest of the length,
    // and it leaves the bytes past that length untouched.
    WriteLe32(-2, buffer, 6);
    const unsigned char expected[] = {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xAA, 0xAA};
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0);

    // A buffer shorter than four bytes takes only what fits.
    std::memset(buffer, 0xAA, sizeof buffer);
    WriteLe32(0x01020304, buffer, 2);
    EXPECT_EQ(buffer[0], 0x04);
    EXPECT_EQ(buffer[1], 0x03);
    EXPECT_EQ(buffer[2], 0xAA);
}

TEST(WideText, Utf8ToWide)
{
    // An empty string and a null pointer both give an empty result.
    EXPECT_EQ(Utf8ToNewWide("Grüße 中文"), std::u16string(u"Grüße 中文"));
    EXPECT_EQ(Utf8ToNewWide(""), std::u16string());
    EXPECT_EQ(Utf8ToNewWide(nullptr), std::u16string());
}

// WideToAnsiStatic writes UTF-8 into g_ansiBuffer, converting at most the given count of units and
// terminating the text; a null pointer or a count of 0 gives an empty string.
TEST(WideText, WideToAnsiStaysTerminated)
{
    EXPECT_STREQ(WideToAnsiStatic(u"Hello", 5), "Hello");
    EXPECT_STREQ(WideToAnsiStatic(u"Hello", 3), "Hel");
    EXPECT_STREQ(WideToAnsiStatic(u"中文", 2), "中文");
    EXPECT_STREQ(WideToAnsiStatic(nullptr, 4), "");
    EXPECT_STREQ(WideToAnsiStatic(u"x", 0), "");

    // 300 units: only 256 are taken, and the text ends within the buffer.
    const std::u16string longAscii(300, u'a');
    // Of the 256 units taken, 255 bytes of text fit before the terminator in the last byte of
    // g_ansiBuffer.
    EXPECT_EQ(std::strlen(WideToAnsiStatic(longAscii.c_str(), 300)), 255u);
    EXPECT_EQ(g_ansiBuffer[ANSI_BUFFER_SIZE - 1], '\0');

    // Three-byte characters after one byte: cut between characters, never inside one.
    const std::u16string mixed = u"a" + std::u16string(100, u'中');
    const char *text = WideToAnsiStatic(mixed.c_str(), static_cast<int>(mixed.size()));
    // One byte plus 84 three-byte characters is 253 bytes; an 85th character would need 256, so
    // the text ends after 85 units.
    EXPECT_EQ(std::strlen(text), 253u);
    EXPECT_EQ(QString::fromUtf8(text), QString::fromStdU16String(mixed.substr(0, 85)));
}

// The expected text follows printf's %.*f in the C locale, so rounding follows the binary value:
// 0.25 gives 0.2, 2.5 gives 2, and -0.001 keeps its minus sign as -0.00.
TEST(LocaleFreeNumbers, FormatFixedLikePrintfInTheCLocale)
{
    const struct
    {
        double value;
        int decimals;
        const char *text;
    } cases[] = {{1.5, 1, "1.5"},           {-0.05, 1, "-0.1"}, {0.25, 1, "0.2"},    {2.5, 0, "2"},
                 {1234.5678, 2, "1234.57"}, {0.0, 3, "0.000"},  {-0.001, 2, "-0.00"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
}

// ParseLeadingNumber skips leading white space, U+3000 included, reads the longest number it can
// and ignores the rest. An exponent without digits is dropped, overflow gives infinity and
// underflow zero, and input with no digits, nan and inf among it, gives 0 with ok false.
TEST(LocaleFreeNumbers, ParseLeadingNumber)
{
    const struct
    {
        const char16_t *text;
        double value;
        bool ok;
    } cases[] = {
        {u"3.25", 3.25, true},     {u"  -1.5e2x", -150.0, true}, {u"+7", 7.0, true},
        {u".5", 0.5, true},        {u"5.", 5.0, true},           {u"12abc", 12.0, true},
        {u"1e", 1.0, true},        {u"2E+", 2.0, true},          {u"3,25", 3.0, true},
        {u"\t\n42", 42.0, true},   {u"1e999", INF, true},        {u"-1e999", -INF, true},
        {u"1e-999", 0.0, true},    {u"0.0001e-320", 0.0, true},  {u"", 0.0, false},
        {u"-", 0.0, false},        {u".", 0.0, false},           {u"abc", 0.0, false},
        {u"nan", 0.0, false},      {u"inf", 0.0, false},         {u"-infinity", 0.0, false},
        {u"0x1A", 0.0, true},      // the leading "0"; no hex
        {u"\u300012", 12.0, true}, // full-width space from a Chinese input method
    };
    for (const auto &c : cases) {
        const QString text = QString::fromStdU16String(c.text);
        SCOPED_TRACE(text.toStdString());
        // ok starts opposite to the expected value, so the test sees that the call sets it.
        bool ok = !c.ok;
        EXPECT_EQ(ParseLeadingNumber(text, &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

// Restores the C library's locale when the test ends, however it ends.
class LocaleGuard
{
public:
    // Keeps a copy of the current locale name, because a later setlocale call can overwrite the
    // string it returned.
    LocaleGuard()
        : m_saved(std::setlocale(LC_ALL, nullptr))
    {
    }
    // Restoring in the destructor puts the locale back even when an assertion or GTEST_SKIP ends
    // the test early.
    ~LocaleGuard() { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST(LocaleFreeNumbers, IndependentOfACommaDecimalLocale)
{
    LocaleGuard guard;
    // Without an installed German locale there is no comma-decimal locale to test against, so the
    // test is skipped.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5"); // the locale is in force for the C library

    // Formatting and parsing still use a point: "3,25" parses as 3 and stops at the comma.
    EXPECT_EQ(FormatValue(VALUE_FORMATTERS[0], 150), QStringLiteral("1.5"));
    EXPECT_EQ(FormatValue(VALUE_FORMATTERS[7], -1234), QStringLiteral("-12.34"));
    EXPECT_EQ(FormatFixed(3.25, 2), QStringLiteral("3.25"));
    EXPECT_EQ(ParseLeadingNumber(u"3.25"), 3.25);
    EXPECT_EQ(ParseLeadingNumber(u"3,25"), 3.0);
}

} // namespace
