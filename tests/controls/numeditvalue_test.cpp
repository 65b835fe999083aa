/*
 * Checks CNumEditValue on its own, with no widget. It covers how each type code turns a raw
 * integer into display text, how committed or silently parsed text becomes a raw value, and how a
 * value table is bounded. Each case builds a fresh value through Configured, which applies one
 * Settings row in the pages' order. The case then calls DisplayText, CommitText or ParseText and
 * compares GetValue and the text. The commit cases repeat the box's focus-loss sequence by hand:
 * commit only when CommitsOnFocusLoss is true, then show DisplayText, or keep the typed text when
 * DisplayText gives none.
 */
#include "controls/numeditvalue.h"

#include "tests/controls/numeditsettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns the configured value by value, so each case starts from a fresh state.
CNumEditValue Configured(const Settings &s, int raw)
{
    CNumEditValue number;
    ApplySettings(number, s, raw);
    return number;
}

// One display row: the settings, the raw value set, the expected text, and the raw value expected
// afterwards, which shows that displaying never changes the value.
struct DisplayCase
{
    Settings settings;
    int raw;
    const char *text;
    int rawAfter;
};

TEST(NumEditValueTest, ShowsEachCodeByItsDisplayRule)
{
    const Settings ratio1{NUMEDIT_TYPE_RATIO_ONE_TO, 1.0, 0.0, 1, 191};
    const Settings ratio2{NUMEDIT_TYPE_RATIO_TO_ONE, 1.0, 0.0, 1, 191};
    const Settings fine{NUMEDIT_TYPE_FINE_COARSE, 1.0, 0.0, 0, 190};
    const Settings tenths{NUMEDIT_TYPE_TENTHS_INT, 1.0, 0.0, 0, 206};
    const Settings delay{NUMEDIT_TYPE_DELAY_MS, 0.1, 0.0, 0, 500};
    // Rows of the scaled codes follow raw × scale − offset with the code's decimals, as GAIN 0
    // gives 0 × 0.1 − 24 = −24.0. The ratio, fine/coarse, tenths, table, hundredths and delay rows
    // each show their own rule, and fine/coarse 9 shows an empty text.
    const DisplayCase cases[] = {
        {GAIN, 0, "-24.0", 0},
        {GAIN, 240, "0.0", 240},
        {GAIN, 360, "12.0", 360},
        {QBOX, 4, "0.4", 4},
        {QBOX, 1280, "128.0", 1280},
        {FREQ, 1000, "1000", 1000},
        // Single precision changes the last digit: 9 x 0.05 is 0.45000000000000001 in double
        // and 0.449999988 in float.
        {{NUMEDIT_TYPE_GAIN, 0.05, 0.0, 0, 100}, 9, "0.5", 9},
        {{NUMEDIT_TYPE_FIXED1_150, 0.05, 0.0, 0, 100}, 9, "0.4", 9},
        {ratio1, 1, "1:1.0", 1},
        {ratio1, 10, "1:1.9", 10},
        {ratio1, 11, "1:2.0", 11},
        {ratio1, 15, "1:2.0", 15},
        {ratio1, 16, "1:2.5", 16},
        {ratio1, 191, "1:20.0", 191},
        {ratio2, 16, "2.5:1", 16},
        {fine, 10, "0.10", 10},
        {fine, 99, "0.99", 99},
        {fine, 100, "1.0", 100},
        {fine, 190, "10.0", 190},
        {fine, 9, "", 9},
        {tenths, 0, "0.3", 0},
        {tenths, 6, "0.9", 6},
        {tenths, 7, "1", 7},
        {tenths, 20, "14", 20},
        {{NUMEDIT_TYPE_TABLE, 1.0, 0.0, 0, 3, 1}, 2, "20.0", 2},
        {{NUMEDIT_TYPE_TABLE, 1.0, 0.0, 0, 3, 0, "", ""}, 3, "30", 3},
        {{NUMEDIT_TYPE_DECIMALS, 2.0, 0.0, 0, 10, 0}, 7, "14", 7},
        {{NUMEDIT_TYPE_DECIMALS, 2.0, 0.0, 0, 10, 2}, 7, "14.00", 7},
        {{NUMEDIT_TYPE_DECIMALS, 2.0, 0.0, 0, 10, 9, "ms"}, 7, "14.0ms", 7},
        {delay, 100, "10.000", 100},
        {{NUMEDIT_TYPE_DELAY_INCH, 0.1, 0.0, 0, 500}, 100, "133.858", 100},
        {{NUMEDIT_TYPE_DELAY_CM, 0.1, 0.0, 0, 500}, 100, "340.000", 100},
        {{NUMEDIT_TYPE_FIXED4_145, 1.0, 0.0, 0, 100}, 10, "3.3100", 10},
        {{NUMEDIT_TYPE_FIXED4_146, 1.0, 0.0, 0, 100}, 10, "10.8600", 10},
        {{NUMEDIT_TYPE_FIXED1_SUFFIX, 0.5, 10.0, 0, 40, 0, "dB", "Off"}, 0, "OffdB", 0},
        {{NUMEDIT_TYPE_FIXED1_SUFFIX, 0.5, 10.0, 0, 40, 0, "dB", "Off"}, 3, "-8.5dB", 3},
        {{NUMEDIT_TYPE_HUNDREDTHS, 7.0, 3.0, 0, 1000}, 123, "1.23", 123},
        {{NUMEDIT_TYPE_FIXED3_170, 0.001, 0.0, 0, 1000}, 1, "0.001", 1},
        {{NUMEDIT_TYPE_OFFSET_INT_105, 0.5, 10.0, 0, 100}, 25, "2", 25},
        {{NUMEDIT_TYPE_SCALED_INT_117, 2.5, 0.0, 0, 100}, 3, "7", 3},
    };
    for (const DisplayCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.settings.code) + " raw " + std::to_string(c.raw));
        CNumEditValue number = Configured(c.settings, c.raw);
        // A code with no display text gives "(none)", which no row expects, so every code listed
        // here must have a display rule.
        EXPECT_EQ(number.DisplayText().value_or("(none)").toStdString(), c.text);
        EXPECT_EQ(number.GetValue(), c.rawAfter);
    }
}

