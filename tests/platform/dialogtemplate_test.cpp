#include "platform/dialogtemplate.h"

#include "platform/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const DlgItem ITEMS[] = {
    {1001, DlgKind::Static, "增益 <b>%1</b>", 4, 4, 60, 8, 0},
    {1002, DlgKind::Edit, "12", 4, 16, 40, 12, ES_CENTER | ES_NUMBER},
    {1003, DlgKind::ComboBox, "", 4, 32, 60, 80, CBS_DROPDOWNLIST},
    {1004, DlgKind::RadioButton, "A1", 70, 4, 30, 10, WS_GROUP},
    {1005, DlgKind::RadioButton, "A2", 70, 16, 30, 10, 0},
    {1006, DlgKind::RadioButton, "B1", 110, 4, 30, 10, WS_GROUP},
    {1007, DlgKind::RadioButton, "B2", 110, 16, 30, 10, 0},
    {1008, DlgKind::CheckBox, "Hidden", 4, 50, 40, 10, WS_HIDDEN},
    {1009, DlgKind::PushButton, "OK", 4, 64, 40, 14, WS_DISABLED},
    {1010, DlgKind::TrackBar, "", 150, 4, 18, 80, TBS_VERT},
    {1011, DlgKind::Progress, "", 4, 82, 100, 8, 0},
    {1012, DlgKind::GroupBox, "Group", 2, 2, 200, 100, 0},
    {1013, DlgKind::Custom, "", 60, 64, 40, 14, 0},
};
const DlgTemplate TEMPLATE{210, 110, "Caption", "Arial", 9, ITEMS};

QWidget *CustomFactory(const DlgItem &item, QWidget *parent)
{
    if (item.kind != DlgKind::Custom)
        return nullptr;
    auto *custom = new QPushButton(QStringLiteral("custom"), parent);
    custom->setObjectName(QStringLiteral("custom"));
    return custom;
}

class DialogTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateDialogFromTemplate(&m_dialog, TEMPLATE, CustomFactory); }

    QDialog m_dialog;
};

TEST_F(DialogTemplateTest, CreatesEachKindByIdWithItsTextAndState)
{
    struct Case
    {
        int id;
        const char *className;
        const char *text;
        bool hidden;
        bool enabled;
    };
    const Case cases[] = {
        {1001, "QLabel", "增益 <b>%1</b>", false, true},
        {1002, "QLineEdit", "12", false, true},
        {1003, "CComboBox", "", false, true},
        {1004, "QRadioButton", "A1", false, true},
        {1008, "QCheckBox", "Hidden", true, true},
        {1009, "QPushButton", "OK", false, false},
        {1010, "QSlider", "", false, true},
        {1011, "QProgressBar", "", false, true},
        {1012, "QGroupBox", "Group", false, true},
        {1013, "QPushButton", "custom", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        QWidget *control = GetDlgItem(&m_dialog, c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), c.className);
        EXPECT_EQ(GetDlgCtrlID(control), c.id);
        EXPECT_EQ(GetWindowText(control), QString::fromUtf8(c.text));
        EXPECT_EQ(control->isHidden(), c.hidden);
        EXPECT_EQ(control->isEnabled(), c.enabled);
    }
    EXPECT_EQ(GetDlgItem(&m_dialog, 4242), nullptr);
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Caption"));
}

TEST_F(DialogTemplateTest, StaticTextIsPlainAndStylesReachTheWidgets)
{
    EXPECT_EQ(qobject_cast<QLabel *>(GetDlgItem(&m_dialog, 1001))->textFormat(), Qt::PlainText);
    auto *edit = qobject_cast<QLineEdit *>(GetDlgItem(&m_dialog, 1002));
    EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("4x2"));
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
    EXPECT_EQ(qobject_cast<QSlider *>(GetDlgItem(&m_dialog, 1010))->orientation(), Qt::Vertical);
    EXPECT_FALSE(qobject_cast<QComboBox *>(GetDlgItem(&m_dialog, 1003))->isEditable());
}

TEST_F(DialogTemplateTest, GeometryFollowsTheFontsBaseUnits)
{
    const QSize base = DialogBaseUnits(m_dialog.font());
    ASSERT_GT(base.width(), 0);
    ASSERT_GT(base.height(), 0);
    // Edit 1002 at (4, 16) size 40 x 12 dialog units.
    const QRect rect = GetDlgItem(&m_dialog, 1002)->geometry();
    EXPECT_EQ(rect.x(), base.width());
    EXPECT_EQ(rect.y(), 2 * base.height());
    EXPECT_EQ(rect.width(), 10 * base.width());
    EXPECT_EQ(rect.height(), (12 * base.height() + 4) / 8);
    // The closed combo box is as high as its text, not its 80-unit drop-down height.
    EXPECT_LT(GetDlgItem(&m_dialog, 1003)->height(), 80 * base.height() / 8);
    EXPECT_EQ(m_dialog.size(), QSize((210 * base.width() + 2) / 4, (110 * base.height() + 4) / 8));
}

