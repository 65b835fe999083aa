// The main window as a user sees it, in every language and on every page: a fixed frame of the
// window's outer size, every text whole (the full height of the fonts that draw it, no text
// under 8 pt, every glyph drawn inside its room and clear of the control's other texts,
// captions inside their window and clear of their neighbours), and Qt's own texts in the
// tool's language where the system has them.

#include "app/dialogtexts.h"
#include "app/languages.h"
#include "app/v6dialog.h"
#include "controls/doublelabel.h"
#include "controls/xpbutton.h"
#include "pages/pagetexts.h"
#include "platform/dialogtemplate.h"
#include "res/resources.h"
#include "tests/app/dialogtest.h"
#include "tests/support/guiharness.h"
#include "tests/support/textink.h"
#include "tests/support/wait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int LANGUAGE_COMMAND[UI_LANGUAGE_COUNT] = {ID_LANGUAGE_CHINESE, ID_LANGUAGE_ENGLISH,
                                                     ID_LANGUAGE_THAI, ID_LANGUAGE_VIETNAMESE,
                                                     ID_LANGUAGE_INDONESIAN};

/// Names a user gives the music, microphone 1, microphone 2 and effect channels in a language.
struct SChannelNames
{
    int language;
    const char *names[4];
};

/// Names pasted by mistake, a few hundred characters long: too long for any caption by far.
constexpr char PASTED_MIXED[] =
    "杭州西湖区音乐城ไมโครโฟนเสียงร้องหลัก Giọng hát chính lead vocal 🎤👩🏽‍🎤 "
    "杭州西湖区音乐城ไมโครโฟนเสียงร้องหลัก Giọng hát chính lead vocal 🎤👩🏽‍🎤 "
    "杭州西湖区音乐城ไมโครโฟนเสียงร้องหลัก Giọng hát chính lead vocal 🎤👩🏽‍🎤 "
    "杭州西湖区音乐城ไมโครโฟนเสียงร้องหลัก Giọng hát chính lead vocal 🎤👩🏽‍🎤";
constexpr char PASTED_VIETNAMESE[] =
    "Nhạc nền phòng hát gia đình Hồ Chí Minh, loa chính bên trái của phòng tiệc cưới, "
    "Nhạc nền phòng hát gia đình Hồ Chí Minh, loa chính bên trái của phòng tiệc cưới, "
    "Nhạc nền phòng hát gia đình Hồ Chí Minh, loa chính bên trái của phòng tiệc cưới";

/// The height one line of `text` takes in `font`: the tallest ascent and the deepest descent
/// among the fonts that draw its characters.
int LineHeight(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return int(std::ceil(line.ascent() + line.descent()));
}

/// The texts a control paints, with the font it paints them in; empty for no text.
std::vector<std::pair<QString, QFont>> PaintedTexts(const QWidget *w)
{
    if (const auto *label = qobject_cast<const DoubleLabel *>(w)) {
        if (label->GetCaption().isEmpty() && label->GetValue().isEmpty())
            return {{label->text(), label->font()}};
        const QFont font = label->parentWidget()->font();
        return {{label->GetCaption(), font}, {label->GetValue(), font}};
    }
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return {{label->text(), label->font()}};
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return {{button->text(), button->font()}};
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return {{edit->text(), edit->font()}};
    return {};
}

/// The height a control gives its text.
int TextRoom(const QWidget *w)
{
    if (qobject_cast<const QLabel *>(w) != nullptr)
        return w->contentsRect().height();
    return w->height();
}

std::string Describe(const QWidget *w, const QString &text)
{
    return std::string(w->metaObject()->className()) + " " + std::to_string(GetDlgCtrlID(w)) + " \""
           + text.toStdString() + "\"";
}

/// Whether a font is drawn narrower than its family's normal width.
bool Narrowed(const QFont &font)
{
    return font.stretch() != QFont::AnyStretch && font.stretch() < 100;
}

/// Types `text` into `edit` as an input method commits it (as Thai and Vietnamese are typed).
void TypeAsInputMethod(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(edit, &typed);
}

class MainWindowLook : public ::testing::Test
{
protected:
    void SetUp() override { m_harness.Start(); }
    void TearDown() override
    {
        // The next window starts in Chinese, as a fresh config.ini has it.
        Window().SetLanguage(UI_LANG_CHINESE);
    }

    CV6Dialog &Window() { return m_harness.Window(); }

    /// Opens each dialog as a user does, from the menus, a tab or the window's background, in
    /// every language, and hands it shown to `look` before it is cancelled.
    void LookAtEveryDialogInEveryLanguage(const std::function<void(QDialog *)> &look)
    {
        struct SDialog
        {
            const char *name;
            std::function<void(GuiHarness &)> open;
        };
        const auto menu = [](int command) {
            return [command](GuiHarness &harness) { ASSERT_TRUE(harness.ClickMenu(command)); };
        };
        const SDialog dialogs[] = {
            {"volume limit", menu(ID_OPERATION_VOLUME_LIMIT)},
            {"factory permission", menu(ID_OPERATION_FACTORY_PERMISSION)},
            {"scene names", menu(ID_OPERATION_CHANGE_EFFECT_NAME)},
            {"channel name",
             [](GuiHarness &harness) {
                 QWidget *tab = GetDlgItem(&harness.Window(), IDC_TAB_FIRST + TAB_MIC1);
                 QTest::mouseDClick(tab, Qt::LeftButton, {}, tab->rect().center());
             }},
            {"title",
             [](GuiHarness &harness) {
                 QTest::mouseDClick(&harness.Window(), Qt::LeftButton, {},
                                    QPoint(2, harness.Window().height() - 2));
             }},
        };
        for (int language = 0; language < UI_LANGUAGE_COUNT; ++language) {
            ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[language]));
            for (const SDialog &dialog : dialogs) {
                SCOPED_TRACE(std::string(dialog.name) + " in language " + std::to_string(language));
                ScriptDialog(m_harness.Prompts(), [&look](QDialog *live) {
                    look(live);
                    live->reject();
                });
                dialog.open(m_harness);
                EXPECT_TRUE(m_harness.Prompts().ScriptDone());
            }
        }
        EXPECT_EQ(m_harness.Prompts().Unexpected(), 0);
    }

    /// Every visible control of the window and its shown page.
    std::vector<QWidget *> VisibleControls()
    {
        std::vector<QWidget *> controls;
        for (QWidget *w : Window().findChildren<QWidget *>()) {
            if (w->isVisible() && !w->isWindow())
                controls.push_back(w);
        }
        return controls;
    }

    /// Every visible text control of the window and its shown page.
    std::vector<QWidget *> TextControls()
    {
        std::vector<QWidget *> controls;
        for (QWidget *w : Window().findChildren<QWidget *>()) {
            if (w->isVisible() && !w->isWindow() && qobject_cast<QGroupBox *>(w) == nullptr
                && !PaintedTexts(w).empty())
                controls.push_back(w);
        }
        return controls;
    }

    GuiHarness m_harness;
};

// Every place of the window that shows a name a user gave, beyond the master strip: the channel
// pages' captions and the output's name, their drop-down lists and the scene selector.

/// The names a user gives the eight channel tabs, in tab order, in one language.
struct SLongNames
{
    const char *what;
    int language;
    const char *names[CHANNEL_TAB_COUNT];
};

