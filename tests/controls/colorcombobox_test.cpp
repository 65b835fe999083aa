/*
 * Tests CColorComboBox's item records and its painting, and CCustomButton's face colour, hover
 * state and click notification to a RecordingParent.
 */
#include "controls/colorcombobox.h"

#include "controls/custombutton.h"
#include "tests/controls/recordingparent.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ColorComboBoxTest, ItemsKeepTheirIndexValueAndIcon)
{
    CColorComboBox combo;
    // The second argument selects an icon: 0 leaves the icon null, while 239 loads one. The third
    // argument is stored as the item's value.
    combo.AddItem("first", 0, 7);
    combo.AddItem("second", 239, 9);
    ASSERT_EQ(combo.Items().size(), 2u);
    // Each item's index is its position in the order items were added.
    EXPECT_EQ(combo.Items()[1].index, 1);
    EXPECT_EQ(combo.Items()[1].value, 9u);
    EXPECT_TRUE(combo.Items()[0].icon.isNull());
    EXPECT_FALSE(combo.Items()[1].icon.isNull());
    combo.ClearItems();
    EXPECT_TRUE(combo.Items().empty());
    // ClearItems empties the item records, but the two entries in the combo box itself stay.
    EXPECT_EQ(combo.count(), 2);
}

TEST(ColorComboBoxTest, FlatFaceBorderAndBlackArrow)
{
    CColorComboBox combo;
    combo.resize(100, 20);
    combo.AddItem("x", 0, 0);
    combo.SetBorderColor(RGB(0, 0, 255));
    combo.SetColors(RGB(10, 20, 30), RGB(250, 240, 230), RGB(255, 255, 255), RGB(0, 0, 0));
    // The border, face and arrow colours are read from the widget as painted, with no window
    // shown.
    const QImage image = combo.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 10), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(60, 15), QColor(182, 205, 250));
    // Triangle of size 8 at x = 100 - 8 - 4, y = 5: its top edge centre is black.
    EXPECT_EQ(image.pixelColor(92, 6), QColor(Qt::black));
    // The list takes the normal colours.
    EXPECT_EQ(combo.view()->palette().color(QPalette::Base), QColor(250, 240, 230));
    // The drop-down list takes the first two colours given to SetColors: the second as its base
    // and the first as its text.
    EXPECT_EQ(combo.view()->palette().color(QPalette::Text), QColor(10, 20, 30));
}

TEST(CustomButtonTest, FaceColourHoverAndClick)
{
    RecordingParent parent;
    auto *button = new CCustomButton(&parent);
    SetDlgCtrlID(button, 42);
    button->setGeometry(10, 10, 60, 24);
    parent.ShowActive();
    button->SetFaceColor(RGB(10, 200, 10));
    EXPECT_EQ(button->grab().toImage().pixelColor(2, 2), QColor(10, 200, 10));
    EXPECT_FALSE(button->IsHover());
    // Hover turns on when the pointer enters the button and turns off again on a Leave event.
    HoverAt(button, QPoint(5, 5));
    EXPECT_TRUE(button->IsHover());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->IsHover());
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A click reports BN_CLICKED to the parent under the button's control ID, 42.
    EXPECT_EQ(parent.Commands(42, BN_CLICKED).size(), 1u);
}

} // namespace
