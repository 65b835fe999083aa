/*
 * Holds one numeric parameter as an integer raw value with its range, scale, offset, texts and
 * value table, and converts between it and text by TYPE_RULES, one row per type code. DisplayText
 * formats the raw value by the row's Show shape, first clamping the stored value for the shapes
 * ShowClamps lists. CommitText, run when the box loses the focus, brings a typed number into range
 * by the row's Commit family. ParseText stores a typed number only when it lies within the row's
 * Bounds, converting it by Conv. Both give up when the row commits through the scale and the scale
 * is 0.
 */
#include "controls/numeditvalue.h"

#include "globaldefinelib/conversions.h"
#include "platform/logging.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// One type code: its display shape, its commit family and constant, and its parse.
struct SNumEditRule
{
    // How the raw value is shown. The "V" shapes show value x scale - offset, the "W" shapes
    // value x scale; "Single" ones round through single precision as the float displays do.
    enum class Show {
        None,
        IntRaw,
        IntW,
        IntWUnclamped,
        IntV,
        Fixed1V,
        Fixed1SingleV,
        Fixed2V,
        Fixed2SingleV,
        Fixed2W,
        Fixed2SingleW,
        // Raw value / 100 through single precision, two decimals; scale and offset are not used.
        Hundredths,
        Fixed3V,
        // Millis shows w with three decimals; Inches and Centis take w as milliseconds and show
        // the sound path, e.g. w 10 gives 340 cm, about 133.858 inches.
        Millis,
        Inches,
        Centis,
        Distance, // the delay as a sound path in the row's unit, four decimals
        Fixed1Suffix,
        Decimals,
        Table,
        // Both ratio shapes show the same ratio r, as 1:r or as r:1.
        RatioOneTo,
        RatioToOne,
        FineCoarse,
        TenthsInt,
    };

    // How the focus loss commits the typed number x. N, B, S, K, T, D and I are the families of
    // many codes; the others belong to one code or a few.
    enum class Commit {
        None,
        N,
        B,
        S,
        K,
        T,
        TSingle,
        D,
        I,
        Fixed1Suffix,
        Decimals,
        Table,
        Tenths,
        TimesScale,
        Hundredths,
        DelayMs,
        DelayInch,
        DelayCm,
    };

    // Which bounds the silent parse tests x against; text outside them leaves the value.
    // AsCommit: the parse stores exactly what the commit would.
    enum class Bounds {
        None,
        AsCommit,
        // Text, OffsetIntText and IntProductText: the range ends as FormatFixed1, FormatOffsetInt
        // and FormatIntProduct show them, read back as numbers.
        Text,
        OffsetIntText,
        IntProductText,
        // Numeric: the raw range itself; Scaled: the range times the scale; Hundredth: the range
        // times 0.01.
        Numeric,
        Scaled,
        Hundredth,
        Decimals,
        Table,
        Tenths,
    };

    // What the silent parse stores for accepted x, c being the row's constant. The sums are
    // formed left to right as written, which decides the last bit of some results.
    enum class Conv {
        XcOffset,    // ((x + c) + offset) / scale
        XOffsetC,    // ((x + offset) + c) / scale
        Xc,          // x + c
        XcScale,     // (x + c) / scale
        XTimesScale, // x * scale
        Hundredths,  // (x + c) * 100
    };

    // Equals FIRST_TYPE plus the row's index in TYPE_RULES; RulesInCodeOrder checks this at
    // compile time.
    int code;
    Show show;
    Commit commit;
    // Added to x before the commit divides or truncates, e.g. row 109 with x 1.23, offset 0 and
    // scale 0.1 stores SaturatingTrunc((1.23 + 0 + 0.05) / 0.1), about 12.8 before truncation.
    double commitC;
    Bounds bounds;
    Conv conv;
    // Read only by Conv and by the Decimals parse; rows 152, 155 and 156 parse with 0 where they
    // commit with 0.005 or 0.05.
    double parseC;
    // Only rows 145 and 146 set it, and only the Distance shape and the K commit read it, which
    // just those two rows have.
    double unit = 0.0; // Distance and K: sound path per millisecond
};