// One commit row: besides the value, the text shown afterwards and whether the code commits and
// notifies at all.
struct CommitCase
{
    Settings settings;
    int raw;
    const char *typed;
    int rawAfter;
    const char *textAfter;
    bool notified;
};

TEST(NumEditValueTest, FocusLossCommitsTypedTextByTheCodeRule)
{
    const Settings table{NUMEDIT_TYPE_TABLE, 1.0, 0.0, 0, 3, 1};
    const Settings delayMs{NUMEDIT_TYPE_DELAY_MS, 0.1, 0.0, 10, 500};
    const Settings delayCm{NUMEDIT_TYPE_DELAY_CM, 0.1, 0.0, 10, 500};
    const Settings ratio{NUMEDIT_TYPE_RATIO_ONE_TO, 1.0, 0.0, 1, 191};
    // Commits clamp into the range. Text that does not read as a number counts as 0 in display
    // units: GAIN "" gives (0 + 24) / 0.1 = 240, and FREQ "" gives 0, clamped to its minimum 20. A
    // table stores the nearest entry, so 14 goes to 10 and 15 to 20. OFFSET_INT_175 reads 5 as (5
    // + 10) / 0.5 = 30, and SCALED_INT_176 reads 7 / 2.5 = 2.8 as 2, shown as 5.
    const CommitCase cases[] = {
        {GAIN, 240, "3.25", 273, "3.3", true},
        {GAIN, 240, "3.24", 272, "3.2", true},
        {GAIN, 240, "-3", 210, "-3.0", true},
        {GAIN, 240, "12.0", 360, "12.0", true},
        {GAIN, 240, "12.04", 360, "12.0", true},
        {GAIN, 240, "13", 360, "12.0", true},
        {GAIN, 100, "-24.0", 0, "-24.0", true},
        {GAIN, 100, "-30", 0, "-24.0", true},
        {GAIN, 100, "", 240, "0.0", true},
        {GAIN, 100, "dB", 240, "0.0", true},
        {GAIN, 100, "2.5 dB", 265, "2.5", true},
        {FREQ, 500, "1000.9", 1000, "1000", true},
        {FREQ, 500, "0", 20, "20", true},
        {FREQ, 500, "", 20, "20", true},
        {FREQ, 500, "99999", 20000, "20000", true},
        {QBOX, 100, "0.44", 4, "0.4", true},
        {QBOX, 100, "0.45", 5, "0.5", true},
        {QBOX, 100, "2.04", 20, "2.0", true},
        {QBOX, 100, "2.06", 21, "2.1", true},
        {QBOX, 100, "128.5", 1280, "128.0", true},
        // What the C library would read as not-a-number, infinity or hex is no number.
        {FREQ, 500, "nan", 20, "20", true},
        {FREQ, 500, "inf", 20, "20", true},
        {GAIN, 100, "infinity", 240, "0.0", true},
        {GAIN, 100, "0x1p3", 240, "0.0", true},
        // Beyond the double range: saturates instead of overflowing the integer.
        {FREQ, 500, "1e999", 20000, "20000", true},
        {GAIN, 100, "-1e999", 0, "-24.0", true},
        {{NUMEDIT_TYPE_TENTHS_INT, 1.0, 0.0, 0, 206}, 0, "5", 11, "5", true},
        {table, 0, "14", 1, "10.0", true},
        {table, 0, "15", 2, "20.0", true},
        {table, 0, "26", 3, "30.0", true},
        {table, 0, "35", 3, "30.0", true},
        {{NUMEDIT_TYPE_DECIMALS, 2.0, 0.0, 0, 10, 0}, 0, "15", 7, "14", true},
        {delayMs, 100, "12.34", 123, "12.300", true},
        {delayMs, 100, "60", 500, "50.000", true},
        // Below zero the delays store their minimum, not 0 outside the range.
        {delayMs, 100, "-1", 10, "1.000", true},
        {delayCm, 100, "-1", 10, "34.000", true},
        // 49 ms fits the 50 ms span but not a range that ends at 40 ms: clamped.
        {{NUMEDIT_TYPE_DELAY_MS, 0.1, 0.0, 0, 400}, 100, "49", 400, "40.000", true},
        {{NUMEDIT_TYPE_DELAY_INCH, 0.1, 0.0, 0, 100}, 50, "300", 100, "133.858", true},
        // One row per commit family: N, B, S, K, D, I and the special 102, 122 and 167.
        {{NUMEDIT_TYPE_INT_112, 1.0, 0.0, 0, 100}, 0, "7.5", 8, "8", true},
        {{NUMEDIT_TYPE_INT_112, 1.0, 0.0, 0, 100}, 0, "150", 100, "100", true},
        {{NUMEDIT_TYPE_SCALED_INT_117, 1.0, 0.0, 0, 100}, 0, "3.95", 4, "4", true},
        {{NUMEDIT_TYPE_FIXED2_153, 0.5, 0.0, 0, 100}, 0, "10.3", 20, "10.00", true},
        {{NUMEDIT_TYPE_FIXED2_153, 0.5, 0.0, 0, 100}, 0, "60", 100, "50.00", true},
        {{NUMEDIT_TYPE_FIXED4_145, 1.0, 0.0, 0, 100}, 0, "3.31", 10, "3.3100", true},
        {{NUMEDIT_TYPE_OFFSET_INT_175, 0.5, 10.0, 0, 100}, 0, "5", 30, "5", true},
        {{NUMEDIT_TYPE_OFFSET_INT_175, 0.5, 10.0, 0, 100}, 0, "41", 100, "40", true},
        {{NUMEDIT_TYPE_SCALED_INT_176, 2.5, 0.0, 0, 10}, 0, "7", 2, "5", true},
        {{NUMEDIT_TYPE_DECIMALS, 2.0, 0.0, 0, 10, 2}, 0, "7.3", 3, "6.00", true},
        {{NUMEDIT_TYPE_SCALED_INT_122, 1.0, 0.0, 0, 100}, 0, "50", 50, "50", true},
        {{NUMEDIT_TYPE_HUNDREDTHS, 1.0, 0.0, 0, 1000}, 0, "1.234", 123, "1.23", true},
        // 0.245 + 0.055 is just below 0.3 in double and just above it in single precision,
        // which only code 163 rounds to.
        {{NUMEDIT_TYPE_FIXED1_130, 0.1, 0.0, 0, 100}, 0, "0.245", 2, "0.2", true},
        {{NUMEDIT_TYPE_FIXED1_163, 0.1, 0.0, 0, 100}, 0, "0.245", 3, "0.3", true},
        // The shown text does not always read back as the committed value (2 x 100 shows
        // 200, which code 122 would read as 400; 0.3 / 0.1 is 2.999...): a read after the
        // commit gives what the commit stored.
        {{NUMEDIT_TYPE_SCALED_INT_117, 2.5, 0.0, 0, 100}, 0, "3.95", 4, "10", true},
        {{NUMEDIT_TYPE_SCALED_INT_122, 2.0, 0.0, 0, 100}, 0, "50", 100, "200", true},
        {{NUMEDIT_TYPE_FIXED1_135, 0.1, 0.0, 0, 100}, 0, "0.35", 3, "0.3", true},
        {ratio, 5, "3", 5, "3", false},
        {{NUMEDIT_TYPE_BLANK, 1.0, 0.0, 0, 10}, 5, "3", 5, "3", false},
        // A scale of 0 converts nothing: the value stays.
        {{NUMEDIT_TYPE_GAIN, 0.0, 0.0, 0, 360}, 100, "5", 100, "0.0", true},
        {{NUMEDIT_TYPE_FIXED2_153, 0.0, 0.0, 0, 360}, 100, "5", 100, "0.00", true},
    };
    for (const CommitCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.settings.code) + " typed '" + c.typed + "'");
        CNumEditValue number = Configured(c.settings, c.raw);
        const QString typed = QString::fromUtf8(c.typed);
        // The box commits, then shows the committed value and tells its parent; a code
        // without a commit leaves the typed text and tells nobody.
        const bool commits = number.CommitsOnFocusLoss();
        if (commits)
            number.CommitText(typed);
        // A code that commits but has no display text leaves the typed text on screen.
        const QString shown = commits ? number.DisplayText().value_or(typed) : typed;
        EXPECT_EQ(shown.toStdString(), c.textAfter);
        EXPECT_EQ(commits, c.notified);
        // GetValue after a commit returns what the commit stored, not a new reading of the shown
        // text.
        EXPECT_EQ(number.GetValue(), c.rawAfter);
    }
}

