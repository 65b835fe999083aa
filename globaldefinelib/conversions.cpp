/*
 * Most functions limit their input with std::clamp before any arithmetic, and the table-driven
 * ones take one row of the header's tables, so a caller picks a conversion by passing a row.
 * Device values that may hold any int are widened to 64 bits or passed through SaturatingTrunc, so
 * no step overflows. Byte helpers assemble and split values through unsigned 32-bit integers.
 * Texts go through std::to_chars and std::from_chars, and WideToAnsiStatic writes into the one
 * shared g_ansiBuffer.
 */
#include "globaldefinelib/conversions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

// Every call of WideToAnsiStatic clears and refills this buffer, so a pointer returned earlier
// shows the newer text.
char g_ansiBuffer[ANSI_BUFFER_SIZE] = {};

int ClampFreqHz(int hz)
{
    return std::clamp(hz, 20, 20000);
}

int ClampXoverFreqHz(int hz)
{
    return std::clamp(hz, 20, 20000);
}

int XoverGainToIndex(int raw)
{
    return EncodeIndex(INDEX_ENCODERS[0], raw);
}

int SaturatingTrunc(double value)
{
    // A plain cast of NaN or of a value beyond the int range is undefined behaviour.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

int EncodeIndex(const SIndexEncoder &encoder, int v)
{
    // The integer division happens before the conversion to double. It is exact because every
    // row's lo is a multiple of 100; for row 0, lo -1500 gives 15.
    const double offset = -encoder.lo / 100;
    const double limited = std::clamp(v, encoder.lo, encoder.hi);
    // The cast truncates, so a bias of half a step plus a small margin makes it round to the
    // nearest step. Row 0 with v -1234 gives (-12.34 + 0.055 + 15) / 0.1 = 27.15, which is index
    // 27, or -12.3 dB.
    return static_cast<int>((limited * 0.01 + encoder.bias + offset) / encoder.step);
}

int DecodeIndex(const SIndexDecoder &decoder, int index)
{
    return std::clamp(index, 0, decoder.n) * decoder.multiplier + decoder.base;
}

int LimitValue(const SLimitRange &range, int v)
{
    return std::clamp(v, range.lo, range.hi);
}

QString FormatValue(const SValueFormatter &formatter, int v)
{
    const int limited = std::clamp(v, formatter.lo, formatter.hi);
    // The whole-number branch rounds halves away from zero and ignores add; the only row without
    // decimals has an add of 0. The row {-8000, -2000, 0.01, 20, 1} turns -5000 into -50 + 20,
    // "-30.0".
    if (formatter.decimals == 0)
        return QString::number(SaturatingTrunc(std::round(limited * formatter.scale)));
    return FormatFixed(limited * formatter.scale + formatter.add, formatter.decimals);
}

int EqGainFromDevice(std::int32_t gain)
{
    const double db = (static_cast<double>(gain) - 25600.0) / 100.0;
    // 25600 gives (0 + 0.005 + 24) x 10 = 240.05, which is index 240; 25590 gives 239.05, which is
    // index 239.
    return SaturatingTrunc((db + 0.005 + 24.0) * 10.0);
}

int EqQFromDevice(std::int32_t q)
{
    return SaturatingTrunc(std::clamp(q, 40, 12800) / 10.0);
}

int CompThresholdFromDevice(std::int64_t value)
{
    // The 64-bit input keeps 11 - value / 10 from overflowing. The division truncates toward zero,
    // so 110 and 115 both give 0 and 1070 gives -96.
    return static_cast<int>(std::clamp<std::int64_t>(11 - value / 10, INT_MIN, INT_MAX));
}

int CompRatioToDevice(double ratio)
{
    return SaturatingTrunc(ratio * 10.0);
}

int GateLevelToDevice(std::int32_t level)
{
    // Negating INT_MIN would overflow, so INT_MIN alone maps to INT_MAX. The negation is its own
    // inverse, which is why GateLevelFromDevice reuses it.
    return level == INT_MIN ? INT_MAX : -level;
}

int GateLevelFromDevice(std::int32_t value)
{
    return GateLevelToDevice(value);
}

int DbLevelFromDevice(std::int32_t value)
{
    // An imported preset may put any int into the field: subtract without overflowing.
    return static_cast<int>(std::max<std::int64_t>(std::int64_t{value} - 1100, INT_MIN));
}

int MasterVolumeToDevice(int volume, bool dbMode, const VolStepTable &steps)
{
    if (dbMode)
        return DbLevelToDevice(volume);
    return VolStepToDevice(steps, volume);
}

int MasterVolumeFromDevice(std::int32_t value, bool dbMode, int (*toStep)(int))
{
    return dbMode ? DbLevelFromDevice(value) : toStep(value);
}

int VBassPreGainFromDevice(std::int32_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} - 100, -72, 18));
}

