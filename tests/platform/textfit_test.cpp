// A text is measured as a word-wrapping label draws it: with the fonts that draw the letters the
// label's own font lacks, line by line, marks beyond the line boxes included.

#include "platform/textfit.h"

#include "platform/dialogtemplate.h"
#include "tests/support/textink.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

TEST(TextFit, ALineIsDrawnSmallerThenNarrowerForTheWholeTextElseShortenedInItsName)
{
    // A name in a fixed place, as the controls show one: the whole text where it fits, smaller
    // down to 8 pt, narrower only where the whole text then fits, else shortened at 8 pt and full
    // width between whole characters of the name, what is said of it kept whole.
    enum class Shown { Whole, Smaller, Narrower, Shortened };
    struct SCase
    {
        const char *before;
        const char *name;
        const char *after;
        int width;
        Shown shown;
    };
    const SCase cases[] = {
        {"", "Vokal", "", 80, Shown::Whole},
        // 0 and -1: a room just as wide as the text at 8 pt, at 8 pt and 85 % width.
        {"", "Musik latar belakang", "", 0, Shown::Smaller},
        {"", "Musik latar belakang", "", -1, Shown::Narrower},
        {"Đường đi ", "Nhạc nền phòng hát gia đình Hồ Chí Minh", " Trái:", 150, Shown::Shortened},
        {"เส้นทาง", "ดนตรีประกอบคาราโอเกะห้องใหญ่🎤🎵", "ขวา:", 120, Shown::Shortened},
        {"12-",
         "🇻🇳👍🏿🏳️‍🌈 ไมค์ Ẫỗ 卡拉OK背景音乐大厅声道", "",
         90, Shown::Shortened},
        {"", "ẤM ÁP", "", 60, Shown::Whole},
        // A leading Thai vowel's box reaches left of its origin.
        {"",
         "ไมค์🎤ร้อง👍🏿เพลง🇹🇭ดัง🏳️‍🌈มากที่สุดในห้"
         "อ"
         "ง"
         "น"
         "ี"
         "้",
         "", 80, Shown::Shortened},
    };
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    for (const SCase &c : cases) {
        const SNamedText text = {QString::fromUtf8(c.before), QString::fromUtf8(c.name),
                                 QString::fromUtf8(c.after)};
        QFont small = font;
        small.setPointSize(MIN_TEXT_POINTS);
        if (c.width == -1)
            small.setStretch(85);
        const int width =
            c.width > 0 ? c.width : int(std::ceil(LayOutText(small, text.Whole(), 1000).width)) + 1;
        SCOPED_TRACE(text.Whole().toStdString() + " in " + std::to_string(width) + " px");
        const QSize room(width, FullLineHeight(font));
        const SFittedLine line = FitLine(font, text, room);
        EXPECT_TRUE(FitsOnOneLine(line.font, line.text, room));
        EXPECT_GE(line.font.pointSize(), MIN_TEXT_POINTS);
        const bool narrowed = line.font.stretch() > 0 && line.font.stretch() < 100;
        switch (c.shown) {
        case Shown::Whole:
            EXPECT_EQ(line.text, text.Whole());
            EXPECT_EQ(line.font.pointSize(), font.pointSize());
            break;
        case Shown::Smaller:
            EXPECT_EQ(line.text, text.Whole());
            EXPECT_LT(line.font.pointSize(), font.pointSize());
            EXPECT_FALSE(narrowed);
            break;
        case Shown::Narrower:
            EXPECT_EQ(line.text, text.Whole());
            EXPECT_EQ(line.font.pointSize(), MIN_TEXT_POINTS);
            EXPECT_TRUE(narrowed);
            break;
        case Shown::Shortened: {
            EXPECT_EQ(line.font.pointSize(), MIN_TEXT_POINTS);
            EXPECT_FALSE(narrowed);
            ASSERT_TRUE(line.text.startsWith(text.before)) << line.text.toStdString();
            ASSERT_TRUE(line.text.endsWith(text.after)) << line.text.toStdString();
            const QString name = line.text.mid(
                text.before.size(), line.text.size() - text.before.size() - text.after.size());
            const qsizetype ellipsis = name.indexOf(QChar(0x2026));
            ASSERT_GE(ellipsis, 0) << line.text.toStdString();
            EXPECT_TRUE(text.name.startsWith(name.left(ellipsis)));
            EXPECT_TRUE(text.name.endsWith(name.mid(ellipsis + 1)));
            EXPECT_GT(ellipsis, 0) << "nothing of the name kept";
            break;
        }
        }
    }
}

