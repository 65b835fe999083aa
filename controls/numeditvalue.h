#pragma once

// The value side of a numeric box, without a widget: the raw value with its range, scale and
// offset, and the rules of its type code that show it as text, read typed text back silently
// and commit it at the focus loss. Every code is one row of a table in numeditvalue.cpp; the
// rows pick their shapes from a few families. CNumEdit holds one of these and adds the focus,
// key and text glue.

#include <QString>

#include <array>
#include <optional>
#include <span>

enum NumEditType : int {
    NUMEDIT_TYPE_FIXED1_SUFFIX = 101,
    NUMEDIT_TYPE_DECIMALS = 102,
    NUMEDIT_TYPE_TABLE = 103,
    NUMEDIT_TYPE_FIXED1_104 = 104,
    NUMEDIT_TYPE_OFFSET_INT_105 = 105,
    NUMEDIT_TYPE_OFFSET_INT_106 = 106,
    NUMEDIT_TYPE_FREQ = 107,
    NUMEDIT_TYPE_GAIN = 108,
    NUMEDIT_TYPE_Q = 109,
    NUMEDIT_TYPE_OFFSET_INT_110 = 110,
    NUMEDIT_TYPE_OFFSET_INT_111 = 111,
    NUMEDIT_TYPE_INT_112 = 112,
    NUMEDIT_TYPE_INT_113 = 113,
    NUMEDIT_TYPE_DELAY_MS = 114,
    NUMEDIT_TYPE_DELAY_INCH = 115,
    NUMEDIT_TYPE_DELAY_CM = 116,
    NUMEDIT_TYPE_SCALED_INT_117 = 117,
    NUMEDIT_TYPE_RATIO_ONE_TO = 118,
    NUMEDIT_TYPE_RATIO_TO_ONE = 119,
    NUMEDIT_TYPE_FINE_COARSE = 120,
    NUMEDIT_TYPE_TENTHS_INT = 121,
    NUMEDIT_TYPE_SCALED_INT_122 = 122,
    NUMEDIT_TYPE_INT_123 = 123,
    NUMEDIT_TYPE_FIXED1_124 = 124,
    NUMEDIT_TYPE_FIXED1_125 = 125,
    NUMEDIT_TYPE_INT_126 = 126,
    NUMEDIT_TYPE_INT_127 = 127,
    NUMEDIT_TYPE_FIXED1_128 = 128,
    NUMEDIT_TYPE_FIXED1_129 = 129,
    NUMEDIT_TYPE_FIXED1_130 = 130,
    NUMEDIT_TYPE_INT_131 = 131,
    NUMEDIT_TYPE_INT_132 = 132,
    NUMEDIT_TYPE_FIXED1_133 = 133,
    NUMEDIT_TYPE_INT_134 = 134,
    NUMEDIT_TYPE_FIXED1_135 = 135,
    NUMEDIT_TYPE_FIXED2_136 = 136,
    NUMEDIT_TYPE_BLANK = 137,
    NUMEDIT_TYPE_FIXED1_138 = 138,
    NUMEDIT_TYPE_FIXED1_139 = 139,
    NUMEDIT_TYPE_INT_140 = 140,
    NUMEDIT_TYPE_FIXED1_141 = 141,
    NUMEDIT_TYPE_INT_142 = 142,
    NUMEDIT_TYPE_FIXED1_143 = 143,
    NUMEDIT_TYPE_FIXED2_144 = 144,
    NUMEDIT_TYPE_FIXED4_145 = 145,
    NUMEDIT_TYPE_FIXED4_146 = 146,
    NUMEDIT_TYPE_FIXED1_147 = 147,
    NUMEDIT_TYPE_FIXED1_148 = 148,
    NUMEDIT_TYPE_INT_149 = 149,
    NUMEDIT_TYPE_FIXED1_150 = 150,
    NUMEDIT_TYPE_INT_151 = 151,
    NUMEDIT_TYPE_FIXED2_152 = 152,
    NUMEDIT_TYPE_FIXED2_153 = 153,
    NUMEDIT_TYPE_SCALED_INT_154 = 154,
    NUMEDIT_TYPE_FIXED1_155 = 155,
    NUMEDIT_TYPE_FIXED1_156 = 156,
    NUMEDIT_TYPE_FIXED2_157 = 157,
    NUMEDIT_TYPE_SCALED_INT_158 = 158,
    NUMEDIT_TYPE_FIXED1_159 = 159,
    NUMEDIT_TYPE_SCALED_INT_160 = 160,
    NUMEDIT_TYPE_FIXED2_161 = 161,
    NUMEDIT_TYPE_SCALED_INT_162 = 162,
    NUMEDIT_TYPE_FIXED1_163 = 163,
    NUMEDIT_TYPE_SCALED_INT_164 = 164,
    NUMEDIT_TYPE_FIXED1_165 = 165,
    NUMEDIT_TYPE_FIXED2_166 = 166,
    NUMEDIT_TYPE_HUNDREDTHS = 167,
    NUMEDIT_TYPE_FIXED2_168 = 168,
    NUMEDIT_TYPE_FIXED2_169 = 169,
    NUMEDIT_TYPE_FIXED3_170 = 170,
    NUMEDIT_TYPE_FIXED1_171 = 171,
    NUMEDIT_TYPE_FIXED1_172 = 172,
    NUMEDIT_TYPE_INT_173 = 173,
    NUMEDIT_TYPE_OFFSET_INT_174 = 174,
    NUMEDIT_TYPE_OFFSET_INT_175 = 175,
    NUMEDIT_TYPE_SCALED_INT_176 = 176,
};

