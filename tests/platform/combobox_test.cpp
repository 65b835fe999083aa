// A template's drop-down list as a user meets it: the closed face shows the current entry on one
// line inside its field, whole or shortened in the name alone, and the open list every entry
// whole, on the screen, whichever way the style opens it.

#include "platform/combobox.h"

#include "platform/dialogtemplate.h"
#include "tests/support/textink.h"
#include "tests/support/wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int LIST_ID = 1001;
constexpr QChar ELLIPSIS(0x2026);

// The scene selector's place: a drop-down list 50 dialog units wide.
const DlgItem ITEMS[] = {
    {LIST_ID, DlgKind::ComboBox, "", 4, 4, 50, 109, CBS_DROPDOWNLIST | WS_TABSTOP},
};
const DlgTemplate TEMPLATE{120, 120, "List", "Arial", 9, ITEMS};

class ComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDialogFromTemplate(&m_dialog, TEMPLATE);
        m_list = qobject_cast<CComboBox *>(GetDlgItem(&m_dialog, LIST_ID));
        ASSERT_NE(m_list, nullptr);
        m_dialog.show();
        QApplication::setActiveWindow(&m_dialog);
        QCoreApplication::processEvents();
    }

    /// The one line the closed face draws, inside the field the style gives its text.
    DrawnText ClosedFace() const
    {
        EXPECT_THAT(CutTexts(m_list), ::testing::IsEmpty());
        const std::vector<DrawnText> drawn = DrawnTexts(m_list);
        EXPECT_EQ(drawn.size(), 1u);
        if (drawn.empty())
            return {};
        QStyleOptionComboBox option;
        option.initFrom(m_list);
        const QRect field = m_list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, m_list);
        EXPECT_TRUE(QRectF(field).contains(drawn[0].ink)) << drawn[0].text.toStdString();
        EXPECT_GE(QFontInfo(drawn[0].font).pointSizeF(), 8.0) << drawn[0].text.toStdString();
        return drawn[0];
    }

    /// Opens the list with a click and returns the texts its entries draw, each inside its
    /// room; the list lies on the screen. Escape closes it again.
    std::vector<std::string> OpenListTexts()
    {
        QTest::mouseClick(m_list, Qt::LeftButton, {}, m_list->rect().center());
        QAbstractItemView *view = m_list->view();
        EXPECT_TRUE(WaitFor([view] { return view->isVisible(); }));
        std::vector<std::string> texts;
        for (const DrawnText &entry : DrawnTexts(view->viewport()))
            texts.push_back(entry.text.toStdString());
        EXPECT_THAT(CutTexts(view->viewport()), ::testing::IsEmpty());
        EXPECT_TRUE(m_list->screen()->availableGeometry().contains(view->window()->geometry()));
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([view] { return !view->isVisible(); }));
        return texts;
    }

    QDialog m_dialog;
    CComboBox *m_list = nullptr;
};

TEST_F(ComboBoxTest, TheClosedFaceShowsTheCurrentEntryWholeOrShortenedInTheNameAlone)
{
    struct SCase
    {
        const char *before;
        const char *name;
        bool whole;
    };
    const SCase cases[] = {
        {"1-", "Vokal", true},
        {"12-", "Nhạc nền phòng hát gia đình Hồ Chí Minh", false},
        {"16-",
         "🎤ไมค์ร้องนำ👩🏽‍🎤ห้องนั่งเล่นข"
         "อ"
         "ง"
         "บ"
         "้"
         "า"
         "น"
         "🏳"
         "️"
         "‍"
         "🌈",
         false},
        {"", "Musik latar belakang keluarga besar", false},
    };
    for (const SCase &c : cases) {
        const SNamedText text = {QString::fromUtf8(c.before), QString::fromUtf8(c.name), {}};
        SCOPED_TRACE(text.Whole().toStdString());
        m_list->clear();
        m_list->InsertNamedItem(0, text);
        m_list->InsertNamedItem(0, {{}, QStringLiteral("other"), {}});
        m_list->setCurrentIndex(1);
        EXPECT_EQ(m_list->currentText(), text.Whole());
        const DrawnText face = ClosedFace();
        if (c.whole) {
            EXPECT_EQ(face.text, text.Whole());
            EXPECT_EQ(face.font.pointSize(), m_dialog.font().pointSize());
            continue;
        }
        const qsizetype ellipsis = face.text.indexOf(ELLIPSIS);
        ASSERT_GT(ellipsis, text.before.size()) << face.text.toStdString();
        EXPECT_TRUE(text.Whole().startsWith(face.text.left(ellipsis))) << face.text.toStdString();
        EXPECT_TRUE(text.Whole().endsWith(face.text.mid(ellipsis + 1))) << face.text.toStdString();
    }
}