TEST(TextFit, TwoNamesInOneTextAreShortenedEachOnItsOwnTheLongerFirst)
{
    // Two names with a separator between them, as a row naming both microphones: where the text
    // is too long, each name keeps its start and its end around an ellipsis, the separator and
    // what follows stay whole, and a short name beside a long one is not shortened.
    struct SCase
    {
        const char *first;
        const char *second;
        int width;
        bool firstWhole;
        bool secondWhole;
    };
    const SCase cases[] = {
        {"Zanzibar karaoke lead vocal microphone L", "Zanzibar karaoke duet vocal microphone R",
         150, false, false},
        {"Vokal", "Mikrofon vokal kedua keluarga besar sekali", 150, true, false},
        {"🎤ไมค์ร้องนำ👩🏽‍🎤ห้องนั่งเล่นของบ้านให"
         "ญ"
         "่"
         "🇹"
         "🇭"
         "🎵",
         "ไมค์", 130, false, true},
        {"卡拉OK背景音乐大厅声道特别长的名字", "第二个人声话筒特别长的名字", 140, false, false},
    };
    const QString separator = QStringLiteral("\\");
    const QString after = QStringLiteral(" max volume");
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    for (const SCase &c : cases) {
        const QString first = QString::fromUtf8(c.first);
        const QString second = QString::fromUtf8(c.second);
        const SNamedText text = {{}, first, separator, {{second, after}}};
        ASSERT_EQ(text.Whole(), first + separator + second + after);
        SCOPED_TRACE(text.Whole().toStdString() + " in " + std::to_string(c.width) + " px");
        const QSize room(c.width, FullLineHeight(font));
        const SFittedLine line = FitLine(font, text, room);
        EXPECT_TRUE(FitsOnOneLine(line.font, line.text, room));
        ASSERT_TRUE(line.text.endsWith(after)) << line.text.toStdString();
        const qsizetype at = line.text.indexOf(separator);
        ASSERT_GE(at, 0) << line.text.toStdString() << ": the separator is cut out";
        const QString shown[] = {line.text.left(at),
                                 line.text.mid(at + 1, line.text.size() - at - 1 - after.size())};
        const QString names[] = {first, second};
        const bool whole[] = {c.firstWhole, c.secondWhole};
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE(shown[n].toStdString());
            if (whole[n]) {
                EXPECT_EQ(shown[n], names[n]);
                continue;
            }
            const qsizetype ellipsis = shown[n].indexOf(QChar(0x2026));
            ASSERT_GT(ellipsis, 0) << "neither shortened nor any of the name kept";
            EXPECT_TRUE(names[n].startsWith(shown[n].left(ellipsis)));
            EXPECT_TRUE(names[n].endsWith(shown[n].mid(ellipsis + 1)));
        }
    }
}

