#include "controls/numedit.h"

#include "tests/controls/recordingparent.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int EDIT_ID = 611;

struct Settings
{
    int code;
    double scale;
    double offset;
    int min;
    int max;
    int decimals = 0;
    const char *suffix = "";
    const char *minText = "";
};

const Settings GAIN{NUMEDIT_TYPE_GAIN, 0.1, 24.0, 0, 360};
const Settings FREQ{NUMEDIT_TYPE_FREQ, 1.0, 0.0, 20, 20000};
const Settings QBOX{NUMEDIT_TYPE_Q, 0.1, 0.0, 4, 1280};
const double TABLE[] = {0, 10, 20, 30};

// A page with one box and a second field that takes the focus on Tab.
class NumEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit = new CNumEdit(&parent);
        SetDlgCtrlID(edit, EDIT_ID);
        edit->setGeometry(10, 10, 80, 20);
        next = new QLineEdit(&parent);
        next->setGeometry(10, 40, 80, 20);
        parent.ShowActive();
    }

    // Set up as the pages do: range first, while the type code is still 0.
    void Configure(const Settings &s, int raw)
    {
        edit->SetValueType(0);
        edit->SetRange(s.min, s.max);
        edit->SetScale(s.scale);
        edit->SetOffset(s.offset);
        edit->SetDecimals(s.decimals);
        edit->SetSuffixText(QString::fromUtf8(s.suffix));
        edit->SetMinText(QString::fromUtf8(s.minText));
        if (s.code == NUMEDIT_TYPE_TABLE) {
            ASSERT_TRUE(edit->SetValueTable(TABLE));
        }
        edit->SetValue(raw);
        edit->SetValueType(s.code);
        parent.messages.clear();
    }

    // Types text over the whole box as a user does (an empty text erases it).
    void Type(const std::string &text)
    {
        edit->setFocus();
        QCoreApplication::processEvents();
        edit->selectAll();
        if (text.empty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString::fromStdString(text));
    }

    void Tab()
    {
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    int Notifications() const { return int(parent.Commands(EDIT_ID).size()); }

    RecordingParent parent;
    CNumEdit *edit = nullptr;
    QLineEdit *next = nullptr;
};

struct DisplayCase
{
    Settings settings;
    int raw;
    const char *text;
    int rawAfter;
};

TEST_F(NumEditTest, ShowsEachCodeByItsDisplayRule)
{
    const Settings ratio1{NUMEDIT_TYPE_RATIO_ONE_TO, 1.0, 0.0, 1, 191};
    const Settings ratio2{NUMEDIT_TYPE_RATIO_TO_ONE, 1.0, 0.0, 1, 191};
    const Settings fine{NUMEDIT_TYPE_FINE_COARSE, 1.0, 0.0, 0, 190};
    const Settings tenths{NUMEDIT_TYPE_TENTHS_INT, 1.0, 0.0, 0, 206};
    const Settings delay{NUMEDIT_TYPE_DELAY_MS, 0.1, 0.0, 0, 500};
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
        Configure(c.settings, c.raw);
        EXPECT_EQ(edit->text().toStdString(), c.text);
        EXPECT_EQ(edit->GetValue(), c.rawAfter);
    }
}

TEST_F(NumEditTest, RangeAndValueSettersRefreshAndClamp)
{
    Configure(GAIN, 360);
    edit->SetRange(0, 100);
    EXPECT_EQ(edit->GetValue(), 100);
    EXPECT_EQ(edit->text(), "-14.0");
    edit->SetValue(361);
    EXPECT_EQ(edit->GetValue(), 100);
    EXPECT_EQ(edit->text(), "-14.0");
    // Code 137 and code 0 have no display rule: the text stays.
    edit->setText("keep");
    edit->SetValueType(NUMEDIT_TYPE_BLANK);
    EXPECT_EQ(edit->text(), "keep");
    EXPECT_TRUE(parent.messages.empty());
}

struct CommitCase
{
    Settings settings;
    int raw;
    const char *typed;
    int rawAfter;
    const char *textAfter;
    bool notified;
};

TEST_F(NumEditTest, FocusLossCommitsTypedTextByTheCodeRule)
{
    const Settings table{NUMEDIT_TYPE_TABLE, 1.0, 0.0, 0, 3, 1};
    const Settings delayMs{NUMEDIT_TYPE_DELAY_MS, 0.1, 0.0, 10, 500};
    const Settings delayCm{NUMEDIT_TYPE_DELAY_CM, 0.1, 0.0, 10, 500};
    const Settings ratio{NUMEDIT_TYPE_RATIO_ONE_TO, 1.0, 0.0, 1, 191};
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
        Configure(c.settings, c.raw);
        Type(c.typed);
        Tab();
        EXPECT_EQ(edit->text().toStdString(), c.textAfter);
        EXPECT_EQ(Notifications(), c.notified ? 1 : 0);
        EXPECT_EQ(edit->GetValue(), c.rawAfter);
    }
}

TEST_F(NumEditTest, TabCommitsOnceWithIdAndHandle)
{
    Configure(GAIN, 240);
    int valueSeen = -1;
    Type("3.25");
    EXPECT_EQ(edit->IsModified(), 1);
    EXPECT_TRUE(parent.messages.empty());
    Tab();
    EXPECT_TRUE(next->hasFocus());
    ASSERT_EQ(parent.messages.size(), 1u);
    const RecordingParent::Message &m = parent.messages[0];
    EXPECT_EQ(m.msg, WM_COMMAND);
    EXPECT_EQ(m.wParam, MAKEWPARAM(EDIT_ID, 0));
    EXPECT_EQ(m.lParam, LPARAM(WindowHandle(edit) & 0xFFFF));
    // Committed and still marked edited until the parent reads it.
    EXPECT_EQ(edit->IsModified(), 1);
    valueSeen = edit->GetValue();
    EXPECT_EQ(valueSeen, 273);
    EXPECT_EQ(edit->IsModified(), 0);
}

