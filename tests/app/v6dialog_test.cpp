// The main window offscreen, driven by real clicks and keys: start-up with and without
// config.ini, the language switch, the master strip, the channel tabs and the keys that
// must not close it.

#include "app/v6dialog.h"

#include "app/languages.h"
#include "app/lumoaudio.h"
#include "controls/eqplot.h"
#include "controls/slider.h"
#include "controls/xpbutton.h"
#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/filter.h"
#include "model/sharedglobals.h"
#include "pages/pageglobals.h"
#include "platform/dialogtemplate.h"
#include "tests/support/guiharness.h"
#include "tests/support/specialfiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

/// The menu bar as the user sees it: per popup, its title and its entries (id, text; a
/// separator as id 0).
struct SShownMenu
{
    QString title;
    std::vector<std::pair<int, QString>> items;
};

// Reads each top-level action of the bar in order, then that action's popup entries in order. It
// relies on every top-level action carrying a menu. An entry's id is the int stored in its data,
// and a separator is recorded as 0, so the separators' places show up in an id list.
std::vector<SShownMenu> ShownMenus(QMenuBar *bar)
{
    std::vector<SShownMenu> menus;
    for (QAction *popup : bar->actions()) {
        SShownMenu shown{popup->text(), {}};
        for (QAction *action : popup->menu()->actions())
            shown.items.emplace_back(action->isSeparator() ? 0 : action->data().toInt(),
                                     action->text());
        menus.push_back(shown);
    }
    return menus;
}

// Keeps separators as 0, so comparing against an expected list checks where the separators sit as
// well as which commands are there and in what order.
std::vector<int> Ids(const SShownMenu &menu)
{
    std::vector<int> ids;
    for (const auto &item : menu.items)
        ids.push_back(item.first);
    return ids;
}

// Returns the text of the first entry with that id, or an empty string when no entry has it, so a
// missing command fails a comparison with any non-empty expected text.
QString TextOf(const SShownMenu &menu, int id)
{
    for (const auto &item : menu.items)
        if (item.first == id)
            return item.second;
    return {};
}

// Text of the window's control with that dialog id, read through the same GetDlgItem and
// GetWindowText helpers the program uses.
QString ControlText(const CV6Dialog &window, int id)
{
    return GetWindowText(GetDlgItem(&window, id));
}

class MainWindowTest : public ::testing::Test
{
protected:
    // Each test starts locked and with every strip at mode 0, which the effect tests treat as step
    // mode. Both are globals that some tests change, so they must not carry over from an earlier
    // test.
    void SetUp() override
    {
        g_mode1To6Unlocked = 0;
        for (int &mode : g_volumeDbMode)
            mode = 0;
    }

    // With no argument, start-up finds no config.ini; otherwise the given bytes are the file's
    // content.
    void Start(std::optional<QByteArray> config = std::nullopt)
    {
        // The old harness goes first: it gives back the working folder it took.
        m_harness.reset();
        m_harness = std::make_unique<GuiHarness>(GuiHarness::Options{config, false, std::nullopt});
        m_harness->Start();
    }

    CV6Dialog &Window() { return m_harness->Window(); }

    // Owned here; resetting it destroys the previous harness before another is made.
    std::unique_ptr<GuiHarness> m_harness;
};

TEST_F(MainWindowTest, WithoutConfigIniTheWindowComesUpCompleteAndTheFileIsCreated)
{
    // The default start must ask nothing.
    Start();
    EXPECT_TRUE(m_harness->Prompts().Asked().empty());
    EXPECT_EQ(Window().frameGeometry().width(), MAIN_WINDOW_WIDTH);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Q7406 karaoke 2.2.S26.04 202507251737"));
    EXPECT_EQ(g_mainDialog, &Window());
    EXPECT_EQ(g_eqPlot, Window().EqPlot());
    // Every page is laid out at the full page size even while hidden, and only the music page is
    // shown after start-up.
    for (int t = 0; t < CHANNEL_TAB_COUNT; ++t) {
        QWidget *page = Window().Page(ChannelTab(t))->Window();
        EXPECT_EQ(page->geometry().size(), QSize(PAGE_WIDTH, PAGE_HEIGHT));
        EXPECT_EQ(page->isVisible(), t == TAB_MUSIC);
    }
    EXPECT_EQ(ControlText(Window(), IDC_VERSION), QStringLiteral("V2.2.S26.04"));
    EXPECT_FALSE(GetDlgItem(&Window(), CV6Dialog::IDC_MCU_VERSION)->isVisible());
    // These three controls start hidden.
    for (int id : {530, 531, 532})
        EXPECT_FALSE(GetDlgItem(&Window(), id)->isVisible()) << id;
    // Start-up stores the language it applied, so the first run leaves a config.ini.
    EXPECT_TRUE(m_harness->Folder().ReadConfig().startsWith(UTF8_BOM));
    // Language 0 is what start-up applied when no file was there.
    EXPECT_EQ(ReadConfigText(CONFIG_KEY_LANGUAGE, {}), QStringLiteral("0"));
}