inline constexpr int NUMEDIT_TABLE_SIZE = 400;

struct SNumEditRule;

// A numeric box's raw value and the rules of its type code, as plain numbers and texts.
class CNumEditValue
{
public:
    int GetValue() const { return m_value; }
    int GetValueType() const { return m_type; }
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    QString GetSuffixText() const { return m_suffixText; }
    QString GetPrefixText() const { return m_prefixText; }
    QString GetMinText() const { return m_minText; }
    QString GetExtraText() const { return m_extraText; }
    int GetDecimals() const { return m_decimals; }

    void SetScale(double scale) { m_scale = scale; }
    void SetOffset(double offset) { m_offset = offset; }
    void SetValueType(int type) { m_type = type; }
    void SetRange(int minimum, int maximum);
    /// A value outside the range is ignored; true when it was taken.
    bool SetValue(int value);
    void SetDecimals(int decimals) { m_decimals = decimals; }
    /// Copies entries 0..maximum of values into the value table (maximum as set now).
    /// Refuses, and returns false, when that is more than the table's 400 entries or more
    /// than values holds.
    bool SetValueTable(std::span<const double> values);
    void SetSuffixText(const QString &text) { m_suffixText = text; }
    void SetPrefixText(const QString &text) { m_prefixText = text; }
    void SetMinText(const QString &text) { m_minText = text; }
    void SetExtraText(const QString &text) { m_extraText = text; }

    /// The text of the value by the display rule of the type code; the shapes that clamp
    /// store the clamped value first. Nothing for a code without a display rule (0, 137 and
    /// any code outside 101..176): the box keeps its text.
    std::optional<QString> DisplayText();
    /// The silent parse: turns typed text into the value where the code's bounds accept it.
    void ParseText(const QString &typed);
    /// The focus-loss commit of typed text by the code's rule.
    void CommitText(const QString &typed);
    /// Whether the focus loss commits anything at all (118, 119, 120, 137 and unknown codes
    /// do not).
    bool CommitsOnFocusLoss() const;
    /// Whether the focus loss refreshes the text and tells the parent even when nothing was
    /// typed (the delays).
    bool NotifiesUntyped() const;

    /// "%.1f" of value x scale - offset, or the text at minimum for the minimum.
    QString FormatFixed1(int value, double offset, double scale) const;
    /// "%d" of value x scale - offset truncated.
    QString FormatOffsetInt(int value, double offset, double scale) const;
    /// value x scale with the box's decimals (1..5; any other count prints one).
    QString FormatDecimals(double value, double scale) const;
    /// "%d" of value x factor.
    QString FormatIntProduct(int value, int factor) const;
    QString FormatTableFixed1(int index, std::span<const double> values) const;
    QString FormatTableInt(int index, std::span<const double> values) const;
    /// Index of the value-table entry nearest x within the range; a tie goes up.
    int FindNearestTableIndex(double x) const;

private:
    struct Limits
    {
        double upper;
        double lower;
    };

    QString SpecialText(const SNumEditRule &rule);
    bool StoreClamping(const SNumEditRule &rule, double x);
    void CommitNumber(const SNumEditRule &rule, double x, const QString &typed);
    void CommitSpecial(const SNumEditRule &rule, double x, const QString &typed);
    void ParseSpecial(const SNumEditRule &rule, const QString &typed, double x);
    void Clamp();
    /// A delay typed as milliseconds or as a sound path: beyond the 50 ms span the range
    /// end, else the path in milliseconds over the scale, within the range.
    void CommitDelay(double path, double maxPath, double pathPerMs);
    void StoreTenths(double x);
    /// Stores trunc(value) unless the divisor it came from was 0.
    void StoreQuotient(double numerator, double divisor);
    Limits TextLimits() const;
    Limits OffsetIntLimits() const;
    Limits IntProductLimits() const;
    Limits DecimalsLimits() const;
    int TableLow() const;
    int TableHigh() const;

    int m_value = 0;
    int m_type = 0;
    int m_min = 0;
    int m_max = 0;
    double m_scale = 0.0;
    double m_offset = 0.0;
    QString m_suffixText;
    QString m_prefixText;
    QString m_extraText;
    QString m_minText;
    std::array<double, NUMEDIT_TABLE_SIZE> m_valueTable{};
    int m_decimals = 0;
};