TEST(TextFit, ANameKeepsTheMostCharactersThatFitWhereFewerDoNot)
{
    // Where a text wraps, where its lines break depends on what is kept of its names: a name kept
    // shorter may not fit where a longer one does. Each case's fit takes the names shortened to
    // a few characters, refuses them shortened to a few more, and takes them again with more
    // still, up to a most. The names keep that most, each on its own, the longer first: a short
    // name beside a long one stays whole.
    struct SCase
    {
        const char *first;
        const char *second; // none: one name
        const char *after;
        std::vector<std::pair<int, int>> fitting; // the most characters a name shows
        const char *shown;
    };
    const SCase cases[] = {
        {"杭州西湖区湖滨银泰音乐城无线手持一号",
         "苏州园林评弹小剧场领唱头戴式二号",
         " ระดับเสียงเริ่มต้น",
         {{0, 2}, {6, 8}},
         "杭州西湖…手持一号\\苏州园林…戴式二号 ระดับเสียงเริ่มต้น"},
        {"主唱话筒",
         "第二个人声话筒特别长的名字",
         " max",
         {{0, 2}, {9, 10}},
         "主唱话筒\\第二个人声…别长的名字 max"},
        {"ไมโครโฟนเสียงร้องหลักในห้องนั่งเล่น", nullptr, "", {{0, 3}, {12, 13}}, "ไมโครโฟ…งนั่งเล่น"},
        // Where fewer fit wherever more do, as on one line.
        {"Zanzibar karaoke lead vocal microphone L",
         "Zanzibar karaoke duet vocal microphone R",
         " max",
         {{0, 7}},
         "Zanz…e L\\Zanz…e R max"},
    };
    // Characters, not code units: a Thai vowel or tone mark belongs to its consonant.
    const auto characters = [](const QString &text) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        int count = 0;
        while (finder.toNextBoundary() >= 0)
            ++count;
        return count;
    };
    for (const SCase &c : cases) {
        const QString after = QString::fromUtf8(c.after);
        SNamedText text = {{}, QString::fromUtf8(c.first), after};
        if (c.second != nullptr)
            text = {{}, text.name, QStringLiteral("\\"), {{QString::fromUtf8(c.second), after}}};
        SCOPED_TRACE(text.Whole().toStdString());
        const auto fits = [&](const QString &shown) {
            int most = 0;
            for (const QString &name : shown.chopped(after.size()).split(u'\\')) {
                const bool shortened = name.contains(QChar(0x2026));
                most = std::max(most, characters(name) - (shortened ? 1 : 0));
            }
            return std::any_of(c.fitting.begin(), c.fitting.end(), [most](const auto &range) {
                return most >= range.first && most <= range.second;
            });
        };
        EXPECT_EQ(ElidedName(text, fits).toStdString(), c.shown);
        if (c.second == nullptr) {
            EXPECT_EQ(ElidedInTheMiddle(text.name, fits).toStdString(), c.shown);
        }
    }
}

TEST(TextFit, WhatAPlaceRulesOutNeverShortensANameMoreThanTryingEveryCount)
{
    // A place's bound only spares a fit the counts that cannot fit: with it, each name keeps
    // what trying every count from the most down keeps. A tab reaches only as far as the next
    // tab stop from where it stands, which is less than from the start of a line.
    const QString names[] = {
        QString::fromUtf8("Room onea\tb"),
        QString::fromUtf8("a\tbשלום a\tbשלום "),
        QString::fromUtf8("ไมโครโฟนเสียงร้องหลักa\tb "),
        QString::fromUtf8("杭州西湖区a\tb 杭州西湖区a\tb "),
        QString::fromUtf8("Giọng hát chínha\tb"),
        QString::fromUtf8("  two  blanks a\tb  two  blanks a\tb "),
        QString::fromUtf8("\u3000ideo\u3000a\tb "),
        QString::fromUtf8("Room one   upper floor     x"),
        QString::fromUtf8("end     "),
    };
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(MIN_TEXT_POINTS);
    for (const QSize room : {QSize(90, 60), QSize(200, 16), QSize(120, 40)}) {
        for (const bool wraps : {false, true}) {
            const auto fits = [&](const QString &t) {
                return wraps ? FitsWrapped(font, t, room, INT_MAX) : FitsOnOneLine(font, t, room);
            };
            for (const QString &name : names) {
                SCOPED_TRACE(name.toStdString() + (wraps ? ", wrapped in " : ", on one line in ")
                             + std::to_string(room.width()) + "x" + std::to_string(room.height()));
                EXPECT_EQ(ElidedInTheMiddle(name, fits, TextRoom(font, room, wraps)).toStdString(),
                          ElidedInTheMiddle(name, fits).toStdString());
            }
        }
    }
}