TEST_F(ComboBoxTest, AnEntryRenamedSinceIsShortenedAsAWhole)
{
    m_list->InsertNamedItem(0, {QStringLiteral("1-"), QStringLiteral("Vokal"), {}});
    const QString renamed = QStringLiteral("Musik latar belakang keluarga besar");
    m_list->setItemText(0, renamed);
    const DrawnText face = ClosedFace();
    const qsizetype ellipsis = face.text.indexOf(ELLIPSIS);
    ASSERT_GT(ellipsis, 0) << face.text.toStdString();
    EXPECT_TRUE(renamed.startsWith(face.text.left(ellipsis))) << face.text.toStdString();
    EXPECT_TRUE(renamed.endsWith(face.text.mid(ellipsis + 1))) << face.text.toStdString();
}

TEST_F(ComboBoxTest, TheOpenListShowsEveryEntryWholeWhicheverWayTheStyleOpensIt)
{
    // Fusion opens the list over the box, the Windows style below it, as wide as the box.
    const std::vector<std::string> entries = {"1-Vokal",
                                              "2-Nhạc nền phòng hát gia đình Hồ Chí Minh",
                                              "3-ดนตรีประกอบคาราโอเกะห้องใหญ่ของครอบครัว"};
    for (const char *name : {"Fusion", "Windows"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(name)));
        ASSERT_NE(style, nullptr);
        m_list->setStyle(style.get());
        m_list->clear();
        for (const std::string &entry : entries)
            m_list->addItem(QString::fromStdString(entry));
        EXPECT_THAT(OpenListTexts(), ::testing::UnorderedElementsAreArray(entries));
        m_list->setStyle(nullptr);
    }
}

TEST_F(ComboBoxTest, QtIsHandedEachEntryBoundedAndTheEntryKeepsItsWholeText)
{
    // Qt measures every entry's shown text whole to open the list or to size the box.
    const QString name = QStringLiteral("Vokal ").repeated(5000);
    const SNamedText named{QStringLiteral("1-"), name, QStringLiteral(" A")};
    const QString tabbed = QStringLiteral("2-") + name + u'\t' + name;
    m_list->InsertNamedItem(0, named);
    m_list->addItem(tabbed);
    EXPECT_LE(m_list->itemText(0).size(), 2 * 4096 + 1);
    EXPECT_EQ(m_list->itemData(0, Qt::EditRole).toString(), named.Whole());
    // Either side of a tab bounded on its own, as a list drawn as a menu shows them apart.
    EXPECT_LE(m_list->itemText(1).size(), 2 * (2 * 4096 + 1) + 1);
    EXPECT_EQ(m_list->itemText(1).count(u'\t'), 1);
    EXPECT_EQ(m_list->itemData(1, Qt::EditRole).toString(), tabbed);
    // The closed face still shortens the name alone.
    m_list->setCurrentIndex(0);
    const DrawnText face = ClosedFace();
    EXPECT_TRUE(face.text.startsWith(QStringLiteral("1-Vok"))) << face.text.toStdString();
    EXPECT_TRUE(face.text.endsWith(QStringLiteral("l  A"))) << face.text.toStdString();
    EXPECT_TRUE(face.text.contains(ELLIPSIS)) << face.text.toStdString();
}