// As root no chmod stops a read: something other than a regular file where config.ini should
// be does. A named pipe would hold the start before any window, waiting for a writer.
TEST_F(MainWindowTest, AnUnreadableConfigIsReportedAndTheWindowStillWorks)
{
    const struct
    {
        const char *name;
        const char *pipe; // a named pipe config.ini is or links to; none: config.ini is a folder
    } cases[] = {
        {"a folder", nullptr},
        {"a named pipe", "config.ini"},
        {"a link to a named pipe", "config.pipe"},
    };
    // Each case gets a fresh harness that is not started yet, so the odd node can be placed where
    // config.ini belongs before start-up reads it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_harness.reset();
        m_harness = std::make_unique<GuiHarness>();
        const QString config = m_harness->Folder().FilePath(QStringLiteral("config.ini"));
        // The pipe itself when there is one, otherwise the folder. Its state must come through
        // start-up untouched, just like config.ini's.
        const QString node = c.pipe ? m_harness->Folder().FilePath(QLatin1String(c.pipe)) : config;
        // Only the pipe cases create one, and it lasts until the end of this case.
        std::unique_ptr<PipeReleaser> releaser;
        if (c.pipe == nullptr) {
            ASSERT_TRUE(QDir(m_harness->Folder().Path()).mkdir(QStringLiteral("config.ini")));
        } else {
            ASSERT_EQ(::mkfifo(QFile::encodeName(node).constData(), 0600), 0);
            if (node != config) {
                // The link target is relative, so it resolves to the pipe made next to config.ini.
                ASSERT_EQ(::symlink(c.pipe, QFile::encodeName(config).constData()), 0);
            }
            releaser = std::make_unique<PipeReleaser>(node);
        }
        // Snapshots taken before start-up. Comparing them afterwards shows start-up neither
        // replaced nor rewrote either node.
        const SNodeState configBefore = NodeState(config);
        const SNodeState nodeBefore = NodeState(node);
        // Two answers are queued, one for each prompt the next assertion expects.
        m_harness->Prompts().AnswerMessageBox(IDOK);
        m_harness->Prompts().AnswerMessageBox(IDOK);
        m_harness->Start();
        // Once at the read, once when start-up stores the language.
        ASSERT_EQ(m_harness->Prompts().Asked().size(), 2u);
        for (const auto &asked : m_harness->Prompts().Asked()) {
            // Both prompts carry the same text and caption, shown in language 0, the language in
            // force without a readable file.
            EXPECT_EQ(asked.message.text, QStringLiteral("加载配置文件错误"));
            EXPECT_EQ(asked.message.caption, QStringLiteral("提示"));
        }
        EXPECT_EQ(NodeState(config), configBefore);
        EXPECT_EQ(NodeState(node), nodeBefore);
        // The window still comes up with the default title and answers a tab click.
        EXPECT_EQ(Window().windowTitle(), QStringLiteral("Q7406 karaoke 2.2.S26.04 202507251737"));
        m_harness->ClickTab(TAB_MIC2);
        EXPECT_EQ(Window().CurTab(), TAB_MIC2);
    }
}

// One row per interface language: its index, the menu command that selects it, and texts to
// compare.
struct SLanguageCase
{
    int language;
    int command;
    // A few texts as the user must see them, written out here rather than taken from the
    // tables the window reads.
    const char *filePopup;
    const char *exitText;
    const char *checkedLanguage;
    const char *importAll;
    const char *save;
    const char *connect;
    const char *firstScene;
    const char *musicTab;
};