TEST_F(NumEditTest, FocusLossWithoutTypingKeepsValueAndTellsNobody)
{
    // 3 x 0.1 shows 0.3, which read back would be 2.999... and lose a step.
    const Settings tenth{NUMEDIT_TYPE_FIXED1_135, 0.1, 0.0, 0, 100};
    for (const Settings &s : {GAIN, FREQ, QBOX, tenth}) {
        SCOPED_TRACE(s.code);
        Configure(s, 3 < s.min ? s.min : 3);
        const QString shown = edit->text();
        edit->setFocus();
        Tab();
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(Notifications(), 0);
        EXPECT_EQ(edit->GetValue(), 3 < s.min ? s.min : 3);
    }
}

TEST_F(NumEditTest, UnreadCommitStaysThroughLaterFocusLosses)
{
    // The parent never reads the value, so every focus loss commits and notifies again;
    // the shown 200 is no new typing and must not become 400.
    Configure({NUMEDIT_TYPE_SCALED_INT_122, 2.0, 0.0, 0, 100}, 0);
    Type("50");
    Tab();
    for (int round = 0; round < 2; ++round) {
        edit->setFocus();
        Tab();
    }
    EXPECT_EQ(Notifications(), 3);
    EXPECT_EQ(edit->text(), "200");
    EXPECT_EQ(edit->GetValue(), 100);
    // Typing again is read again.
    Type("30");
    EXPECT_EQ(edit->GetValue(), 60);
}

TEST_F(NumEditTest, DelayCodesTellTheParentOnEveryFocusLoss)
{
    for (int code : {NUMEDIT_TYPE_DELAY_MS, NUMEDIT_TYPE_DELAY_INCH, NUMEDIT_TYPE_DELAY_CM}) {
        SCOPED_TRACE(code);
        Configure({code, 0.1, 0.0, 0, 500}, 100);
        edit->setFocus();
        Tab();
        EXPECT_EQ(Notifications(), 1);
        EXPECT_EQ(edit->GetValue(), 100);
    }
}

struct ParseCase
{
    Settings settings;
    int raw;
    const char *typed;
    int rawAfter;
};

TEST_F(NumEditTest, GetValueParsesUncommittedTextSilently)
{
    const Settings table{NUMEDIT_TYPE_TABLE, 1.0, 0.0, 0, 3, 1};
    const Settings delayCm{NUMEDIT_TYPE_DELAY_CM, 0.1, 0.0, 10, 500};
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
        Configure(c.settings, c.raw);
        Type(c.typed);
        EXPECT_EQ(edit->GetValue(), c.rawAfter);
        EXPECT_EQ(edit->IsModified(), 0);
        EXPECT_EQ(edit->text().toStdString(), c.typed);
        EXPECT_TRUE(parent.messages.empty());
    }
}

TEST_F(NumEditTest, ValueTableStaysWithinItsEntries)
{
    std::vector<double> ramp(1001);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = double(i);
    edit->SetRange(0, 1000);
    EXPECT_FALSE(edit->SetValueTable(ramp));
    edit->SetRange(0, 399);
    EXPECT_FALSE(edit->SetValueTable(std::span(ramp).first(10)));
    ASSERT_TRUE(edit->SetValueTable(std::span(ramp).first(400)));
    edit->SetDecimals(0);
    edit->SetValueType(NUMEDIT_TYPE_TABLE);
    // A range beyond the table reads its last entry, never past it.
    edit->SetRange(5, 1000);
    edit->SetValue(900);
    EXPECT_EQ(edit->text(), "399");
    // Typed text is bounded by the entry of the range's minimum.
    Type("2");
    Tab();
    EXPECT_EQ(edit->GetValue(), 5);
    EXPECT_EQ(edit->FindNearestTableIndex(1e9), 399);
}

TEST_F(NumEditTest, EnterAndEscapeStayInTheBox)
{
    Configure(GAIN, 240);
    Type("1.5");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    QCoreApplication::sendEvent(edit, &escape);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_EQ(edit->text(), "1.5");
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(NumEditTest, NumbersIgnoreACommaDecimalLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const QLocale savedQt;
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Configure(GAIN, 240);
    Type("3.25");
    Tab();
    EXPECT_EQ(edit->GetValue(), 273);
    EXPECT_EQ(edit->text(), "3.3");
    Configure({NUMEDIT_TYPE_DELAY_CM, 0.1, 0.0, 0, 500}, 100);
    EXPECT_EQ(edit->text(), "340.000");
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(savedQt);
}

} // namespace

namespace {

TEST(NumEditLifetimeTest, ClosingAWindowWithTypedTextIsSafe)
{
    auto *page = new RecordingParent;
    auto *edit = new CNumEdit(page);
    edit->SetRange(0, 360);
    edit->SetScale(0.1);
    edit->SetOffset(24.0);
    edit->SetValueType(NUMEDIT_TYPE_GAIN);
    page->ShowActive();
    edit->setFocus();
    QTest::keyClicks(edit, "5");
    // The focus leaves the box while the page is being torn down.
    delete page;
}

} // namespace