TEST(TextFit, AOneLineFitIsJudgedByTheTextsOwnInk)
{
    // Capitals with stacked Vietnamese marks reach above the font's line box: a room of the
    // box's height cuts them, one of the ink's height holds them.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    const QString text = QString::fromUtf8("ẤM ÁP Ẫy");
    const SLaidText laid = LayOutText(font, text, 1000);
    ASSERT_EQ(laid.lines, 1);
    ASSERT_LT(laid.inks[0].top(), 0) << "the marks stay inside the line box in this font";
    EXPECT_FALSE(FitsOnOneLine(font, text, QSize(1000, int(std::ceil(laid.height)))));
    EXPECT_TRUE(FitsOnOneLine(font, text, QSize(1000, CentredHeight(laid))));
    EXPECT_FALSE(FitsOnOneLine(font, text, QSize(int(laid.width) - 1, CentredHeight(laid))));
}

TEST(TextFit, ATextIsRuledOutOfAWidthOnlyByWhatItTakesBeforeItsLastWhiteSpace)
{
    // Where only a place's width counts, as where a control widens for its text, its blanks take
    // their width before more of it, and only its last white space may be left out. Texts with
    // long runs before letters, a soft hyphen or a tab, at the end, and both: none is ruled out
    // of a width as wide as it is without its last white space, each of half that width.
    const QString runs[] = {QString(20, u' '), QString(1100, u' '), QString(5000, QChar(0x3000)),
                            QString(2000, QChar(0xA0)) + QString(3000, u' ')};
    const QString around[][2] = {{QStringLiteral("a"), QStringLiteral("b")},
                                 {QStringLiteral("end"), {}},
                                 {QString::fromUtf8("ไมค์ "), QString::fromUtf8("🎤")},
                                 {QStringLiteral("a"), QStringLiteral("\u00AD")},
                                 {QStringLiteral("a"), QStringLiteral("\tb")},
                                 {QStringLiteral("a"), QStringLiteral("b \t ")},
                                 {{}, QStringLiteral("start")}};
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(MIN_TEXT_POINTS);
    for (const QString &run : runs) {
        for (const auto &ends : around) {
            const QString text = ends[0] + run + ends[1];
            SCOPED_TRACE(ends[0].toStdString() + " " + std::to_string(run.size()) + " blanks "
                         + ends[1].toStdString());
            QString shown = text;
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
            const int width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(shown)));
            EXPECT_FALSE(Overfills(TextRoom(font, QSize(width, 0), false), text));
            if (shown.size() > 1000) {
                EXPECT_TRUE(Overfills(TextRoom(font, QSize(width / 2, 0), false), text));
            }
        }
    }
}