int BtlModeToDevice(int mode)
{
    constexpr int CODES[] = {0, 6, 5};
    return mode >= 0 && mode < int(std::size(CODES)) ? CODES[mode] : 0;
}

int TempThresholdToDevice(int index)
{
    constexpr int HIGHEST = 84; // degrees Celsius at index 0
    constexpr int LAST_INDEX = 6;
    return index >= 0 && index <= LAST_INDEX ? HIGHEST - index : HIGHEST - LAST_INDEX;
}

int FbcFreqCode(int mode, bool lowBase)
{
    constexpr int HIGH_BASE[] = {200, 170, 140, 110};
    constexpr int LOW_BASE[] = {200, 70, 40, 10};
    if (mode < 0 || mode >= int(std::size(HIGH_BASE)))
        return -1;
    return lowBase ? LOW_BASE[mode] : HIGH_BASE[mode];
}

int EqGainCodeToIndex(int v)
{
    // 25600 gives (1200 + 0.5) / 10, which is index 120; anything below 24400 gives 0 and anything
    // above 26800 gives 240.
    return static_cast<int>((std::clamp(v, 24400, 26800) - 24400 + 0.5) / 10);
}

int TenthOf50To600(int v)
{
    return std::clamp(v, 50, 600) / 10;
}

int OffsetFrom1360(int v)
{
    return std::clamp(v, 1360, 2060) - 1360;
}

int OffsetFrom120(int v)
{
    return std::clamp(v, 120, 200) - 120;
}

int OffsetFrom1(int v)
{
    return std::clamp(v, 1, 3) - 1;
}

int LevelToStep16(int v)
{
    constexpr int SPAN = 5064;
    constexpr double WIDTH = 64.0 * SPAN / 1000; // 324.096: the span in 16 steps, not 15.625
    const int d = std::clamp(v, 10936, 16000) - 10936;
    // Sixteen steps of 324.096 span 5185.5, beyond the range's 5064, so rounding alone never
    // reaches 16. A d of 5063 gives 5063.5 / 324.096 = 15.6, which is step 15, and only a d of
    // 5064 (v of 16000 or more) gets 16 here.
    if (d >= SPAN)
        return 16;
    if (d < WIDTH)
        return 0;
    return static_cast<int>((d + 0.5) / WIDTH);
}

float RatioCodeToFloat(int v)
{
    return static_cast<float>(std::clamp(v, 100, 2000) * 0.01);
}

int RatioFloatToCode(double x)
{
    // NaN fails every comparison, so without its own test it would reach the cast, which is
    // undefined for it.
    if (std::isnan(x) || x < 1.0)
        return 100;
    if (x > 20.0)
        return 2000;
    return static_cast<int>(x * 100);
}

float RatioIndexToFloat(int v)
{
    return static_cast<float>(std::clamp(v, 1, 100) + 0.5);
}

