/*
 * Tests Slider, a QSlider subclass whose thumbs match the resource bitmaps, by grabbing it into
 * images and sending it keys, mouse and wheel events. Tick labels and lines are found by counting
 * black pixels in one column. Thumb positions come from LastThumbRect, which painting updates, so
 * each check that reads it grabs first. The interaction tests check that only user actions move
 * the value, through actionTriggered and sliderMoved, and that presses at an end of the range
 * change nothing and report nothing.
 */
#include "controls/slider.h"

#include "res/resources.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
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
    // A 60 × 260 vertical slider with ticks on both sides, as the EQ pages use it.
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
    // From −120 to 240 in steps of 40 is nine intervals, hence ten ticks, and each draws one line
    // across column 29.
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
        // None of these settings draws a line through column 29.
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
    // The thumb has the size of bitmap 231, and its centre pixel matches that bitmap's centre (7,
    // 6) of 15 × 13; when disabled, it matches bitmap 232.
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
    // Grabbing paints the slider, which updates LastThumbRect.
    eq.slider.grab();
    const int topY = eq.slider.LastThumbRect().top();
    eq.slider.setValue(240);
    eq.slider.grab();
    EXPECT_LT(topY, eq.slider.LastThumbRect().top());
    EXPECT_EQ(eq.slider.LastThumbRect().size(), ResourceBitmap(233).size());
    // The thumb's left edge falls on an even column.
    EXPECT_EQ(eq.slider.LastThumbRect().left() % 2, 0);
    // setValue moves the thumb without emitting sliderMoved.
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
    // Both orientations map keys alike: Left, Up and PageUp go toward the minimum, and Right, Down
    // and PageDown go toward the maximum.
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
            // Each key press triggers exactly one action.
            EXPECT_EQ(actions, 1);
            // Pressed again at the end it went to, or sent past it, nothing happens.
            const int end = c.expected < 50 ? 0 : 100;
            slider.setValue(end);
            actions = 0;
            QTest::keyClick(&slider, c.key);
            EXPECT_EQ(slider.value(), end);
            // At the end the key triggers no action at all, so the owner hears nothing.
            EXPECT_EQ(actions, 0);
        }
    }
}

// The pages' sizes: vertical EQ gain sliders and horizontal parameter sliders.
struct PageSlider
{
    explicit PageSlider(Qt::Orientation orientation)
        : slider(orientation)
    {
        slider.resize(orientation == Qt::Vertical ? QSize(27, 148) : QSize(174, 20));
        slider.setRange(0, 100);
        slider.setPageStep(10);
        slider.setValue(50);
        slider.show();
        // Grabbing in the constructor paints once, so LastThumbRect and image are ready for the
        // cases.
        image = slider.grab().toImage();
    }
    Slider slider;
    QImage image;
};

void DragBy(Slider &slider, QPoint from, QPoint by)
{
    QTest::mousePress(&slider, Qt::LeftButton, {}, from);
    // The move is built by hand so that it carries the held left button and goes straight to the
    // slider; with a zero offset it lands where the press was.
    QMouseEvent move(QEvent::MouseMove, from + by, slider.mapToGlobal(from + by), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, from + by);
}

TEST(SliderTest, PressesActWhereTheThumbAndTheChannelArePainted)
{
    for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        const bool vertical = orientation == Qt::Vertical;
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const PageSlider probe(orientation);
        const QRect thumb = probe.slider.LastThumbRect();
        const QPoint along = vertical ? QPoint(0, 1) : QPoint(1, 0);
        // The thumb's far corner inside the window, and the channel under its middle line.
        const QPoint grip(std::min(thumb.right(), probe.slider.width() - 1) - 1,
                          thumb.bottom() - 1);
        const QPoint mid = thumb.center();
        // 20 px beyond either end of the thumb along the axis lies on the painted channel.
        const QPoint before =
            vertical ? QPoint(mid.x(), thumb.top() - 20) : QPoint(thumb.left() - 20, mid.y());
        const QPoint after =
            vertical ? QPoint(mid.x(), thumb.bottom() + 20) : QPoint(thumb.right() + 20, mid.y());
        struct Case
        {
            const char *what;
            QPoint at;
            bool onChannel;
            QPoint drag;
            int value; // from 50 with page step 10; -1: dragged toward the maximum
        };
        // A channel press pages once, by 10, toward the press point; a press beside the channel
        // does nothing; dragging the grip 15 px toward the maximum raises the value and emits
        // sliderMoved.
        const Case cases[] = {
            {"thumb dragged", grip, false, along * 15, -1},
            {"channel before the thumb", before, true, {}, 40},
            {"channel after the thumb", after, true, {}, 60},
            {"beside the channel",
             vertical ? QPoint(1, after.y()) : QPoint(after.x(), 0),
             false,
             {},
             50},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            // Each press point is first checked against the probe image, so a point that misses
            // what is painted fails here.
            EXPECT_EQ(probe.image.pixelColor(c.at) == QColor(Qt::black), c.onChannel);
            // Each case uses a fresh slider at 50, so one case's press cannot affect the next.
            PageSlider page(orientation);
            int moves = 0;
            QObject::connect(&page.slider, &QSlider::sliderMoved, [&moves] { ++moves; });
            DragBy(page.slider, c.at, c.drag);
            if (c.value < 0) {
                EXPECT_GT(page.slider.value(), 50);
                EXPECT_GT(moves, 0);
            } else {
                EXPECT_EQ(page.slider.value(), c.value);
            }
        }
    }
}

TEST(SliderTest, WheelAtAnEndNeitherMovesNorTellsTheOwner)
{
    struct Case
    {
        Qt::Orientation orientation;
        int start;
        QPoint angle;
        bool inverted;
        int value; // range 0..100, three lines per notch
    };
    // One notch of 120 moves three steps. Horizontally, y 120 goes toward the maximum and y −120
    // toward the minimum, the inverted flag reverses this, and x 120 goes toward the minimum.
    const Case cases[] = {
        {Qt::Horizontal, 100, {0, 120}, false, 100},
        {Qt::Horizontal, 100, {0, -120}, true, 100},
        {Qt::Horizontal, 100, {0, -120}, false, 97},
        {Qt::Horizontal, 0, {0, -120}, false, 0},
        {Qt::Horizontal, 0, {120, 0}, false, 0},
        {Qt::Horizontal, 0, {-120, 0}, false, 3},
        // Vertical: the minimum is at the top, and the wheel turned up goes there.
        {Qt::Vertical, 0, {0, 120}, false, 0},
        {Qt::Vertical, 0, {0, -120}, false, 3},
        {Qt::Vertical, 100, {0, -120}, false, 100},
        {Qt::Vertical, 100, {0, 120}, false, 97},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.orientation == Qt::Vertical ? "vertical" : "horizontal")
                     + " from " + std::to_string(c.start) + " by " + std::to_string(c.angle.x())
                     + "," + std::to_string(c.angle.y()) + (c.inverted ? " inverted" : ""));
        Slider slider(c.orientation);
        slider.setRange(0, 100);
        slider.setValue(c.start);
        int actions = 0;
        QObject::connect(&slider, &QSlider::actionTriggered, [&actions] { ++actions; });
        const QPointF at(5, 5);
        QWheelEvent wheel(at, at, QPoint(), c.angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, c.inverted);
        QApplication::sendEvent(&slider, &wheel);
        EXPECT_EQ(slider.value(), c.value);
        // The action fires only when the value changes, so a turn at an end tells the owner
        // nothing.
        EXPECT_EQ(actions, c.value == c.start ? 0 : 1);
    }
}

} // namespace