const SLongNames LONG_NAMES[] = {
    {"Indonesian",
     UI_LANG_INDONESIAN,
     {"Musik latar belakang keluarga besar", "Mikrofon vokal utama ruang keluarga",
      "Suara kedua dekat televisi di ruang tamu", "Efek gema dan gaung ruang karaoke besar",
      "Pengeras suara utama kiri ruang besar", "Pengeras suara utama kanan ruang pesta",
      "Subwoofer di bawah panggung ruang besar", "Masukan telepon untuk para tamu pesta"}},
    {"Vietnamese",
     UI_LANG_VIETNAMESE,
     {"Nhạc nền phòng hát gia đình Hồ Chí Minh", "Micro giọng hát chính phòng khách lớn",
      "Giọng thứ hai gần ti vi trong nhà Ấm Áp", "Hiệu ứng vang và dội phòng karaoke lớn",
      "Loa chính bên trái của phòng hát lớn", "Loa chính bên phải của phòng tiệc cưới",
      "Loa siêu trầm dưới sân khấu phòng lớn", "Ngõ vào điện thoại cho khách dự tiệc"}},
    {"Thai",
     UI_LANG_THAI,
     {"ดนตรีประกอบคาราโอเกะห้องใหญ่ของครอบครัว", "ไมโครโฟนเสียงร้องหลักในห้องนั่งเล่น",
      "เสียงร้องที่สองใกล้โทรทัศน์ในห้องโถงใหญ่", "เอฟเฟกต์เสียงก้องห้องโถงคาราโอเกะใหญ่",
      "ลำโพงหลักด้านซ้ายของห้องร้องเพลงใหญ่", "ลำโพงหลักด้านขวาของห้องจัดเลี้ยงใหญ่",
      "ซับวูฟเฟอร์ใต้เวทีของห้องโถงใหญ่มาก", "ช่องต่อโทรศัพท์สำหรับแขกในงานเลี้ยง"}},
    {"Chinese",
     UI_LANG_CHINESE,
     {"卡拉OK背景音乐大厅左右主声道", "客厅主唱无线话筒一号特别长的名",
      "电视旁边第二个人声话筒特别长名", "大厅回声混响效果器特别长的名字",
      "大厅主音箱左声道特别长的名字一", "宴会厅主音箱右声道特别长名字二",
      "舞台下面的低音炮特别长的名字三", "客人手机输入通道特别长的名字四"}},
    {"English",
     UI_LANG_ENGLISH,
     {"Background music for the big family room", "Lead vocal microphone of the living room",
      "Second voice near the TV in the guest hall", "Echo and reverb of the large karaoke hall",
      "Main speakers left in the large family hall", "Main speakers right of the wedding party",
      "Subwoofer under the stage of the big hall", "Phone input for the guests at the party"}},
    {"emoji",
     UI_LANG_ENGLISH,
     {"🎵🎶🎸🥁🎹🎺🎻🎷🎼🎵🎶🎸🥁🎹",
      "🎤👩🏽‍🎤🇻🇳👍🏿🎤🏳️‍🌈🎤👨‍👩‍👧‍👦🎤🗣"
      "️"
      "🎤",
      "🎙️👨🏻‍🎤🇹🇭👋🏽🎙️🏳️‍🌈🎙️👨‍👩‍👧🎙️"
      "💬"
      "🎙"
      "️",
      "✨🌊🔁🔊✨🌊🔁🔊✨🌊🔁🔊✨🌊", "🔈⬅️🏠🎉🔈⬅️🏠🎉🔈⬅️🏠🎉🔈⬅️",
      "🔈➡️🏠🎊🔈➡️🏠🎊🔈➡️🏠🎊🔈➡️",
      "🔉⬇️🎚️🥁🔉⬇️🎚️🥁🔉⬇️🎚️🥁", "📱🎧📲🎶📱🎧📲🎶📱🎧📲🎶📱"}},
    {"Thai with emoji",
     UI_LANG_THAI,
     {"🎵ดนตรีประกอบ🇹🇭คาราโอเกะ👍🏿ห้อง"
      "ใ"
      "ห"
      "ญ"
      "่"
      "🎶",
      "🎤ไมค์ร้องนำ👩🏽‍🎤ห้องนั่งเล่นของบ้า"
      "น"
      "🏳"
      "️"
      "‍"
      "🌈",
      "🎙️ไมค์ที่สอง👋🏽ใกล้โทรทัศน์ในห้อง"
      "โ"
      "ถ"
      "ง"
      "🇹"
      "🇭",
      "✨เสียงก้อง🌊ห้องโถงคาราโอเกะใหญ่🔁", "🔈ลำโพงซ้าย🏠ห้องร้องเพลงใหญ่🎉", "🔈ลำโพงขวา🏠ห้องจัดเลี้ยงใหญ่🎊",
      "🔉ซับวูฟเฟอร์🥁ใต้เวทีห้องโถง⬇️",
      "📱โทรศัพท์แขก🎧ในงานเลี้ยงใหญ่📲"}},
};

constexpr QChar ELLIPSIS(0x2026);