// Languages 0 to 4 are selected by the consecutive commands 510 to 514, and their rows run in that
// order.
const SLanguageCase LANGUAGE_CASES[] = {
    {0, 510, "文件(&F)", "退出(&E)", "中文(&C)", "全部导入", "保存", "连接", "1-音效1", "音乐"},
    {1, 511, "File(F)", "Exit(E)", "Englise(&E)", "Import All", "Save", "Connect", "1-Effect1",
     "Music"},
    {2, 512, "ไฟล์(F)", "ออก(E)", "ไทย(&T)", "นำเข้าทั้งหมด", "บันทึก", "การเชื่อมต่อ", "1-??????1",
     "?????"},
    {3, 513, "Cấu hình(&F)", "Thoát(&E)", "ViệtName(&V)", "Nhập tất cả", "Lưu", "Kết nối",
     "1-Hi?u ?ng1", "?m nh?c"},
    {4, 514, "Folder(F)", "Keluar(E)", "Indonesia(&I)", "Impor Semua", "Simpan", "menyambung",
     "1-Efek1", "Musik"},
};

TEST_F(MainWindowTest, EachLanguageCommandRelabelsMenusWindowAndScenesAndStoresTheChoice)
{
    // Start-up is in language 0, so the first row re-selects the language already in force.
    Start();
    for (const SLanguageCase &c : LANGUAGE_CASES) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(m_harness->ClickMenu(c.command));
        // The switch is awaited instead of being assumed finished when the click returns.
        ASSERT_TRUE(WaitFor([&] { return g_language == c.language; }));

        const std::vector<SShownMenu> menus = ShownMenus(Window().MenuBar());
        // File, language and a third popup, each with a fixed id layout that does not vary by
        // language. In the lists, 0 marks a separator.
        ASSERT_EQ(menus.size(), 3u);
        EXPECT_EQ(menus[0].title, QString::fromUtf8(c.filePopup));
        EXPECT_EQ(Ids(menus[0]), (std::vector<int>{506, 507, 0, 554, 555, 0, 508, 0, 509}));
        EXPECT_EQ(Ids(menus[1]), (std::vector<int>{510, 511, 512, 513, 514}));
        EXPECT_EQ(Ids(menus[2]), (std::vector<int>{515, 516, 0, 556, 557, 517}));
        EXPECT_EQ(TextOf(menus[0], 509), QString::fromUtf8(c.exitText));
        EXPECT_EQ(TextOf(menus[0], 554), QString::fromUtf8(c.importAll));
        EXPECT_EQ(TextOf(menus[1], c.command), QString::fromUtf8(c.checkedLanguage));
        // Exactly one language entry is checked: the one just clicked.
        for (QAction *action : Window().MenuBar()->actions()[1]->menu()->actions())
            EXPECT_EQ(action->isChecked(), action->data().toInt() == c.command);

        EXPECT_EQ(ControlText(Window(), IDC_SAVE), QString::fromUtf8(c.save));
        EXPECT_EQ(ControlText(Window(), CV6Dialog::IDC_BTN_CONNECT), QString::fromUtf8(c.connect));
        // The first tab button and caption 518 both show the music channel's name.
        EXPECT_EQ(ControlText(Window(), IDC_TAB_FIRST), QString::fromUtf8(c.musicTab));
        EXPECT_EQ(ControlText(Window(), 518), QString::fromUtf8(c.musicTab));
        // This label reads the same in every language.
        EXPECT_EQ(ControlText(Window(), 539), QStringLiteral("EQ BYPASS"));
        auto *combo = qobject_cast<QComboBox *>(GetDlgItem(&Window(), IDC_SCENE_COMBO));
        // Relabelling refills the scene list with all its slots and leaves slot 0 selected.
        ASSERT_EQ(combo->count(), SCENE_SLOT_COUNT);
        EXPECT_EQ(combo->itemText(0), QString::fromUtf8(c.firstScene));
        EXPECT_EQ(combo->currentIndex(), 0);
        // Still locked on scene 0, Save stays disabled, matching SaveEnabledFor(0, false) in the
        // next test.
        EXPECT_FALSE(GetDlgItem(&Window(), IDC_SAVE)->isEnabled());
        EXPECT_EQ(Window().windowTitle(), g_titleNames[c.language]);
        // The choice is written back to config.ini at once.
        EXPECT_EQ(ReadConfigText(CONFIG_KEY_LANGUAGE, {}), QString::number(c.language));
    }
    EXPECT_EQ(m_harness->Prompts().Unexpected(), 0);
}

