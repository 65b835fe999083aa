/*
 * Checks how DoubleLabel, CCustomerDrawStatic and CStaticTrans paint over a parent, using BluePage
 * so that any pixel a label leaves unpainted reads blue. DoubleLabel is tested for when its grey
 * face appears, how a long caption gives way to its value, and, through the drawn-text helpers,
 * how a caption containing a name is shortened with an ellipsis. The other two labels are checked
 * for transparency, a solid background, a hand cursor and white text.
 */
#include "controls/customerdrawstatic.h"
#include "controls/doublelabel.h"
#include "controls/statictrans.h"
#include "platform/dialogtemplate.h"
#include "tests/support/textink.h"

#include <QFontInfo>
#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

const QColor GREY_FACE(220, 220, 220);

// A parent painting a known background, so that transparency shows.
struct BluePage
{
    BluePage()
    {
        page.resize(200, 100);
        // Without auto-fill the palette colour is not painted, and transparent children would show
        // no blue.
        page.setAutoFillBackground(true);
        QPalette pal = page.palette();
        pal.setColor(QPalette::Window, Qt::blue);
        page.setPalette(pal);
    }
    QColor At(QWidget *child, QPoint p)
    {
        // Grabs the whole page, so the child's own offset is moved into page coordinates.
        return page.grab().toImage().pixelColor(child->pos() + p);
    }
    QWidget page;
};

TEST(DoubleLabelTest, GreyFaceOnlyOnceAPartIsSet)
{
    BluePage blue;
    auto *label = new DoubleLabel(&blue.page);
    label->setGeometry(10, 10, 120, 16);
    label->setText("template");
    // Only setText has been called so far, so no face is painted near the label's bottom-right
    // corner.
    EXPECT_NE(blue.At(label, {118, 14}), GREY_FACE);
    label->SetValue("-3.0 dB");
    EXPECT_EQ(blue.At(label, {1, 14}), GREY_FACE);
    label->SetCaption("Gain");
    label->SetTextColor(RGB(160, 160, 160));
    const QImage image = label->grab().toImage();
    // Caption at the left, value at the right, both in the grey-out colour.
    bool leftText = false, rightText = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 30; ++x)
            leftText |= image.pixelColor(x, y) != GREY_FACE;
        for (int x = 80; x < 120; ++x)
            rightText |= image.pixelColor(x, y) != GREY_FACE;
    }
    EXPECT_TRUE(leftText);
    EXPECT_TRUE(rightText);
}

TEST(DoubleLabelTest, ALongCaptionShrinksInsteadOfRunningUnderTheValue)
{
    BluePage blue;
    auto *label = new DoubleLabel(&blue.page);
    label->setGeometry(10, 10, 150, 16);
    label->SetValue("40ms");
    const QImage valueOnly = label->grab().toImage();
    // Leftmost column with any ink in the value-only image. It starts at the width so that
    // ASSERT_LT fails when nothing was drawn.
    int valueLeft = label->width();
    for (int x = 0; x < label->width(); ++x)
        for (int y = 0; y < 16; ++y)
            if (valueOnly.pixelColor(x, y) != GREY_FACE)
                valueLeft = std::min(valueLeft, x);
    ASSERT_LT(valueLeft, label->width());

    label->SetCaption("Memperlambat Sebelum Berkumandang:");
    const QImage both = label->grab().toImage();
    int captionRight = -1;
    for (int x = 0; x < valueLeft; ++x)
        for (int y = 0; y < 16; ++y)
            if (both.pixelColor(x, y) != GREY_FACE)
                captionRight = x;
    EXPECT_GE(captionRight, 0);
    // The caption's last ink column must end at least one clear column before the value's first.
    EXPECT_LT(captionRight, valueLeft - 1);
    // The value itself is drawn as before.
    for (int x = valueLeft; x < label->width(); ++x)
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(both.pixelColor(x, y), valueOnly.pixelColor(x, y)) << x << "," << y;
}

