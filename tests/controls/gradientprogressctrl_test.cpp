/*
 * Checks how CGradientProgressCtrl paints its fill and percentage text, and how CMyMemDC buffers
 * drawing for a target painter. The bar tests grab a 200×20 control as an image and compare single
 * pixels with the bar and face colours, using TextPixels to detect the dark percentage ink. The
 * memory-DC tests paint through the buffer onto a red image and check what lands where once the
 * buffer is flushed or destroyed.
 */
#include "controls/gradientprogressctrl.h"

#include "controls/mymemdc.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// WindowBar gives this triple as both start and end colour, so its one-colour fill reads exactly
// this value.
const QColor BAR(9, 228, 248);
const QColor FACE(240, 240, 240);

// The progress window's bar: one flat colour, percentage on, range 0..100.
struct WindowBar
{
    WindowBar()
    {
        bar.resize(200, 20);
        bar.SetStartColor(RGB(9, 228, 248));
        bar.SetEndColor(RGB(9, 228, 248));
        bar.ShowPercent(true);
        bar.SetRange(0, 100);
        bar.SetStep(1);
        bar.SetPos(0);
    }
    QImage Grab() { return bar.grab().toImage(); }
    CGradientProgressCtrl bar;
};

// Dark grey pixels (the percentage text, drawn in (55, 55, 55)) in the middle of the bar.
int TextPixels(const QImage &image)
{
    // A pixel counts as text when even its brightest channel is under 120. Text at (55, 55, 55)
    // peaks at 55, while the bar (peak 248) and the face (240) never count. Columns 70..129 are
    // the middle 60 px of the 200 px bar.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 70; x < 130; ++x) {
            const QColor c = image.pixelColor(x, y);
            dark += std::max({c.red(), c.green(), c.blue()}) < 120 ? 1 : 0;
        }
    }
    return dark;
}

TEST(GradientProgressCtrlTest, FillEndsAtTheFirstBandEdgeBeyondThePosition)
{
    WindowBar w;
    // Position 40 of 0..100 on a 200 px bar is 80 px of fill.
    w.bar.SetPos(40);
    const QImage image = w.Grab();
    // 248 bands of 200/248 px: the band that crosses 80 px ends at 81.
    EXPECT_EQ(image.pixelColor(2, 10), BAR);
    EXPECT_EQ(image.pixelColor(60, 2), BAR);
    EXPECT_EQ(image.pixelColor(80, 2), BAR);
    EXPECT_EQ(image.pixelColor(81, 2), FACE);
    EXPECT_EQ(image.pixelColor(190, 10), FACE);
    EXPECT_GT(TextPixels(image), 0);
}

TEST(GradientProgressCtrlTest, EmptyOutsideTheRangeAndFullAtTheTop)
{
    struct Case
    {
        int pos;
        bool filled;
    };
    // Positions below and above the range both paint empty. Position 1 is 2 px of fill, enough to
    // colour pixel 0.
    const Case cases[] = {{0, false}, {-5, false}, {101, false}, {100, true}, {1, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pos);
        WindowBar w;
        w.bar.SetPos(c.pos);
        const QImage image = w.Grab();
        EXPECT_EQ(image.pixelColor(0, 10), c.filled ? BAR : FACE);
        EXPECT_EQ(TextPixels(image) > 0, c.filled);
    }
    WindowBar w;
    w.bar.SetPos(100);
    EXPECT_EQ(w.Grab().pixelColor(199, 10), BAR);
    // A new range moves the painted position back to its start.
    w.bar.SetRange(0, 50);
    EXPECT_EQ(w.Grab().pixelColor(0, 10), FACE);
}

TEST(GradientProgressCtrlTest, HorizontalBarIgnoresTheEndColour)
{
    // ShowPercent is never called here, so the zero text count below comes from the control's
    // default.
    CGradientProgressCtrl bar;
    bar.resize(200, 20);
    bar.SetStartColor(RGB(255, 0, 0));
    bar.SetEndColor(RGB(0, 0, 255));
    bar.SetRange(0, 10);
    bar.SetPos(10);
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(198, 10), QColor(255, 0, 0));
    EXPECT_EQ(TextPixels(image), 0);
}

TEST(MyMemDCTest, CopiesItsAreaOnceInTheTargetsCoordinates)
{
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::red);
    QPainter painter(&target);
    const QRect area(10, 10, 20, 20);
    {
        // With false, the buffer starts as a white background, not a copy of the red target. It
        // uses the target's coordinates, so the rect at 10,10 lands on target pixel 12,12.
        CMyMemDC mem(&painter, &area, false);
        mem.fillRect(QRect(10, 10, 5, 5), Qt::blue);
    }
    EXPECT_EQ(target.pixelColor(12, 12), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(20, 20), QColor(Qt::white)); // started as the background
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::red));
    {
        CMyMemDC mem(&painter, &area, true);
        mem.fillRect(QRect(25, 25, 5, 5), Qt::green);
        // The black fill made after Flush must survive the buffer's destruction at the closing
        // brace.
        mem.Flush();
        painter.fillRect(area, Qt::black);
    }
    painter.end();
    // Flushed once: the destructor did not paint over what came after.
    EXPECT_EQ(target.pixelColor(27, 27), QColor(Qt::black));
    EXPECT_EQ(target.pixelColor(12, 12), QColor(Qt::black));
}

TEST(MyMemDCTest, CopyTargetKeepsWhatWasThere)
{
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::red);
    QPainter painter(&target);
    const QRect area(10, 10, 20, 20);
    {
        // With true, the buffer starts as a copy of the target, so untouched pixels such as 12,12
        // stay red.
        CMyMemDC mem(&painter, &area, true);
        mem.fillRect(QRect(25, 25, 5, 5), Qt::green);
    }
    painter.end();
    EXPECT_EQ(target.pixelColor(27, 27), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(12, 12), QColor(Qt::red));
}

} // namespace
