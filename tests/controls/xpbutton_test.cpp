#include "controls/xpbutton.h"

#include "res/resources.h"
#include "tests/controls/recordingparent.h"
#include "tests/support/textink.h"
#include "tests/support/wait.h"

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

TEST_F(XPButtonTest, AShortenedNameKeepsWholeCharacters)
{
    // A tab shows a channel name the user gives, shortened at its end where it is too long.
    // Each name is written out as the characters a reader sees; the cut may fall only where one
    // of them ends, also where Thai stands beside emoji.
    const std::vector<std::vector<const char *>> names = {
        {"ไ", "ม", "ค์", "🎤", "ร้", "อ", "ง", "👍🏿", "🇹🇭", "🏳️‍🌈",
         "👨‍👩‍👧"},
        {"🏳️‍🌈", "👨‍👩‍👧", "🇻🇳", "ร้", "อ", "ง"},
        {"👍🏿", "🇹🇭", "ดั", "บ"},
        // Vietnamese typed with its marks as separate code points.
        {"C", "a\xCC\x89", " ", "🎤", "t", "i", "e\xCC\x82\xCC\x81", "n", "g"},
    };
    for (const std::vector<const char *> &characters : names) {
        QString name;
        std::vector<qsizetype> ends = {0}; // where each character ends, in code units
        for (int repeat = 0; repeat < 6; ++repeat) {
            for (const char *character : characters) {
                name += QString::fromUtf8(character);
                ends.push_back(name.size());
            }
        }
        button->setText(name);
        bool keptSome = false;
        for (const int width : {30, 45, 60, 75, 90}) {
            SCOPED_TRACE(name.toStdString() + " in " + std::to_string(width) + " px");
            button->setFixedWidth(width);
            QString shown;
            for (const DrawnText &run : DrawnTexts(button))
                shown += run.text;
            const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
            ASSERT_GE(ellipsis, 0) << "not shortened: " << shown.toStdString();
            const QString head = shown.left(ellipsis);
            keptSome = keptSome || !head.isEmpty();
            EXPECT_TRUE(name.startsWith(head)
                        && std::find(ends.begin(), ends.end(), head.size()) != ends.end())
                << "cut after code unit " << head.size() << ": " << shown.toStdString();
        }
        EXPECT_TRUE(keptSome) << "the fixture cuts no name";
    }
}

TEST_F(XPButtonTest, ANameWithALineSeparatorShowsOnOneLineUpToIt)
{
    // A paragraph separator starts no line where it is drawn: it stays.
    const struct
    {
        const char *name;
        const char *shown;
    } cases[] = {
        {"ch1ab\u2028ab\u2029ab", "ch1ab\u2026"},
        {"ch1ab\u2029ab\u2028ab", "ch1ab\u2029ab\u2026"},
    };
    button->setFixedWidth(200);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        button->setText(QString::fromUtf8(c.name));
        QString shown;
        for (const DrawnText &run : DrawnTexts(button))
            shown += run.text;
        EXPECT_EQ(shown.toStdString(), c.shown);
        EXPECT_TRUE(CutTexts(button).empty());
    }
}

TEST_F(XPButtonTest, TheCaptionShowsWhereNoLaterButtonLiesOverIt)
{
    // Channel tabs stand closer than their faces are wide, each over the end of the one before.
    // The caption of the one below, whole or shortened, lies where it shows, and follows the
    // one above as it moves, hides and shows again.
    constexpr int LEFT = 100;
    button->SetBitmaps(234, 234, 234, 235, 235, 235);
    button->move(LEFT, 30);
    auto *over = new CXPButton(&parent);
    over->SetBitmaps(234, 234, 234, 235, 235, 235);
    over->move(LEFT + 94, 30);
    over->show();
    const QImage face = ResourceBitmap(234).toImage();

    // A name a little wider than the part that shows and narrower than the face.
    button->setText(QStringLiteral("Zanzibar"));
    const QFontMetrics metrics(DrawnTexts(button).at(0).font);
    QString justWider = QStringLiteral("Zanzibar");
    while (metrics.horizontalAdvance(justWider) <= 94)
        justWider += u'i';
    ASSERT_LT(metrics.horizontalAdvance(justWider), face.width());

    struct SCase
    {
        QString name;
        int overAt; // the left of the button above, from the left of the one below; 0: hidden
    };
    const QString longName = QStringLiteral("ZanzibarNights Karaoke Hall");
    const QString chinese = QStringLiteral("深圳南山区金色年华卡拉OK");
    // The screen comes to show what a whole repaint draws, none of the caption as it was.
    const auto screenIsRepainted = [this] {
        const QImage screen = parent.screen()->grabWindow(parent.winId()).toImage();
        return screen.convertToFormat(QImage::Format_RGB32)
               == parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const SCase cases[] = {
        {justWider, 94},
        {chinese, 94},
        {chinese, -60},
        {QStringLiteral("Mic"), 94},
        // One name as the button above moves, hides and shows again.
        {longName, 94},
        {longName, 60},
        {longName, 0},
        {longName, 94},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " under a button at " + std::to_string(c.overAt));
        button->setText(c.name);
        over->move(LEFT + c.overAt, 30);
        over->setVisible(c.overAt != 0);
        EXPECT_TRUE(WaitFor(screenIsRepainted, std::chrono::seconds(1)));
        const QRect hidden = HiddenText(button, face);
        EXPECT_TRUE(hidden.isEmpty())
            << "ink under the button above from x " << hidden.left() << " to " << hidden.right();
        QString shown;
        for (const DrawnText &run : DrawnTexts(button))
            shown += run.text;
        const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
        if (ellipsis < 0) {
            EXPECT_EQ(shown, c.name);
        } else {
            EXPECT_EQ(ellipsis, shown.size() - 1) << shown.toStdString();
            EXPECT_GT(ellipsis, 0) << "nothing of the name kept";
            EXPECT_TRUE(c.name.startsWith(shown.left(ellipsis))) << shown.toStdString();
        }
    }
}

TEST_F(XPButtonTest, AShortenedNameInksOnlyThePartThatShows)
{
    // A shortened name fills the part of the tab that shows: its ink, not only its advance, stays
    // inside it, also where a leading Thai vowel reaches left of where its advance starts (as a
    // sub-out tab named in Thai).
    button->SetBitmaps(234, 234, 234, 235, 235, 235);
    auto *over = new CXPButton(&parent);
    over->SetBitmaps(234, 234, 234, 235, 235, 235);
    over->show();
    const char *const names[] = {
        "ไมโครโฟนเสียงร้องหลักในห้องนั่งเล่นใหญ่",    "ไม่มีเสียงในห้องนั่งเล่นของบ้านหลังใหญ่มาก",
        "ใบไม้ใหญ่ในไร่ไหมใยไผ่ใกล้ใจใสไม่ไหว",     "jjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjj",
        "ƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒ",
    };
    // Every width the part that shows may have: where the advance fills it, the name starts at
    // its left edge.
    for (int shows = 40; shows <= button->width(); ++shows) {
        over->move(button->x() + shows, button->y());
        over->setVisible(shows < button->width());
        for (const char *name : names) {
            SCOPED_TRACE(std::string(name) + " in " + std::to_string(shows) + " px");
            button->setText(QString::fromUtf8(name));
            for (const DrawnText &run : DrawnTexts(button)) {
                SCOPED_TRACE(run.text.toStdString());
                EXPECT_GE(run.ink.left(), 0);
                EXPECT_LE(run.ink.right(), shows);
            }
        }
    }
}

} // namespace