TEST(TextFit, ATextTwiceAsWideAsItsPlaceIsTriedInNoNarrowerFormAndNoFitChanges)
{
    // Texts from a little narrower than their place in the narrowest form to far wider: each
    // fits the form it fitted without the check, and the narrower forms go untried for those that
    // take more than twice their place, long names and short ones alike, and for no text that
    // fits one. A short one of joined emoji costs Qt more to lay in each form than a long name.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    QFont narrowest = font;
    narrowest.setPointSize(MIN_TEXT_POINTS);
    narrowest.setStretch(MIN_TEXT_STRETCH);
    const QString texts[] = {
        QStringLiteral("Musik latar belakang ").repeated(8),
        QString::fromUtf8("ดนตรีประกอบคาราโอเกะ 🎤 ").repeated(8),
        QString::fromUtf8("卡拉OK背景音乐 Nhạc nền ").repeated(8),
        QStringLiteral("Musik latar belakang"),
        QString::fromUtf8("ดนตรี 👨\u200D👩\u200D👧\u200D👦👨\u200D👩\u200D👧\u200D👦"),
    };
    for (const QString &text : texts) {
        const qreal across = LayOutText(narrowest, text, 1 << 20).width;
        for (const qreal times : {0.8, 0.95, 1.05, 1.9, 2.2, 3.0}) {
            for (const bool wraps : {false, true}) {
                // As wide as the narrowest form's lines hold `times` less than the text.
                const int height = (wraps ? 2 : 1) * FullLineHeight(font);
                const int lines = TextRoom(narrowest, QSize(1, height), wraps).lines;
                const QSize room(int(across / times / lines), height);
                SCOPED_TRACE(text.left(24).toStdString() + ", " + std::to_string(times) + " times "
                             + (wraps ? "two lines" : "one line"));
                int tried = 0;
                const auto fits = [&](const QFont &f) {
                    ++tried;
                    return wraps ? FitsWrapped(f, text, room, INT_MAX)
                                 : FitsOnOneLine(f, text, room);
                };
                const auto farMore = [&](const QFont &f) {
                    return TakesFarMore(f, text, room, wraps);
                };
                const std::optional<QFont> tryingEvery = FittedFont(font, fits);
                const int everyTried = tried;
                tried = 0;
                EXPECT_EQ(FittedFont(font, fits, farMore), tryingEvery);
                if (times > 2.5) {
                    EXPECT_EQ(tried, font.pointSize() - MIN_TEXT_POINTS + 1);
                } else if (times < 1) {
                    EXPECT_EQ(tried, everyTried);
                }
            }
        }
    }
}

} // namespace

TEST(TextFit, WhatAFitCostsDependsOnItsPlaceNotOnTheName)
{
    // A name pasted by mistake may be as long as a rename box takes, and of any characters. Its
    // fit tries only a few texts, none longer than a few times what its place can show, on one
    // line as wrapped: characters that take no room, or room only as they are laid, bound it as
    // well as letters.
    const auto repeated = [](const char *piece) {
        const QString text = QString::fromUtf8(piece);
        QString name;
        while (name.size() + text.size() <= 32767)
            name += text;
        return name;
    };
    constexpr qsizetype LONGEST_TRIED = 400;
    // A wrapped line hangs thousands of blanks at its end, which what shows then keeps: the
    // most a few line ends hang, well short of the whole run.
    constexpr qsizetype LONGEST_RUN_TRIED = 30000;
    const struct
    {
        const char *kind;
        QString name;
        qsizetype longestTried = LONGEST_TRIED;
    } names[] = {
        {"mixed scripts", repeated("杭州西湖ไมโครโฟนเสียงร้อง Giọng hát chính 🎤 lead vocal ")},
        {"tabs", u'a' + QString(32765, u'\t') + u'b'},
        {"runs of blanks", repeated("ab  \u00A0   ")},
        {"one run of blanks", u'a' + QString(32765, u' ') + u'b', LONGEST_RUN_TRIED},
        {"one run of ideographic spaces", u'a' + QString(32765, QChar(0x3000)) + u'b',
         LONGEST_RUN_TRIED},
        {"zero-width spaces", repeated("abc\u200B\u200B")},
        {"marks stacked on one base", repeated("ab\u0301\u0302\u0303c ")},
        {"line separators", repeated("ab\u2028")},
        {"a mixture", repeated("ab\t \u200B\u0301\u2028  ")},
    };
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(MIN_TEXT_POINTS);
    const int width = 120;
    const int height = 3 * FullLineHeight(font);
    struct SPlace
    {
        const char *place;
        bool wraps;
        std::function<bool(const QString &)> fits;
    };
    const SPlace places[] = {
        {"one line", false,
         [&](const QString &t) { return FitsOnOneLine(font, t, QSize(width, height)); }},
        {"wrapped", true,
         [&](const QString &t) { return FitsWrapped(font, t, QSize(width, height), INT_MAX); }},
    };
    constexpr int MOST_TRIES = 40;
    for (const auto &n : names) {
        for (const SPlace &p : places) {
            SCOPED_TRACE(std::string(n.kind) + ", " + p.place);
            int tries = 0;
            qsizetype longest = 0;
            const auto counted = [&](const QString &t) {
                ++tries;
                longest = std::max(longest, t.size());
                // Past the bound the count is all that matters: no layout of a long text.
                return tries <= MOST_TRIES && t.size() <= n.longestTried && p.fits(t);
            };
            const STextRoom room = TextRoom(font, QSize(width, height), p.wraps);
            // A whole name that shows nowhere in its place is ruled out unlaid, at each size a
            // fit tries before it shortens the name.
            EXPECT_TRUE(Overfills(room, n.name));
            const QString shown = ElidedName({{}, n.name, {}}, counted, room);
            EXPECT_LE(tries, MOST_TRIES);
            EXPECT_LE(longest, n.longestTried);
            EXPECT_TRUE(p.fits(shown)) << shown.toStdString();
        }
    }
}

