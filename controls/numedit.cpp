#include "controls/numedit.h"

#include "globaldefinelib/conversions.h"
#include "platform/messages.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QtDebug>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// How the raw value is shown.
enum class Show {
    None,
    Special,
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
    Hundredths,
    Fixed3V,
    Millis,
    Inches,
    Centis,
    Metres,
    Feet,
};

// How the focus loss commits the typed number x (families N, B, S, K, T, D, I).
enum class Apply { None, Special, N, B, S, K, T, TSingle, D, I };

// Which bounds the silent parse tests x against; text outside them leaves the value.
enum class Bounds {
    None,
    Special,
    Text,
    OffsetIntText,
    IntProductText,
    Numeric,
    Scaled,
    Hundredth,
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

struct TypeRule
{
    int code;
    Show show;
    Apply apply;
    double applyC; // c of the commit family, k of K
    Bounds bounds;
    Conv conv;
    double parseC;
};

constexpr int FIRST_TYPE = NUMEDIT_TYPE_FIXED1_SUFFIX;
constexpr int LAST_TYPE = NUMEDIT_TYPE_SCALED_INT_176;

constexpr TypeRule TYPE_RULES[] = {
    {101, Show::Special, Apply::Special, 0, Bounds::Text, Conv::XcOffset, 0},
    {102, Show::Special, Apply::Special, 0, Bounds::Special, Conv::Xc, 0},
    {103, Show::Special, Apply::Special, 0, Bounds::Special, Conv::Xc, 0},
    {104, Show::Fixed1V, Apply::T, 0.051, Bounds::Text, Conv::XcOffset, 0.051},
    {105, Show::IntV, Apply::T, 0.5, Bounds::Text, Conv::XcOffset, 0.5},
    {106, Show::IntV, Apply::T, 0.5, Bounds::Text, Conv::XcOffset, 0.5},
    {107, Show::IntRaw, Apply::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {108, Show::Fixed1V, Apply::T, 0.05, Bounds::Text, Conv::XOffsetC, 0.05},
    {109, Show::Fixed1V, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {110, Show::IntV, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {111, Show::IntV, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {112, Show::IntRaw, Apply::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {113, Show::IntRaw, Apply::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {114, Show::Millis, Apply::Special, 0, Bounds::Special, Conv::Xc, 0},
    {115, Show::Inches, Apply::Special, 0, Bounds::Special, Conv::Xc, 0},
    {116, Show::Centis, Apply::Special, 0, Bounds::Special, Conv::Xc, 0},
    {117, Show::IntW, Apply::B, 0.051, Bounds::Numeric, Conv::Xc, 0.051},
    {118, Show::Special, Apply::None, 0, Bounds::None, Conv::Xc, 0},
    {119, Show::Special, Apply::None, 0, Bounds::None, Conv::Xc, 0},
    {120, Show::Special, Apply::None, 0, Bounds::None, Conv::Xc, 0},
    {121, Show::Special, Apply::Special, 0, Bounds::Special, Conv::Xc, 0},
    {122, Show::IntWUnclamped, Apply::Special, 0, Bounds::Scaled, Conv::XTimesScale, 0},
    {123, Show::IntRaw, Apply::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {124, Show::Fixed1V, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {125, Show::Fixed1V, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {126, Show::IntRaw, Apply::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {127, Show::IntRaw, Apply::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {128, Show::Fixed1V, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {129, Show::Fixed1V, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {130, Show::Fixed1V, Apply::T, 0.055, Bounds::Text, Conv::XcOffset, 0.055},
    {131, Show::IntRaw, Apply::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {132, Show::IntRaw, Apply::N, 0.5, Bounds::Numeric, Conv::Xc, 0.5},
    {133, Show::Fixed1V, Apply::T, 0.051, Bounds::Text, Conv::XcOffset, 0.051},
    {134, Show::IntRaw, Apply::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {135, Show::Fixed1V, Apply::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {136, Show::Fixed2V, Apply::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {137, Show::None, Apply::None, 0, Bounds::None, Conv::Xc, 0},
    {138, Show::Fixed1V, Apply::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {139, Show::Fixed1V, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {140, Show::IntRaw, Apply::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {141, Show::Fixed1V, Apply::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {142, Show::IntRaw, Apply::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {143, Show::Fixed1V, Apply::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {144, Show::Fixed2SingleW, Apply::S, 0.005, Bounds::Special, Conv::Xc, 0},
    {145, Show::Metres, Apply::K, 0.331, Bounds::Special, Conv::Xc, 0},
    {146, Show::Feet, Apply::K, 1.086, Bounds::Special, Conv::Xc, 0},
    {147, Show::Fixed1V, Apply::T, 0, Bounds::Text, Conv::XcOffset, 0},
    {148, Show::Fixed1V, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {149, Show::IntRaw, Apply::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {150, Show::Fixed1SingleV, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {151, Show::IntRaw, Apply::N, 0, Bounds::Numeric, Conv::Xc, 0},
    {152, Show::Fixed2SingleV, Apply::T, 0.005, Bounds::Text, Conv::XcOffset, 0},
    {153, Show::Fixed2W, Apply::S, 0, Bounds::Scaled, Conv::XcScale, 0},
    {154, Show::IntW, Apply::S, 0, Bounds::Scaled, Conv::XcScale, 0},
    {155, Show::Fixed1SingleV, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0},
    {156, Show::Fixed1SingleV, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0},
    {157, Show::Fixed2V, Apply::T, 0.005, Bounds::Text, Conv::XcOffset, 0.005},
    {158, Show::IntW, Apply::S, 0.5, Bounds::Scaled, Conv::XcScale, 0.5},
    {159, Show::Fixed1V, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {160, Show::IntW, Apply::S, 0.5, Bounds::Scaled, Conv::XcScale, 0.5},
    {161, Show::Fixed2V, Apply::T, 0.005, Bounds::Text, Conv::XcOffset, 0.005},
    {162, Show::IntW, Apply::S, 0.5, Bounds::Scaled, Conv::XcScale, 0.5},
    {163, Show::Fixed1SingleV, Apply::TSingle, 0.055, Bounds::Text, Conv::XcOffset, 0.055},
    {164, Show::IntW, Apply::S, 0, Bounds::Scaled, Conv::XcScale, 0},
    {165, Show::Fixed1SingleV, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {166, Show::Fixed2V, Apply::T, 0.0045, Bounds::Text, Conv::XcOffset, 0.0045},
    {167, Show::Hundredths, Apply::Special, 0, Bounds::Hundredth, Conv::Hundredths, 0.0055},
    {168, Show::Fixed2V, Apply::T, 0.0055, Bounds::Text, Conv::XcOffset, 0.0055},
    {169, Show::Fixed2W, Apply::S, 0.0055, Bounds::Scaled, Conv::XcScale, 0.0055},
    {170, Show::Fixed3V, Apply::T, 0.00055, Bounds::Text, Conv::XcOffset, 0.00055},
    {171, Show::Fixed1SingleV, Apply::T, 0.05, Bounds::Text, Conv::XcOffset, 0.05},
    {172, Show::Fixed1V, Apply::T, 0.051, Bounds::Text, Conv::XcOffset, 0.051},
    {173, Show::IntRaw, Apply::B, 0.051, Bounds::Numeric, Conv::Xc, 0.051},
    {174, Show::IntV, Apply::B, 0.51, Bounds::Numeric, Conv::Xc, 0.51},
    {175, Show::IntV, Apply::D, 0, Bounds::OffsetIntText, Conv::XcOffset, 0},
    {176, Show::IntW, Apply::I, 0, Bounds::IntProductText, Conv::XcOffset, 0},
};

constexpr bool RulesInCodeOrder()
{
    for (int i = 0; i < int(std::size(TYPE_RULES)); ++i)
        if (TYPE_RULES[i].code != FIRST_TYPE + i)
            return false;
    return std::size(TYPE_RULES) == LAST_TYPE - FIRST_TYPE + 1;
}
static_assert(RulesInCodeOrder());

const TypeRule *FindRule(int type)
{
    if (type < FIRST_TYPE || type > LAST_TYPE)
        return nullptr;
    return &TYPE_RULES[type - FIRST_TYPE];
}

// Rules that scale the typed number: with a scale of 0 they cannot convert at all, and the
// value stays as it was.
bool UsesScale(const TypeRule &rule)
{
    return rule.apply != Apply::None && rule.apply != Apply::N && rule.apply != Apply::B
           && rule.code != NUMEDIT_TYPE_TABLE && rule.code != NUMEDIT_TYPE_TENTHS_INT
           && rule.code != NUMEDIT_TYPE_HUNDREDTHS;
}

// A delay typed as a distance of sound path: 34 cm per millisecond, 2.54 cm per inch.
constexpr double DELAY_MAX_MS = 50.0;
constexpr double DELAY_MAX_CM = 1700.0;
constexpr double DELAY_MAX_INCH = 1700.0 / 2.54;
constexpr double CM_PER_MS = 34.0;
constexpr double INCH_PER_MS = 34.0 / 2.54;

// Rounds to single precision as the float-typed displays do; a value beyond the float range
// stays at its largest value instead of overflowing.
double Single(double value)
{
    constexpr double FLOAT_MAX = std::numeric_limits<float>::max();
    return double(float(std::clamp(value, -FLOAT_MAX, FLOAT_MAX)));
}

/// The leading integer of text as the C library reads one: blanks, sign, digits; no
/// integer reads as 0; beyond the int range saturates.
int ReadLeadingInt(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    std::int64_t value = 0;
    constexpr std::int64_t LIMIT = std::int64_t(std::numeric_limits<int>::max()) + 1;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos)
        value = std::min(value * 10 + (text[pos].unicode() - u'0'), LIMIT);
    value = negative ? -value : value;
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

} // namespace

CNumEdit::CNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    CtlColor();
    connect(this, &QLineEdit::textEdited, this, &CNumEdit::OnEnChange);
    connect(this, &QLineEdit::textChanged, this, &CNumEdit::InvalidateFrame);
}

int CNumEdit::GetValue()
{
    if (m_edited) {
        // After a commit the text is the display of the committed value: keep that value.
        if (m_textTyped)
            ParseText();
        m_edited = 0;
    }
    return m_value;
}

void CNumEdit::SetValueType(int type)
{
    m_type = type;
    UpdateText();
}

void CNumEdit::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    UpdateText();
}

void CNumEdit::SetValue(int value)
{
    if (value > m_max || value < m_min)
        return;
    m_value = value;
    UpdateText();
}

bool CNumEdit::SetValueTable(std::span<const double> values)
{
    // The table is indexed by the raw value, so it holds entries 0..maximum.
    const std::size_t count = m_max < 0 ? 0 : std::size_t(m_max) + 1;
    if (count > m_valueTable.size() || count > values.size())
        return false;
    std::copy_n(values.begin(), count, m_valueTable.begin());
    return true;
}

void CNumEdit::SetTextColor(COLORREF color)
{
    m_textColor = color;
    CtlColor();
    InvalidateFrame();
}

void CNumEdit::SetBkColor(COLORREF color)
{
    m_bkColor = color;
    CtlColor();
    InvalidateFrame();
}

void CNumEdit::SetBorderColor(COLORREF color)
{
    m_borderColor = color;
    InvalidateFrame();
}

void CNumEdit::InvalidateFrame()
{
    if (QWidget *parent = parentWidget())
        parent->update(geometry().adjusted(-2, -2, 2, 2));
    update();
}

QString CNumEdit::FormatFixed1(int value, double offset, double scale) const
{
    if (value == m_min && !m_minText.isEmpty())
        return m_minText;
    return FormatFixed(value * scale - offset, 1);
}

QString CNumEdit::FormatOffsetInt(int value, double offset, double scale) const
{
    return QString::number(SaturatingTrunc(value * scale - offset));
}

QString CNumEdit::FormatDecimals(double value, double scale) const
{
    const int decimals = m_decimals >= 1 && m_decimals <= 5 ? m_decimals : 1;
    return FormatFixed(value * scale, decimals);
}

QString CNumEdit::FormatIntProduct(int value, int factor) const
{
    const std::int64_t product = std::int64_t(value) * factor;
    return QString::number(std::clamp<std::int64_t>(product, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

QString CNumEdit::FormatTableFixed1(int index, std::span<const double> values) const
{
    if (index < 0 || std::size_t(index) >= values.size())
        return QString();
    return FormatFixed(values[std::size_t(index)], 1);
}

QString CNumEdit::FormatTableInt(int index, std::span<const double> values) const
{
    if (index < 0 || std::size_t(index) >= values.size())
        return QString();
    return QString::number(SaturatingTrunc(values[std::size_t(index)]));
}

// The table is only ever read within both the range and its 400 entries.
int CNumEdit::TableLow() const
{
    return std::clamp(m_min, 0, NUMEDIT_TABLE_SIZE - 1);
}

int CNumEdit::TableHigh() const
{
    return std::clamp(m_max, 0, NUMEDIT_TABLE_SIZE - 1);
}

int CNumEdit::FindNearestTableIndex(double x) const
{
    const int low = TableLow();
    const int high = TableHigh();
    if (m_min > m_max)
        return -1;
    for (int i = low; i <= high; ++i) {
        const double entry = m_valueTable[std::size_t(i)];
        if (entry >= x) {
            if (i <= low)
                return i;
            return entry - x > x - m_valueTable[std::size_t(i - 1)] ? i - 1 : i;
        }
    }
    return high;
}

void CNumEdit::Clamp()
{
    if (m_value < m_min)
        m_value = m_min;
    else if (m_value > m_max)
        m_value = m_max;
}

void CNumEdit::StoreQuotient(double numerator, double divisor)
{
    // A scale of 0 converts nothing: the value stays as it was.
    if (divisor == 0.0)
        return;
    m_value = SaturatingTrunc(numerator / divisor);
}

CNumEdit::Limits CNumEdit::TextLimits() const
{
    return {ParseLeadingNumber(FormatFixed1(m_max, m_offset, m_scale)),
            ParseLeadingNumber(FormatFixed1(m_min, m_offset, m_scale))};
}

CNumEdit::Limits CNumEdit::OffsetIntLimits() const
{
    return {ParseLeadingNumber(FormatOffsetInt(m_max, m_offset, m_scale)),
            ParseLeadingNumber(FormatOffsetInt(m_min, m_offset, m_scale))};
}

CNumEdit::Limits CNumEdit::IntProductLimits() const
{
    const int factor = SaturatingTrunc(m_scale);
    return {ParseLeadingNumber(FormatIntProduct(m_max, factor)),
            ParseLeadingNumber(FormatIntProduct(m_min, factor))};
}

bool CNumEdit::UpdateText()
{
    const TypeRule *rule = FindRule(m_type);
    if (rule == nullptr || rule->show == Show::None)
        return true;
    setText(DisplayText());
    m_textTyped = false;
    return true;
}

QString CNumEdit::DisplayText()
{
    const TypeRule &rule = *FindRule(m_type);
    // Clamping shapes store the clamped value before they format it.
    switch (rule.show) {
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
    case Show::Metres:
    case Show::Feet:
        Clamp();
        break;
    default:
        break;
    }
    const double v = m_value * m_scale - m_offset;
    const double w = m_value * m_scale;
    switch (rule.show) {
    case Show::None:
        return text();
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
        return FormatFixed(w * 0.34 * 100 / 2.54, 3);
    case Show::Centis:
        return FormatFixed(w * 0.34 * 100, 3);
    case Show::Metres:
        return FormatFixed(Single(w * 0.331 - m_offset), 4);
    case Show::Feet:
        return FormatFixed(Single(w * 1.086 - m_offset), 4);
    case Show::Special:
        break;
    }

    switch (m_type) {
    case NUMEDIT_TYPE_FIXED1_SUFFIX:
        if (m_value < m_min || m_value > m_max)
            qWarning("numedit: raw value %d outside %d..%d", m_value, m_min, m_max);
        return FormatFixed1(m_value, m_offset, m_scale) + m_suffixText;
    case NUMEDIT_TYPE_DECIMALS:
        Clamp();
        return (m_decimals == 0 ? FormatIntProduct(m_value, SaturatingTrunc(m_scale))
                                : FormatDecimals(m_value, m_scale))
               + m_suffixText;
    case NUMEDIT_TYPE_TABLE: {
        const int index = std::max(std::min(m_value, TableHigh()), TableLow());
        const double entry = m_valueTable[std::size_t(index)];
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
    case NUMEDIT_TYPE_RATIO_ONE_TO:
    case NUMEDIT_TYPE_RATIO_TO_ONE: {
        Clamp();
        double ratio = 0.0;
        if (m_value >= 1 && m_value <= 10)
            ratio = (m_value - 1) * 0.1 + 1.0;
        else if (m_value >= 11 && m_value <= 191)
            ratio = ((m_value - 11) / 5) * 0.5 + 2.0;
        else
            return QString();
        return m_type == NUMEDIT_TYPE_RATIO_ONE_TO ? QStringLiteral("1:") + FormatFixed(ratio, 1)
                                                   : FormatFixed(ratio, 1) + QStringLiteral(":1");
    }
    case NUMEDIT_TYPE_FINE_COARSE: {
        Clamp();
        QString number;
        if (m_value >= 10 && m_value <= 99)
            number = FormatFixed(Single(m_value * 0.01), 2);
        else if (m_value >= 100 && m_value <= 190)
            number = FormatFixed(Single((m_value - 100) * 0.1 + 1.0), 1);
        return number + m_suffixText;
    }
    case NUMEDIT_TYPE_TENTHS_INT:
        if (m_value < m_min || m_value > m_max)
            qWarning("numedit: raw value %d outside %d..%d", m_value, m_min, m_max);
        if (m_value <= 6)
            return FormatFixed((m_value + 3) * 0.1, 1);
        return QString::number(m_value - 6);
    default:
        return text();
    }
}

bool CNumEdit::StoreClamping(double x)
{
    switch (m_type) {
    case NUMEDIT_TYPE_DELAY_MS:
        if (x < 0)
            m_value = m_min;
        else if (x > DELAY_MAX_MS)
            m_value = m_max;
        else
            StoreQuotient(x, m_scale);
        Clamp();
        return true;
    case NUMEDIT_TYPE_DELAY_INCH:
        if (x > DELAY_MAX_INCH)
            m_value = m_max;
        else if (x < 0)
            m_value = m_min;
        else
            StoreQuotient(x / INCH_PER_MS, m_scale);
        // Within the 50 ms span but beyond a shorter range: a delay the range refuses.
        Clamp();
        return true;
    case NUMEDIT_TYPE_DELAY_CM:
        if (x > DELAY_MAX_CM)
            m_value = m_max;
        else if (x < 0)
            m_value = m_min;
        else
            StoreQuotient(x / CM_PER_MS, m_scale);
        Clamp();
        return true;
    case NUMEDIT_TYPE_FIXED2_144:
        if (x > m_max * m_scale)
            m_value = m_max;
        else if (x < m_min * m_scale)
            m_value = m_min;
        else
            StoreQuotient(x + 0.005, m_scale);
        return true;
    case NUMEDIT_TYPE_FIXED4_145:
    case NUMEDIT_TYPE_FIXED4_146: {
        const double k = m_scale * (m_type == NUMEDIT_TYPE_FIXED4_145 ? 0.331 : 1.086);
        if (x > m_max * k)
            m_value = m_max;
        else if (x < m_min * k)
            m_value = m_min;
        else
            StoreQuotient(x + 0.00005, k);
        return true;
    }
    default:
        return false;
    }
}

void CNumEdit::ParseText()
{
    const TypeRule *rule = FindRule(m_type);
    if (rule == nullptr || rule->bounds == Bounds::None)
        return;
    if (m_scale == 0.0 && UsesScale(*rule))
        return;
    const QString typed = text();
    const double x = ParseLeadingNumber(typed);
    if (StoreClamping(x))
        return;

    Limits limits{};
    switch (rule->bounds) {
    case Bounds::None:
        return;
    case Bounds::Special:
        ParseSpecial(typed, x);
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
    if (x > limits.upper || x < limits.lower)
        return;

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

void CNumEdit::ParseSpecial(const QString &typed, double x)
{
    switch (m_type) {
    case NUMEDIT_TYPE_DECIMALS:
        if (m_decimals == 0) {
            const int n = ReadLeadingInt(typed);
            const Limits limits = IntProductLimits();
            if (n > limits.upper || n < limits.lower)
                return;
            StoreQuotient(n, m_scale);
        } else {
            if (x > ParseLeadingNumber(FormatDecimals(m_max, m_scale))
                || x < ParseLeadingNumber(FormatDecimals(m_min, m_scale)))
                return;
            StoreQuotient(x + 0.05, m_scale);
        }
        return;
    case NUMEDIT_TYPE_TABLE:
        if (x < m_valueTable[std::size_t(TableLow())] || x > m_valueTable[std::size_t(TableHigh())])
            return;
        m_value = FindNearestTableIndex(x);
        return;
    case NUMEDIT_TYPE_TENTHS_INT:
        StoreTenths(x);
        return;
    default:
        return;
    }
}

void CNumEdit::StoreTenths(double x)
{
    if (x >= 0.3 && x <= 0.9)
        m_value = SaturatingTrunc((x - 0.3) / 0.1);
    else if (x >= 1.0 && x <= 200.0)
        m_value = SaturatingTrunc(x) + 6;
}

void CNumEdit::OnKillFocus()
{
    const TypeRule *rule = FindRule(m_type);
    if (rule == nullptr || rule->apply == Apply::None)
        return;
    // A text nobody typed is the display of the value already held: storing its reading
    // again could only lose a step to rounding (0.3 / 0.1 is 2.999...) or, where the display
    // and the reading scale differently, move the value.
    if (m_edited && m_textTyped)
        ApplyRule(ParseLeadingNumber(text()));
    const bool always = m_type == NUMEDIT_TYPE_DELAY_MS || m_type == NUMEDIT_TYPE_DELAY_INCH
                        || m_type == NUMEDIT_TYPE_DELAY_CM;
    if (m_edited || always) {
        UpdateText();
        NotifyParent(this);
    }
}

void CNumEdit::ApplyRule(double x)
{
    const TypeRule &rule = *FindRule(m_type);
    if (m_scale == 0.0 && UsesScale(rule))
        return;
    if (StoreClamping(x))
        return;
    const double c = rule.applyC;
    switch (rule.apply) {
    case Apply::None:
        return;
    case Apply::N:
        if (x > m_max)
            x = m_max;
        if (x < m_min)
            x = m_min;
        m_value = SaturatingTrunc(x + c);
        return;
    case Apply::B:
        if (x > m_max)
            m_value = m_max;
        else if (x < m_min)
            m_value = m_min;
        else
            m_value = SaturatingTrunc(x + c);
        return;
    case Apply::S:
        if (x > m_max * m_scale)
            m_value = m_max;
        else if (x < m_min * m_scale)
            m_value = m_min;
        else
            StoreQuotient(x + c, m_scale);
        return;
    case Apply::K:
        return; // 145 and 146 commit by their clamping rule above
    case Apply::T:
    case Apply::TSingle:
    case Apply::D:
    case Apply::I: {
        const Limits limits = rule.apply == Apply::D   ? OffsetIntLimits()
                              : rule.apply == Apply::I ? IntProductLimits()
                                                       : TextLimits();
        if (x > limits.upper)
            m_value = m_max;
        else if (x < limits.lower)
            m_value = m_min;
        else if (rule.apply == Apply::TSingle)
            StoreQuotient(Single(x + m_offset + c), m_scale);
        else
            StoreQuotient(x + m_offset + c, m_scale);
        return;
    }
    case Apply::Special:
        ApplySpecial(x);
        return;
    }
}

void CNumEdit::ApplySpecial(double x)
{
    switch (m_type) {
    case NUMEDIT_TYPE_FIXED1_SUFFIX: {
        const Limits limits = TextLimits();
        x = std::max(std::min(x, limits.upper), limits.lower);
        StoreQuotient(x + m_offset, m_scale);
        return;
    }
    case NUMEDIT_TYPE_DECIMALS:
        if (m_decimals == 0) {
            const Limits limits = IntProductLimits();
            const double n =
                std::max(std::min(double(ReadLeadingInt(text())), limits.upper), limits.lower);
            StoreQuotient(n, m_scale);
        } else {
            x = std::max(std::min(x, ParseLeadingNumber(FormatDecimals(m_max, m_scale))),
                         ParseLeadingNumber(FormatDecimals(m_min, m_scale)));
            StoreQuotient(x + 0.05, m_scale);
        }
        return;
    case NUMEDIT_TYPE_TABLE: {
        const double low = m_valueTable[std::size_t(TableLow())];
        const double high = m_valueTable[std::size_t(TableHigh())];
        x = std::min(std::max(x, low), high);
        m_value = FindNearestTableIndex(x);
        return;
    }
    case NUMEDIT_TYPE_TENTHS_INT:
        if (x < 0.3)
            x = 0.3;
        if (x + 6 > m_max)
            x = m_max - 6.0;
        StoreTenths(x);
        return;
    case NUMEDIT_TYPE_SCALED_INT_122:
        x = std::max(std::min(x, m_max * m_scale), m_min * m_scale);
        m_value = SaturatingTrunc(x * m_scale);
        return;
    case NUMEDIT_TYPE_HUNDREDTHS:
        x = std::max(std::min(x, m_max * 0.01), m_min * 0.01);
        m_value = SaturatingTrunc((x + 0.0055) * 100);
        return;
    default:
        return;
    }
}

void CNumEdit::OnEnChange()
{
    m_edited = 1;
    m_textTyped = true;
    InvalidateFrame();
}

void CNumEdit::CtlColor()
{
    QPalette pal = palette();
    if (m_bkColor == TRANSPARENT_COLOR) {
        m_bkBrush = QBrush(Qt::NoBrush);
        pal.setBrush(QPalette::Base, QBrush(Qt::transparent));
    } else {
        m_bkBrush = QBrush(ToQColor(m_bkColor));
        pal.setBrush(QPalette::Base, m_bkBrush);
    }
    pal.setColor(QPalette::Text, ToQColor(m_textColor));
    setPalette(pal);
}

void CNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The box's own context menu takes the focus only for a moment; the text stays typed.
    if (event->reason() != Qt::PopupFocusReason)
        OnKillFocus();
}

void CNumEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Kept from the dialog, which would close on them; the pages decide what they do
        // (returnPressed still tells them of Enter).
        QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CNumEdit::paintEvent(QPaintEvent *event)
{
    OnPaint(event);
}

void CNumEdit::OnPaint(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(ToQColor(m_borderColor));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
