// The main window's commands of the auxiliary dialogs, through the real window without a
// processor: menus and tabs clicked, the dialogs driven by key and mouse events.

#include "app/config.h"
#include "app/passwordhash.h"
#include "app/v6dialog.h"
#include "controls/slider.h"
#include "model/sharedglobals.h"
#include "tests/app/dialogtest.h"
#include "tests/support/guiharness.h"

#include <QLabel>

#include <memory>

namespace {

// Codes of this fixture: factory code 135790; administrator password AB cd 12 34.
const QByteArray CONFIG =
    UTF8_BOM
    + "[Config]\nLanguage = 1\nmusicstartvol = 10\nmusicendvol = 50\nmicstartvol = 5\n"
      "micendvol = 60\neffectstartvol = 0\neffectendvol = 64\ndirstartvol = 3\n"
      "direndvol = 40\n"
    + "FactoryCodeHash = " + MakePasswordHash("135790", 1000).toLatin1() + "\n"
    + "AdminPasswordHash = "
    + MakePasswordHash(JoinPasswordParts({"AB", "cd", "12", "34"}), 1000).toLatin1() + "\n";

class DialogCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_mode1To6Unlocked = 0;
        for (int &mode : g_volumeDbMode)
            mode = 0;
    }
    void TearDown() override
    {
        m_harness.reset();
        g_mode1To6Unlocked = 0;
        for (int &mode : g_volumeDbMode)
            mode = 0;
    }

    void Start()
    {
        m_harness = std::make_unique<GuiHarness>(GuiHarness::Options{CONFIG, false});
        m_harness->Start();
    }
    CV6Dialog &Window() { return m_harness->Window(); }
    ScriptedResponder &Prompts() { return m_harness->Prompts(); }
    QByteArray ConfigBytes() { return m_harness->Folder().ReadConfig(); }

    /// Queues `drive` for the next modal dialog and `messageBoxes` OK answers after it.
    void Expect(std::function<void(QDialog *)> drive, int messageBoxes = 0)
    {
        ScriptDialog(Prompts(), std::move(drive), messageBoxes);
    }
    void ExpectScriptDone()
    {
        EXPECT_TRUE(Prompts().ScriptDone());
        EXPECT_EQ(Prompts().Unexpected(), 0);
    }
    bool SaveEnabled() { return GetDlgItem(&Window(), IDC_SAVE)->isEnabled(); }

    std::unique_ptr<GuiHarness> m_harness;
};

TEST_F(DialogCommandTest, VolumeLimitOfflineBoundsStepFadersAndWritesTheKeys)
{
    g_volumeDbMode[2] = 1; // microphone 1 in level mode
    Start();
    Slider *music = Window().MasterSlider(STRIP_MUSIC);
    Slider *mic1 = Window().MasterSlider(STRIP_MIC1);
    Slider *mic2 = Window().MasterSlider(STRIP_MIC2);
    ASSERT_EQ(music->maximum(), 50);
    ASSERT_EQ(mic1->maximum(), 1000);
    mic1->setValue(950);
    mic2->setValue(40);
    music->setValue(30);
    Expect([](QDialog *d) {
        // Music maximum down to 20 by keys, microphone maximum down to 0 by Home.
        GetDlgItem(d, 609)->setFocus();
        for (int i = 0; i < 30; ++i)
            Press(Qt::Key_Left);
        GetDlgItem(d, 611)->setFocus();
        Press(Qt::Key_Home);
        Click(d, IDOK);
    });
    ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_VOLUME_LIMIT));
    ExpectScriptDone();

    EXPECT_EQ(music->maximum(), 20);
    EXPECT_EQ(music->value(), 20);
    EXPECT_EQ(GetWindowText(GetDlgItem(&Window(), StripValueId(STRIP_MUSIC))), "20");
    EXPECT_EQ(mic2->maximum(), 0);
    EXPECT_EQ(mic2->value(), 0);
    // The level-mode fader keeps its level and its range.
    EXPECT_EQ(mic1->maximum(), 1000);
    EXPECT_EQ(mic1->value(), 950);
    const QByteArray file = ConfigBytes();
    for (const char *line :
         {"musicstartvol = 10\n", "musicendvol = 20\n", "micstartvol = 0\n", "micendvol = 0\n",
          "effectendvol = 64\n", "dirstartvol = 3\n", "direndvol = 40\n"}) {
        EXPECT_TRUE(file.contains(line)) << line << "\n" << file.constData();
    }
    EXPECT_TRUE(file.contains("FactoryCodeHash = pbkdf2-sha256$1000$"));
}

TEST_F(DialogCommandTest, VolumeLimitCancelChangesNothing)
{
    Start();
    const QByteArray before = ConfigBytes();
    for (const auto &end : std::vector<std::function<void(QDialog *)>>{
             [](QDialog *d) { Click(d, IDCANCEL); }, [](QDialog *) { Press(Qt::Key_Escape); },
             [](QDialog *d) { d->close(); }}) {
        Expect([&](QDialog *d) {
            GetDlgItem(d, 609)->setFocus();
            Press(Qt::Key_Home);
            end(d);
        });
        ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_VOLUME_LIMIT));
    }
    ExpectScriptDone();
    EXPECT_EQ(Window().MasterSlider(STRIP_MUSIC)->maximum(), 50);
    EXPECT_EQ(ConfigBytes(), before);
}