char32_t CodePointAt(const QString &text, qsizetype at)
{
    if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

char32_t CodePointBefore(const QString &text, qsizetype at)
{
    if (at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
    return text[at - 1].unicode();
}

bool IsRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

/// Whether a cut of `text` before code unit `at` parts no character a reader sees: no mark from
/// its letter (Thai vowels and tone marks, Thai sara am, variation selectors), no skin tone, tag
/// or joined emoji from what it belongs to, no flag's two letters, no surrogate pair.
bool IsCharacterEnd(const QString &text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return true;
    if (text[at].isLowSurrogate())
        return false;
    constexpr char32_t JOINER = 0x200D;
    constexpr char32_t THAI_SARA_AM = 0x0E33;
    const char32_t next = CodePointAt(text, at);
    const QChar::Category category = QChar::category(next);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing || next == JOINER || next == THAI_SARA_AM
        || CodePointBefore(text, at) == JOINER || (next >= 0x1F3FB && next <= 0x1F3FF)
        || (next >= 0xE0020 && next <= 0xE007F))
        return false;
    if (!IsRegionalIndicator(next))
        return true;
    int indicatorsBefore = 0;
    for (qsizetype i = at; i >= 2 && IsRegionalIndicator(CodePointBefore(text, i)); i -= 2)
        ++indicatorsBefore;
    return indicatorsBefore % 2 == 0;
}

/// Whether `shown` is `before + name + after`, or that with the middle of the name left out for
/// one ellipsis between whole characters: what is said of the name stays whole.
::testing::AssertionResult ShowsTheName(const QString &shown, const QString &before,
                                        const QString &name, const QString &after)
{
    if (shown == before + name + after)
        return ::testing::AssertionSuccess();
    const auto failure = [&](const char *why) {
        return ::testing::AssertionFailure() << '"' << shown.toStdString() << "\" " << why << " \""
                                             << (before + name + after).toStdString() << '"';
    };
    if (shown.size() < before.size() + after.size() || !shown.startsWith(before)
        || !shown.endsWith(after))
        return failure("lost what it says of the name in");
    const QString kept = shown.mid(before.size(), shown.size() - before.size() - after.size());
    const qsizetype ellipsis = kept.indexOf(ELLIPSIS);
    if (ellipsis < 0 || kept.indexOf(ELLIPSIS, ellipsis + 1) >= 0)
        return failure("is neither whole nor shortened once in the name of");
    const QString head = kept.left(ellipsis);
    const QString tail = kept.mid(ellipsis + 1);
    if (!name.startsWith(head) || !name.endsWith(tail) || head.size() + tail.size() >= name.size())
        return failure("keeps other than the start and end of the name of");
    if (!IsCharacterEnd(name, head.size()) || !IsCharacterEnd(name, name.size() - tail.size()))
        return failure("parts a character of the name of");
    return ::testing::AssertionSuccess();
}

/// Names a channel as a user does: a double click on its tab, the name typed through the input
/// method, Enter.
void RenameTab(GuiHarness &harness, int tab, const QString &name)
{
    ScriptDialog(harness.Prompts(), [&](QDialog *live) {
        auto *edit = qobject_cast<QLineEdit *>(GetDlgItem(live, 602));
        TypeAsInputMethod(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QWidget *tabButton = GetDlgItem(&harness.Window(), IDC_TAB_FIRST + tab);
    QTest::mouseDClick(tabButton, Qt::LeftButton, {}, tabButton->rect().center());
    ASSERT_TRUE(harness.Prompts().ScriptDone());
}

/// Names scenes from `firstScene` on in the open scene-name dialog as a user does: the scene's
/// slot clicked, the name typed through the input method, Modify clicked.
void NameScenes(QDialog *live, int firstScene, std::span<const char *const> names)
{
    for (std::size_t n = 0; n < names.size(); ++n) {
        QWidget *slot = GetDlgItem(live, 604 + firstScene - 1 + int(n));
        QTest::mouseClick(slot, Qt::LeftButton, {}, slot->rect().center());
        auto *edit = qobject_cast<QLineEdit *>(GetDlgItem(live, 603));
        edit->setFocus();
        TypeAsInputMethod(edit, QString::fromUtf8(names[n]));
        QWidget *modify = GetDlgItem(live, 620);
        QTest::mouseClick(modify, Qt::LeftButton, {}, modify->rect().center());
    }
}

/// Names the music, microphone 1, microphone 2 and effect channels as a user does.
void RenameChannels(GuiHarness &harness, const char *const (&names)[4])
{
    for (int tab = 0; tab < 4; ++tab)
        ASSERT_NO_FATAL_FAILURE(RenameTab(harness, tab, QString::fromUtf8(names[tab])));
}

/// The channel page the window shows.
QWidget *ShownPage(const CV6Dialog &window)
{
    for (QWidget *w : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisible() && w->size() == QSize(PAGE_WIDTH, PAGE_HEIGHT))
            return w;
    }
    return nullptr;
}

/// The caption a two-part label draws, each of its runs at 8 pt or more.
QString DrawnCaption(DoubleLabel *label)
{
    QString caption;
    for (const DrawnText &run : DrawnTexts(label)) {
        EXPECT_GE(QFontInfo(run.font).pointSizeF(), 8.0) << run.text.toStdString();
        if (run.text != label->GetValue())
            caption += run.text;
    }
    return caption;
}

/// A drop-down list as a user meets it closed: it takes no typing, and shows its current entry
/// on one line inside its field, at 8 pt or more, whole or shortened in the name only.
void ExpectTheClosedListShows(QComboBox *list, const QString &before, const QString &name)
{
    EXPECT_FALSE(list->isEditable());
    EXPECT_THAT(CutTexts(list), ::testing::IsEmpty());
    QStyleOptionComboBox option;
    option.initFrom(list);
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    const std::vector<DrawnText> drawn = DrawnTexts(list);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(ShowsTheName(drawn[0].text, before, name, {}));
    EXPECT_GE(QFontInfo(drawn[0].font).pointSizeF(), 8.0);
    EXPECT_TRUE(QRectF(field).contains(drawn[0].ink))
        << drawn[0].text.toStdString() << " outside the field";
}

/// Opens a drop-down list with a click, as a user does: the open list lies on the screen and
/// shows every entry it draws whole. Escape closes it again.
void ExpectTheOpenListShowsWholeEntries(QComboBox *list)
{
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rect().center());
    QAbstractItemView *view = list->view();
    ASSERT_TRUE(WaitFor([view] { return view->isVisible(); }));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    const std::vector<DrawnText> drawn = DrawnTexts(view->viewport());
    EXPECT_FALSE(drawn.empty());
    for (const DrawnText &entry : drawn) {
        EXPECT_TRUE(entries.contains(entry.text)) << entry.text.toStdString() << " is not whole";
        EXPECT_GE(QFontInfo(entry.font).pointSizeF(), 8.0);
    }
    EXPECT_THAT(CutTexts(view->viewport()), ::testing::IsEmpty());
    EXPECT_TRUE(list->screen()->availableGeometry().contains(view->window()->geometry()));
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([view] { return !view->isVisible(); }));
}

TEST_F(MainWindowLook, NamesOnTheChannelPagesAreWholeOrShortenedInTheNameAlone)
{
    // The output pages, the OTG page and the microphone pages with every channel named as users
    // name them: each caption keeps its route word and side word or its gain word and only the
    // name is shortened, no two route captions of a page read the same, the output's name stays
    // on one line of its label, and the lists are drop-down lists whose open list shows whole
    // names.
    constexpr int OUT_ROUTES[] = {734, 737, 704, 707, 710, 713};
    constexpr int OTG_ROUTES[] = {686, 689, 692, 695, 698, 701};
    constexpr int ROUTE_SOURCES[] = {TAB_MIC1,   TAB_MIC2,  TAB_EFFECT,
                                     TAB_EFFECT, TAB_MUSIC, TAB_MUSIC};
    constexpr int CROSSOVER_LISTS[] = {720, 722, 727, 729};
    for (const SLongNames &c : LONG_NAMES) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab)
            ASSERT_NO_FATAL_FAILURE(RenameTab(m_harness, tab, QString::fromUtf8(c.names[tab])));
        const auto name = [&c](int tab) { return QString::fromUtf8(c.names[tab]); };
        const auto word = [&c](const LangText &text) { return LangString(text, c.language); };
        const QString sides[] = {{},
                                 {},
                                 word(ROUTE_LEFT_WORD),
                                 word(ROUTE_RIGHT_WORD),
                                 word(ROUTE_LEFT_WORD),
                                 word(ROUTE_RIGHT_WORD)};
        for (int tab : {TAB_MIC1, TAB_MIC2, TAB_MAIN_OUT1, TAB_MAIN_OUT2, TAB_BASS_OUT, TAB_OTG}) {
            SCOPED_TRACE("tab " + std::to_string(tab));
            m_harness.ClickTab(ChannelTab(tab));
            QWidget *page = ShownPage(Window());
            ASSERT_NE(page, nullptr);
            for (QWidget *w : page->findChildren<QWidget *>()) {
                if (w->isVisible()) {
                    EXPECT_THAT(CutTexts(w), ::testing::IsEmpty()) << Describe(w, GetWindowText(w));
                }
            }
            const auto expectTheLinkList = [&](int id, int firstTab) {
                auto *list = qobject_cast<QComboBox *>(GetDlgItem(page, id));
                ASSERT_NE(list, nullptr);
                ExpectTheClosedListShows(list, {}, name(firstTab + list->currentIndex()));
                ExpectTheOpenListShowsWholeEntries(list);
            };
            if (tab == TAB_MIC1 || tab == TAB_MIC2) {
                expectTheLinkList(708, TAB_MIC1);
                continue;
            }

            QStringList routes;
            for (int row = 0; row < 6; ++row) {
                auto *label = qobject_cast<DoubleLabel *>(
                    GetDlgItem(page, tab == TAB_OTG ? OTG_ROUTES[row] : OUT_ROUTES[row]));
                ASSERT_NE(label, nullptr);
                const QString caption = DrawnCaption(label);
                EXPECT_TRUE(ShowsTheName(caption, word(ROUTE_WORD), name(ROUTE_SOURCES[row]),
                                         sides[row] + u':'));
                EXPECT_FALSE(routes.contains(caption)) << caption.toStdString() << " twice";
                routes << caption;
            }
            if (tab == TAB_OTG)
                continue;
            auto *gain = qobject_cast<DoubleLabel *>(GetDlgItem(page, 693));
            const bool dB = gain->GetValue().endsWith(QLatin1String("dB"));
            EXPECT_TRUE(ShowsTheName(DrawnCaption(gain), {}, name(tab),
                                     word(dB ? GAIN_WORD : VOLUME_WORD)));

            QWidget *outputName = GetDlgItem(page, 695);
            const std::vector<DrawnText> lines = DrawnTexts(outputName);
            EXPECT_EQ(lines.size(), 1u) << "the output's name takes more than one line";
            for (const DrawnText &line : lines) {
                EXPECT_TRUE(ShowsTheName(line.text, {}, name(tab), {}));
                EXPECT_GE(QFontInfo(line.font).pointSizeF(), 8.0);
            }

            for (int id : CROSSOVER_LISTS)
                EXPECT_FALSE(qobject_cast<QComboBox *>(GetDlgItem(page, id))->isEditable()) << id;
            if (tab != TAB_BASS_OUT)
                expectTheLinkList(732, TAB_MAIN_OUT1);
        }
    }
}