// One silent parse row: the settings, the start value, the typed text and the value GetValue
// returns afterwards.
struct ParseCase
{
    Settings settings;
    int raw;
    const char *typed;
    int rawAfter;
};

TEST(NumEditValueTest, ParsesTypedTextSilently)
{
    const Settings table{NUMEDIT_TYPE_TABLE, 1.0, 0.0, 0, 3, 1};
    const Settings delayCm{NUMEDIT_TYPE_DELAY_CM, 0.1, 0.0, 10, 500};
    // Unlike a commit, a silent parse leaves the value alone when the number falls outside the
    // range: GAIN 12.04 would be 360.4 and keeps 100, and QBOX 0.3 would be 3, below the minimum
    // 4. Text that is no number still counts as 0 in display units (abc gives 240). The delay
    // codes clamp instead: 60 ms stores the maximum 500 and −1 the minimum 10.
    const ParseCase cases[] = {
        {GAIN, 100, "3.14", 271},
        {GAIN, 100, "-24", 0},
        {GAIN, 100, "12", 360},
        {GAIN, 100, "12.04", 100},
        {GAIN, 100, "-24.04", 100},
        {GAIN, 100, "abc", 240},
        {GAIN, 100, "nan", 240},
        {QBOX, 100, "1.04", 10},
        {QBOX, 100, "0.3", 100},
        {QBOX, 100, "200", 100},
        {FREQ, 500, "1000.9", 1000},
        {FREQ, 500, "19.5", 500},
        {FREQ, 500, "25000", 500},
        {{NUMEDIT_TYPE_TENTHS_INT, 1.0, 0.0, 0, 206}, 0, "5", 11},
        {table, 0, "14", 1},
        {table, 0, "15", 2},
        {table, 0, "26", 3},
        {table, 0, "35", 0},
        {{NUMEDIT_TYPE_DECIMALS, 2.0, 0.0, 0, 10, 0}, 0, "15", 7},
        {{NUMEDIT_TYPE_DELAY_MS, 0.1, 0.0, 10, 500}, 100, "12.34", 123},
        {{NUMEDIT_TYPE_DELAY_MS, 0.1, 0.0, 10, 500}, 100, "60", 500},
        {{NUMEDIT_TYPE_DELAY_MS, 0.1, 0.0, 10, 500}, 100, "-1", 10},
        {delayCm, 100, "-1", 10},
        {{NUMEDIT_TYPE_DELAY_INCH, 0.1, 0.0, 0, 100}, 50, "300", 100},
        {{NUMEDIT_TYPE_SCALED_INT_122, 2.0, 0.0, 0, 100}, 0, "50", 100},
        {{NUMEDIT_TYPE_HUNDREDTHS, 1.0, 0.0, 0, 1000}, 0, "1.234", 123},
        {{NUMEDIT_TYPE_FIXED4_145, 1.0, 0.0, 0, 100}, 0, "3.31", 10},
        {{NUMEDIT_TYPE_GAIN, 0.0, 0.0, 0, 360}, 100, "0", 100},
        {{NUMEDIT_TYPE_FINE_COARSE, 1.0, 0.0, 0, 190}, 50, "3", 50},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.settings.code) + " typed '" + c.typed + "'");
        CNumEditValue number = Configured(c.settings, c.raw);
        number.ParseText(QString::fromUtf8(c.typed));
        EXPECT_EQ(number.GetValue(), c.rawAfter);
    }
}