TEST_F(MainWindowTest, SaveStateFollowsTheSceneAndThePermission)
{
    struct SCase
    {
        int scene;
        bool unlocked;
        bool enabled;
    };
    // While locked, Save is enabled only from scene 7 among these rows: scenes 0, 1 and 6 are off,
    // while 7 and 16 are on. Once unlocked, every listed scene enables it.
    const SCase cases[] = {
        {0, false, false}, {1, false, false}, {6, false, false}, {7, false, true},
        {16, false, true}, {0, true, true},   {3, true, true},
    };
    for (const SCase &c : cases)
        EXPECT_EQ(SaveEnabledFor(c.scene, c.unlocked), c.enabled) << c.scene << c.unlocked;

    Start();
    EXPECT_FALSE(GetDlgItem(&Window(), IDC_SAVE)->isEnabled());
    // Setting the flag alone is not checked. Applying a language is the step that recomputes the
    // button's state here.
    g_mode1To6Unlocked = 1;
    Window().SetLanguage(UI_LANG_ENGLISH);
    EXPECT_TRUE(GetDlgItem(&Window(), IDC_SAVE)->isEnabled());
}

TEST_F(MainWindowTest, ALanguageOutsideTheTablesChangesNothing)
{
    // Starts in English, language 1, so both out-of-range calls can be checked against a known
    // state.
    Start("[Config]\nLanguage=1\n");
    const QString title = Window().windowTitle();
    Window().SetLanguage(5);
    Window().SetLanguage(-1);
    EXPECT_EQ(g_language, UI_LANG_ENGLISH);
    EXPECT_EQ(ControlText(Window(), IDC_SAVE), QStringLiteral("Save"));
    // Nothing new is stored for the rejected values.
    EXPECT_EQ(ReadConfigText(CONFIG_KEY_LANGUAGE, {}), QStringLiteral("1"));
}

TEST_F(MainWindowTest, NamesFromConfigIniAreShownAsPlainText)
{
    // Markup, a format directive and an ampersand, in a title, a channel and a scene name.
    Start("[Config]\nTitleName1=<b>Title</b> %1\nMusicCHName1=<i>M</i>&%1\n"
          "SceneName11=%1%s<u>x</u>\n");
    // The window title reproduces the configured name exactly, and the %1 is never filled in.
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("<b>Title</b> %1"));
    EXPECT_EQ(ControlText(Window(), IDC_TAB_FIRST), QStringLiteral("<i>M</i>&%1"));
    auto *caption = qobject_cast<QLabel *>(GetDlgItem(&Window(), 518));
    EXPECT_EQ(caption->text(), QStringLiteral("<i>M</i>&%1"));
    // The caption label uses plain text, so the markup shows as typed and is not rendered.
    EXPECT_EQ(caption->textFormat(), Qt::PlainText);
    auto *combo = qobject_cast<QComboBox *>(GetDlgItem(&Window(), IDC_SCENE_COMBO));
    // The first scene entry is the slot number and a dash followed by the configured name, left
    // untouched.
    EXPECT_EQ(combo->itemText(0), QStringLiteral("1-%1%s<u>x</u>"));
}

TEST_F(MainWindowTest, TheWindowManagerGetsTheTitleAsTypedAndAtMostATitleBarOfIt)
{
    // "[*]" is Qt's mark of a modified window in a title; here it is part of what was typed.
    const QString longTitle = QStringLiteral("Room ") + QString(40000, QChar(0x754C)) + "[*] end";
    struct SCase
    {
        int language;
        QString title;
    };
    const SCase cases[] = {
        {UI_LANG_CHINESE, QStringLiteral("Room [*] 1")},
        {UI_LANG_THAI, QStringLiteral("[*][*]")},
        {UI_LANG_VIETNAMESE, QStringLiteral("[[*]*] x [*]")},
    };
    QByteArray config = "[Config]\nLanguage=1\nTitleName2=" + longTitle.toUtf8() + "\n";
    for (const SCase &c : cases)
        config += "TitleName" + QByteArray::number(c.language + 1) + "=" + c.title.toUtf8() + "\n";
    Start(config);
    // The window handle's title is what the window manager receives, as distinct from the window's
    // own title.
    QWindow *handle = Window().windowHandle();
    ASSERT_NE(handle, nullptr);

    // At most the screen's width of the title, cut between whole characters; the title itself
    // stays whole.
    const QString shown = handle->title();
    // The cut is made at the end, so the start of the title survives.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Room ") + QChar(0x754C)))
        << shown.left(20).toStdString();
    // A trailing ellipsis marks that the title was cut.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.right(20).toStdString();
    // Measured in the system title font, the shortened title fits within the screen's width.
    EXPECT_LE(
        QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).horizontalAdvance(shown),
        Window().screen()->geometry().width());
    // The stored name keeps the whole title.
    EXPECT_EQ(g_titleNames[UI_LANG_ENGLISH], longTitle);

    for (const SCase &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ASSERT_TRUE(m_harness->ClickMenu(CheckedLanguageCommand(c.language)));
        ASSERT_TRUE(WaitFor([&] { return g_language == c.language; }));
        // Short titles reach the window manager exactly as typed, every "[*]" included.
        EXPECT_EQ(handle->title(), c.title);
    }
}

