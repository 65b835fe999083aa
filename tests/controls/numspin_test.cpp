/*
 * Tests CNumSpin with a CNumEdit as its buddy. Arrow keys in the box and presses on the spin step
 * the value, rewrite the box's text and send the parent WM_COMMAND notices carrying the spin's id
 * 611. These are kept apart from the box's own notices, which carry id 608. SetUpBox wires the
 * pair in the pages' order and gives the box the focus before clearing the recorded messages.
 * After held presses, WM_TIMER messages for NUMSPIN_TIMER_REPEAT are sent directly as the repeat
 * timer's ticks.
 */
#include "controls/numspin.h"

#include "controls/numedit.h"
#include "tests/controls/recordingparent.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int EDIT_ID = 608;
constexpr int SPIN_ID = 611;

// One EQ box with its hidden spin, set up in the pages' order: buddy, range, then the
// box's scale, offset and type code.
class NumSpinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit = new CNumEdit(&parent);
        SetDlgCtrlID(edit, EDIT_ID);
        edit->setGeometry(10, 10, 80, 20);
        spin = new CNumSpin(&parent);
        SetDlgCtrlID(spin, SPIN_ID);
        spin->setGeometry(100, 10, 16, 24);
        next = new QLineEdit(&parent);
        next->setGeometry(10, 40, 80, 20);
        parent.ShowActive();
    }

    void SetUpBox(int min, int max, double scale, double offset, int type, int value)
    {
        spin->SetBuddy(edit);
        spin->SetRange32(min, max);
        edit->SetScale(scale);
        edit->SetOffset(offset);
        edit->SetValueType(type);
        // The value is set through the spin, which writes it into the buddy box using the scale,
        // offset and type just given.
        spin->SetValue(value);
        edit->setFocus();
        QCoreApplication::processEvents();
        parent.messages.clear();
    }

    int SpinNotifications() const { return int(parent.Commands(SPIN_ID).size()); }
    int EditNotifications() const { return int(parent.Commands(EDIT_ID).size()); }

    RecordingParent parent;
    CNumEdit *edit = nullptr;
    CNumSpin *spin = nullptr;
    QLineEdit *next = nullptr;
};

TEST_F(NumSpinTest, UpAtTheTopStaysAndStillNotifies)
{
    SetUpBox(0, 360, 0.1, 24.0, NUMEDIT_TYPE_GAIN, 360);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(spin->GetValue(), 360);
    EXPECT_EQ(edit->text(), "12.0");
    // At the maximum 360 an up step leaves 360, shown as 12.0, but still sends one notice.
    EXPECT_EQ(SpinNotifications(), 1);
    QTest::keyClick(edit, Qt::Key_Down);
    // Down from 360 gives 359, shown as 359 × 0.1 − 24 = 11.9.
    EXPECT_EQ(edit->text(), "11.9");
    EXPECT_EQ(SpinNotifications(), 2);
    const RecordingParent::Message &m = parent.messages.back();
    EXPECT_EQ(m.wParam, MAKEWPARAM(SPIN_ID, 0));
    // Spin notices carry the spin's id and the low 16 bits of the spin's own handle, not the
    // box's.
    EXPECT_EQ(m.lParam, LPARAM(WindowHandle(spin) & 0xFFFF));
}

TEST_F(NumSpinTest, StepStartsFromUncommittedTyping)
{
    SetUpBox(20, 20000, 1.0, 0.0, NUMEDIT_TYPE_FREQ, 1000);
    edit->selectAll();
    QTest::keyClicks(edit, "1500");
    QTest::keyClick(edit, Qt::Key_Up);
    // The step starts from the typed 1500, giving 1501 rather than 1001, and only the spin
    // notifies.
    EXPECT_EQ(edit->text(), "1501");
    EXPECT_EQ(spin->GetValue(), 1501);
    EXPECT_EQ(SpinNotifications(), 1);
    EXPECT_EQ(EditNotifications(), 0);
    // The step committed the typing: leaving the box tells nobody again.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(EditNotifications(), 0);
    EXPECT_EQ(spin->GetValue(), 1501);
}

TEST_F(NumSpinTest, StepsOnlyWhileTheBoxHasTheFocus)
{
    SetUpBox(20, 20000, 1.0, 0.0, NUMEDIT_TYPE_FREQ, 1000);
    next->setFocus();
    // A step request while the focus is in the other field is ignored: no step and no notice.
    spin->OnDeltaPos(1);
    EXPECT_EQ(spin->GetValue(), 1000);
    EXPECT_EQ(SpinNotifications(), 0);
}