TEST_F(MainWindowLook, ChannelTabsShowTheirNamesInThePartThatShows)
{
    // Each tab lies over the end of the one before. Every tab's name, whole or its start and an
    // ellipsis, is drawn where the tab shows, none of it under the next tab; also short names of
    // capitals whose marks stack above the line.
    const SLongNames capitals = {"Vietnamese capitals",
                                 UI_LANG_VIETNAMESE,
                                 {"ẤM ÁP", "Ẫy", "ẤM ÁP QUÁ ĐỖ ỖI ẤM ÁP", "Ỗ", "ỄNH ƯƠNG", "Ẫy Ỗ",
                                  "ẦM ẦM ẬP ẬP ỖI ỖI ẪY ẪY", "ỒN"}};
    std::vector<SLongNames> cases(std::begin(LONG_NAMES), std::end(LONG_NAMES));
    cases.push_back(capitals);
    for (const SLongNames &c : cases) {
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab)
            ASSERT_NO_FATAL_FAILURE(RenameTab(m_harness, tab, QString::fromUtf8(c.names[tab])));
        // The tabs take the new names when the language is chosen again.
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        QCoreApplication::processEvents();
        for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab) {
            auto *button = qobject_cast<CXPButton *>(GetDlgItem(&Window(), IDC_TAB_FIRST + tab));
            ASSERT_NE(button, nullptr);
            const QString name = QString::fromUtf8(c.names[tab]);
            SCOPED_TRACE(std::string(c.what) + " tab " + std::to_string(tab) + ": "
                         + name.toStdString());
            QString shown;
            for (const DrawnText &run : DrawnTexts(button))
                shown += run.text;
            EXPECT_TRUE(ShowsTheName(shown, {}, name, {}));
            EXPECT_TRUE(!shown.contains(ELLIPSIS) || shown.endsWith(ELLIPSIS))
                << shown.toStdString() << " is not shortened at its end";
            EXPECT_THAT(CutTexts(button), ::testing::IsEmpty());
            const QRect hidden =
                HiddenText(button, ResourceBitmap(int(button->FaceId())).toImage());
            EXPECT_TRUE(hidden.isEmpty())
                << shown.toStdString() << " drawn under the next tab from x " << hidden.left()
                << " to " << hidden.right();
        }
    }
}

TEST_F(MainWindowLook, TheSceneSelectorKeepsTheSceneNumberWholeWithLongSceneNames)
{
    // Scenes 7 to 14 named through the scene-name dialog, as users name them: the selector shows
    // each one's number whole before its name, whole or shortened, and the open list every
    // entry whole.
    constexpr int FIRST_SCENE = 7;
    auto *selector = qobject_cast<QComboBox *>(GetDlgItem(&Window(), IDC_SCENE_COMBO));
    for (const SLongNames &c : LONG_NAMES) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        ScriptDialog(
            m_harness.Prompts(),
            [&c](QDialog *live) {
                NameScenes(live, FIRST_SCENE, c.names);
                live->reject();
            },
            CHANNEL_TAB_COUNT);
        ASSERT_TRUE(m_harness.ClickMenu(ID_OPERATION_CHANGE_EFFECT_NAME));
        ASSERT_TRUE(m_harness.Prompts().ScriptDone());
        // The selector takes the new names when the language is chosen again.
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        ExpectTheOpenListShowsWholeEntries(selector);
        selector->setFocus();
        QTest::keyClick(selector, Qt::Key_Home);
        for (int n = 0; n < CHANNEL_TAB_COUNT; ++n) {
            const int scene = FIRST_SCENE + n;
            while (selector->currentIndex() < scene - 1)
                QTest::keyClick(selector, Qt::Key_Down);
            SCOPED_TRACE("scene " + std::to_string(scene));
            ExpectTheClosedListShows(selector, QString::number(scene) + u'-',
                                     QString::fromUtf8(c.names[n]));
        }
    }
    EXPECT_EQ(m_harness.Prompts().Unexpected(), 0);
}

TEST_F(MainWindowLook, TheFrameIsFixedAndTheWindowIsItsOuterSize)
{
    CV6Dialog &window = Window();
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // The frame the platform reports is part of the 1280 x 726; the client is no taller than
    // the menu and the template need.
    // Under a window manager the frame arrives some time after the window shows.
    ASSERT_TRUE(WaitFor([&] { return window.frameGeometry().width() > window.geometry().width(); }))
        << "the platform reports no frame";
    EXPECT_EQ(window.frameGeometry().width(), MAIN_WINDOW_WIDTH);
    EXPECT_LE(window.frameGeometry().height(), MAIN_WINDOW_HEIGHT);

    const QSize client = window.size();
    window.resize(client + QSize(300, 200));
    window.resize(client - QSize(300, 200));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), client);

    // Nothing of the template lies outside the client or under the menu bar, Save, Load and
    // Connect included, and no band is left empty under the status row.
    int lowest = 0;
    for (QWidget *w : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() || GetDlgCtrlID(w) == 0)
            continue;
        EXPECT_TRUE(window.rect().contains(w->geometry())) << GetDlgCtrlID(w);
        EXPECT_GT(w->geometry().top(), window.MenuBar()->geometry().bottom()) << GetDlgCtrlID(w);
        lowest = std::max(lowest, w->geometry().bottom());
    }
    const int margin = MapDialogRect(&window, {0, 0, 0, 8}).height();
    EXPECT_LE(window.height() - lowest, 2 * margin);
}