TEST_F(DialogCommandTest, PermissionSetsTheSaveButton)
{
    struct Case
    {
        const char *code;
        bool release; // 602; else Cancel 603
        bool saveEnabled;
    } cases[] = {
        {"000000", true, false},
        {"135790", false, false},
        {"135790", true, true},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        g_mode1To6Unlocked = 0;
        Expect([&](QDialog *d) {
            TypeInto(d, 601, c.code);
            Click(d, c.release ? 602 : 603);
        });
        ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_FACTORY_PERMISSION));
        EXPECT_EQ(SaveEnabled(), c.saveEnabled);
    }
    ExpectScriptDone();
}

TEST_F(DialogCommandTest, ClosingTheSceneDialogWithThePermissionEnablesSave)
{
    Start();
    for (int unlocked : {0, 1}) {
        g_mode1To6Unlocked = unlocked;
        Expect([](QDialog *d) { d->close(); });
        ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_CHANGE_EFFECT_NAME));
        EXPECT_EQ(SaveEnabled(), unlocked == 1);
    }
    ExpectScriptDone();
}

TEST_F(DialogCommandTest, TabDoubleClickRenamesTheChannelOfTheCurrentLanguageOnly)
{
    Start();
    ASSERT_TRUE(m_harness->ClickMenu(ID_LANGUAGE_VIETNAMESE));
    QWidget *tab = GetDlgItem(&Window(), IDC_TAB_FIRST + TAB_MAIN_OUT1);
    const QString caption = GetWindowText(tab);
    const QString english = g_channelNames[TAB_MAIN_OUT1][UI_LANG_ENGLISH];
    Expect([](QDialog *) {
        Type("Loa <b>%1</b>");
        Press(Qt::Key_Return);
    });
    DoubleClick(tab);
    ExpectScriptDone();
    EXPECT_EQ(Window().CurTab(), TAB_MAIN_OUT1); // the first click selected the tab
    EXPECT_EQ(g_channelNames[TAB_MAIN_OUT1][UI_LANG_VIETNAMESE], "Loa <b>%1</b>");
    EXPECT_EQ(g_channelNames[TAB_MAIN_OUT1][UI_LANG_ENGLISH], english);
    EXPECT_EQ(GetWindowText(tab), caption);
    EXPECT_TRUE(ConfigBytes().contains("MainOut1CHName4 = Loa <b>%1</b>\n"));
}

TEST_F(DialogCommandTest, CancelledRenamesLeaveConfigIniAsItWas)
{
    Start();
    const QByteArray before = ConfigBytes();
    for (const auto &end : std::vector<std::function<void(QDialog *)>>{
             [](QDialog *d) { Click(d, 604); }, [](QDialog *) { Press(Qt::Key_Escape); },
             [](QDialog *d) { d->close(); }}) {
        Expect([&](QDialog *d) {
            Type("Nope");
            end(d);
        });
        DoubleClick(GetDlgItem(&Window(), IDC_TAB_FIRST + TAB_MIC2));
    }
    ExpectScriptDone();
    EXPECT_EQ(ConfigBytes(), before);
    EXPECT_NE(g_channelNames[TAB_MIC2][UI_LANG_ENGLISH], "Nope");
}

TEST_F(DialogCommandTest, BackgroundDoubleClickRenamesTheTitle)
{
    Start();
    // A point of the window's own background, where no control lies.
    QPoint background;
    for (int y = Window().height() - 1; y > 0 && background.isNull(); y -= 4) {
        for (int x = 1; x < Window().width() && background.isNull(); x += 4) {
            if (Window().childAt(x, y) == nullptr)
                background = QPoint(x, y);
        }
    }
    ASSERT_FALSE(background.isNull());
    const QString title = Window().windowTitle();
    Expect([](QDialog *) {
        Type("Karaoke Room 1");
        Press(Qt::Key_Enter);
    });
    DoubleClick(&Window(), background);
    ExpectScriptDone();
    EXPECT_EQ(g_titleNames[UI_LANG_ENGLISH], "Karaoke Room 1");
    EXPECT_EQ(Window().windowTitle(), title);
    EXPECT_TRUE(ConfigBytes().contains("TitleName2 = Karaoke Room 1\n"));

    // A double click on a control is the control's own.
    DoubleClick(GetDlgItem(&Window(), StripCaptionId(STRIP_MUSIC)));
    ExpectScriptDone();
}

TEST_F(DialogCommandTest, PasswordChangeOfflineSaysNothingWasChanged)
{
    Start();
    Expect([](QDialog *d) {
        TypeInto(d, 628, "ABcd1234");
        Press(Qt::Key_Return);
    });
    Expect(
        [](QDialog *d) {
            TypeInto(d, 613, "01020304");
            TypeInto(d, 618, "01020304");
            Press(Qt::Key_Return);
        },
        1);
    Window().OnChangePassword();
    ExpectScriptDone();
    const auto messages = Messages(Prompts());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Not connected: the password was not changed.");
    EXPECT_EQ(messages[0].caption, "Tips");
}

} // namespace