TEST(TextFit, ATextOfLongRunsOfBlanksThatShowsWholeIsNeverRuledOut)
{
    // A wrapped line hangs only so many blanks at its end, and lays those past them at the start
    // of the next. Texts whose runs end on either side of where Qt parts them, of each kind of
    // blank, laid as a label lays them in places just high enough for them: each shows whole
    // there, so none may be ruled out unlaid.
    const QString blanks[] = {QStringLiteral(" "), QStringLiteral("\u3000"),
                              QStringLiteral("\u2002"), QStringLiteral("\u1680"),
                              QStringLiteral(" \u3000")};
    const QString around[][2] = {{QStringLiteral("a"), QStringLiteral("b")},
                                 {QStringLiteral("hello world "), QStringLiteral("x")},
                                 {QStringLiteral("end"), {}},
                                 {{}, QStringLiteral("start")},
                                 {QString::fromUtf8("ไมค์ "), QString::fromUtf8(" 杭州 🎤")}};
    for (const char *family : {"Arial", "Noto Sans"}) {
        QFont font{QString::fromLatin1(family)};
        font.setPointSize(MIN_TEXT_POINTS);
        for (const QString &blank : blanks) {
            for (const qsizetype count : {4095, 4097, 8193, 12000}) {
                for (const auto &ends : around) {
                    const QString text = ends[0] + blank.repeated(count / blank.size()) + ends[1];
                    for (const int width : {40, 400}) {
                        SCOPED_TRACE(std::string(family) + ", " + std::to_string(count) + " of U+"
                                     + std::to_string(blank.front().unicode()) + ", "
                                     + ends[0].toStdString() + "…" + ends[1].toStdString()
                                     + ", width " + std::to_string(width));
                        const SLaidText laid = LayOutText(font, text, width);
                        const QSize room(std::max(width, int(std::ceil(laid.width))),
                                         CentredHeight(laid));
                        ASSERT_TRUE(FitsCentred(laid, room.width(), room.height()));
                        EXPECT_FALSE(Overfills(TextRoom(font, room, true), text));
                    }
                }
            }
        }
    }
}

