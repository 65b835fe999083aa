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
         "🎤ไมค์ร้องนำ👩🏽‍🎤ห้องนั่งเล่นของบ้าน"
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

TEST_F(ComboBoxTest, AnEntryWiderThanTheScreenOpensAListNoWiderThanTheScreen)
{
    m_list->addItem(QStringLiteral("Musik latar belakang keluarga besar ").repeated(60));
    OpenListTexts();
}

/// Fusion, noting the longest text it is handed for an entry of an open list.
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
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option))
            longest = std::max(longest, item->text.size());
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable qsizetype longest = 0;
};

TEST_F(ComboBoxTest, AnOpenListHandsTheStyleALongEntryOnlyAsFarAsItShows)
{
    // Mixed scripts, left to right, 32,767 units; the same with a Hebrew letter in its middle,
    // which keeps it whole, as a text laid right to left in part is never cut.
    QString mixed = QStringLiteral("2-");
    while (mixed.size() < 32767)
        mixed += QString::fromUtf8("杭州西湖区音乐城ไมโครโฟนเสียงร้องหลัก Giọng hát chính 🎤 ");
    mixed.truncate(32767);
    QString withHebrew = mixed;
    withHebrew[16000] = QChar(0x05D0);
    CEntryTextsStyle style;
    m_list->setStyle(&style);
    const auto openList = [&](const QString &entry) {
        m_list->clear();
        m_list->addItem(QStringLiteral("1-Vokal"));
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
    const auto [cut, handedCut] = openList(mixed);
    const auto [whole, handedWhole] = openList(withHebrew);
    m_list->setStyle(nullptr);
    EXPECT_LT(handedCut, 2000);
    EXPECT_EQ(handedWhole, withHebrew.size());
    EXPECT_EQ(cut, whole);
}
} // namespace
