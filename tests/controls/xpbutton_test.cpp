#include "controls/xpbutton.h"

#include "res/resources.h"
#include "tests/controls/recordingparent.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int TAB_ID = 520;

class XPButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button = new CXPButton(&parent);
        SetDlgCtrlID(button, TAB_ID);
        button->setGeometry(20, 30, 60, 20);
        parent.ShowActive();
    }

    RecordingParent parent;
    CXPButton *button = nullptr;
};

TEST_F(XPButtonTest, TakesTheSizeOfItsFaceKeepingItsCorner)
{
    button->SetBitmaps(234, 234, 234, 235, 235, 235);
    EXPECT_EQ(button->geometry(), QRect(20, 30, 98, 26));
    button->SetChecked(true);
    EXPECT_EQ(button->geometry(), QRect(20, 30, 96, 24));
    button->SetChecked(false);
    EXPECT_EQ(button->size(), QSize(98, 26));
    button->SetBitmaps(239, 239, 239, 240, 240, 240);
    EXPECT_EQ(button->size(), QSize(13, 13));
    // Without a caption the face is the bitmap, pixel for pixel.
    EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB888),
              ResourceBitmap(239).toImage().convertToFormat(QImage::Format_RGB888));
}

TEST_F(XPButtonTest, FaceFollowsHoverPressAndCheck)
{
    button->SetBitmaps(239, 240, 241, 242, 243, 244);
    EXPECT_EQ(button->FaceId(), 239u);
    HoverAt(button, QPoint(5, 5));
    EXPECT_EQ(button->FaceId(), 240u);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(button->FaceId(), 241u);
    button->SetChecked(true);
    EXPECT_EQ(button->FaceId(), 244u);
    // Pressed but no longer hovered shows the normal face.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->FaceId(), 242u);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(button->GetChecked());
}

TEST_F(XPButtonTest, DoubleClickTellsClickedThenDoubleClicked)
{
    button->SetBitmaps(234, 234, 234, 235, 235, 235);
    // What the window system delivers for a double click: press, release, double-click
    // press, release.
    const QPoint at(10, 10);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(button, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(parent.messages.size(), 2u);
    EXPECT_EQ(parent.messages[0].wParam, MAKEWPARAM(TAB_ID, BN_CLICKED));
    EXPECT_EQ(parent.messages[1].wParam, MAKEWPARAM(TAB_ID, BN_DOUBLECLICKED));
    EXPECT_EQ(parent.messages[1].lParam, LPARAM(WindowHandle(button) & 0xFFFF));
    // The button never checks itself.
    EXPECT_FALSE(button->GetChecked());
    EXPECT_EQ(button->cursor().shape(), Qt::BitmapCursor);
}

} // namespace