TEST_F(DialogTemplateTest, RadioButtonsGroupFromEachGroupStyleOn)
{
    auto radio = [this](int id) { return qobject_cast<QRadioButton *>(GetDlgItem(&m_dialog, id)); };
    m_dialog.show();
    QTest::mouseClick(radio(1004), Qt::LeftButton);
    QTest::mouseClick(radio(1006), Qt::LeftButton);
    EXPECT_TRUE(radio(1004)->isChecked());
    EXPECT_TRUE(radio(1006)->isChecked());
    QTest::mouseClick(radio(1005), Qt::LeftButton);
    EXPECT_FALSE(radio(1004)->isChecked());
    EXPECT_TRUE(radio(1006)->isChecked());
}

TEST_F(DialogTemplateTest, FocusMovesInTemplateOrder)
{
    QWidget *edit = GetDlgItem(&m_dialog, 1002);
    QWidget *combo = GetDlgItem(&m_dialog, 1003);
    QWidget *next = edit->nextInFocusChain();
    while (next != combo && next != edit && next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    EXPECT_EQ(next, combo);
}

TEST_F(DialogTemplateTest, ATemplateWindowHasAFixedFrameWithoutMaximiseBox)
{
    const Qt::WindowFlags flags = m_dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    const QSize size = m_dialog.size();
    EXPECT_EQ(m_dialog.minimumSize(), size);
    EXPECT_EQ(m_dialog.maximumSize(), size);
    m_dialog.show();
    m_dialog.resize(size * 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_dialog.size(), size);

    // A frameless window keeps no frame; a minimise box asked for stays.
    QDialog frameless(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    CreateDialogFromTemplate(&frameless, TEMPLATE, CustomFactory);
    EXPECT_EQ(frameless.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
    QDialog minimisable(nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint);
    CreateDialogFromTemplate(&minimisable, TEMPLATE, CustomFactory);
    EXPECT_TRUE(minimisable.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(minimisable.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(DialogTemplate, AControlShorterThanALineGrowsAboutItsMiddle)
{
    // An 8-unit static is as high as the Latin font: Thai vowels below the line and marks
    // above Vietnamese capitals reach beyond it.
    const DlgItem items[] = {
        {1, DlgKind::Static, "ตัดเสียงสูง", 4, 20, 60, 8, 0},
        {2, DlgKind::PushButton, "Ấn", 70, 20, 40, 8, 0},
        {3, DlgKind::Static, "tall", 4, 40, 60, 30, 0},
    };
    const DlgTemplate tmpl{120, 80, "", "Arial", 9, items};
    QDialog dialog;
    CreateDialogFromTemplate(&dialog, tmpl);
    const int line = FullLineHeight(dialog.font());
    ASSERT_GT(line, DialogBaseUnits(dialog.font()).height()) << "the fixture shows no fault";
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        const QRect rect = GetDlgItem(&dialog, id)->geometry();
        const QRect unitRect = MapDialogRect(&dialog, {id == 1 ? 4 : 70, 20, id == 1 ? 60 : 40, 8});
        EXPECT_EQ(rect.height(), line);
        EXPECT_LE(std::abs(rect.center().y() - unitRect.center().y()), 1);
        EXPECT_EQ(rect.width(), unitRect.width());
    }
    EXPECT_EQ(GetDlgItem(&dialog, 3)->geometry(), MapDialogRect(&dialog, {4, 40, 60, 30}));
}

TEST(DialogTemplate, ChildPageCreatedHiddenStaysHiddenWithItsParentShown)
{
    QWidget window;
    auto *page = new QWidget(&window);
    page->hide();
    CreateDialogFromTemplate(page, TEMPLATE, CustomFactory);
    window.show();
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(window.windowTitle(), QString());
}

/// What a word-wrapped static `width` dialog units wide, between two edits, shows of `text` set
/// into it, once its dialog has shown.
QString ShownBetweenTwoEdits(const QString &text, int width)
{
    constexpr int NAME = 2;
    const DlgItem items[] = {
        {1, DlgKind::Edit, "", 4, 4, width, 12, 0},
        {NAME, DlgKind::Static, "", 4, 18, width, 8, 0},
        {3, DlgKind::Edit, "", 4, 28, width, 12, 0},
    };
    QDialog dialog;
    CreateDialogFromTemplate(&dialog, {width + 8, 44, "", "Arial", 9, items});
    SetDlgItemText(&dialog, NAME, text);
    dialog.show();
    QCoreApplication::processEvents();
    return GetDlgItemText(&dialog, NAME);
}

/// A text written out as the characters a reader sees, one by one, and where each of them ends:
/// the only places where it may be cut. Listed by hand, as no segmenter is trusted to judge the
/// one that shortens it.
class WrittenOut
{
public:
    void Append(const QString &character)
    {
        m_text += character;
        m_ends.push_back(m_text.size());
    }
    const QString &Text() const { return m_text; }
    bool EndsACharacter(qsizetype at) const
    {
        return std::find(m_ends.begin(), m_ends.end(), at) != m_ends.end();
    }

private:
    QString m_text;
    std::vector<qsizetype> m_ends = {0}; // in code units
};

/// Shows `caption` between two edits too narrow for it, and expects it shortened in the middle
/// with the ellipsis between whole characters and some of its start kept.
void ExpectShortenedBetweenWholeCharacters(const WrittenOut &caption)
{
    const QString &text = caption.Text();
    for (int width = 40; width <= 64; width += 4) {
        SCOPED_TRACE(std::to_string(width) + " units");
        const QString shown = ShownBetweenTwoEdits(text, width);
        const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
        ASSERT_GE(ellipsis, 0) << "not shortened: " << shown.toStdString();
        const QString head = shown.left(ellipsis);
        const QString tail = shown.mid(ellipsis + 1);
        EXPECT_FALSE(head.isEmpty()) << "the fixture cuts no name: " << shown.toStdString();
        EXPECT_TRUE(text.startsWith(head) && caption.EndsACharacter(head.size()))
            << "cut after code unit " << head.size() << ": " << shown.toStdString();
        EXPECT_TRUE(text.endsWith(tail) && caption.EndsACharacter(text.size() - tail.size()))
            << "cut before code unit " << text.size() - tail.size() << ": " << shown.toStdString();
    }
}

/// A name as the characters a reader sees, repeated to make it long.
struct SName
{
    const char *what;
    std::vector<const char *> characters;
    int repeats;
    bool marksApart = false; // each character typed as its letter and its marks after it
};

WrittenOut Repeated(const SName &name)
{
    WrittenOut text;
    for (int r = 0; r < name.repeats; ++r) {
        for (const char *character : name.characters) {
            const QString typed = QString::fromUtf8(character);
            text.Append(name.marksApart ? typed.normalized(QString::NormalizationForm_D) : typed);
        }
    }
    return text;
}

TEST(DialogTemplate, AShortenedEmojiNameBesideThaiKeepsWholeCharacters)
{
    // Emoji names in a caption that ends in a Thai word, as every Thai caption does. A shortened
    // caption may never be cut inside a surrogate pair, between the two letters of a flag, before
    // a skin tone or a variation selector, inside a joined sequence, or between a Thai consonant
    // and its marks.
    const SName names[] = {
        {"flags", {"🇻🇳", "🇹🇭"}, 12},
        {"skin tones", {"👍🏿", "👋🏽"}, 12},
        {"a rainbow flag", {"🏳️‍🌈"}, 12},
        {"a family", {"👨‍👩‍👧"}, 12},
        {"microphones and notes", {"🎤", "🎵"}, 12},
        {"Thai and emoji",
         {"ไ", "ม", "ค์", "🎤", "ร้", "อ", "ง", "👍🏿", "🇹🇭", "🏳️‍🌈"},
         12},
    };
    const std::vector<const char *> thaiEnd = {" ", "ร", "ะ", "ดั", "บ", "เ", "สี",
                                               "ย", "ง", "เ", "ริ่", "ม", "ต้", "น"};
    for (const SName &name : names) {
        SCOPED_TRACE(name.what);
        WrittenOut caption = Repeated(name);
        for (const char *character : thaiEnd)
            caption.Append(QString::fromUtf8(character));
        ExpectShortenedBetweenWholeCharacters(caption);
    }
}

TEST(DialogTemplate, AShortenedNameKeepsWholeCharacters)
{
    // Names too long for a row between two edits, where most places between two code units
    // lie inside a character: Thai vowels and tone marks on their consonants, Vietnamese typed
    // with its marks as separate code points, emoji of two code units each, Thai beside emoji.
    const SName names[] = {
        {"Thai", {"ที่", "นี่", "โ", "น่", "น", "นั่", "น"}, 5},
        {"Vietnamese",
         {"N", "g", "u", "y", "ễ", "n", " ", "T", "h", "ị", " ", "H", "u", "y", "ề", "n",
          " ", "T", "r", "ư", "ờ", "n", "g", " ", "P", "h", "ư", "ợ", "n", "g", " "},
         2,
         true},
        {"emoji", {"M", "i", "c", " ", "🎤", "🎶"}, 12},
        {"Thai and emoji", {"ร้", "อ", "ง", " ", "🎤", "🎶", "🎵", " "}, 8},
    };
    for (const SName &name : names) {
        SCOPED_TRACE(name.what);
        ExpectShortenedBetweenWholeCharacters(Repeated(name));
    }
}

} // namespace