TEST_F(MainWindowLook, EveryTextIsWholeInEveryLanguageOnEveryPage)
{
    for (int language = 0; language < UI_LANGUAGE_COUNT; ++language) {
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[language]));
        for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab) {
            m_harness.ClickTab(ChannelTab(tab));
            SCOPED_TRACE("language " + std::to_string(language) + " tab " + std::to_string(tab));
            for (QWidget *w : TextControls()) {
                for (const auto &[text, font] : PaintedTexts(w)) {
                    if (text.isEmpty())
                        continue;
                    EXPECT_GE(TextRoom(w), LineHeight(text, font)) << Describe(w, text);
                    EXPECT_GE(QFontInfo(font).pointSizeF(), 8.0) << Describe(w, text);
                }
            }
            for (QWidget *w : VisibleControls())
                EXPECT_THAT(CutTexts(w), ::testing::IsEmpty()) << Describe(w, GetWindowText(w));
        }
    }
}

TEST_F(MainWindowLook, EveryDialogsTextIsWholeInEveryLanguage)
{
    LookAtEveryDialogInEveryLanguage([](QDialog *live) {
        for (QWidget *w : live->findChildren<QWidget *>()) {
            if (w->isVisible() && !w->isWindow()) {
                EXPECT_THAT(CutTexts(w), ::testing::IsEmpty()) << Describe(w, GetWindowText(w));
            }
        }
    });
}

TEST_F(MainWindowLook, OneLineDialogTextsSitAtTheTopOfTheirPlace)
{
    // A word-wrapped static whose text takes one line draws it where a plain static of its
    // template place draws it: at the top of that place, grown to a full line about its middle.
    LookAtEveryDialogInEveryLanguage([](QDialog *live) {
        for (auto *label : live->findChildren<QLabel *>()) {
            const QString text = label->text();
            const std::vector<DrawnText> drawn = DrawnTexts(label);
            if (!label->isVisible() || !label->wordWrap() || drawn.size() != 1)
                continue;
            QRect place = MapDialogRect(live, GetDlgItemTemplateRect(label));
            const int grow = std::max(0, FullLineHeight(label->font()) - place.height());
            place.adjust(0, -(grow / 2), 0, grow - grow / 2);
            QLabel plain(text);
            plain.setTextFormat(Qt::PlainText);
            plain.setFont(label->font());
            plain.setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
            plain.setFrameStyle(label->frameStyle());
            plain.setGeometry(place);
            const std::vector<DrawnText> expected = DrawnTexts(&plain);
            ASSERT_EQ(expected.size(), 1u) << Describe(label, text);
            EXPECT_EQ(drawn[0].ink.top() + label->y(), expected[0].ink.top() + place.y())
                << Describe(label, text);
        }
    });
}

/// Whether `shown` names both microphones, `first` + "\\" + `second` + `after`, each name whole
/// or shortened on its own as ShowsTheName judges it, the backslash between them and what
/// follows whole; a name of a few characters beside a longer one stays whole.
::testing::AssertionResult ShowsBothMicrophones(const QString &shown, const QString &first,
                                                const QString &second, const QString &after)
{
    constexpr qsizetype SHORT_NAME = 8; // code units
    const qsizetype separator = shown.indexOf(u'\\');
    if (separator < 0)
        return ::testing::AssertionFailure()
               << '"' << shown.toStdString() << "\" lost the backslash between the names";
    const QString shownFirst = shown.left(separator);
    const QString shownSecond = shown.mid(separator + 1);
    if (const auto judged = ShowsTheName(shownFirst, {}, first, {}); !judged)
        return judged;
    if (const auto judged = ShowsTheName(shownSecond, {}, second, after); !judged)
        return judged;
    if ((first.size() <= SHORT_NAME && shownFirst != first)
        || (second.size() <= SHORT_NAME && shownSecond != second + after))
        return ::testing::AssertionFailure()
               << '"' << shown.toStdString() << "\" shortens a short name beside a long one";
    return ::testing::AssertionSuccess();
}