namespace {

using Show = SNumEditRule::Show;
using Commit = SNumEditRule::Commit;
using Bounds = SNumEditRule::Bounds;
using Conv = SNumEditRule::Conv;

// Sound path per millisecond: the delays in cm and inch use 340 m/s, the distance codes
// 331 m/s (1086 ft/s).
constexpr double SOUND_M_PER_MS = 0.34;
constexpr double SOUND_M_PER_MS_COLD = 0.331;
constexpr double SOUND_FT_PER_MS_COLD = 1.086;
constexpr double CM_PER_M = 100.0;
constexpr double CM_PER_INCH = 2.54;
// 34 cm per millisecond, and 34 / 2.54, about 13.386 inches per millisecond.
constexpr double CM_PER_MS = SOUND_M_PER_MS * CM_PER_M;
constexpr double INCH_PER_MS = CM_PER_MS / CM_PER_INCH;
// The longest delay the processor takes, and the same as a path.
constexpr double DELAY_MAX_MS = 50.0;
// 50 ms as a path is 1700 cm, about 669.29 inches; a typed path beyond these stores the range
// maximum.
constexpr double DELAY_MAX_CM = DELAY_MAX_MS * CM_PER_MS;
constexpr double DELAY_MAX_INCH = DELAY_MAX_CM / CM_PER_INCH;
// The cm figures rest on 0.34 x 100 coming out exactly 34 in double arithmetic; the build stops if
// it does not.
static_assert(CM_PER_MS == 34.0 && DELAY_MAX_CM == 1700.0);

// TYPE_RULES covers every code from FIRST_TYPE to LAST_TYPE with no gap, which FindRule relies on.
constexpr int FIRST_TYPE = NUMEDIT_TYPE_FIXED1_SUFFIX;
constexpr int LAST_TYPE = NUMEDIT_TYPE_SCALED_INT_176;

// Columns follow SNumEditRule: code, show, commit, commitC, bounds, conv, parseC and, in two rows,
// unit.
constexpr SNumEditRule TYPE_RULES[] = {
    {101, Show::Fixed1Suffix, Commit::Fixed1Suffix, 0, Bounds::Text, Conv::XcOffset, 0},
    {102, Show::Decimals, Commit::Decimals, 0.05, Bounds::Decimals, Conv::Xc, 0.05},
    {103, Show::Table, Commit::Table, 0, Bounds::Table, Conv::Xc, 0},
    {104, Show::Fixed1V, Commit::T, 0.051, Bounds::Text, Conv::XcOffset, 0.051},
    {105, Show::IntV, Commit::T, 0.5, Bounds::Text, Conv::XcOffset, 0.5},
    {106, Show::IntV, Commit::T, 0.5, Bounds::Text, Conv::XcOffset, 0.5},
    {107, Show::IntRaw, Commit::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {108, Show::Fixed1V, Commit::T, 0.05, Bounds::Text, Conv::XOffsetC, 0.05},
    {109, Show::Fixed1V, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {110, Show::IntV, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {111, Show::IntV, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {112, Show::IntRaw, Commit::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {113, Show::IntRaw, Commit::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {114, Show::Millis, Commit::DelayMs, 0, Bounds::AsCommit, Conv::Xc, 0},
    {115, Show::Inches, Commit::DelayInch, 0, Bounds::AsCommit, Conv::Xc, 0},
    {116, Show::Centis, Commit::DelayCm, 0, Bounds::AsCommit, Conv::Xc, 0},
    {117, Show::IntW, Commit::B, 0.051, Bounds::Numeric, Conv::Xc, 0.051},
    {118, Show::RatioOneTo, Commit::None, 0, Bounds::None, Conv::Xc, 0},
    {119, Show::RatioToOne, Commit::None, 0, Bounds::None, Conv::Xc, 0},
    {120, Show::FineCoarse, Commit::None, 0, Bounds::None, Conv::Xc, 0},
    {121, Show::TenthsInt, Commit::Tenths, 0, Bounds::Tenths, Conv::Xc, 0},
    {122, Show::IntWUnclamped, Commit::TimesScale, 0, Bounds::Scaled, Conv::XTimesScale, 0},
    {123, Show::IntRaw, Commit::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {124, Show::Fixed1V, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {125, Show::Fixed1V, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {126, Show::IntRaw, Commit::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {127, Show::IntRaw, Commit::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {128, Show::Fixed1V, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {129, Show::Fixed1V, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {130, Show::Fixed1V, Commit::T, 0.055, Bounds::Text, Conv::XcOffset, 0.055},
    {131, Show::IntRaw, Commit::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {132, Show::IntRaw, Commit::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {133, Show::Fixed1V, Commit::T, 0.051, Bounds::Text, Conv::XcOffset, 0.051},
    {134, Show::IntRaw, Commit::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {135, Show::Fixed1V, Commit::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {136, Show::Fixed2V, Commit::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {137, Show::None, Commit::None, 0, Bounds::None, Conv::Xc, 0},
    {138, Show::Fixed1V, Commit::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {139, Show::Fixed1V, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {140, Show::IntRaw, Commit::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {141, Show::Fixed1V, Commit::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {142, Show::IntRaw, Commit::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {143, Show::Fixed1V, Commit::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {144, Show::Fixed2SingleW, Commit::S, 0.005, Bounds::AsCommit, Conv::Xc, 0},
    {145, Show::Distance, Commit::K, 0.00005, Bounds::AsCommit, Conv::Xc, 0, SOUND_M_PER_MS_COLD},
    {146, Show::Distance, Commit::K, 0.00005, Bounds::AsCommit, Conv::Xc, 0, SOUND_FT_PER_MS_COLD},
    {147, Show::Fixed1V, Commit::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {148, Show::Fixed1V, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {149, Show::IntRaw, Commit::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {150, Show::Fixed1SingleV, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {151, Show::IntRaw, Commit::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {152, Show::Fixed2SingleV, Commit::T, 0.005, Bounds::Text, Conv::XcOffset, 0},
    {153, Show::Fixed2W, Commit::S, 0, Bounds::Scaled, Conv::XcScale, 0},
    {154, Show::IntW, Commit::S, 0, Bounds::Scaled, Conv::XcScale, 0},
    {155, Show::Fixed1SingleV, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0},
    {156, Show::Fixed1SingleV, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0},
    {157, Show::Fixed2V, Commit::T, 0.005, Bounds::Text, Conv::XcOffset, 0.005},
    {158, Show::IntW, Commit::S, 0.5, Bounds::Scaled, Conv::XcScale, 0.5},
    {159, Show::Fixed1V, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {160, Show::IntW, Commit::S, 0.5, Bounds::Scaled, Conv::XcScale, 0.5},
    {161, Show::Fixed2V, Commit::T, 0.005, Bounds::Text, Conv::XcOffset, 0.005},
    {162, Show::IntW, Commit::S, 0.5, Bounds::Scaled, Conv::XcScale, 0.5},
    {163, Show::Fixed1SingleV, Commit::TSingle, 0.055, Bounds::Text, Conv::XcOffset, 0.055},
    {164, Show::IntW, Commit::S, 0, Bounds::Scaled, Conv::XcScale, 0},
    {165, Show::Fixed1SingleV, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {166, Show::Fixed2V, Commit::T, 0.0045, Bounds::Text, Conv::XcOffset, 0.0045},
    {167, Show::Hundredths, Commit::Hundredths, 0.0055, Bounds::Hundredth, Conv::Hundredths,
     0.0055},
    {168, Show::Fixed2V, Commit::T, 0.0055, Bounds::Text, Conv::XcOffset, 0.0055},
    {169, Show::Fixed2W, Commit::S, 0.0055, Bounds::Scaled, Conv::XcScale, 0.0055},
    {170, Show::Fixed3V, Commit::T, 0.00055, Bounds::Text, Conv::XcOffset, 0.00055},
    {171, Show::Fixed1SingleV, Commit::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {172, Show::Fixed1V, Commit::T, 0.051, Bounds::Text, Conv::XcOffset, 0.051},
    {173, Show::IntRaw, Commit::B, 0.051, Bounds::Numeric, Conv::Xc, 0.051},
    {174, Show::IntV, Commit::B, 0.51, Bounds::Numeric, Conv::Xc, 0.51},
    {175, Show::IntV, Commit::D, 0, Bounds::OffsetIntText, Conv::XcOffset, 0},
    {176, Show::IntW, Commit::I, 0, Bounds::IntProductText, Conv::XcOffset, 0},
};

// Runs at compile time: a row out of order, missing or extra makes the static_assert below fail.
constexpr bool RulesInCodeOrder()
{
    for (int i = 0; i < int(std::size(TYPE_RULES)); ++i)
        if (TYPE_RULES[i].code != FIRST_TYPE + i)
            return false;
    return std::size(TYPE_RULES) == LAST_TYPE - FIRST_TYPE + 1;
}
static_assert(RulesInCodeOrder());

// Indexes the row by subtraction; a code outside FIRST_TYPE..LAST_TYPE gives nullptr, which every
// caller here treats as no display, no parse and no commit.
const SNumEditRule *FindRule(int type)
{
    if (type < FIRST_TYPE || type > LAST_TYPE)
        return nullptr;
    return &TYPE_RULES[type - FIRST_TYPE];
}

// Rules that scale the typed number: with a scale of 0 they cannot convert at all, and the
// value stays as it was.
bool UsesScale(const SNumEditRule &rule)
{
    // The parse is also gated by this commit-family test, so a row is refused at scale 0 even when
    // its parse formula, such as XTimesScale, would not divide.
    switch (rule.commit) {
    case Commit::None:
    case Commit::N:
    case Commit::B:
    case Commit::Table:
    case Commit::Tenths:
    case Commit::Hundredths:
        return false;
    default:
        return true;
    }
}

// The shapes that store the clamped value before they format it.
bool ShowClamps(Show show)
{
    // Millis, Inches, Centis, IntWUnclamped, Fixed1Suffix, Table and TenthsInt keep the stored
    // value as it is; Fixed1Suffix and TenthsInt only log an out-of-range value, and Table clamps
    // its own index instead.
    switch (show) {
    case Show::IntRaw:
    case Show::IntW:
    case Show::IntV:
    case Show::Fixed1V:
    case Show::Fixed1SingleV:
    case Show::Fixed2V:
    case Show::Fixed2SingleV:
    case Show::Fixed2W:
    case Show::Fixed2SingleW:
    case Show::Hundredths:
    case Show::Fixed3V:
    case Show::Distance:
    case Show::Decimals:
    case Show::RatioOneTo:
    case Show::RatioToOne:
    case Show::FineCoarse:
        return true;
    default:
        return false;
    }
}

// Rounds to single precision as the float-typed displays do; a value beyond the float range
// stays at its largest value instead of overflowing.
double Single(double value)
{
    // Narrowing a double beyond the float range is undefined in C++, hence the clamp first; e.g.
    // 0.35 becomes 0.3499999940395355.
    constexpr double FLOAT_MAX = std::numeric_limits<float>::max();
    return double(float(std::clamp(value, -FLOAT_MAX, FLOAT_MAX)));
}

/// The leading integer of text as the C library reads one: blanks, sign, digits; no
/// integer reads as 0; beyond the int range saturates.
int ReadLeadingInt(QStringView text)
{
    // Blanks are whatever QChar::isSpace counts, a wider set than ASCII spaces.
    qsizetype pos = 0;
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    bool negative = false;
    // One sign only: "+-5" reads 0, and so does a lone sign.
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    std::int64_t value = 0;
    // Capping at INT_MAX + 1 after each digit keeps the 64-bit sum from overflowing on any number
    // of digits, yet still lets "-2147483648" reach INT_MIN exactly.
    constexpr std::int64_t LIMIT = std::int64_t(std::numeric_limits<int>::max()) + 1;
    // Only ASCII digits count; the first other character ends the number, so "12.9" reads 12.
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos)
        value = std::min(value * 10 + (text[pos].unicode() - u'0'), LIMIT);
    value = negative ? -value : value;
    // Positive readings of 2147483648 or more come back as INT_MAX.
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

} // namespace

// Neither checks the bounds nor clamps the value; DisplayText clamps it later for the shapes that
// clamp, and a minimum above the maximum makes SetValue refuse everything.
void CNumEditValue::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
}

// A refused value keeps the old one and returns false; CNumEdit re-shows the text only on true.
bool CNumEditValue::SetValue(int value)
{
    if (value > m_max || value < m_min)
        return false;
    m_value = value;
    return true;
}

bool CNumEditValue::SetValueTable(std::span<const double> values)
{
    // The table is indexed by the raw value, so it holds entries 0..maximum.
    const std::size_t count = m_max < 0 ? 0 : std::size_t(m_max) + 1;
    // Maximum 399 asks for 400 entries, maximum -1 for none, which succeeds and copies nothing; on
    // refusal the table keeps all its old entries.
    if (count > m_valueTable.size() || count > values.size())
        return false;
    // Entries below the range minimum are copied as well, because the index is the raw value
    // counted from 0.
    std::copy_n(values.begin(), count, m_valueTable.begin());
    return true;
}

// At the range minimum a set min text replaces the number, and TextLimits then takes its lower
// limit from that text; otherwise value x scale - offset in one decimal, e.g. 30 x 0.5 - 4 gives
// 11.0.
QString CNumEditValue::FormatFixed1(int value, double offset, double scale) const
{
    if (value == m_min && !m_minText.isEmpty())
        return m_minText;
    return FormatFixed(value * scale - offset, 1);
}

QString CNumEditValue::FormatOffsetInt(int value, double offset, double scale) const
{
    // The same value as FormatFixed1 with no min text, turned to a whole number by
    // SaturatingTrunc.
    return QString::number(SaturatingTrunc(value * scale - offset));
}

QString CNumEditValue::FormatDecimals(double value, double scale) const
{
    // A count outside 1..5 falls back to 1; the Decimals rule handles 0 with FormatIntProduct
    // instead.
    const int decimals = m_decimals >= 1 && m_decimals <= 5 ? m_decimals : 1;
    return FormatFixed(value * scale, decimals);
}

QString CNumEditValue::FormatIntProduct(int value, int factor) const
{
    // Formed in 64 bits, so 100000 x 100000 clamps to INT_MAX rather than overflowing int.
    const std::int64_t product = std::int64_t(value) * factor;
    return QString::number(std::clamp<std::int64_t>(product, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

QString CNumEditValue::FormatTableFixed1(int index, std::span<const double> values) const
{
    // An index outside values gives an empty string.
    if (index < 0 || std::size_t(index) >= values.size())
        return QString();
    return FormatFixed(values[std::size_t(index)], 1);
}

QString CNumEditValue::FormatTableInt(int index, std::span<const double> values) const
{
    if (index < 0 || std::size_t(index) >= values.size())
        return QString();
    return QString::number(SaturatingTrunc(values[std::size_t(index)]));
}

// The table is only ever read within both the range and its 400 entries.
int CNumEditValue::TableLow() const
{
    // Each end is clamped alone, so a range 500..600 puts low and high both at the last entry.
    return std::clamp(m_min, 0, NUMEDIT_TABLE_SIZE - 1);
}

int CNumEditValue::TableHigh() const
{
    return std::clamp(m_max, 0, NUMEDIT_TABLE_SIZE - 1);
}

// Walks entries low..high to the first one at least x and returns it or its predecessor, whichever
// is nearer, ties going to the later; the result is the nearest only when the entries ascend. With
// entries 1, 2, 4 at indices 0..2, x 2.9 gives 1 and x 3 gives 2. An x above every entry gives
// high; a minimum above the maximum gives -1.
int CNumEditValue::FindNearestTableIndex(double x) const
{
    const int low = TableLow();
    const int high = TableHigh();
    if (m_min > m_max)
        return -1;
    for (int i = low; i <= high; ++i) {
        const double entry = m_valueTable[std::size_t(i)];
        if (entry >= x) {
            // The first usable entry has no predecessor within the range to compare with.
            if (i <= low)
                return i;
            return entry - x > x - m_valueTable[std::size_t(i - 1)] ? i - 1 : i;
        }
    }
    return high;
}

// The minimum is tested first: when it exceeds the maximum, a value below it becomes the minimum
// and any other becomes the maximum.
void CNumEditValue::Clamp()
{
    if (m_value < m_min)
        m_value = m_min;
    else if (m_value > m_max)
        m_value = m_max;
}

// Every division by the scale, or by the K factor, goes through here.
void CNumEditValue::StoreQuotient(double numerator, double divisor)
{
    // A scale of 0 converts nothing: the value stays as it was.
    if (divisor == 0.0)
        return;
    m_value = SaturatingTrunc(numerator / divisor);
}

// The range ends as FormatFixed1 shows them, read back by ParseLeadingNumber, so the limits match
// the one-decimal display: maximum 200, scale 0.1, offset 0 gives 20.
CNumEditValue::Limits CNumEditValue::TextLimits() const
{
    return {ParseLeadingNumber(FormatFixed1(m_max, m_offset, m_scale)),
            ParseLeadingNumber(FormatFixed1(m_min, m_offset, m_scale))};
}

CNumEditValue::Limits CNumEditValue::OffsetIntLimits() const
{
    return {ParseLeadingNumber(FormatOffsetInt(m_max, m_offset, m_scale)),
            ParseLeadingNumber(FormatOffsetInt(m_min, m_offset, m_scale))};
}

// The scale is cut to an int factor by SaturatingTrunc before multiplying, as the Decimals display
// with 0 decimals does.
CNumEditValue::Limits CNumEditValue::IntProductLimits() const
{
    const int factor = SaturatingTrunc(m_scale);
    return {ParseLeadingNumber(FormatIntProduct(m_max, factor)),
            ParseLeadingNumber(FormatIntProduct(m_min, factor))};
}

// For the Decimals rule with a decimal count: the range ends as FormatDecimals shows them, read
// back.
CNumEditValue::Limits CNumEditValue::DecimalsLimits() const
{
    return {ParseLeadingNumber(FormatDecimals(m_max, m_scale)),
            ParseLeadingNumber(FormatDecimals(m_min, m_scale))};
}

// nullopt means keep the shown text (unknown code or Show::None); an empty string from SpecialText
// does replace it.
std::optional<QString> CNumEditValue::DisplayText()
{
    const SNumEditRule *rule = FindRule(m_type);
    if (rule == nullptr || rule->show == Show::None)
        return std::nullopt;
    // Clamp changes the stored value itself, so after a display the raw value read back lies in
    // range.
    if (ShowClamps(rule->show))
        Clamp();
    // With raw 30, scale 0.5 and offset 4, w is 15 and v is 11.
    const double v = m_value * m_scale - m_offset;
    const double w = m_value * m_scale;
    switch (rule->show) {
    case Show::None:
        return std::nullopt;
    case Show::IntRaw:
        return QString::number(m_value);
    case Show::IntW:
    case Show::IntWUnclamped:
        return QString::number(SaturatingTrunc(w));
    case Show::IntV:
        return QString::number(SaturatingTrunc(v));
    case Show::Fixed1V:
        return FormatFixed(v, 1);
    case Show::Fixed1SingleV:
        return FormatFixed(Single(v), 1);
    case Show::Fixed2V:
        return FormatFixed(v, 2);
    case Show::Fixed2SingleV:
        return FormatFixed(Single(v), 2);
    case Show::Fixed2W:
        return FormatFixed(w, 2);
    case Show::Fixed2SingleW:
        return FormatFixed(Single(w), 2);
    case Show::Hundredths:
        return FormatFixed(Single(m_value * 0.01), 2);
    case Show::Fixed3V:
        return FormatFixed(v, 3);
    case Show::Millis:
        return FormatFixed(w, 3);
    case Show::Inches:
        return FormatFixed(w * SOUND_M_PER_MS * CM_PER_M / CM_PER_INCH, 3);
    case Show::Centis:
        return FormatFixed(w * SOUND_M_PER_MS * CM_PER_M, 3);
    case Show::Distance:
        // The offset is taken after the unit: w 2 ms with unit 0.331 and offset 0 gives 0.662
        // before single precision and four decimals.
        return FormatFixed(Single(w * rule->unit - m_offset), 4);
    default:
        return SpecialText(*rule);
    }
}

QString CNumEditValue::SpecialText(const SNumEditRule &rule)
{
    switch (rule.show) {
    case Show::Fixed1Suffix:
        if (m_value < m_min || m_value > m_max)
            qCDebug(lcControls, "numedit: raw value %d outside %d..%d", m_value, m_min, m_max);
        return FormatFixed1(m_value, m_offset, m_scale) + m_suffixText;
    case Show::Decimals:
        return (m_decimals == 0 ? FormatIntProduct(m_value, SaturatingTrunc(m_scale))
                                : FormatDecimals(m_value, m_scale))
               + m_suffixText;
    case Show::Table: {
        // The index, not the stored value, is held to the usable entries.
        const int index = std::max(std::min(m_value, TableHigh()), TableLow());
        const double entry = m_valueTable[std::size_t(index)];
        // 0 decimals adds the prefix text; 1 or 2 show that many decimals with no prefix; any
        // other count shows none and no prefix.
        switch (m_decimals) {
        case 0:
            return m_prefixText + FormatFixed(entry, 0);
        case 1:
        case 2:
            return FormatFixed(entry, m_decimals);
        default:
            return FormatFixed(entry, 0);
        }
    }
    case Show::RatioOneTo:
    case Show::RatioToOne: {
        // Steps of 0.1 up to 1.9, then of 0.5 from 2 to 20.
        double ratio = 0.0;
        // Integer division makes five raw values share each 0.5 step: 11..15 show 2.0, 16..20 show
        // 2.5 and 191 shows 20.0; outside 1..191 the text is empty.
        if (m_value >= 1 && m_value <= 10)
            ratio = (m_value - 1) * 0.1 + 1.0;
        else if (m_value >= 11 && m_value <= 191)
            ratio = ((m_value - 11) / 5) * 0.5 + 2.0;
        else
            return QString();
        return rule.show == Show::RatioOneTo ? QStringLiteral("1:") + FormatFixed(ratio, 1)
                                             : FormatFixed(ratio, 1) + QStringLiteral(":1");
    }
    case Show::FineCoarse: {
        QString number;
        // Raw 10..99 show 0.10..0.99 and 100..190 show 1.0..10.0; any other raw value shows the
        // suffix alone.
        if (m_value >= 10 && m_value <= 99)
            number = FormatFixed(Single(m_value * 0.01), 2);
        else if (m_value >= 100 && m_value <= 190)
            number = FormatFixed(Single((m_value - 100) * 0.1 + 1.0), 1);
        return number + m_suffixText;
    }
    case Show::TenthsInt:
        if (m_value < m_min || m_value > m_max)
            qCDebug(lcControls, "numedit: raw value %d outside %d..%d", m_value, m_min, m_max);
        // Raw 0..6 show 0.3..0.9 and raw 7 and above the whole number raw - 6, e.g. 206 shows 200;
        // StoreTenths reverses this.
        if (m_value <= 6)
            return FormatFixed((m_value + 3) * 0.1, 1);
        return QString::number(m_value - 6);
    default:
        return QString();
    }
}

// False for unknown codes and for rows 118, 119, 120 and 137, which have no commit, so their box
// neither commits nor notifies on focus loss.
bool CNumEditValue::CommitsOnFocusLoss() const
{
    const SNumEditRule *rule = FindRule(m_type);
    return rule != nullptr && rule->commit != Commit::None;
}

// Only the delay codes 114, 115 and 116 re-show and notify on focus loss when nothing was typed.
bool CNumEditValue::NotifiesUntyped() const
{
    const SNumEditRule *rule = FindRule(m_type);
    if (rule == nullptr)
        return false;
    return rule->commit == Commit::DelayMs || rule->commit == Commit::DelayInch
           || rule->commit == Commit::DelayCm;
}

void CNumEditValue::ParseText(const QString &typed)
{
    const SNumEditRule *rule = FindRule(m_type);
    if (rule == nullptr || rule->bounds == Bounds::None)
        return;
    // Checked before the text is read, for every row that commits through the scale, AsCommit rows
    // included.
    if (m_scale == 0.0 && UsesScale(*rule))
        return;
    const double x = ParseLeadingNumber(typed);

    Limits limits{};
    switch (rule->bounds) {
    case Bounds::None:
        return;
    // AsCommit rows (114-116 and 144-146) clamp into range as the commit does instead of refusing.
    case Bounds::AsCommit:
        CommitNumber(*rule, x, typed);
        return;
    case Bounds::Decimals:
    case Bounds::Table:
    case Bounds::Tenths:
        ParseSpecial(*rule, typed, x);
        return;
    case Bounds::Text:
        limits = TextLimits();
        break;
    case Bounds::OffsetIntText:
        limits = OffsetIntLimits();
        break;
    case Bounds::IntProductText:
        limits = IntProductLimits();
        break;
    case Bounds::Numeric:
        limits = {double(m_max), double(m_min)};
        break;
    case Bounds::Scaled:
        limits = {m_max * m_scale, m_min * m_scale};
        break;
    case Bounds::Hundredth:
        limits = {m_max * 0.01, m_min * 0.01};
        break;
    }
    // Unlike the commit, text outside the bounds leaves the value: on a Numeric row with range
    // 0..100, typed 150 is ignored here, while CommitText first brings it to 100.
    if (x > limits.upper || x < limits.lower)
        return;

    // e.g. Conv::Hundredths on row 167: x 12.34 with c 0.0055 gives about 1234.55 before
    // SaturatingTrunc.
    const double c = rule->parseC;
    switch (rule->conv) {
    case Conv::XcOffset:
        StoreQuotient(x + c + m_offset, m_scale);
        break;
    case Conv::XOffsetC:
        StoreQuotient(x + m_offset + c, m_scale);
        break;
    case Conv::Xc:
        m_value = SaturatingTrunc(x + c);
        break;
    case Conv::XcScale:
        StoreQuotient(x + c, m_scale);
        break;
    case Conv::XTimesScale:
        m_value = SaturatingTrunc(x * m_scale);
        break;
    case Conv::Hundredths:
        m_value = SaturatingTrunc((x + c) * 100);
        break;
    }
}

void CNumEditValue::ParseSpecial(const SNumEditRule &rule, const QString &typed, double x)
{
    switch (rule.bounds) {
    case Bounds::Decimals:
        // With no decimals only the leading integer counts, so "12.9" is tested and divided as 12.
        if (m_decimals == 0) {
            const int n = ReadLeadingInt(typed);
            const Limits limits = IntProductLimits();
            if (n > limits.upper || n < limits.lower)
                return;
            StoreQuotient(n, m_scale);
        } else {
            const Limits limits = DecimalsLimits();
            if (x > limits.upper || x < limits.lower)
                return;
            StoreQuotient(x + rule.parseC, m_scale);
        }
        return;
    case Bounds::Table:
        // The text must lie between the first and last usable entries; inside them the nearest
        // entry's index is stored.
        if (x < m_valueTable[std::size_t(TableLow())] || x > m_valueTable[std::size_t(TableHigh())])
            return;
        m_value = FindNearestTableIndex(x);
        return;
    case Bounds::Tenths:
        // A number between 0.9 and 1.0, or outside 0.3..200, leaves the value.
        StoreTenths(x);
        return;
    default:
        return;
    }
}

// path is in the row's unit; pathPerMs turns it into milliseconds and the scale into the raw
// value: 68 cm / 34 is 2 ms, which at scale 0.5 stores 4.
void CNumEditValue::CommitDelay(double path, double maxPath, double pathPerMs)
{
    if (path > maxPath)
        m_value = m_max;
    else if (path < 0)
        m_value = m_min;
    else
        StoreQuotient(path / pathPerMs, m_scale);
    // Within the 50 ms span but beyond a shorter range: a delay the range refuses.
    Clamp();
}

// Reverses the TenthsInt display: 0.3..0.9 count tenths up from raw 0, and 1..200 store
// SaturatingTrunc(x) + 6; anything else leaves the value.
void CNumEditValue::StoreTenths(double x)
{
    if (x >= 0.3 && x <= 0.9)
        m_value = SaturatingTrunc((x - 0.3) / 0.1);
    else if (x >= 1.0 && x <= 200.0)
        m_value = SaturatingTrunc(x) + 6;
}

void CNumEditValue::CommitText(const QString &typed)
{
    const SNumEditRule *rule = FindRule(m_type);
    if (rule == nullptr || (m_scale == 0.0 && UsesScale(*rule)))
        return;
    // Unlike ParseText, most families here clamp an out-of-range number rather than ignore it.
    CommitNumber(*rule, ParseLeadingNumber(typed), typed);
}

void CNumEditValue::CommitNumber(const SNumEditRule &rule, double x, const QString &typed)
{
    const double c = rule.commitC;
    switch (rule.commit) {
    case Commit::None:
        return;
    // N clamps x before adding c, so range 0..100 with c 0.5 and x 150 stores
    // SaturatingTrunc(100.5); B stores the range end itself.
    case Commit::N:
        if (x > m_max)
            x = m_max;
        if (x < m_min)
            x = m_min;
        m_value = SaturatingTrunc(x + c);
        return;
    case Commit::B:
        if (x > m_max)
            m_value = m_max;
        else if (x < m_min)
            m_value = m_min;
        else
            m_value = SaturatingTrunc(x + c);
        return;
    case Commit::S:
    case Commit::K: {
        // K scales by the row's unit as well: the range ends as distances.
        const double k = rule.commit == Commit::K ? m_scale * rule.unit : m_scale;
        if (x > m_max * k)
            m_value = m_max;
        else if (x < m_min * k)
            m_value = m_min;
        else
            StoreQuotient(x + c, k);
        return;
    }
    case Commit::T:
    case Commit::TSingle:
    case Commit::D:
    case Commit::I: {
        // These compare x with the range as displayed, then always sum x + offset + c, the order
        // of Conv::XOffsetC, so a row whose parse uses XcOffset may land one bit apart from its
        // commit.
        const Limits limits = rule.commit == Commit::D   ? OffsetIntLimits()
                              : rule.commit == Commit::I ? IntProductLimits()
                                                         : TextLimits();
        if (x > limits.upper)
            m_value = m_max;
        else if (x < limits.lower)
            m_value = m_min;
        else if (rule.commit == Commit::TSingle)
            StoreQuotient(Single(x + m_offset + c), m_scale);
        else
            StoreQuotient(x + m_offset + c, m_scale);
        return;
    }
    default:
        CommitSpecial(rule, x, typed);
        return;
    }
}

void CNumEditValue::CommitSpecial(const SNumEditRule &rule, double x, const QString &typed)
{
    switch (rule.commit) {
    case Commit::Fixed1Suffix: {
        const Limits limits = TextLimits();
        // Clamped to the displayed limits; commitC is not added.
        x = std::max(std::min(x, limits.upper), limits.lower);
        StoreQuotient(x + m_offset, m_scale);
        return;
    }
    case Commit::Decimals:
        if (m_decimals == 0) {
            const Limits limits = IntProductLimits();
            // With no decimals only the leading integer of the text counts, as in the parse.
            const double n =
                std::max(std::min(double(ReadLeadingInt(typed)), limits.upper), limits.lower);
            StoreQuotient(n, m_scale);
        } else {
            const Limits limits = DecimalsLimits();
            x = std::max(std::min(x, limits.upper), limits.lower);
            StoreQuotient(x + rule.commitC, m_scale);
        }
        return;
    case Commit::Table: {
        const double low = m_valueTable[std::size_t(TableLow())];
        const double high = m_valueTable[std::size_t(TableHigh())];
        // Unlike the parse, a number beyond the end entries is pulled to them first.
        x = std::min(std::max(x, low), high);
        m_value = FindNearestTableIndex(x);
        return;
    }
    case Commit::Tenths:
        // Below 0.3 rises to 0.3; above maximum - 6 falls to it, so maximum 206 caps the number at
        // 200, raw 206.
        if (x < 0.3)
            x = 0.3;
        if (x + 6 > m_max)
            x = m_max - 6.0;
        StoreTenths(x);
        return;
    case Commit::TimesScale:
        // Held between the range ends times the scale, then multiplied by the scale again for the
        // raw value.
        x = std::max(std::min(x, m_max * m_scale), m_min * m_scale);
        m_value = SaturatingTrunc(x * m_scale);
        return;
    case Commit::Hundredths:
        // Held to the range in hundredths before c is added and the sum multiplied by 100.
        x = std::max(std::min(x, m_max * 0.01), m_min * 0.01);
        m_value = SaturatingTrunc((x + rule.commitC) * 100);
        return;
    case Commit::DelayMs:
        // The typed number is already milliseconds, so the path per millisecond is 1 and the limit
        // 50.
        CommitDelay(x, DELAY_MAX_MS, 1.0);
        return;
    case Commit::DelayInch:
        CommitDelay(x, DELAY_MAX_INCH, INCH_PER_MS);
        return;
    case Commit::DelayCm:
        CommitDelay(x, DELAY_MAX_CM, CM_PER_MS);
        return;
    default:
        return;
    }
}