TEST(DoubleLabelTest, ACaptionWithANameGivesWayToTheValueKeepingWhatItSaysOfTheName)
{
    // Route and gain captions with the names users give, in a label of the output pages' size:
    // the value is drawn whole, the caption beside it shortened in the name alone.
    struct SCase
    {
        const char *before;
        const char *name;
        const char *after;
        const char *value;
    };
    // The last case builds its name from emoji sequences of several code points each.
    const SCase cases[] = {
        {"Đường đi ", "Musik latar belakang keluarga besar", " Trái:", "100%"},
        {"เส้นทาง ", "ดนตรีประกอบคาราโอเกะห้องใหญ่ของครอบครัว", " ขวา:", "0%"},
        {"", "ลำโพงหลักด้านซ้ายของห้องร้องเพลงใหญ่", " กำไร:", "-90.0dB"},
        {"路由", "卡拉OK背景音乐大厅左右主声道", "左:", "100%"},
        {"Route ",
         "🎤👩🏽‍🎤🇻🇳👍🏿🎤🏳️‍🌈🎤👨‍👩‍👧‍👦🎤🗣️"
         "🎤",
         " Right:", "55%"},
    };
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    for (const SCase &c : cases) {
        const SNamedText caption = {QString::fromUtf8(c.before), QString::fromUtf8(c.name),
                                    QString::fromUtf8(c.after)};
        SCOPED_TRACE(caption.Whole().toStdString());
        BluePage blue;
        blue.page.setFont(font);
        auto *label = new DoubleLabel(&blue.page);
        label->setGeometry(10, 10, 174, FullLineHeight(font));
        label->SetCaption(caption);
        label->SetValue(QString::fromUtf8(c.value));
        EXPECT_EQ(label->GetCaption(), caption.Whole());
        EXPECT_THAT(CutTexts(label), ::testing::IsEmpty());
        QString shown;
        bool valueWhole = false;
        // Every run must be at least 8 pt. The run equal to the value shows it was drawn whole,
        // and every other run is joined in order into the caption as shown.
        for (const DrawnText &run : DrawnTexts(label)) {
            EXPECT_GE(QFontInfo(run.font).pointSizeF(), 8.0) << run.text.toStdString();
            if (run.text == label->GetValue())
                valueWhole = true;
            else
                shown += run.text;
        }
        EXPECT_TRUE(valueWhole);
        const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
        // ASSERT ends the case when there is no ellipsis: indexOf then gives -1, which is below
        // any before length, and the checks after it rely on the position.
        ASSERT_GE(ellipsis, caption.before.size()) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(caption.before)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(caption.after)) << shown.toStdString();
        // The text before the ellipsis must be a prefix of the whole caption, and the text after
        // it a suffix. So only a middle stretch is dropped, and with before and after kept whole,
        // that stretch lies within the name.
        EXPECT_TRUE(caption.Whole().startsWith(shown.left(ellipsis))) << shown.toStdString();
        EXPECT_TRUE(caption.Whole().endsWith(shown.mid(ellipsis + 1))) << shown.toStdString();
    }
}

TEST(CustomerDrawStaticTest, SolidBackgroundShowsOnlyWhenNotTransparent)
{
    BluePage blue;
    auto *label = new CCustomerDrawStatic(&blue.page);
    label->setGeometry(10, 10, 80, 20);
    label->SetBkColor(RGB(0, 255, 0));
    // 78,18 is inside the label. Blue shows there even though a green background is set, so the
    // label starts out transparent.
    EXPECT_EQ(blue.At(label, {78, 18}), QColor(Qt::blue));
    label->SetTransparent(false);
    EXPECT_EQ(blue.At(label, {78, 18}), QColor(0, 255, 0));
    label->SetHandCursor(true);
    // OnMouseMove is called directly, with no event, and the cursor must then be the pointing
    // hand.
    label->OnMouseMove();
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
}

TEST(StaticTransTest, WhiteTextOnTheParentsBackground)
{
    BluePage blue;
    auto *label = new CStaticTrans(&blue.page);
    label->setGeometry(10, 10, 80, 20);
    label->setText("MMMM");
    const QImage image = blue.page.grab().toImage();
    // Page point 88,28 is label point 78,18, past the text, where the parent's blue shows through.
    EXPECT_EQ(image.pixelColor(88, 28), QColor(Qt::blue));
    bool white = false;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 60; ++x)
            white |= image.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white);
}

} // namespace