TEST(TextFit, AFitMadeBeforeIsTheOneForTheSameFontTextAndRoomOnly)
{
    // Fits are kept once made: each of these, asked for again in another order, is still its
    // own place's and font's.
    const QString name = QString::fromUtf8("ไมโครโฟนเสียงร้องหลักในห้องนั่งเล่นใหญ่ 杭州西湖区");
    QFont large(QStringLiteral("Arial"));
    large.setPointSize(11);
    QFont small = large;
    small.setPointSize(MIN_TEXT_POINTS);
    const struct
    {
        const char *place;
        QFont font;
        SNamedText text;
        QSize room;
    } cases[] = {
        {"narrow", large, {{}, name, {}}, {60, 30}},
        {"wide", large, {{}, name, {}}, {160, 30}},
        {"small font", small, {{}, name, {}}, {60, 30}},
        {"with a slot number", large, {QStringLiteral("12-"), name, {}}, {60, 30}},
        {"too low for the font", large, {{}, name, {}}, {60, 8}},
    };
    std::vector<SFittedLine> first;
    for (const auto &c : cases)
        first.push_back(FitLine(c.font, c.text, c.room));
    for (std::size_t n = std::size(cases); n-- > 0;) {
        const auto &c = cases[n];
        SCOPED_TRACE(c.place);
        const SFittedLine again = FitLine(c.font, c.text, c.room);
        EXPECT_EQ(again.text, first[n].text);
        EXPECT_EQ(again.font, first[n].font);
        EXPECT_TRUE(again.text.startsWith(c.text.before));
        if (c.room.height() >= FullLineHeight(again.font)) {
            EXPECT_TRUE(FitsOnOneLine(again.font, again.text, c.room)) << again.text.toStdString();
        }
    }
    EXPECT_NE(first[0].text, first[1].text);
    EXPECT_NE(first[0].text, first[3].text);
}