TEST_F(ComboBoxTest, ALongEntryRenamedWhileTheListIsOpenIsDrawnRenamed)
{
    // As long as before, so that only its text tells the two apart.
    const QString before = QStringLiteral("Vokal A ").repeated(4000);
    const QString after = QStringLiteral("Vokal B ").repeated(4000);
    m_list->addItem(QStringLiteral("1-Vokal"));
    m_list->addItem(before);
    QTest::mouseClick(m_list, Qt::LeftButton, {}, m_list->rect().center());
    QAbstractItemView *view = m_list->view();
    ASSERT_TRUE(WaitFor([view] { return view->isVisible(); }));
    const auto drawnStarts = [view] {
        std::vector<std::string> starts;
        for (const DrawnText &entry : DrawnTexts(view->viewport()))
            starts.push_back(entry.text.left(7).toStdString());
        return starts;
    };
    EXPECT_THAT(drawnStarts(), ::testing::Contains("Vokal A"));
    m_list->setItemText(1, after);
    EXPECT_THAT(drawnStarts(), ::testing::AllOf(::testing::Contains("Vokal B"),
                                                ::testing::Not(::testing::Contains("Vokal A"))));
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([view] { return !view->isVisible(); }));
}

TEST_F(ComboBoxTest, AnEntryWiderThanTheScreenOpensAListNoWiderThanTheScreen)
{
    m_list->addItem(QStringLiteral("Musik latar belakang keluarga besar ").repeated(60));
    OpenListTexts();
}

/// Fusion, noting the widest text Qt measured of a list's entries as it sizes a list or a box.
class CMeasuredEntriesStyle : public QProxyStyle
{
public:
    CMeasuredEntriesStyle()
        : QProxyStyle(QStringLiteral("Fusion"))
    {
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override
    {
        if (type == CT_ComboBox)
            widest = std::max(widest, contents.width());
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }

    mutable int widest = 0;
};

TEST_F(ComboBoxTest, QtMeasuresOfAnEntryToOpenTheListNoMoreThanTheWidestScreenShowsOfItsEnds)
{
    // To open the list as wide as its widest entry, Qt measures every entry's shown text whole,
    // each colour emoji decoding its picture anew: of an entry of 32,767 units of any kind, it
    // measures the start and the end no further than a few screens' width, and still opens the
    // list as wide as the screen. Both ends still show.
    const auto filled = [](const char *piece) {
        QString entry = QStringLiteral("2-");
        while (entry.size() + QString::fromUtf8(piece).size() <= 32000)
            entry += QString::fromUtf8(piece);
        return entry + QStringLiteral("-end");
    };
    const struct
    {
        const char *kind;
        QString entry;
    } cases[] = {
        {"mixed scripts", filled("杭州西湖区音乐城ไมโครโฟนเสียงร้องหลัก Giọng hát chính 🎤 ")},
        {"emoji", filled("🎤")},
        {"Hebrew and blanks", filled("שלום עולם ")},
        {"nested bidi controls", filled("\u2067\u202B\u05D0")},
        {"a tab in the middle", filled("Vokal ") + u'\t' + filled("Vokal ")},
    };
    int widestScreen = 0;
    for (const QScreen *screen : QGuiApplication::screens())
        widestScreen = std::max(widestScreen, screen->geometry().width());
    const qreal furthest = 2 * 8 * (widestScreen + QFontMetricsF(m_list->font()).height());
    CMeasuredEntriesStyle style;
    m_list->setStyle(&style);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        m_list->clear();
        m_list->addItem(QStringLiteral("1-Vokal"));
        m_list->addItem(c.entry);
        style.widest = 0;
        QTest::mouseClick(m_list, Qt::LeftButton, {}, m_list->rect().center());
        QAbstractItemView *view = m_list->view();
        ASSERT_TRUE(WaitFor([view] { return view->isVisible(); }));
        EXPECT_GT(style.widest, widestScreen);
        EXPECT_LE(style.widest, furthest);
        EXPECT_EQ(view->window()->width(), m_list->screen()->availableGeometry().width());
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([view] { return !view->isVisible(); }));
    }
    m_list->setStyle(nullptr);
}

