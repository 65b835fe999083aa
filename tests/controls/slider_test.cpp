#include "controls/slider.h"

#include "res/resources.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows where column x is black: each tick line crosses the column between the label text
// (right-aligned at 28 px on a 60 px slider) and the thumb (from 30 px).
int BlackRows(const QImage &image, int x)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += image.pixelColor(x, y) == Qt::black ? 1 : 0;
    return rows;
}

struct EqSlider
{
    EqSlider()
        : slider(Qt::Vertical)
    {
        slider.resize(60, 260);
        slider.setTickPosition(QSlider::TicksBothSides);
    }
    void Configure(int min, int max, int tick, int divider)
    {
        slider.setRange(min, max);
        slider.setTickInterval(tick);
        slider.SetDivider(divider);
    }
    Slider slider;
};

TEST(SliderTest, EqSliderDrawsTenLabelsAndLines)
{
    EqSlider eq;
    eq.Configure(-120, 240, 40, 10);
    EXPECT_EQ(eq.slider.GetNumTics(), 10);
    const QImage image = eq.slider.grab().toImage();
    EXPECT_EQ(BlackRows(image, 29), 10);
}

TEST(SliderTest, NoLabelsWhereTheyCannotBeComputed)
{
    struct Case
    {
        int min, max, tick, divider;
    };
    // Divider 0; a single tick (empty range); a label step of 0 (span smaller than ticks).
    const Case cases[] = {{-120, 240, 40, 0}, {0, 0, 40, 10}, {0, 20, 1, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.divider);
        EqSlider eq;
        eq.Configure(c.min, c.max, c.tick, c.divider);
        const QImage image = eq.slider.grab().toImage();
        EXPECT_EQ(BlackRows(image, 29), 0);
    }
}

TEST(SliderTest, HorizontalSliderShowsNoLabelsAndItsThumbs)
{
    Slider slider(Qt::Horizontal);
    slider.resize(150, 30);
    slider.setRange(0, 100);
    slider.setTickPosition(QSlider::TicksBothSides);
    slider.SetDivider(10);
    QImage image = slider.grab().toImage();
    EXPECT_EQ(slider.LastThumbRect().size(), ResourceBitmap(231).size());
    const QPoint inThumb = slider.LastThumbRect().center();
    EXPECT_EQ(image.pixelColor(inThumb), ResourceBitmap(231).toImage().pixelColor(7, 6));
    slider.setEnabled(false);
    image = slider.grab().toImage();
    EXPECT_EQ(image.pixelColor(inThumb), ResourceBitmap(232).toImage().pixelColor(7, 6));
}

TEST(SliderTest, VerticalMinimumIsAtTheTopAndProgrammaticMovesAreSilent)
{
    EqSlider eq;
    eq.Configure(-120, 240, 40, 10);
    int moves = 0;
    QObject::connect(&eq.slider, &QSlider::sliderMoved, [&moves] { ++moves; });
    eq.slider.setValue(-120);
    eq.slider.grab();
    const int topY = eq.slider.LastThumbRect().top();
    eq.slider.setValue(240);
    eq.slider.grab();
    EXPECT_LT(topY, eq.slider.LastThumbRect().top());
    EXPECT_EQ(eq.slider.LastThumbRect().size(), ResourceBitmap(233).size());
    EXPECT_EQ(eq.slider.LastThumbRect().left() % 2, 0);
    EXPECT_EQ(moves, 0);
    // Up moves toward the top, that is toward the minimum.
    eq.slider.setValue(0);
    QTest::keyClick(&eq.slider, Qt::Key_Up);
    EXPECT_LT(eq.slider.value(), 0);
}

TEST(SliderTest, KeysStepTowardTheMinimumOrMaximumInBothOrientations)
{
    struct Case
    {
        Qt::Key key;
        int expected; // from 50, single step 1, page step 10
    };
    const Case cases[] = {
        {Qt::Key_Left, 49}, {Qt::Key_Up, 49},       {Qt::Key_PageUp, 40}, {Qt::Key_Right, 51},
        {Qt::Key_Down, 51}, {Qt::Key_PageDown, 60}, {Qt::Key_Home, 0},    {Qt::Key_End, 100},
    };
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        Slider slider(orientation);
        slider.setRange(0, 100);
        slider.setPageStep(10);
        int actions = 0;
        QObject::connect(&slider, &QSlider::actionTriggered, [&actions] { ++actions; });
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(orientation) + " key " + std::to_string(c.key));
            slider.setValue(50);
            actions = 0;
            QTest::keyClick(&slider, c.key);
            EXPECT_EQ(slider.value(), c.expected);
            EXPECT_EQ(actions, 1);
            // Pressed again at the end it went to, or sent past it, nothing happens.
            const int end = c.expected < 50 ? 0 : 100;
            slider.setValue(end);
            actions = 0;
            QTest::keyClick(&slider, c.key);
            EXPECT_EQ(slider.value(), end);
            EXPECT_EQ(actions, 0);
        }
    }
}

} // namespace