TEST_F(MainWindowTest, TheWindowManagerGetsAtMostAKilobyteOfATitleOfAnyCharacters)
{
    // Titles of 32,767 units that take little or no room across: the window manager is handed
    // their start, about a title bar's worth, whatever the screen's width holds of them.
    const auto repeated = [](const QString &start, const QString &piece) {
        QString title = start;
        while (title.size() + piece.size() <= 32767)
            title += piece;
        return title;
    };
    const QString zeroWidth(16000, QChar(0x200B));
    struct SCase
    {
        int language;
        const char *kind;
        QString title;
    };
    // Each title is 32767 units or fewer. For example, "Room a" plus 32761 marks is exactly 32767,
    // and the zero-width case comes to 32305.
    const SCase cases[] = {
        {UI_LANG_ENGLISH, "marks stacked on one letter",
         QStringLiteral("Room a") + QString(32761, QChar(0x0301))},
        {UI_LANG_THAI, "zero-width spaces around letters",
         QStringLiteral("Room ") + zeroWidth + QString(300, u'W') + zeroWidth},
        {UI_LANG_VIETNAMESE, "line separators",
         repeated(QStringLiteral("Room "), QStringLiteral("ab\u2028\u2029"))},
        {UI_LANG_INDONESIAN, "one chain of joined emoji",
         repeated(QStringLiteral("Room "), QString::fromUtf8("👨\u200D"))},
    };
    // Starting in language 0 means every case below is a real switch.
    QByteArray config = "[Config]\nLanguage=0\n";
    for (const SCase &c : cases)
        config += "TitleName" + QByteArray::number(c.language + 1) + "=" + c.title.toUtf8() + "\n";
    Start(config);
    QWindow *handle = Window().windowHandle();
    ASSERT_NE(handle, nullptr);
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(m_harness->ClickMenu(CheckedLanguageCommand(c.language)));
        ASSERT_TRUE(WaitFor([&] { return g_language == c.language; }));
        const QString shown = handle->title();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Room "))) << shown.left(20).toStdString();
        // The limit is on UTF-8 bytes, which is what the window manager gets, whatever the
        // characters' widths.
        EXPECT_LE(shown.toUtf8().size(), 1024);
        // The full name stays stored even though only its start is handed on.
        EXPECT_EQ(g_titleNames[c.language], c.title);
    }
}

TEST_F(MainWindowTest, TheSwitchReloadsTheShownPageExceptOnTheOtgTab)
{
    Start();
    struct SCase
    {
        ChannelTab tab;
        bool reloaded;
    };
    // Music and bass out stand for reloading pages, while OTG is the one excepted.
    for (const SCase &c :
         {SCase{TAB_MUSIC, true}, SCase{TAB_BASS_OUT, true}, SCase{TAB_OTG, false}}) {
        SCOPED_TRACE(c.tab);
        m_harness->ClickTab(c.tab);
        // Point the graph elsewhere: only a reload of the page brings it back.
        g_eqPlot->SetMode(EQ_OWNER_REVERB);
        ASSERT_TRUE(m_harness->ClickMenu(ID_LANGUAGE_ENGLISH));
        ASSERT_TRUE(WaitFor([] { return g_language == UI_LANG_ENGLISH; }));
        EXPECT_EQ(g_eqPlot->GetMode() != EQ_OWNER_REVERB, c.reloaded);
        // Going back to language 0 directly makes the next click to English a real change.
        // Otherwise WaitFor would be satisfied before that switch had happened.
        g_language = UI_LANG_CHINESE;
    }
}

