/*
 * Tests CBitmapSlider inside a RecordingParent that records the messages the slider posts. The
 * fixture sizes the slider from its channel bitmap, loads the thumb and sets a range of 0 to 100.
 * Drags set a timer whose ticks post WM_BITMAPSLIDER_MOVING, and a release, keys and the wheel
 * post WM_BITMAPSLIDER_MOVED with the control ID and the new value.
 */
#include "controls/bitmapslider.h"

#include "tests/controls/recordingparent.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int SLIDER_ID = 700;
constexpr unsigned CHANNEL = 234; // 98 x 26
constexpr unsigned THUMB = 239;   // 13 x 13

class BitmapSliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        slider = new CBitmapSlider(&parent);
        SetDlgCtrlID(slider, SLIDER_ID);
        slider->move(10, 10);
        ASSERT_TRUE(slider->LoadChannelBitmaps(CHANNEL));
        ASSERT_TRUE(slider->LoadThumbBitmaps(THUMB));
        slider->SetValueRange(0, 100);
        parent.ShowActive();
    }

    std::vector<RecordingParent::Message> Posted(UINT msg)
    {
        // Flushes first so queued posts reach the parent; the record is never cleared here, so
        // counts add up until a test clears parent.messages.
        RecordingParent::Flush();
        std::vector<RecordingParent::Message> found;
        for (const auto &m : parent.messages)
            if (m.msg == msg)
                found.push_back(m);
        return found;
    }

    RecordingParent parent;
    CBitmapSlider *slider = nullptr;
};

TEST_F(BitmapSliderTest, TakesTheChannelSizeAndMapsValuesToPixels)
{
    EXPECT_EQ(slider->size(), QSize(98, 26));
    // Travel: 98 - 13 = 85 px, thumb centre from 6 px.
    EXPECT_EQ(slider->ValueToPixel(0), 6);
    // Value 100 maps to 6 + 85 = 91, and pixel 91 maps back to 100.
    EXPECT_EQ(slider->ValueToPixel(100), 91);
    EXPECT_EQ(slider->PixelToValue(91), 100);
    EXPECT_FALSE(slider->LoadChannelBitmaps(9999));
    slider->SetValue(150);
    EXPECT_EQ(slider->GetValue(), 100);
    slider->SetValue(-5);
    EXPECT_EQ(slider->GetValue(), 0);
    // When the minimum is above the maximum, SetValue(30) comes back as 50.
    slider->SetValueRange(50, 10);
    slider->SetValue(30);
    EXPECT_EQ(slider->GetValue(), 50);
    // An empty range does not divide by zero.
    slider->SetValueRange(5, 5);
    EXPECT_EQ(slider->ValueToPixel(5), 6);
}

TEST_F(BitmapSliderTest, DragPostsMovingOnTicksAndMovedOnRelease)
{
    // Pressing at pixel 91 jumps straight to value 100 and starts the moving timer.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(91, 13));
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_TRUE(IsTimerSet(slider, BITMAPSLIDER_TIMER_MOVING));
    SendMessage(slider, WM_TIMER, BITMAPSLIDER_TIMER_MOVING, 0);
    SendMessage(slider, WM_TIMER, BITMAPSLIDER_TIMER_MOVING, 0);
    // Two ticks with the value unchanged give a single MOVING post.
    ASSERT_EQ(Posted(WM_BITMAPSLIDER_MOVING).size(), 1u);
    QTest::mouseMove(slider, QPoint(48, 13));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(48, 13));
    const auto moved = Posted(WM_BITMAPSLIDER_MOVED);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].wParam, WPARAM(SLIDER_ID));
    EXPECT_EQ(moved[0].lParam, LPARAM(slider->GetValue()));
    // Pixel 48 is 42 px into the 85 px travel, and 42 x 100 / 85 = 49.4 truncates to 49.
    EXPECT_EQ(slider->GetValue(), 49);
    EXPECT_FALSE(IsTimerSet(slider, BITMAPSLIDER_TIMER_MOVING));
}

TEST_F(BitmapSliderTest, DragWhoseReleaseGoesElsewhereEnds)
{
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(48, 13));
    EXPECT_EQ(slider->GetValue(), 49);
    // A window in front takes the release, as a modal box does.
    slider->releaseMouse();
    QWidget box;
    box.resize(40, 40);
    box.show();
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A timer tick with no button held is what ends the drag here: it kills the timer and posts
    // one MOVED.
    SendMessage(slider, WM_TIMER, BITMAPSLIDER_TIMER_MOVING, 0);
    EXPECT_FALSE(IsTimerSet(slider, BITMAPSLIDER_TIMER_MOVING));
    EXPECT_EQ(Posted(WM_BITMAPSLIDER_MOVED).size(), 1u);
    // A later move without the button no longer drags.
    QTest::mouseMove(slider, QPoint(91, 13));
    EXPECT_EQ(slider->GetValue(), 49);
}

TEST_F(BitmapSliderTest, KeysAndWheel)
{
    slider->setFocus();
    slider->SetValue(50);
    struct Case
    {
        Qt::Key key;
        int value;
    };
    // From 50, PageUp subtracts 20, Right adds 1 and Up subtracts 1. PageUp at 0 stays 0 but still
    // posts, so each of the six keys gives one MOVED.
    const Case cases[] = {{Qt::Key_PageUp, 30}, {Qt::Key_Right, 31}, {Qt::Key_Up, 30},
                          {Qt::Key_End, 100},   {Qt::Key_Home, 0},   {Qt::Key_PageUp, 0}};
    for (const Case &c : cases) {
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->GetValue(), c.value) << c.key;
    }
    EXPECT_EQ(Posted(WM_BITMAPSLIDER_MOVED).size(), std::size(cases));
    parent.messages.clear();
    // A positive wheel delta lowers the value (120 takes 50 to 49 below), so from 0 these two
    // calls end at 1 and post one MOVED each.
    slider->OnMouseWheel(-120);
    slider->OnMouseWheel(60);
    EXPECT_EQ(slider->GetValue(), 1);
    EXPECT_EQ(Posted(WM_BITMAPSLIDER_MOVED).size(), 2u);
}

TEST_F(BitmapSliderTest, DisabledIgnoresMouseAndKeysButNotTheWheel)
{
    slider->SetValue(50);
    slider->SetEnabled(false);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 13));
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_TRUE(Posted(WM_BITMAPSLIDER_MOVED).empty());
    // The wheel still moves a disabled slider and posts MOVED.
    slider->OnMouseWheel(120);
    EXPECT_EQ(slider->GetValue(), 49);
    EXPECT_EQ(Posted(WM_BITMAPSLIDER_MOVED).size(), 1u);
}

} // namespace