namespace {

// Codes run only to 39, so the third family (codes 32..39) holds four slopes of each kind:
// high-pass 33, 35, 37 and 39, low-pass 32, 34, 36 and 38.
constexpr int XOVER_CODE_MAX = 39;
constexpr int XOVER_FAMILY_COUNT = 3;

// High-pass codes are odd (1 + 16 x family + 2 x slope), low-pass codes even.
bool IsHpCode(int code)
{
    return code % 2 == 1 && (code - 1) / 16 < XOVER_FAMILY_COUNT;
}

bool IsLpCode(int code)
{
    return code % 2 == 0 && code / 16 < XOVER_FAMILY_COUNT;
}

int LimitXoverCode(int code)
{
    return std::clamp(code, 0, XOVER_CODE_MAX);
}

} // namespace

int XoverCodeToHpSlope(int code)
{
    code = LimitXoverCode(code);
    // Code 21 is odd: (20 % 16) / 2 gives slope 2 and 20 / 16 gives family 1. For an even code
    // both high-pass readers give 0.
    return IsHpCode(code) ? ((code - 1) % 16) / 2 : 0;
}

int XoverCodeToHpFamily(int code)
{
    code = LimitXoverCode(code);
    return IsHpCode(code) ? (code - 1) / 16 : 0;
}

int XoverCodeToLpSlope(int code)
{
    code = LimitXoverCode(code);
    return IsLpCode(code) ? (code % 16) / 2 : 0;
}

int XoverCodeToLpFamily(int code)
{
    code = LimitXoverCode(code);
    return IsLpCode(code) ? code / 16 : 0;
}

int XoverTypeNumber(int family, int slope)
{
    if (family == 0 && slope >= 0 && slope <= 7)
        return slope + 1;
    if (family == 1 && slope >= 0 && slope <= 7)
        return 9 + slope;
    // Family 2 has four slopes, on even numbers only: slope 3 gives 24, so the numbers run 1..8,
    // 9..16, then 18, 20, 22 and 24.
    if (family == 2 && slope >= 0 && slope <= 3)
        return 18 + 2 * slope;
    return 1;
}

int MapType0To5(int type)
{
    static constexpr int MAP[] = {0, 3, 1, 2, 4, 5};
    return MAP[std::clamp(type, 0, 5)];
}

int MapTypeShelf(int type)
{
    return type == 1 || type == 2 ? type : 0;
}

int MapTypeNext(int type)
{
    return type >= 1 && type <= 4 ? type + 1 : 0;
}

int MapTypeRotate(int type)
{
    switch (type) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 1;
    default:
        return 0;
    }
}