TEST_F(MainWindowTest, ATabClickShowsItsPageAndPointsTheGraphAtItsEq)
{
    Start();
    struct SCase
    {
        ChannelTab tab;
        int mode;
        int plotId;
    };
    // Every tab is visited, and music comes last so its page is also reached from another tab.
    // Plot 5 and plot 1 belong to no tab here.
    const SCase cases[] = {
        {TAB_MIC1, EQ_OWNER_INPUT, 2},       {TAB_MIC2, EQ_OWNER_INPUT, 3},
        {TAB_EFFECT, EQ_OWNER_ECHO, 4},      {TAB_MAIN_OUT1, EQ_OWNER_OUTPUT, 6},
        {TAB_MAIN_OUT2, EQ_OWNER_OUTPUT, 7}, {TAB_BASS_OUT, EQ_OWNER_OUTPUT, 8},
        {TAB_OTG, EQ_OWNER_OUTPUT, 9},       {TAB_MUSIC, EQ_OWNER_INPUT, 0},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.tab);
        m_harness->ClickTab(c.tab);
        EXPECT_EQ(Window().CurTab(), c.tab);
        for (int t = 0; t < CHANNEL_TAB_COUNT; ++t) {
            // Exactly one tab button is checked and exactly one page is visible: the tab just
            // clicked.
            auto *tab = qobject_cast<CXPButton *>(GetDlgItem(&Window(), IDC_TAB_FIRST + t));
            EXPECT_EQ(tab->GetChecked(), t == c.tab) << t;
            EXPECT_EQ(Window().Page(ChannelTab(t))->Window()->isVisible(), t == c.tab) << t;
        }
        EXPECT_EQ(g_eqPlot->GetMode(), c.mode);
        EXPECT_EQ(g_eqPlot->GetPlotId(), c.plotId);
        // Every page leaves the whole graph in sight, its top row of labels included.
        const QRect graph = g_eqPlot->geometry();
        // Probes one pixel inside each top corner, so a page that overlapped the graph's top row
        // would be hit in its place.
        for (QPoint corner : {graph.topLeft(), graph.topRight()})
            EXPECT_EQ(Window().childAt(corner + QPoint(corner.x() > graph.left() ? -1 : 1, 1)),
                      g_eqPlot);
    }
}

TEST(EqDragRouting, EachPlotAndBandReachesItsPageOperation)
{
    struct SCase
    {
        int plotId;
        int band;
        ChannelTab tab;
        EqDragTarget target;
    };
    // Plot 4 routes band 2 to an echo band and bands 3 and 4 to the crossover. Plot 8 switches to
    // crossover at band 5, and plots 6 and 7 at bands 10 and 11. Plots 1, 10 and -1, and plot 9
    // band 7, go nowhere.
    const SCase cases[] = {
        {0, 0, TAB_MUSIC, EqDragTarget::Band},
        {0, 9, TAB_MUSIC, EqDragTarget::Band},
        {1, 0, TAB_MUSIC, EqDragTarget::None},
        {2, 14, TAB_MIC1, EqDragTarget::Band},
        {3, 3, TAB_MIC2, EqDragTarget::Band},
        {4, 2, TAB_EFFECT, EqDragTarget::EchoBand},
        {4, 3, TAB_EFFECT, EqDragTarget::EchoCrossover},
        {4, 4, TAB_EFFECT, EqDragTarget::EchoCrossover},
        {5, 0, TAB_EFFECT, EqDragTarget::ReverbBand},
        {5, 3, TAB_EFFECT, EqDragTarget::ReverbCrossover},
        {6, 9, TAB_MAIN_OUT1, EqDragTarget::Band},
        {6, 10, TAB_MAIN_OUT1, EqDragTarget::Crossover},
        {7, 0, TAB_MAIN_OUT2, EqDragTarget::Band},
        {7, 11, TAB_MAIN_OUT2, EqDragTarget::Crossover},
        {8, 4, TAB_BASS_OUT, EqDragTarget::Band},
        {8, 5, TAB_BASS_OUT, EqDragTarget::Crossover},
        {8, 6, TAB_BASS_OUT, EqDragTarget::Crossover},
        {9, 6, TAB_OTG, EqDragTarget::Band},
        {9, 7, TAB_OTG, EqDragTarget::None},
        {10, 0, TAB_MUSIC, EqDragTarget::None},
        {-1, 0, TAB_MUSIC, EqDragTarget::None},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "plot " << c.plotId << " band " << c.band);
        const SEqDragRoute route = RouteEqDrag(c.plotId, c.band);
        EXPECT_EQ(route.target, c.target);
        // A route with no target carries no meaningful tab, so its tab is checked only when there
        // is a target.
        if (c.target != EqDragTarget::None) {
            EXPECT_EQ(route.tab, c.tab);
        }
    }
}