TEST_F(MainWindowLook, VolumeLimitCaptionsStayInTheirRowsWithLongChannelNames)
{
    // Channel names as a user gives them, in music, microphone 1, microphone 2, effect order;
    // the last Indonesian one is a single word too long for any row. However long the names,
    // each row still says whether it is the start or the maximum: only the names are shortened.
    // The microphone rows name both microphones, each name shortened on its own, the longer
    // first, so that a short name beside a long one stays whole.
    const SChannelNames cases[] = {
        {UI_LANG_ENGLISH,
         {"Background Karaoke Music", "Lead Vocal", "Second Vocal Microphone Long",
          "Large Hall Echo Effect"}},
        {UI_LANG_VIETNAMESE,
         {"Nhạc Nền Karaoke Phòng Lớn", "Giọng Hát Chính", "Micro Giọng Hát Thứ Hai Dài",
          "Hiệu Ứng Vang Phòng Lớn"}},
        {UI_LANG_INDONESIAN,
         {"Musik Latar Karaoke Panjang", "Vokal Utama", "Mikrofon Vokal Kedua Panjang",
          "EfekGemaRuanganBesarSekaliPanjangSekali"}},
        {UI_LANG_CHINESE,
         {"卡拉OK背景音乐大厅声道", "主唱话筒", "第二个人声话筒特别长的名字",
          "大厅回声混响效果器"}},
        {UI_LANG_THAI,
         {"ดนตรีประกอบคาราโอเกะห้องใหญ่", "เสียงร้องหลัก", "ไมโครโฟนเสียงร้องที่สองยาวมาก",
          "เอฟเฟกต์เสียงก้องห้องโถงใหญ่"}},
        // Names long enough to be shortened, of emoji and of Thai mixed with emoji.
        {UI_LANG_VIETNAMESE,
         {"🇻🇳👍🏿🏳️‍🌈🇻🇳👍🏿🏳️‍🌈🇻🇳👍🏿🏳️‍🌈🇻🇳👍🏿"
          "🏳"
          "️"
          "‍"
          "🌈",
          "Nhạc nền phòng hát gia đình Hồ Chí Minh", "🎤🎤🎤🎤🎤🎤🎤🎤🎤🎤🎤🎤🎤🎤",
          "Hiệu ứng vang phòng lớn gia đình Hồ Chí Minh"}},
        {UI_LANG_ENGLISH,
         {"Background karaoke music of the big hall",
          "🎤👍🏿🎤👍🏿🎤👍🏿🎤👍🏿🎤👍🏿🎤👍🏿",
          "Second vocal microphone of the big hall",
          "🏳️‍🌈🏳️‍🌈🏳️‍🌈🏳️‍🌈🏳️‍🌈🏳️‍🌈🏳️‍🌈"
          "🏳"
          "️"
          "‍"
          "🌈"}},
        {UI_LANG_THAI,
         {"ไมค์🎤ร้อง👍🏿เพลง🇹🇭ดัง🏳️‍🌈มากที่สุดในห้อ"
          "ง"
          "น"
          "ี"
          "้",
          "ดนตรีประกอบคาราโอเกะห้องใหญ่มาก", "เสียงร้องหลักที่ดังที่สุด🎤🎤🎤", "เอฟเฟกต์เสียงก้องห้องโถงใหญ่🎵🎵"}},
        {UI_LANG_INDONESIAN,
         {"Musik latar belakang keluarga besar", "Vokal utama keluarga besar sekali",
          "Mikrofon kedua keluarga besar sekali", "EfekGemaRuanganBesarSekaliPanjangSekali"}},
        {UI_LANG_CHINESE,
         {"卡拉OK背景音乐大厅声道特别长", "主唱话筒特别长的名字", "第二个人声话筒特别长的名字",
          "大厅回声混响效果器特别长"}},
        // Both microphones of 40 characters, and a short name beside a long one.
        {UI_LANG_ENGLISH,
         {"Music", "Zanzibar karaoke lead vocal microphone L",
          "Zanzibar karaoke duet vocal microphone R", "Echo"}},
        {UI_LANG_INDONESIAN,
         {"Musik", "Vokal", "MikrofonVokalKeduaKeluargaBesarSekaliPanjang", "Efek"}},
        {UI_LANG_VIETNAMESE,
         {"Nhạc", "Micro giọng hát chính phòng khách lớn Ấm Áp nhà hàng tiệc cưới Hồ Chí Minh",
          "Micro 2", "Vang"}},
        {UI_LANG_THAI,
         {"ดนตรี", "ไมค์", "🎤ไมค์ร้องนำ👩🏽‍🎤ห้องนั่งเล่นของบ้านใหญ่🇹🇭🎵",
          "เสียงก้อง"}},
        {UI_LANG_THAI,
         {"ดนตรี", "ไมโครโฟนเสียงร้องหลักในห้องนั่งเล่นใหญ่",
          "🎙️ไมค์ที่สอง👋🏽ใกล้โทรทัศน์ในห้องโถง🇹🇭", "เสียงก้อง"}},
        {UI_LANG_CHINESE,
         {"音乐", "客厅主唱无线话筒一号特别长的名字客厅主唱无线话筒一号特别长的名字大厅主唱话筒一号",
          "话筒二", "回声"}},
        {UI_LANG_ENGLISH,
         {"Music", "🎤🎵🎸🥁🎹🎺🎻🎷🎼🎤🎵🎸🥁🎹🎺🎻🎷🎼🎤🎵",
          "🎙️👨🏻‍🎤🇹🇭👋🏽🎙️🏳️‍🌈🎙️👨‍👩‍👧🎙️💬🎙️👍🏿🎙️", "Echo"}},
        // Names pasted by mistake, beside short ones and each other.
        {UI_LANG_CHINESE, {PASTED_MIXED, "主唱", PASTED_VIETNAMESE, "回声"}},
        {UI_LANG_THAI, {"ดนตรี", PASTED_MIXED, PASTED_MIXED, PASTED_VIETNAMESE}},
        {UI_LANG_VIETNAMESE, {PASTED_VIETNAMESE, "Micro 1", PASTED_MIXED, "Vang"}},
    };
    constexpr int CAPTIONS[] = {600, 601, 604, 605, 602, 603}; // rows from the top
    constexpr int FIRST_ROW_TOP = 13;                          // dialog units
    constexpr int ROW_PITCH = 19;
    constexpr int CAPTION_HEIGHT = 16;
    constexpr int BUTTONS_TOP = 133;
    for (const SChannelNames &c : cases) {
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        ASSERT_NO_FATAL_FAILURE(RenameChannels(m_harness, c.names));
        SCOPED_TRACE("language " + std::to_string(c.language));
        ScriptDialog(m_harness.Prompts(), [&](QDialog *live) {
            // Each caption's ink, in the dialog's coordinates, lies between the captions of
            // the rows above and below as the template places them (the dialog's top above
            // the first row, OK and Cancel below the last), and in its own control.
            std::vector<QRectF> inks;
            const int rows = int(std::size(CAPTIONS));
            for (int row = 0; row < rows; ++row) {
                auto *caption = qobject_cast<QLabel *>(GetDlgItem(live, CAPTIONS[row]));
                SCOPED_TRACE(caption->text().toStdString());
                const int top = FIRST_ROW_TOP + ROW_PITCH * row;
                const int bandTop = row == 0 ? 0 : top - ROW_PITCH + CAPTION_HEIGHT;
                const int bandBottom = row == rows - 1 ? BUTTONS_TOP : top + ROW_PITCH;
                const QRect band = MapDialogRect(live, {0, bandTop, 1, bandBottom - bandTop});
                EXPECT_THAT(CutTexts(caption), ::testing::IsEmpty());
                EXPECT_GE(QFontInfo(caption->font()).pointSizeF(), 8.0);
                QRectF ink;
                QString shown;
                for (const DrawnText &line : DrawnTexts(caption)) {
                    ink |= line.ink.translated(caption->pos());
                    shown += line.text;
                }
                ASSERT_FALSE(ink.isEmpty());
                const QString word = LangString(
                    row % 2 ? TEXT_VOLLIMIT_MAX_WORD : TEXT_VOLLIMIT_START_WORD, c.language);
                // The lines drawn are the caption's text, broken at a blank.
                EXPECT_EQ(QString(shown).remove(u' '), caption->text().remove(u' '));
                EXPECT_TRUE(shown.remove(u' ').endsWith(QString(word).remove(u' ')))
                    << shown.toStdString();
                if (row / 2 == 1) {
                    EXPECT_TRUE(
                        ShowsBothMicrophones(caption->text(), QString::fromUtf8(c.names[TAB_MIC1]),
                                             QString::fromUtf8(c.names[TAB_MIC2]), u' ' + word));
                }
                if (shown.contains(QChar(0x2026))) {
                    EXPECT_FALSE(Narrowed(caption->font()));
                }
                EXPECT_GE(ink.top(), band.top());
                EXPECT_LE(ink.bottom(), band.bottom() + 1);
                for (const QRectF &above : inks)
                    EXPECT_FALSE(ink.intersects(above));
                inks.push_back(ink);
            }
            live->reject();
        });
        ASSERT_TRUE(m_harness.ClickMenu(ID_OPERATION_VOLUME_LIMIT));
        EXPECT_TRUE(m_harness.Prompts().ScriptDone());
    }
    EXPECT_EQ(m_harness.Prompts().Unexpected(), 0);
}

TEST_F(MainWindowLook, AMicrophoneRowThatWrapsKeepsTheMostOfEachNameThatFits)
{
    // Two long Chinese microphone names in the Thai start row, which wraps: the names shortened
    // to two characters each fit on one line, to three or four on neither one line nor two, and
    // to five to eight on two lines. Each name keeps the most that fits.
    const char *const first = "杭州西湖区湖滨银泰音乐城无线手持一号";
    const char *const second = "苏州园林评弹小剧场领唱头戴式二号";
    constexpr int START_ROW = 604;
    constexpr int LEAST_KEPT = 6; // of each name, whose characters are one code unit each
    ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[UI_LANG_THAI]));
    ASSERT_NO_FATAL_FAILURE(RenameTab(m_harness, TAB_MIC1, QString::fromUtf8(first)));
    ASSERT_NO_FATAL_FAILURE(RenameTab(m_harness, TAB_MIC2, QString::fromUtf8(second)));
    ScriptDialog(m_harness.Prompts(), [&](QDialog *live) {
        auto *caption = qobject_cast<QLabel *>(GetDlgItem(live, START_ROW));
        const QString shown = caption->text();
        SCOPED_TRACE(shown.toStdString());
        const QString after = u' ' + LangString(TEXT_VOLLIMIT_START_WORD, UI_LANG_THAI);
        ASSERT_TRUE(ShowsBothMicrophones(shown, QString::fromUtf8(first), QString::fromUtf8(second),
                                         after));
        EXPECT_THAT(CutTexts(caption), ::testing::IsEmpty());
        EXPECT_GE(QFontInfo(caption->font()).pointSizeF(), 8.0);
        const qsizetype separator = shown.indexOf(u'\\');
        ASSERT_GE(separator, 0);
        const QString kept[] = {shown.left(separator),
                                shown.mid(separator + 1).chopped(after.size())};
        for (const QString &name : kept)
            EXPECT_GE(QString(name).remove(ELLIPSIS).size(), LEAST_KEPT) << name.toStdString();
        live->reject();
    });
    ASSERT_TRUE(m_harness.ClickMenu(ID_OPERATION_VOLUME_LIMIT));
    EXPECT_TRUE(m_harness.Prompts().ScriptDone());
    EXPECT_EQ(m_harness.Prompts().Unexpected(), 0);
}

