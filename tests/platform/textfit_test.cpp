// A text is measured as a word-wrapping label draws it: with the fonts that draw the letters the
// label's own font lacks, line by line, marks beyond the line boxes included.

#include "platform/textfit.h"

#include "tests/support/textink.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(TextFit, ALabelAsHighAsTheMeasureGivesShowsEveryLineWhole)
{
    struct SCase
    {
        const char *text;
        int width;
    };
    // Vietnamese marks above and below, Thai vowels and tone marks, Chinese, emoji, and a
    // word longer than its line.
    const SCase cases[] = {
        {"Độ nhọn", 44},
        {"Ấn Tượng Giọng Hát Chính", 70},
        {"Nhạc nền phòng hát Hồ Chí Minh", 120},
        {"ดนตรีประกอบคาราโอเกะห้องใหญ่ ระดับเสียงเริ่มต้น", 90},
        {"เสียงร้องหลักที่ดังที่สุด", 60},
        {"卡拉OK背景音乐大厅声道", 50},
        {"🎤🎵 ไมค์ Ẫỗ gjpq", 60},
        {"EfekGemaRuanganBesarSekaliPanjangSekali Musik", 70},
    };
    for (const int points : {8, 9, 12}) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(points);
        for (const SCase &c : cases) {
            const QString text = QString::fromUtf8(c.text);
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(points) + " pt");
            const SLaidText laid = LayOutText(font, text, c.width);
            if (laid.width > c.width) {
                // A word longer than the line runs out of any label that wide.
                EXPECT_FALSE(FitsCentred(laid, c.width, 1000));
                continue;
            }
            QLabel label(text);
            label.setTextFormat(Qt::PlainText);
            label.setWordWrap(true);
            label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label.setFont(font);
            label.setGeometry(0, 0, c.width, CentredHeight(laid));
            EXPECT_TRUE(FitsCentred(laid, c.width, label.height()));
            EXPECT_FALSE(FitsCentred(laid, c.width, label.height() - 1));
            // The label centres the line boxes; each line's ink lies inside it, within what the
            // measure gives it (a glyph's box may reach beyond its ink), to the pixel it is
            // drawn on, and clear of the next line's.
            const std::vector<DrawnText> drawn = DrawnTexts(&label);
            ASSERT_EQ(int(drawn.size()), laid.lines);
            const qreal top = (label.height() - laid.height) / 2;
            for (std::size_t n = 0; n < drawn.size(); ++n) {
                const QRectF measured = laid.inks[n].translated(0, top).adjusted(-1, -1, 1, 1);
                EXPECT_GE(drawn[n].ink.top(), std::max<qreal>(0, measured.top())) << n;
                EXPECT_LE(drawn[n].ink.bottom(), std::min<qreal>(label.height(), measured.bottom()))
                    << n;
                if (n + 1 < drawn.size()) {
                    EXPECT_FALSE(drawn[n].ink.intersects(drawn[n + 1].ink)) << n;
                }
            }
        }
    }
}

} // namespace