TEST(MasterValueText, StepsAsWholeNumbersAndLevelsInDecibels)
{
    struct SCase
    {
        int position;
        bool levelMode;
        const char *text;
    };
    // Step mode prints the position as an integer. Level mode prints (position − 900) / 10 with
    // one decimal: 905 gives 0.5, 1 gives -89.9, and 0 gives -90.0.
    const SCase cases[] = {
        {0, false, "0"},    {37, false, "37"},   {64, false, "64"},
        {900, true, "0.0"}, {0, true, "-90.0"},  {1000, true, "10.0"},
        {1, true, "-89.9"}, {899, true, "-0.1"}, {905, true, "0.5"},
    };
    for (const SCase &c : cases)
        EXPECT_EQ(MasterValueText(c.position, c.levelMode), QString::fromLatin1(c.text))
            << c.position << " " << c.levelMode;
}

using Frame = std::vector<std::uint8_t>;

Frame NextChangedFrame(CAudioData &model)
{
    // The built frame is held by unique_ptr only long enough to copy its bytes out.
    std::unique_ptr<CSendData> frame(model.BuildNextChangedFrame());
    return Frame(frame->GetData(), frame->GetData() + frame->GetLength());
}

/// The frames the change scan yields before it is idle again, that is before it returns
/// `idle`, the status poll of a scan that finds no change.
std::vector<Frame> PendingFrames(CAudioData &model, const Frame &idle)
{
    std::vector<Frame> frames;
    // The frame that equals idle is read and dropped. The cap of 100 ends a scan that never goes
    // idle, so the loop cannot hang.
    for (Frame frame = NextChangedFrame(model); frame != idle && frames.size() < 100;
         frame = NextChangedFrame(model))
        frames.push_back(frame);
    return frames;
}

TEST_F(MainWindowTest, OnlyAUserMoveOfAFaderReachesTheModel)
{
    Start();
    CAudioData &model = *theApp.m_pAudioData;
    // With every change flag cleared, the next scan finds nothing and returns the idle poll used
    // as the baseline.
    model.SetAllChangedFlags(0);
    const Frame idle = NextChangedFrame(model);

    Slider *music = Window().MasterSlider(STRIP_MUSIC);
    const int start = music->value();
    // A value set by the program must not mark the model or queue any frame.
    music->setValue(start + 3); // the program moves it: no change
    EXPECT_EQ(model.GetMusicVolumeLChanged(), 0);
    EXPECT_TRUE(PendingFrames(model, idle).empty());

    music->setFocus();
    // One key step from start + 3 brings the fader to start + 4, and both music channels take that
    // value.
    QTest::keyClick(music, Qt::Key_Right);
    EXPECT_EQ(model.GetMusicVolumeL(), start + 4);
    EXPECT_EQ(model.GetMusicVolumeR(), start + 4);
    // Control 520 is the music strip's value label.
    EXPECT_EQ(ControlText(Window(), 520), QString::number(start + 4));
    // One frame per music value, both following the one fader.
    EXPECT_EQ(PendingFrames(model, idle).size(), 2u);

    // A mouse drag counts as a user move as well, and mic 2 has a single value, so it yields a
    // single frame.
    m_harness->DragFader(StripSliderId(STRIP_MIC2), 10);
    EXPECT_EQ(model.GetMic2Volume(), 10);
    EXPECT_EQ(ControlText(Window(), StripValueId(STRIP_MIC2)), QStringLiteral("10"));
    EXPECT_EQ(PendingFrames(model, idle).size(), 1u);
}