TEST(TextFit, ATextIsLaidAgainOnlyForAPlaceThatMayHoldMoreOfItThanOneThatRefusedIt)
{
    // The places of a name try the same texts in each height they may have: a text is laid once
    // in a font and width, and again only where a place may hold the lines a lower one refused.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    QFont larger = font;
    larger.setPointSize(10);
    const QString text =
        QString::fromUtf8("ดนตรีประกอบ 杭州西湖区音乐城 Giọng hát chính, laid once");
    const int line = FullLineHeight(font);
    const struct
    {
        const char *step;
        QFont font;
        QSize room;
        bool fits;
        bool laidAnew;
    } steps[] = {
        {"one line, first", font, {150, line}, false, true},
        {"one line, again", font, {150, line}, false, false},
        {"eight lines, which the first refusal left unlaid", font, {150, 8 * line}, true, true},
        {"one line, after eight", font, {150, line}, false, false},
        {"eight lines, again", font, {150, 8 * line}, true, false},
        {"seven lines", font, {150, 7 * line}, true, false},
        {"another width", font, {160, 8 * line}, true, true},
        {"another font", larger, {150, 8 * line}, true, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        const qsizetype before = UnitsLaidForFits();
        EXPECT_EQ(LaidFitsWrapped(step.font, text, step.room, INT_MAX), step.fits);
        EXPECT_EQ(UnitsLaidForFits() > before, step.laidAnew);
    }
}

namespace {

/// Names drawn by a seeded generator from every kind of character: alone, in runs, and
/// interleaved with words of the five languages; of 1 to 32,767 code units.
std::vector<QString> DrawnNames(unsigned seed, int count)
{
    const QString kinds[] = {
        QStringLiteral("\u200B"),     QStringLiteral("\u200E"), QStringLiteral("\u2060"),
        QString(QChar(0xFEFF)),       QStringLiteral("\u0301"), QStringLiteral("\uFE0F"),
        QStringLiteral("\u2028"),     QStringLiteral("\u2029"), QStringLiteral("\u3000"),
        QStringLiteral("\u2067"),     QStringLiteral("\u202B"), QStringLiteral("\u202C"),
        QString::fromUtf8("👨\u200D"), QString::fromUtf8("🎤"),   QStringLiteral("\t"),
        QStringLiteral(" "),          QStringLiteral("\u00AD"), QStringLiteral("\u05D0"),
        QStringLiteral("\u0E49"),     QStringLiteral("\u0001"), QString::fromUtf8("🇻🇳"),
    };
    const QString words[] = {
        QString::fromUtf8("杭州西湖"),  QString::fromUtf8("ไมโครโฟน"),
        QString::fromUtf8("Giọng hát"), QStringLiteral("lead vocal"),
        QStringLiteral("Efek"),
    };
    const int lengths[] = {1, 2, 7, 40, 300, 4000, 32767};
    std::mt19937 random(seed);
    const auto pick = [&random](const auto &from) {
        return from[std::uniform_int_distribution<std::size_t>(0, std::size(from) - 1)(random)];
    };
    std::vector<QString> names;
    for (int n = 0; n < count; ++n) {
        const qsizetype length = pick(lengths);
        const QString kind = pick(kinds);
        const QString word = pick(words);
        QString name;
        switch (n % 3) {
        case 0: // alone
            while (name.size() < length)
                name += kind;
            break;
        case 1: // a run between words
            name = word;
            while (name.size() < length - word.size())
                name += kind;
            name += word;
            break;
        default: // interleaved
            while (name.size() < length)
                name += word + kind;
            break;
        }
        names.push_back(name.left(std::max<qsizetype>(1, length)));
    }
    return names;
}

/// A dialog whose one word-wrapped static is `lines` lines of the dialog font high.
class CWrappedPlace
{
public:
    explicit CWrappedPlace(int lines)
        : m_items{{1, DlgKind::Static, "", 0, 0, 100, 8 * lines, 0}}
        , m_template{100, 8 * lines, "", "Arial", 9, m_items}
    {
        CreateDialogFromTemplate(&m_dialog, m_template);
    }

    void Show(const QString &name)
    {
        SetNamedText(qobject_cast<QLabel *>(GetDlgItem(&m_dialog, 1)), {{}, name, {}});
        m_dialog.show();
        m_dialog.hide();
    }

private:
    QDialog m_dialog;
    DlgItem m_items[1];
    DlgTemplate m_template;
};

} // namespace

TEST(TextFit, AFitLaysAtMostAFixedNumberOfUnitsForANameOfAnyCharacters)
{
    // Whatever a name holds, each place lays no more of it than a bound that holds for every
    // character: on one line, shortened at its end, and wrapped on one to six lines.
    std::vector<std::pair<std::string, QString>> names = {
        {"zero-width spaces around letters",
         QString(16000, QChar(0x200B)) + QString(300, u'W') + QString(16000, QChar(0x200B))},
        {"marks stacked on one letter", u'a' + QString(32765, QChar(0x0301))},
    };
    constexpr unsigned SEED = 20261216;
    for (const QString &name : DrawnNames(SEED, 60))
        names.emplace_back("drawn", name);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    std::vector<std::unique_ptr<CWrappedPlace>> wrapped;
    for (int lines = 1; lines <= 6; ++lines)
        wrapped.push_back(std::make_unique<CWrappedPlace>(lines));
    const std::pair<const char *, std::function<void(const QString &)>> places[] = {
        {"one line",
         [&](const QString &n) {
             FitLine(font, {{}, n, {}}, QSize(120, 18));
         }},
        {"a wide line",
         [&](const QString &n) {
             FitLine(font, {{}, n, {}}, QSize(600, 18));
         }},
        {"its end", [&](const QString &n) { ElidedAtTheEnd(font, n, 150); }},
        {"wrapped", [&](const QString &n) {
             for (const auto &place : wrapped)
                 place->Show(n);
         }}};
    // What a name keeps, 8,193 units at most, laid in the few dozen tries of each size and
    // form of a font, the counts a place's bound leaves, and the halving past them.
    constexpr qsizetype MOST_UNITS = 1'000'000;
    for (const auto &[kind, name] : names) {
        for (const auto &[place, fit] : places) {
            SCOPED_TRACE(kind + ", " + std::to_string(name.size())
                         + " units: " + name.left(12).toStdString() + ", " + place);
            const qsizetype before = UnitsLaidForFits();
            fit(name);
            EXPECT_LE(UnitsLaidForFits() - before, MOST_UNITS);
        }
    }
}