/// Fusion, which draws an open list as a menu, noting the longest entry text it is handed; or,
/// given `whole`, drawing that in place of every entry text that is not the short one's, as the
/// style draws an entry handed whole.
class CEntryTextsStyle : public QProxyStyle
{
public:
    CEntryTextsStyle()
        : QProxyStyle(QStringLiteral("Fusion"))
    {
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (item == nullptr) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        longest = std::max(longest, item->text.size());
        QStyleOptionMenuItem drawn = *item;
        if (!whole.isEmpty() && item->text != SHORT_ENTRY)
            drawn.text = whole;
        QProxyStyle::drawControl(element, &drawn, painter, widget);
    }

    static constexpr QLatin1StringView SHORT_ENTRY{"1-Vokal"};
    mutable qsizetype longest = 0;
    QString whole;
};

TEST_F(ComboBoxTest, AnOpenListHandsTheStyleAnEntryOfAnyKindBoundedAndDrawsItAsWhole)
{
    // Entries of 32,767 units: left to right, right to left in part or whole, with a tab, of
    // characters that take no room, of line separators. Each is handed to the style no further
    // than it shows, and drawn as the style draws it handed whole; one with line separators on
    // one line, up to the first.
    const auto filled = [](const QString &start, const char *piece) {
        QString entry = start;
        while (entry.size() < 32767)
            entry += QString::fromUtf8(piece);
        entry.truncate(32767);
        return entry;
    };
    const QString mixed =
        filled(QStringLiteral("2-"), "杭州西湖区音乐城ไมโครโฟนเสียงร้องหลัก Giọng hát chính 🎤 ");
    const auto withAt = [](QString entry, qsizetype at, QChar c) {
        entry[at] = c;
        return entry;
    };
    const QString invisibleAround =
        QString(16000, QChar(0x200B)) + QString(700, u'W') + QString(16067, QChar(0x200B));
    const struct
    {
        const char *kind;
        QString entry;
        QString drawnAs = {}; // where not the entry itself: what a name keeps, or its first line
    } cases[] = {
        {"mixed scripts", mixed},
        {"a Hebrew letter in the middle", withAt(mixed, 16000, QChar(0x05D0))},
        {"a right-to-left mark in the middle", withAt(mixed, 16000, QChar(0x200F))},
        {"Hebrew and blanks", filled(QStringLiteral("2-"), "שלום עולם ")},
        {"a tab in the middle", withAt(mixed, 16000, u'\t')},
        {"a tab near the start", withAt(mixed, 8, u'\t')},
        // A run of invisible characters keeps 32: the style sees the letters' end, and shows
        // it after an ellipsis in the middle.
        {"zero-width spaces around letters", invisibleAround,
         QString(32, QChar(0x200B)) + QString(700, u'W') + QString(32, QChar(0x200B))},
        // Drawn on one line, up to the first line separator.
        {"line separators", filled(QStringLiteral("2-"), "ab\u2028"), QStringLiteral("2-ab\u2026")},
    };
    CEntryTextsStyle style;
    m_list->setStyle(&style);
    const auto openList = [&](const QString &entry) {
        m_list->clear();
        m_list->addItem(CEntryTextsStyle::SHORT_ENTRY);
        m_list->addItem(entry);
        style.longest = 0;
        QTest::mouseClick(m_list, Qt::LeftButton, {}, m_list->rect().center());
        QAbstractItemView *view = m_list->view();
        EXPECT_TRUE(WaitFor([view] { return view->isVisible(); }));
        const QImage picture = view->viewport()->grab().toImage();
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([view] { return !view->isVisible(); }));
        return std::make_pair(picture, style.longest);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        style.whole.clear();
        const auto [shown, handed] = openList(c.entry);
        style.whole = c.drawnAs.isEmpty() ? c.entry : c.drawnAs;
        const auto [whole, handedWhole] = openList(c.entry);
        // Either side of a tab bounded as a name is.
        EXPECT_LE(handed, 2 * (2 * 4096 + 1) + 1);
        EXPECT_EQ(shown, whole);
    }
    m_list->setStyle(nullptr);
}

} // namespace