std::int32_t ReadLe32(const unsigned char bytes[4])
{
    // The value is assembled as unsigned so that no shift reaches a sign bit. Bytes FF FF FF FF
    // give 0xFFFFFFFF, which the cast turns into -1.
    const std::uint32_t value = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8
                                | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

void WriteLe32(std::int32_t value, unsigned char *buffer, int len)
{
    if (buffer == nullptr || len <= 0)
        return;
    std::memset(buffer, 0, static_cast<std::size_t>(len));
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < std::min(len, 4); ++i)
        buffer[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::u16string Utf8ToNewWide(const char *text)
{
    if (text == nullptr)
        return {};
    return QString::fromUtf8(text).toStdU16String();
}

const char *WideToAnsiStatic(const char16_t *text, int count)
{
    // The buffer is cleared first, so null or empty text returns an empty string and the copy
    // below is always followed by zeros.
    std::memset(g_ansiBuffer, 0, sizeof g_ansiBuffer);
    if (text == nullptr || count <= 0)
        return g_ansiBuffer;
    const int units = std::min(count, ANSI_BUFFER_SIZE);
    const QByteArray bytes = QString::fromUtf16(text, units).toUtf8();
    // Keep the last byte for the terminator and cut only between whole characters.
    qsizetype length = std::min<qsizetype>(bytes.size(), ANSI_BUFFER_SIZE - 1);
    if (length < bytes.size()) {
        // A UTF-8 continuation byte has the form 10xxxxxx, and backing up over such bytes drops
        // any character the cut would split. For example, "a" followed by 86 three-byte characters
        // makes 259 bytes; bytes 254 and 255 continue the character that starts at 253, so 253
        // bytes are kept.
        while (length > 0 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(g_ansiBuffer, bytes.constData(), static_cast<std::size_t>(length));
    return g_ansiBuffer;
}

QString FormatFixed(double value, int decimals)
{
    // to_chars ignores the C locale, unlike printf: "1.5" stays "1.5" under de_DE.
    char buffer[400];
    // A result too long for 400 characters, as very many decimals give, fails here and yields an
    // empty string; a negative decimals count acts as 0.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, std::max(decimals, 0));
    if (result.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

double ParseLeadingNumber(QStringView text, bool *ok)
{
    if (ok != nullptr)
        *ok = false;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    auto isDigit = [&](qsizetype at) { return at < size && text[at] >= u'0' && text[at] <= u'9'; };

    // Like the wide C library, skip any Unicode white space: a Chinese input method types
    // the full-width space U+3000.
    while (pos < size && text[pos].isSpace())
        ++pos;
    bool negative = false;
    if (pos < size && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }

    // Collect "digits[.digits][e[sign]digits]" in ASCII; anything else ends the number.
    // leadPower is the power of ten of the first non-zero digit, to tell an overflow from an
    // underflow below.
    std::string number;
    bool anyDigit = false;
    long long leadPower = 0;
    bool leadFound = false;
    long long intDigits = 0;
    while (isDigit(pos)) {
        if (!leadFound && text[pos] != u'0')
            leadFound = true;
        if (leadFound)
            ++intDigits;
        number += static_cast<char>(text[pos++].unicode());
        anyDigit = true;
    }
    // This gives a leadPower of 2 for "123" and leaves it at -1 for all-zero digits; for "0.00123"
    // the fraction loop sets it to -3.
    leadPower = intDigits - 1;
    if (pos < size && text[pos] == u'.') {
        number += '.';
        ++pos;
        long long fraction = 0;
        while (isDigit(pos)) {
            ++fraction;
            if (!leadFound && text[pos] != u'0') {
                leadFound = true;
                leadPower = -fraction;
            }
            number += static_cast<char>(text[pos++].unicode());
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0; // also "nan", "inf" and the like: no number
    if (pos < size && (text[pos] == u'e' || text[pos] == u'E')) {
        qsizetype exponentPos = pos + 1;
        std::string exponent = "e";
        bool exponentNegative = false;
        if (exponentPos < size && (text[exponentPos] == u'+' || text[exponentPos] == u'-')) {
            exponentNegative = text[exponentPos] == u'-';
            exponent += static_cast<char>(text[exponentPos++].unicode());
        }
        // An "e" without digits after it, as in "12e" or "12e+", is not taken into the number,
        // which stays "12".
        if (isDigit(exponentPos)) {
            long long exponentValue = 0;
            while (isDigit(exponentPos)) {
                // The cap of 1e9 keeps a long run of exponent digits from overflowing
                // exponentValue or leadPower.
                exponentValue = std::min(exponentValue * 10 + (text[exponentPos].unicode() - u'0'),
                                         1000000000LL);
                exponent += static_cast<char>(text[exponentPos++].unicode());
            }
            number += exponent;
            leadPower += exponentNegative ? -exponentValue : exponentValue;
        }
    }

    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    // On this error from_chars leaves value unchanged, so it is set here. "1e400" has a leadPower
    // of 400 and becomes infinity; "0.001e-400" has -403 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives infinity and too small zero, as the C library reads them.
        value = leadPower > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    if (ok != nullptr)
        *ok = true;
    // The sign was kept out of the collected text and is applied last: "-1e400" gives negative
    // infinity and "-0" gives negative zero.
    return negative ? -value : value;
}