TEST_F(NumSpinTest, SetValueOutsideTheRangeChangesNothing)
{
    SetUpBox(20, 20000, 1.0, 0.0, NUMEDIT_TYPE_FREQ, 1000);
    // 25000 exceeds the range 20..20000, so the value, the text and the messages all stay as they
    // were.
    spin->SetValue(25000);
    EXPECT_EQ(spin->GetValue(), 1000);
    EXPECT_EQ(edit->text(), "1000");
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(NumSpinTest, RatioCodesStepInFivesAboveEleven)
{
    struct Case
    {
        int from;
        Qt::Key key;
        int to;
    };
    const Case cases[] = {
        {11, Qt::Key_Up, 16}, {11, Qt::Key_Down, 10}, {16, Qt::Key_Down, 11},
        {12, Qt::Key_Up, 17}, {5, Qt::Key_Up, 6},     {191, Qt::Key_Up, 191},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        // The type code must be set before the range for the spin to copy it.
        spin->SetBuddy(edit);
        edit->SetValueType(NUMEDIT_TYPE_RATIO_ONE_TO);
        spin->SetRange32(1, 191);
        spin->SetValue(c.from);
        edit->setFocus();
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(spin->GetValue(), c.to);
    }
}

TEST_F(NumSpinTest, HeldArrowTellsOncePerTickAndOnRelease)
{
    SetUpBox(0, 360, 0.1, 24.0, NUMEDIT_TYPE_GAIN, 240);
    // (8, 3) lies in the upper part of the 16 × 24 spin, and (8, 20) lies in the lower part.
    const QPoint upArrow(8, 3);
    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, upArrow);
    // The press steps at once, 240 to 241 shown as 0.1, and starts the repeat timer, but the
    // parent is told only later.
    EXPECT_EQ(edit->text(), "0.1");
    EXPECT_TRUE(IsTimerSet(spin, NUMSPIN_TIMER_REPEAT));
    EXPECT_EQ(SpinNotifications(), 0);
    // A tick reports the change since the last notice. These ticks step nothing themselves, as the
    // 0.0 after the later down press shows.
    SendMessage(spin, WM_TIMER, NUMSPIN_TIMER_REPEAT, 0);
    EXPECT_EQ(SpinNotifications(), 1);
    // A tick without a change since the last notice tells nothing.
    SendMessage(spin, WM_TIMER, NUMSPIN_TIMER_REPEAT, 0);
    EXPECT_EQ(SpinNotifications(), 1);
    QTest::mouseRelease(spin, Qt::LeftButton, Qt::NoModifier, upArrow);
    // The release adds no notice, because the tick already reported 241, and it stops the timer.
    EXPECT_EQ(SpinNotifications(), 1);
    EXPECT_FALSE(IsTimerSet(spin, NUMSPIN_TIMER_REPEAT));

    const QPoint downArrow(8, 20);
    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, downArrow);
    QTest::mouseRelease(spin, Qt::LeftButton, Qt::NoModifier, downArrow);
    EXPECT_EQ(edit->text(), "0.0");
    // A press and release with no tick between them step to 0.0 and notify once, on release, and
    // the focus stays in the box.
    EXPECT_EQ(SpinNotifications(), 2);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(NumSpinTest, HeldArrowWhoseReleaseGoesElsewhereStops)
{
    SetUpBox(0, 360, 0.1, 24.0, NUMEDIT_TYPE_GAIN, 240);
    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 3));
    EXPECT_EQ(edit->text(), "0.1");
    // A window in front takes the release, as a modal box does.
    QWidget box;
    box.resize(40, 40);
    box.show();
    // The release goes to the other window, so the spin never receives it.
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    SendMessage(spin, WM_TIMER, NUMSPIN_TIMER_REPEAT, 0);
    // The next tick stops the timer and reports the unreported step once, without stepping again.
    EXPECT_FALSE(IsTimerSet(spin, NUMSPIN_TIMER_REPEAT));
    EXPECT_EQ(SpinNotifications(), 1);
    EXPECT_EQ(edit->text(), "0.1");
    // No longer held: a keyboard step tells the parent at once.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "0.2");
    EXPECT_EQ(SpinNotifications(), 2);
}

} // namespace
