/*
 * Drives a CNumEdit inside a RecordingParent through real focus and key events, then checks the
 * box's text, what GetValue returns and which WM_COMMAND notices reach the parent. The fixture
 * builds the box with id 611 and a plain QLineEdit below it, so a Tab from the box moves the focus
 * there and sets off the box's focus-loss commit. Each test first calls Configure, which applies
 * one Settings row through ApplySettings and then clears the recorded messages. As a result, only
 * notices caused by the test's own typing or focus changes are counted.
 */
#include "controls/numedit.h"

#include "tests/controls/numeditsettings.h"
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

// A page with one box and a second field that takes the focus on Tab.
class NumEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The box and the line edit are children of parent, which deletes them with itself, so the
        // fixture keeps them as plain pointers.
        edit = new CNumEdit(&parent);
        SetDlgCtrlID(edit, EDIT_ID);
        edit->setGeometry(10, 10, 80, 20);
        next = new QLineEdit(&parent);
        next->setGeometry(10, 40, 80, 20);
        // The page is shown and made active so that setFocus and the simulated keys below reach
        // the box.
        parent.ShowActive();
    }

    void Configure(const Settings &s, int raw)
    {
        ApplySettings(*edit, s, raw);
        parent.messages.clear();
    }

    // Types text over the whole box as a user does (an empty text erases it).
    void Type(const std::string &text)
    {
        edit->setFocus();
        QCoreApplication::processEvents();
        // selectAll makes the first typed key replace the whole old text instead of inserting into
        // it.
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

TEST_F(NumEditTest, RangeAndValueSettersRefreshAndClamp)
{
    // GAIN shows raw × 0.1 − 24, so raw 360 shows 12.0. The narrower range 0..100 then clamps it
    // to 100, shown as 100 × 0.1 − 24 = −14.0.
    Configure(GAIN, 360);
    edit->SetRange(0, 100);
    EXPECT_EQ(edit->GetValue(), 100);
    EXPECT_EQ(edit->text(), "-14.0");
    // 361 lies outside 0..100: the value stays 100 and the text keeps showing it.
    edit->SetValue(361);
    EXPECT_EQ(edit->GetValue(), 100);
    EXPECT_EQ(edit->text(), "-14.0");
    // Code 137 and code 0 have no display rule: the text stays.
    edit->setText("keep");
    edit->SetValueType(NUMEDIT_TYPE_BLANK);
    EXPECT_EQ(edit->text(), "keep");
    // None of these setters sends a notice to the parent.
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(NumEditTest, GetValueParsesUncommittedTextSilently)
{
    Configure(GAIN, 100);
    // Type leaves the focus in the box, so nothing is committed. GetValue reads the text itself,
    // (3.14 + 24) / 0.1 = 271.4 giving 271, and clears the edited mark without rewriting the text
    // or notifying.
    Type("3.14");
    EXPECT_EQ(edit->GetValue(), 271);
    EXPECT_EQ(edit->IsModified(), 0);
    EXPECT_EQ(edit->text(), "3.14");
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(NumEditTest, CodesWithoutACommitKeepTheTypedTextAndTellNobody)
{
    for (const int code : {NUMEDIT_TYPE_RATIO_ONE_TO, NUMEDIT_TYPE_BLANK}) {
        SCOPED_TRACE(code);
        Configure({code, 1.0, 0.0, 1, 191}, 5);
        Type("3");
        Tab();
        // These codes have no commit on focus loss: the typed 3 stays on screen while the stored
        // value remains 5.
        EXPECT_EQ(edit->text(), "3");
        EXPECT_EQ(Notifications(), 0);
        EXPECT_EQ(edit->GetValue(), 5);
    }
}

TEST_F(NumEditTest, TabCommitsOnceWithIdAndHandle)
{
    Configure(GAIN, 240);
    // valueSeen holds what the parent would read after the notice.
    int valueSeen = -1;
    Type("3.25");
    EXPECT_EQ(edit->IsModified(), 1);
    EXPECT_TRUE(parent.messages.empty());
    Tab();
    EXPECT_TRUE(next->hasFocus());
    // Exactly one notice: WM_COMMAND with the box id in the low word, code 0 in the high word, and
    // the low 16 bits of the box's handle as lParam.
    ASSERT_EQ(parent.messages.size(), 1u);
    const RecordingParent::Message &m = parent.messages[0];
    EXPECT_EQ(m.msg, WM_COMMAND);
    EXPECT_EQ(m.wParam, MAKEWPARAM(EDIT_ID, 0));
    EXPECT_EQ(m.lParam, LPARAM(WindowHandle(edit) & 0xFFFF));
    // Committed and still marked edited until the parent reads it.
    EXPECT_EQ(edit->IsModified(), 1);
    valueSeen = edit->GetValue();
    // 3.25 + 24 = 27.25, divided by 0.1 is 272.5, stored as 273.
    EXPECT_EQ(valueSeen, 273);
    EXPECT_EQ(edit->IsModified(), 0);
}

TEST_F(NumEditTest, FocusLossWithoutTypingKeepsValueAndTellsNobody)
{
    // 3 x 0.1 shows 0.3, which read back would be 2.999... and lose a step.
    const Settings tenth{NUMEDIT_TYPE_FIXED1_135, 0.1, 0.0, 0, 100};
    for (const Settings &s : {GAIN, FREQ, QBOX, tenth}) {
        SCOPED_TRACE(s.code);
        // The start value is 3, or the range minimum when 3 is below it, so FREQ starts at 20 and
        // QBOX at 4.
        Configure(s, 3 < s.min ? s.min : 3);
        const QString shown = edit->text();
        edit->setFocus();
        // A focus loss with no typing does not read the shown text back, so the stored value
        // cannot shift by a rounding step.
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
    // One notice for the typed commit and one for each of the two later focus losses.
    EXPECT_EQ(Notifications(), 3);
    EXPECT_EQ(edit->text(), "200");
    EXPECT_EQ(edit->GetValue(), 100);
    // Typing again is read again.
    Type("30");
    // The new typing is read as 30 × 2 = 60, just as 50 earlier gave 100.
    EXPECT_EQ(edit->GetValue(), 60);
}

TEST_F(NumEditTest, DelayCodesTellTheParentOnEveryFocusLoss)
{
    for (int code : {NUMEDIT_TYPE_DELAY_MS, NUMEDIT_TYPE_DELAY_INCH, NUMEDIT_TYPE_DELAY_CM}) {
        SCOPED_TRACE(code);
        Configure({code, 0.1, 0.0, 0, 500}, 100);
        edit->setFocus();
        Tab();
        // Unlike the other codes, a delay code notifies even with no typing, while the stored 100
        // stays.
        EXPECT_EQ(Notifications(), 1);
        EXPECT_EQ(edit->GetValue(), 100);
    }
}

TEST_F(NumEditTest, EnterAndEscapeStayInTheBox)
{
    Configure(GAIN, 240);
    Type("1.5");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    QCoreApplication::sendEvent(edit, &escape);
    // The box accepts both keys, so they do not propagate to the page, and the typed text stays
    // uncommitted.
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_EQ(edit->text(), "1.5");
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(NumEditTest, NumbersIgnoreACommaDecimalLocale)
{
    // The C locale and the default QLocale are saved here and restored at the end, so later tests
    // run with the previous number format.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const QLocale savedQt;
    // When the German locale is not installed, the test is skipped before anything has been
    // changed.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Configure(GAIN, 240);
    Type("3.25");
    Tab();
    // Under the comma locale the typed point is still read as a decimal point, and the text shows
    // a point too.
    EXPECT_EQ(edit->GetValue(), 273);
    EXPECT_EQ(edit->text(), "3.3");
    Configure({NUMEDIT_TYPE_DELAY_CM, 0.1, 0.0, 0, 500}, 100);
    EXPECT_EQ(edit->text(), "340.000");
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(savedQt);
}

} // namespace

namespace {

// Deleting the page destroys the box as its child while the box holds the focus and uncommitted
// text. The test passes if this runs to completion.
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