TEST_F(MainWindowLook, MasterStripCaptionsAreWholeWithLongChannelNames)
{
    // The captions beside the four master faders are the channel names a user gives, of any
    // length: every line drawn lies inside its caption and clear of the strip's other controls,
    // and what is shown is the whole name or its start and end around an ellipsis.
    const SChannelNames cases[] = {
        {UI_LANG_INDONESIAN,
         {"Musik latar belakang keluarga besar", "Vokal", "Mikrofon kedua",
          "EfekGemaRuanganBesarSekaliPanjangSekali"}},
        {UI_LANG_VIETNAMESE,
         {"Nhạc nền phòng hát Hồ Chí Minh", "Giọng Hát Chính Ấn Tượng", "Micro Thứ Hai",
          "Hiệu Ứng Vang Phòng Lớn"}},
        {UI_LANG_THAI,
         {"ดนตรีประกอบคาราโอเกะห้องใหญ่", "เสียงร้องหลักที่ดังที่สุด", "ไมค์", "เอฟเฟกต์เสียงก้องห้องโถงใหญ่"}},
        {UI_LANG_ENGLISH,
         {"Background Karaoke Music", "Lead", "Second Vocal Microphone Long", "Echo"}},
        {UI_LANG_CHINESE,
         {"卡拉OK背景音乐大厅声道", "主唱话筒", "第二个人声话筒特别长的名字", "效果"}},
        // Capitals whose marks stack above the line, and emoji with Thai.
        {UI_LANG_VIETNAMESE, {"ẤM ÁP", "Ẫy", "ẤM ÁP QUÁ ĐỖ ỖI", "Ỗ"}},
        {UI_LANG_THAI,
         {"ไมค์🎤ร้อง👍🏿เพลง🇹🇭ดัง🏳️‍🌈มากที"
          "่"
          "ส"
          "ุ"
          "ด",
          "🇻🇳👍🏿🏳️‍🌈🇻🇳👍🏿🏳️‍🌈🇻🇳👍🏿",
          "ดนตรีประกอบคาราโอเกะห้องใหญ่มาก", "🎤"}},
        // Names pasted by mistake, beside short ones.
        {UI_LANG_THAI, {PASTED_MIXED, "ไมค์", PASTED_VIETNAMESE, "🎤"}},
        {UI_LANG_VIETNAMESE, {"Nhạc", PASTED_VIETNAMESE, PASTED_MIXED, "Vang"}},
        {UI_LANG_CHINESE, {PASTED_MIXED, PASTED_MIXED, "话筒二", PASTED_VIETNAMESE}},
    };
    constexpr int CAPTIONS[] = {518, 521, 524, 527};
    for (const SChannelNames &c : cases) {
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        ASSERT_NO_FATAL_FAILURE(RenameChannels(m_harness, c.names));
        // The strip takes the new names when the language is chosen again.
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        QCoreApplication::processEvents();
        for (int strip = 0; strip < int(std::size(CAPTIONS)); ++strip) {
            auto *caption = qobject_cast<QLabel *>(GetDlgItem(&Window(), CAPTIONS[strip]));
            const QString name = QString::fromUtf8(c.names[strip]);
            SCOPED_TRACE("language " + std::to_string(c.language) + ": " + name.toStdString());
            EXPECT_THAT(CutTexts(caption), ::testing::IsEmpty());
            EXPECT_GE(QFontInfo(caption->font()).pointSizeF(), 8.0);
            const QString shown = caption->text();
            const qsizetype cut = shown.indexOf(QChar(0x2026));
            if (cut < 0) {
                EXPECT_EQ(shown, name);
            } else {
                EXPECT_GT(cut, 0) << "nothing of the name kept";
                EXPECT_TRUE(name.startsWith(shown.left(cut))) << shown.toStdString();
                EXPECT_TRUE(name.endsWith(shown.mid(cut + 1))) << shown.toStdString();
                EXPECT_FALSE(Narrowed(caption->font())) << "narrowed, and shortened anyway";
            }
            QRectF ink;
            for (const DrawnText &line : DrawnTexts(caption))
                ink |= line.ink.translated(caption->pos());
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_TRUE(QRectF(Window().rect()).contains(ink));
            for (QWidget *other : Window().findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other != caption && !other->isWindow() && other->isVisible()
                    && other->height() < Window().height() / 4) {
                    EXPECT_FALSE(ink.intersects(other->geometry())) << GetDlgCtrlID(other);
                }
            }
        }
    }
}

TEST_F(MainWindowLook, AShortenedMasterCaptionKeepsTheMostThatFitsOnItsTwoLines)
{
    // A name too long for its caption's two lines is shortened there, not onto one line: the
    // Chinese name shows eight characters on two lines at 8 pt, and four on one.
    struct SCase
    {
        int language;
        int tab;
        const char *name;
        qsizetype leastKept; // characters, each one code unit here
    };
    const char *const english = "Background music of the karaoke lounge on the upper floor";
    const SCase cases[] = {
        {UI_LANG_CHINESE, TAB_MUSIC, "杭州西湖区湖滨银泰音乐城无线手持一号", 7},
        {UI_LANG_CHINESE, TAB_MIC1, english, 18},
        {UI_LANG_ENGLISH, TAB_EFFECT, english, 18},
    };
    constexpr int CAPTIONS[] = {518, 521, 524, 527};
    for (const SCase &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE("language " + std::to_string(c.language) + ": " + name.toStdString());
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        ASSERT_NO_FATAL_FAILURE(RenameTab(m_harness, c.tab, name));
        // The strip takes the new names when the language is chosen again.
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        QCoreApplication::processEvents();
        auto *caption = qobject_cast<QLabel *>(GetDlgItem(&Window(), CAPTIONS[c.tab]));
        const QString shown = caption->text();
        SCOPED_TRACE(shown.toStdString());
        EXPECT_THAT(CutTexts(caption), ::testing::IsEmpty());
        EXPECT_GE(QFontInfo(caption->font()).pointSizeF(), 8.0);
        const qsizetype cut = shown.indexOf(ELLIPSIS);
        ASSERT_GT(cut, 0);
        EXPECT_TRUE(name.startsWith(shown.left(cut)));
        EXPECT_TRUE(name.endsWith(shown.mid(cut + 1)));
        EXPECT_GE(shown.size() - 1, c.leastKept);
    }
}