TEST_F(MainWindowTest, EffectStripKeepsTheSavedVolumeInStepModeOnly)
{
    Start();
    CAudioData &model = *theApp.m_pAudioData;
    Slider *effect = Window().MasterSlider(STRIP_EFFECT);
    effect->setFocus();
    g_savedEffectVolume = 0;
    // In step mode, a user move also copies the new effect volume into the saved value.
    QTest::keyClick(effect, Qt::Key_Left);
    EXPECT_EQ(g_savedEffectVolume, model.GetEffectVolume());
    EXPECT_NE(g_savedEffectVolume, 0);

    // Strip 4 switches to level mode, and the range is widened so 900 marks 0.0 dB.
    g_volumeDbMode[4] = 1;
    effect->setRange(0, 1000);
    effect->setValue(900);
    g_savedEffectVolume = 7;
    QTest::keyClick(effect, Qt::Key_Right);
    // In level mode the move still reaches the model, 900 + 1 = 901, but the saved value is left
    // at 7.
    EXPECT_EQ(model.GetEffectVolume(), 901);
    EXPECT_EQ(g_savedEffectVolume, 7);
    // (901 − 900) / 10 gives 0.1.
    EXPECT_EQ(ControlText(Window(), StripValueId(STRIP_EFFECT)), QStringLiteral("0.1"));
}

TEST_F(MainWindowTest, EffectPageReportMovesTheFaderButLeavesTheModel)
{
    Start();
    CAudioData &model = *theApp.m_pAudioData;
    model.SetAllChangedFlags(0);
    const int before = model.GetEffectVolume();
    g_volumeDbMode[4] = 1; // the label reads "%d" in level mode too
    // The message is posted, so the fader change is awaited through the event loop.
    PostMessage(&Window(), WM_EFFECT_VOLUME_CHANGED, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Window().MasterSlider(STRIP_EFFECT)->value() == 0; }));
    EXPECT_EQ(ControlText(Window(), StripValueId(STRIP_EFFECT)), QStringLiteral("0"));
    EXPECT_EQ(model.GetEffectVolume(), before);
    // The fader and its label follow the report, but the model value and its change flag stay as
    // they were.
    EXPECT_EQ(model.GetEffectVolumeChanged(), 0);
}

TEST_F(MainWindowTest, EnterAndEscNeverCloseTheWindow)
{
    Start();
    // The scene combo, the music fader, the Save button and the third tab button are each tried
    // with both Enter keys and Escape.
    for (int id : {IDC_SCENE_COMBO, StripSliderId(STRIP_MUSIC), IDC_SAVE, IDC_TAB_FIRST + 2}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QWidget *control = GetDlgItem(&Window(), id);
            control->setFocus();
            QTest::keyClick(control, key);
            EXPECT_TRUE(Window().isVisible()) << id << " " << key;
            // After each key the window is still shown and holds the focus itself.
            EXPECT_TRUE(Window().hasFocus()) << id << " " << key;
        }
    }
}

TEST_F(MainWindowTest, ExitEndsTheWindowWithOkAndTheCloseBoxWithCancel)
{
    Start();
    // The menu command is handled asynchronously, so the hide is awaited.
    ASSERT_TRUE(m_harness->ClickMenu(ID_FILE_EXIT));
    ASSERT_TRUE(WaitFor([&] { return !Window().isVisible(); }));
    EXPECT_EQ(Window().result(), IDOK);

    // A fresh start, since the first window has already ended.
    Start();
    // Closing ends the window at once, with IDCANCEL as the result.
    Window().close();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(Window().result(), IDCANCEL);
}

TEST_F(MainWindowTest, ALogoIcoInTheWorkingFolderIsTheWindowIcon)
{
    // The harness is created but not started, so logo.ico is in place before start-up looks for
    // it.
    m_harness = std::make_unique<GuiHarness>();
    QImage logo(16, 16, QImage::Format_RGB32);
    logo.fill(QColor(1, 2, 3));
    ASSERT_TRUE(logo.save(m_harness->Folder().FilePath(QStringLiteral("logo.ico")), "ICO"));
    m_harness->Start();
    const QImage shown = Window().windowIcon().pixmap(16, 16).toImage();
    // The centre pixel shows the logo's own colour, so the icon came from the file.
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(1, 2, 3));
}

TEST_F(MainWindowTest, WithoutALogoTheProgramIconIsShown)
{
    Start();
    // Without logo.ico the window still has an icon.
    EXPECT_FALSE(Window().windowIcon().isNull());
}

} // namespace