TEST(NumEditValueTest, ValueTableStaysWithinItsEntries)
{
    // Each entry equals its index, so the shown text and the found index can be compared directly.
    std::vector<double> ramp(1001);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = double(i);
    CNumEditValue number;
    number.SetRange(0, 1000);
    // A 1001-entry table is refused for the range 0..1000, and ten entries are refused for 0..399,
    // while exactly 400 entries are accepted for 0..399.
    EXPECT_FALSE(number.SetValueTable(ramp));
    number.SetRange(0, 399);
    EXPECT_FALSE(number.SetValueTable(std::span(ramp).first(10)));
    ASSERT_TRUE(number.SetValueTable(std::span(ramp).first(400)));
    number.SetDecimals(0);
    number.SetValueType(NUMEDIT_TYPE_TABLE);
    // A range beyond the table reads its last entry, never past it.
    number.SetRange(5, 1000);
    ASSERT_TRUE(number.SetValue(900));
    EXPECT_EQ(number.DisplayText(), "399");
    // Typed text is bounded by the entry of the range's minimum.
    number.CommitText("2");
    // 2 lies below the entry at the minimum 5, so the commit stores 5.
    EXPECT_EQ(number.GetValue(), 5);
    // A target far beyond the last entry gives the last index, 399.
    EXPECT_EQ(number.FindNearestTableIndex(1e9), 399);
}

} // namespace