TEST_F(MainWindowLook, CaptionsFitOnTheirRowAndLeaveTheirNeighboursInPlace)
{
    const int captions[] = {518,
                            521,
                            524,
                            527,
                            IDC_SAVE,
                            IDC_LOAD,
                            CV6Dialog::IDC_BTN_CONNECT,
                            IDC_EQ_RESET,
                            IDC_DSP_USAGE_CAPTION,
                            IDC_MEM_USAGE_CAPTION};
    std::vector<std::pair<QWidget *, QRect>> others;
    for (QWidget *w : Window().findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow()
            && std::find(std::begin(captions), std::end(captions), GetDlgCtrlID(w))
                   == std::end(captions))
            others.emplace_back(w, w->geometry());
    }
    // Chinese fits every caption in its template place.
    ASSERT_TRUE(m_harness.ClickMenu(ID_LANGUAGE_CHINESE));
    QHash<int, int> templateWidth;
    for (int id : captions)
        templateWidth[id] = GetDlgItem(&Window(), id)->width();
    // A widened caption keeps off its neighbours on the row and the window's edges: the gap
    // the template left there, or at least the narrowest gap between two of its controls.
    const int narrowestGap = MapDialogRect(&Window(), {0, 0, 3, 0}).width();
    QHash<const QWidget *, QRect> chinesePlaces;
    for (QWidget *w : Window().findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        chinesePlaces[w] = w->geometry();
    const auto gapBeside = [](const QRect &a, const QRect &b) {
        return a.left() > b.right() ? a.left() - b.right() - 1 : b.left() - a.right() - 1;
    };
    const auto expectGaps = [&](const QWidget *caption) {
        const QRect place = caption->geometry();
        const QRect chinese = chinesePlaces[caption];
        const int edgeGap = std::min(place.left(), Window().width() - 1 - place.right());
        const int chineseEdgeGap = std::min(chinese.left(), Window().width() - 1 - chinese.right());
        EXPECT_GE(edgeGap, std::min(chineseEdgeGap, narrowestGap));
        for (QWidget *other : Window().findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRect r = other->geometry();
            if (other == caption || other->isWindow() || !other->isVisible()
                || r.height() >= Window().height() / 4 || r.bottom() < place.top()
                || r.top() > place.bottom())
                continue;
            EXPECT_GE(gapBeside(place, r),
                      std::min(gapBeside(chinese, chinesePlaces[other]), narrowestGap))
                << "too close to " << GetDlgCtrlID(other);
        }
    };
    for (int language = 0; language < UI_LANGUAGE_COUNT; ++language) {
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[language]));
        for (int id : captions) {
            SCOPED_TRACE("language " + std::to_string(language) + " control " + std::to_string(id));
            QWidget *caption = GetDlgItem(&Window(), id);
            const QString text = GetWindowText(caption);
            const double points = QFontInfo(caption->font()).pointSizeF();
            EXPECT_GE(points, 8.0);
            // Every text is whole on one line: a text wider than its template place has taken
            // the room beside it, and only then been drawn smaller or narrower.
            const int textWidth = QFontMetrics(caption->font()).horizontalAdvance(text);
            EXPECT_LE(textWidth, caption->contentsRect().width()) << text.toStdString();
            if (caption->font().pointSize() < Window().font().pointSize()
                || (caption->font().stretch() > 0 && caption->font().stretch() < 100)) {
                EXPECT_GT(caption->width(), templateWidth[id]) << text.toStdString();
            }
            EXPECT_TRUE(Window().rect().contains(caption->geometry()));
            expectGaps(caption);
            for (const auto &[other, place] : others) {
                EXPECT_EQ(other->geometry(), place) << GetDlgCtrlID(other);
                if (place.height() < Window().height() / 4) {
                    EXPECT_FALSE(caption->geometry().intersects(place))
                        << "overlaps " << GetDlgCtrlID(other);
                }
            }
        }
    }
}

TEST_F(MainWindowLook, QtsOwnTextsFollowTheLanguageWhereTheSystemHasThem)
{
    // Only Chinese of the five has a catalogue of Qt's texts on the system; the others keep
    // Qt's English.
    struct SCase
    {
        int language;
        const char *ok;
    };
    const SCase cases[] = {
        {UI_LANG_CHINESE, "确定"}, {UI_LANG_ENGLISH, "OK"},    {UI_LANG_THAI, "OK"},
        {UI_LANG_CHINESE, "确定"}, {UI_LANG_VIETNAMESE, "OK"}, {UI_LANG_INDONESIAN, "OK"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[c.language]));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QString::fromUtf8(c.ok));
    }
}

TEST_F(MainWindowLook, SceneNamesOnTheSlotButtonsAreWholeOrShortenedAfterTheirNumber)
{
    // Scenes 7 to 16 named as users name them, each slot button showing "n-name": the number
    // and its hyphen whole, the name whole or its start and end around an ellipsis, every
    // glyph inside the button, at 8 pt or more and narrowed only when the whole text fits.
    const char *const names[] = {
        "Nhạc nền phòng hát gia đình Hồ Chí Minh",
        "Musik latar belakang keluarga besar",
        "卡拉OK背景音乐大厅声道特别长的名字",
        "ดนตรีประกอบคาราโอเกะห้องใหญ่",
        "🇻🇳👍🏿🏳️‍🌈👨‍👩‍👧🎤🇹🇭🎵👍🏿🏳️‍🌈🇻"
        "🇳",
        "ไมค์🎤ร้อง👍🏿เพลง🇹🇭ดัง🏳️‍🌈มาก",
        "ẤM ÁP",
        "Vokal",
    };
    constexpr int FIRST_OPEN_SLOT = 6; // scenes 1 to 6 need the factory permission
    constexpr int ID_FIRST_SLOT = 604;
    for (const int language : {UI_LANG_VIETNAMESE, UI_LANG_THAI, UI_LANG_CHINESE}) {
        ASSERT_TRUE(m_harness.ClickMenu(LANGUAGE_COMMAND[language]));
        SCOPED_TRACE("language " + std::to_string(language));
        const int count = int(std::size(names));
        ScriptDialog(
            m_harness.Prompts(),
            [&](QDialog *live) {
                NameScenes(live, FIRST_OPEN_SLOT + 1, names);
                for (int n = 0; n < count; ++n) {
                    auto *slot = qobject_cast<QAbstractButton *>(
                        GetDlgItem(live, ID_FIRST_SLOT + FIRST_OPEN_SLOT + n));
                    const QString number = QString::number(FIRST_OPEN_SLOT + n + 1) + u'-';
                    QString shown;
                    for (const DrawnText &run : DrawnTexts(slot))
                        shown += run.text;
                    SCOPED_TRACE(shown.toStdString());
                    EXPECT_THAT(CutTexts(slot), ::testing::IsEmpty());
                    EXPECT_GE(QFontInfo(slot->font()).pointSizeF(), 8.0);
                    ASSERT_TRUE(shown.startsWith(number));
                    EXPECT_TRUE(ShowsTheName(shown, number, QString::fromUtf8(names[n]), {}));
                    if (shown.contains(QChar(0x2026))) {
                        EXPECT_FALSE(Narrowed(slot->font()));
                    }
                }
                live->reject();
            },
            count);
        ASSERT_TRUE(m_harness.ClickMenu(ID_OPERATION_CHANGE_EFFECT_NAME));
        EXPECT_TRUE(m_harness.Prompts().ScriptDone());
    }
    EXPECT_EQ(m_harness.Prompts().Unexpected(), 0);
}

} // namespace
