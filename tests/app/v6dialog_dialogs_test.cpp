// The main window's commands of the auxiliary dialogs, through the real window offline and
// against the processor simulator: menus and tabs clicked, the dialogs driven by key and mouse
// events.

#include "app/config.h"
#include "app/passwordhash.h"
#include "app/v6dialog.h"
#include "controls/slider.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "sim/processorsimulator.h"
#include "sim/protocol.h"
#include "tests/app/dialogtest.h"
#include "tests/support/guiharness.h"
#include "tests/support/logcapture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>

#include <algorithm>
#include <array>
#include <memory>
#include <set>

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

// Starts the real main window through a GuiHarness, offline with Start or against the simulator
// with StartConnected. Dialog scripts must be queued with Expect before the command that opens
// their dialogs. ExpectScriptDone then checks that every queued script was used and that no prompt
// came unscripted.
class DialogCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The unlock flag and the per-strip level-mode flags are globals, cleared both before and
        // after each test so that no test inherits another's.
        g_mode1To6Unlocked = 0;
        for (int &mode : g_volumeDbMode)
            mode = 0;
    }
    void TearDown() override
    {
        // The harness goes first, so nothing of the window still runs while the globals are
        // cleared.
        m_harness.reset();
        g_mode1To6Unlocked = 0;
        for (int &mode : g_volumeDbMode)
            mode = 0;
    }

    // Starts offline; a test can pass other config text, as the pasted-name tests do with
    // NAMES_CONFIG.
    void Start(const QByteArray &config = CONFIG)
    {
        GuiHarness::Options options;
        options.config = config;
        m_harness = std::make_unique<GuiHarness>(options);
        m_harness->Start();
    }
    /// Starts against the simulator holding `device` and waits for the read-all's end.
    void StartConnected(const sim::Device &device = {})
    {
        GuiHarness::Options options;
        options.config = CONFIG;
        options.simulator = true;
        sim::ProcessorState state;
        state.device = device;
        options.processor = state;
        m_harness = std::make_unique<GuiHarness>(options);
        // An ASSERT here returns only from this helper, so the test goes on after a failed
        // connection; the failure is still recorded.
        ASSERT_TRUE(m_harness->StartConnected());
    }
    sim::ProcessorState DeviceState() { return m_harness->Simulator().State(); }
    CV6Dialog &Window() { return m_harness->Window(); }
    ScriptedResponder &Prompts() { return m_harness->Prompts(); }
    QByteArray ConfigBytes() { return m_harness->Folder().ReadConfig(); }

    /// Queues `drive` for the next modal dialog and `messageBoxes` OK answers after it.
    void Expect(std::function<void(QDialog *)> drive, int messageBoxes = 0)
    {
        ScriptDialog(Prompts(), std::move(drive), messageBoxes);
    }
    /// The administrator password, then the new device password 5A 3C 7E 91 typed twice.
    void ExpectPasswordChangeTo5A3C7E91()
    {
        // The administrator password dialog comes first; "ABcd1234" is the fixture's four password
        // parts typed as one string.
        Expect([](QDialog *d) {
            TypeInto(d, 628, "ABcd1234");
            Press(Qt::Key_Return);
        });
        Expect([](QDialog *d) {
            TypeInto(d, 613, "5A3C7E91");
            // The confirmation is typed in lower case and still accepted, as the connected test's
            // device ends up holding 5A 3C 7E 91.
            TypeInto(d, 618, "5a3c7e91");
            Press(Qt::Key_Return);
        });
    }
    void ExpectScriptDone()
    {
        EXPECT_TRUE(Prompts().ScriptDone());
        EXPECT_EQ(Prompts().Unexpected(), 0);
    }
    // Whether IDC_SAVE is enabled, which the tests tie to the factory permission and the scene
    // shown.
    bool SaveEnabled() { return GetDlgItem(&Window(), IDC_SAVE)->isEnabled(); }
    /// A point of the window's own background, where no control lies; null when none.
    QPoint BackgroundPoint()
    {
        // Scans from the bottom row up in steps of 4, left to right from x 1, and returns the
        // first point with no child widget. Since x starts at 1 and y stays above 0, a found point
        // is never null, so a null result means nothing was free.
        for (int y = Window().height() - 1; y > 0; y -= 4) {
            for (int x = 1; x < Window().width(); x += 4) {
                if (Window().childAt(x, y) == nullptr)
                    return QPoint(x, y);
            }
        }
        return {};
    }

    std::unique_ptr<GuiHarness> m_harness;
};

TEST_F(DialogCommandTest, VolumeLimitOfflineBoundsStepFadersAndWritesTheKeys)
{
    // Index 2 is microphone 1; that fader uses levels with a maximum of 1000 rather than the limit
    // steps.
    g_volumeDbMode[2] = 1; // microphone 1 in level mode
    Start();
    Slider *music = Window().MasterSlider(STRIP_MUSIC);
    Slider *mic1 = Window().MasterSlider(STRIP_MIC1);
    Slider *mic2 = Window().MasterSlider(STRIP_MIC2);
    // musicendvol = 50 in CONFIG sets the music fader's maximum.
    ASSERT_EQ(music->maximum(), 50);
    ASSERT_EQ(mic1->maximum(), 1000);
    mic1->setValue(950);
    mic2->setValue(40);
    music->setValue(30);
    Expect([](QDialog *d) {
        // Music maximum down to 20 by keys, microphone maximum down to 0 by Home.
        GetDlgItem(d, 609)->setFocus();
        // Thirty Left presses take the music maximum from 50 to 20; Home takes the microphone
        // maximum to 0.
        for (int i = 0; i < 30; ++i)
            Press(Qt::Key_Left);
        GetDlgItem(d, 611)->setFocus();
        Press(Qt::Key_Home);
        Click(d, IDOK);
    });
    ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_VOLUME_LIMIT));
    ExpectScriptDone();

    // A fader above its new maximum is pulled down to it: music's 30 becomes 20, microphone 2's 40
    // becomes 0, and the value label follows.
    EXPECT_EQ(music->maximum(), 20);
    EXPECT_EQ(music->value(), 20);
    EXPECT_EQ(GetWindowText(GetDlgItem(&Window(), StripValueId(STRIP_MUSIC))), "20");
    EXPECT_EQ(mic2->maximum(), 0);
    EXPECT_EQ(mic2->value(), 0);
    // The level-mode fader keeps its level and its range.
    EXPECT_EQ(mic1->maximum(), 1000);
    EXPECT_EQ(mic1->value(), 950);
    const QByteArray file = ConfigBytes();
    // musicstartvol keeps 10, which is below the new maximum of 20, while micstartvol follows
    // micendvol down to 0; the other groups keep their fixture values.
    for (const char *line :
         {"musicstartvol = 10\n", "musicendvol = 20\n", "micstartvol = 0\n", "micendvol = 0\n",
          "effectendvol = 64\n", "dirstartvol = 3\n", "direndvol = 40\n"}) {
        EXPECT_TRUE(file.contains(line)) << line << "\n" << file.constData();
    }
    // The rewrite keeps the other keys, the factory code hash among them.
    EXPECT_TRUE(file.contains("FactoryCodeHash = pbkdf2-sha256$1000$"));
}

TEST_F(DialogCommandTest, VolumeLimitCancelChangesNothing)
{
    Start();
    const QByteArray before = ConfigBytes();
    // Cancel, Esc and the close box are each tried after a Home that would otherwise have lowered
    // the music maximum to 0.
    for (const auto &end : std::vector<std::function<void(QDialog *)>>{
             [](QDialog *d) { Click(d, IDCANCEL); }, [](QDialog *) { Press(Qt::Key_Escape); },
             [](QDialog *d) { d->close(); }}) {
        // The script holds end by reference; it runs inside ClickMenu in the same pass of the
        // loop, while end still exists.
        Expect([&](QDialog *d) {
            GetDlgItem(d, 609)->setFocus();
            Press(Qt::Key_Home);
            end(d);
        });
        ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_VOLUME_LIMIT));
    }
    ExpectScriptDone();
    EXPECT_EQ(Window().MasterSlider(STRIP_MUSIC)->maximum(), 50);
    // No way of cancelling changes the fader or the file.
    EXPECT_EQ(ConfigBytes(), before);
}

TEST_F(DialogCommandTest, PermissionSetsTheSaveButtonPerScene)
{
    struct Case
    {
        int scene; // the scene the selector shows; 0: none chosen yet (it shows scene 1)
        const char *code;
        bool release; // 602; else Cancel 603
        bool saveEnabled;
    } cases[] = {
        {0, "000000", true, false},
        {3, "000000", true, false},
        {9, "000000", true, true},
        {3, "135790", true, true},
        {0, "135790", true, true},
        {3, "135790", false, false}, // Cancel leaves the button as it was
    };
    // Scenes 1 to 6 need factory code 135790. Scene 9 gets Save after a release even with a wrong
    // code, and scene 0, which shows scene 1, behaves as scene 1.
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + " " + c.code);
        // Each row starts locked, with no scene chosen and Save disabled, whatever the previous
        // row left.
        g_mode1To6Unlocked = 0;
        Window().OnCloseComConnect(); // no scene chosen
        Window().SelectSceneEntry(0);
        ASSERT_FALSE(SaveEnabled());
        if (c.scene > 0) {
            auto *selector = qobject_cast<QComboBox *>(GetDlgItem(&Window(), IDC_SCENE_COMBO));
            // Home, then one Down per scene after the first: scene 3 takes two Downs.
            QTest::keyClick(selector, Qt::Key_Home);
            for (int n = 1; n < c.scene; ++n)
                QTest::keyClick(selector, Qt::Key_Down);
            ASSERT_EQ(Window().CurScene(), c.scene);
        }
        Expect([&](QDialog *d) {
            TypeInto(d, 601, c.code);
            // 602 releases the permission; 603 cancels.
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
        // Closing the scene dialog leaves Save enabled only when scenes 1 to 6 are unlocked; no
        // scene has been chosen here.
        EXPECT_EQ(SaveEnabled(), unlocked == 1);
    }
    ExpectScriptDone();
}

TEST_F(DialogCommandTest, TabDoubleClickRenamesTheChannelOfTheCurrentLanguageOnly)
{
    Start();
    // Makes Vietnamese the language a rename writes.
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
    // Only the Vietnamese entry takes the name, with markup and %1 kept as typed; the English
    // entry stays.
    EXPECT_EQ(g_channelNames[TAB_MAIN_OUT1][UI_LANG_VIETNAMESE], "Loa <b>%1</b>");
    EXPECT_EQ(g_channelNames[TAB_MAIN_OUT1][UI_LANG_ENGLISH], english);
    // The tab keeps its caption, although the stored name changed.
    EXPECT_EQ(GetWindowText(tab), caption);
    // The key ends in 4 for Vietnamese, where TitleName2 and OTGCHName2 end in 2 for English.
    EXPECT_TRUE(ConfigBytes().contains("MainOut1CHName4 = Loa <b>%1</b>\n"));
}

TEST_F(DialogCommandTest, CancelledRenamesLeaveConfigIniAsItWas)
{
    Start();
    const QByteArray before = ConfigBytes();
    for (const auto &end : std::vector<std::function<void(QDialog *)>>{
             [](QDialog *d) { Click(d, 604); }, [](QDialog *) { Press(Qt::Key_Escape); },
             [](QDialog *d) { d->close(); }}) {
        // Each script types "Nope", then leaves by Cancel (604), Esc or the close box.
        Expect([&](QDialog *d) {
            Type("Nope");
            end(d);
        });
        // The Mic 2 tab's double click opens its rename dialog, which takes the queued script.
        DoubleClick(GetDlgItem(&Window(), IDC_TAB_FIRST + TAB_MIC2));
    }
    ExpectScriptDone();
    EXPECT_EQ(ConfigBytes(), before);
    // The typed name reaches neither memory nor the file.
    EXPECT_NE(g_channelNames[TAB_MIC2][UI_LANG_ENGLISH], "Nope");
}

TEST_F(DialogCommandTest, BackgroundDoubleClickRenamesTheTitle)
{
    Start();
    const QPoint background = BackgroundPoint();
    // Without a free background point there is nothing to double-click.
    ASSERT_FALSE(background.isNull());
    const QString title = Window().windowTitle();
    Expect([](QDialog *) {
        Type("Karaoke Room 1");
        Press(Qt::Key_Enter);
    });
    DoubleClick(&Window(), background);
    ExpectScriptDone();
    EXPECT_EQ(g_titleNames[UI_LANG_ENGLISH], "Karaoke Room 1");
    // The window's caption is left as it was, although the title name changed.
    EXPECT_EQ(Window().windowTitle(), title);
    EXPECT_TRUE(ConfigBytes().contains("TitleName2 = Karaoke Room 1\n"));

    // A double click on a control is the control's own.
    DoubleClick(GetDlgItem(&Window(), StripCaptionId(STRIP_MUSIC)));
    // Nothing was queued, so this passes only if the double click on the caption opened no dialog.
    ExpectScriptDone();
}

/// Equality of two texts that may be long, reported by their lengths and where they part.
template <typename Text>::testing::AssertionResult Same(const Text &actual, const Text &expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    // Finds the first unit where the two texts differ or one of them ends: "Room 1" against "Room
    // 2" parts at unit 5 and reports "1" against "2".
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // QString converts a QByteArray slice as well, so the same excerpt serves for config bytes.
    const auto excerpt = [at](const Text &text) { return QString(text.mid(at, 40)).toStdString(); };
    return ::testing::AssertionFailure()
           << "lengths " << actual.size() << " and " << expected.size() << "; from unit " << at
           << " \"" << excerpt(actual) << "\" against \"" << excerpt(expected) << "\"";
}

// The three names a rename box writes, each after a key that must keep its section.
const QByteArray NAMES_CONFIG =
    UTF8_BOM
    + "[Config]\nLanguage = 1\nOTGCHName2 = OTG\nTitleName2 = Room title\n"
      "SceneName27 = Effect7\nmusicendvol = 50\n";

/// Pastes `text` over whatever the focused edit holds, as Ctrl+A and Ctrl+V do.
void PasteOver(const QString &text)
{
    // Sets the clipboard, selects all and pastes, so the edit ends up holding only what the paste
    // left.
    QGuiApplication::clipboard()->setText(text);
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_V, Qt::ControlModifier);
}

// The rename boxes, each with the key it writes, that key's value in NAMES_CONFIG and the name
// in memory.
struct SNameBox
{
    const char *what;
    QByteArray key;
    const char *before;
    QString (*stored)();
};

// Row 0 is the channel on the OTG tab, row 1 the title, row 2 scene 7 (index 6); stored reads the
// English name back from memory.
const SNameBox NAME_BOXES[] = {
    {"channel", "OTGCHName2", "OTG", [] { return g_channelNames[TAB_OTG][UI_LANG_ENGLISH]; }},
    {"title", "TitleName2", "Room title", [] { return g_titleNames[UI_LANG_ENGLISH]; }},
    {"scene", "SceneName27", "Effect7", [] { return g_sceneNames[UI_LANG_ENGLISH][6]; }},
};

// The parameter indexes NAME_BOXES.
class PastedNameTest : public DialogCommandTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(PastedNameTest, IsWhatTheBoxShowsAndNoOtherKeyChanges)
{
    const SNameBox &box = NAME_BOXES[GetParam()];
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString longName(40000, u'n');
    // The emoji's halves stand on either side of unit 32,767, an edit's usual limit.
    const QString acrossTheLimit = QString(32766, u'e') + emoji + u'z';
    struct SPaste
    {
        const char *what;
        QString pasted;
        QString name;
    } pastes[] = {
        {"line feeds", "line1\nLanguage = 3\n[Other]\nz = y", "line1 Language = 3 [Other] z = y"},
        {"CR LF and a lone CR", "a\r\nb\rc", "a b c"},
        {"NUL", QString("ab") + QChar(0) + "cd", "ab cd"},
        {"a line copied with its line end", "Room 1\n", "Room 1"},
        {"line ends and NUL at either end", QString("\r\n") + QChar(0) + "Room\r\n2\r" + QChar(0),
         "Room 2"},
        {"40,000 characters", longName, longName},
        {"an emoji across unit 32,767", acrossTheLimit, acrossTheLimit},
        {"one plain line", "Room " + emoji, "Room " + emoji},
    };
    // Each paste starts a fresh window from NAMES_CONFIG and destroys it at the end, so no row
    // sees another's names.
    for (const SPaste &paste : pastes) {
        SCOPED_TRACE(paste.what);
        Start(NAMES_CONFIG);
        QString shown;
        // The scene box lives in the scene dialog: choose scene 7 (610), click into edit 603,
        // paste, Modify (620) and close (621), with one completion message.
        if (box.key == "SceneName27") {
            Expect(
                [&](QDialog *d) {
                    Click(d, 610); // scene 7
                    Click(d, 603);
                    PasteOver(paste.pasted);
                    shown = GetDlgItemText(d, 603);
                    Click(d, 620);
                    Click(d, 621);
                },
                1);
            ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_CHANGE_EFFECT_NAME));
        } else {
            // The channel and title boxes are edit 602 of the name dialog, accepted with OK (603).
            Expect([&](QDialog *d) {
                PasteOver(paste.pasted);
                shown = GetDlgItemText(d, 602);
                Click(d, 603);
            });
            if (box.key == "TitleName2")
                DoubleClick(&Window(), BackgroundPoint());
            else
                DoubleClick(GetDlgItem(&Window(), IDC_TAB_FIRST + TAB_OTG));
        }
        ExpectScriptDone();
        // shown is read before the dialog acts on the name, so this checks that the box already
        // shows what gets stored.
        EXPECT_TRUE(Same(shown, paste.name));
        EXPECT_TRUE(Same(box.stored(), paste.name));

        // NAMES_CONFIG with only the box's line replaced: for the row with line ends and NUL at
        // either end, "TitleName2 = Room title" becomes "TitleName2 = Room 2".
        QByteArray expected = NAMES_CONFIG;
        const int at = expected.indexOf(box.key + " = ");
        const int end = expected.indexOf('\n', at);
        expected.replace(at, end - at, box.key + " = " + paste.name.toUtf8());
        EXPECT_TRUE(Same(ConfigBytes(), expected));

        // The next start reads the name back, and every other key as it was.
        int limits[VOLUME_LIMIT_COUNT];
        // Reads config.ini as a new start would. A pasted "Language = 3" or "[Other]" must not
        // have become a key or a section, so the language stays English and the limit at index 1
        // keeps NAMES_CONFIG's 50.
        ReadStartupConfig(limits);
        EXPECT_EQ(g_language, UI_LANG_ENGLISH);
        EXPECT_EQ(limits[1], 50);
        EXPECT_TRUE(Same(box.stored(), paste.name));
        // Every other box's name is as NAMES_CONFIG gives it.
        for (const SNameBox &other : NAME_BOXES) {
            if (&other != &box) {
                EXPECT_EQ(other.stored(), other.before) << other.what;
            }
        }
        m_harness.reset();
    }
}

// Names each instance after its box: channel, title or scene.
INSTANTIATE_TEST_SUITE_P(RenameBoxes, PastedNameTest, ::testing::Range(0, 3),
                         [](const auto &info) { return std::string(NAME_BOXES[info.param].what); });

TEST_F(DialogCommandTest, AStoredSceneNameBeyondAnEditsUsualLimitStaysWhole)
{
    // 32,766 units, an emoji of two units, then "z": 32,769 units, past an edit's usual 32,767.
    const QString name = QString(32766, u'e') + QString::fromUtf8("\xF0\x9F\x98\x80") + u'z';
    const QByteArray config = UTF8_BOM + "[Config]\nLanguage = 1\nSceneName27 = " + name.toUtf8()
                              + "\nTitleName2 = Room title\n";
    Start(config);
    QString shown;
    Expect(
        [&](QDialog *d) {
            Click(d, 610); // scene 7
            shown = GetDlgItemText(d, 603);
            Click(d, 620); // Modify with the name as shown
            Click(d, 621);
        },
        1);
    ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_CHANGE_EFFECT_NAME));
    ExpectScriptDone();
    EXPECT_TRUE(Same(shown, name));
    EXPECT_TRUE(Same(g_sceneNames[UI_LANG_ENGLISH][6], name));
    // Modify rewrote the same name, so the file is unchanged byte for byte.
    EXPECT_TRUE(Same(ConfigBytes(), config));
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
    // Called directly rather than through a menu. The two scripts answer the administrator and
    // new-password dialogs, and the second allows one message.
    Window().OnChangePassword();
    ExpectScriptDone();
    const auto messages = Messages(Prompts());
    ASSERT_EQ(messages.size(), 1u);
    // Offline, the one message says the password was not changed.
    EXPECT_EQ(messages[0].text, "Not connected: the password was not changed.");
    EXPECT_EQ(messages[0].caption, "Tips");
}

// Frames the processor received: class and command bytes, and payload byte 0.
bool IsFrame(const sim::ReceivedFrame &f, std::uint8_t frameClass, std::uint8_t command)
{
    // Requires byte 4 to exist, so callers can read the payload's first byte, as the volume check
    // does for a master's code.
    return f.bytes.size() > 4 && f.bytes[2] == frameClass && f.bytes[3] == command;
}

TEST_F(DialogCommandTest, VolumeLimitConnectedSendsTheLimitsAndEveryMaster)
{
    // The processor's limits (codes 100 and 160) come back as steps 40 and 64.
    StartConnected();
    // Fader step 40 reaches the processor as code 100.
    m_harness->DragFader(IDC_MUSIC_SLIDER, 40);
    ASSERT_TRUE(
        WaitFor([&] { return DeviceState().current.masters[sim::MASTER_MUSIC_L].value == 100; }));
    // Clearing the log leaves only the frames sent after this point.
    m_harness->Simulator().ClearLog();

    Expect([](QDialog *d) {
        // Both maxima to 0, which takes each start along, and up to step 12.
        for (int slider : {609, 611}) {
            GetDlgItem(d, slider)->setFocus();
            Press(Qt::Key_Home);
            for (int i = 0; i < 12; ++i)
                Press(Qt::Key_Right);
        }
        Click(d, IDOK);
    });
    ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_VOLUME_LIMIT));
    ExpectScriptDone();

    Slider *music = Window().MasterSlider(STRIP_MUSIC);
    EXPECT_EQ(music->maximum(), 12);
    EXPECT_EQ(music->value(), 12);
    EXPECT_EQ(GetWindowText(GetDlgItem(&Window(), StripValueId(STRIP_MUSIC))), "12");
    EXPECT_EQ(Window().MasterSlider(STRIP_MIC1)->maximum(), 12);
    EXPECT_EQ(Window().MasterSlider(STRIP_MIC2)->maximum(), 12);
    // The effect group was not touched and keeps 64.
    EXPECT_EQ(Window().MasterSlider(STRIP_EFFECT)->maximum(), 64);

    // Step 12 is code 20 in the music table and 30 in the microphone table.
    const std::array<std::uint8_t, 8> codes = {0, 20, 0, 30, 100, 160, 100, 160};
    ASSERT_TRUE(WaitFor([&] {
        const sim::ProcessorState state = DeviceState();
        // The codes are start and end per group, so the two groups the dialog left alone keep 100
        // and 160, which are steps 40 and 64.
        return state.device.volumeLimits == codes
               && state.current.masters[sim::MASTER_MUSIC_L].value == 20
               && state.current.masters[sim::MASTER_MUSIC_R].value == 20;
    }));
    // Every master is sent again, not only the lowered ones.
    const auto mastersSent = [&] {
        std::set<int> masters;
        for (const sim::ReceivedFrame &f : m_harness->Frames()) {
            // Volume writes carry the master's code in payload byte 0; collecting them gives the
            // set of masters sent.
            if (IsFrame(f, sim::CLASS_DSP_WRITE, sim::BLOCK_VOLUME))
                masters.insert(f.bytes[4]);
        }
        return masters;
    };
    const std::set<int> all = {sim::CODE_MUSIC_L, sim::CODE_MUSIC_R, sim::CODE_MIC1,
                               sim::CODE_MIC2,    sim::CODE_EFFECT,  sim::CODE_DIRECT};
    // Lowering two groups still sends all six masters.
    EXPECT_TRUE(WaitFor([&] { return mastersSent() == all; }));
    const QByteArray file = ConfigBytes();
    for (const char *line : {"musicstartvol = 0\n", "musicendvol = 12\n", "micstartvol = 0\n",
                             "micendvol = 12\n", "effectstartvol = 40\n", "direndvol = 64\n"}) {
        EXPECT_TRUE(file.contains(line)) << line << "\n" << file.constData();
    }
}

TEST_F(DialogCommandTest, PasswordChangeConnectedReachesTheProcessorAndNoLog)
{
    // Turns on the protocol debug category, so the checks below have a log to search.
    LogCapture log(QStringLiteral("lumo.protocol.debug=true"));
    StartConnected();
    m_harness->Simulator().ClearLog();
    ExpectPasswordChangeTo5A3C7E91();
    Window().OnChangePassword();
    ExpectScriptDone();

    const std::array<std::uint8_t, 4> password = {0x5A, 0x3C, 0x7E, 0x91};
    // The processor ends up holding the new password as bytes.
    ASSERT_TRUE(WaitFor([&] { return DeviceState().device.password == password; }));
    // The frame is sent until the processor answers it; then the pump moves on.
    ASSERT_TRUE(WaitFor([&] {
        const auto frames = m_harness->Frames();
        // The last frame no longer being the password frame shows that the pump moved on after the
        // answer.
        return !frames.empty() && !IsFrame(frames.back(), sim::CLASS_MCU, sim::MCU_SET_PASSWORD);
    }));
    EXPECT_TRUE(Messages(Prompts()).empty());

    const auto frames = m_harness->Frames();
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const sim::ReceivedFrame &f) {
        // The simulator's record marks the password frame as redacted.
        return IsFrame(f, sim::CLASS_MCU, sim::MCU_SET_PASSWORD) && f.redacted;
    }));
    for (const sim::ReceivedFrame &f : frames) {
        // Searches each recorded frame for the first two password bytes in a row; no frame may
        // hold them.
        const auto found =
            std::search(f.bytes.begin(), f.bytes.end(), password.begin(), password.begin() + 2);
        EXPECT_EQ(found, f.bytes.end()) << "the simulator's log holds the password";
    }
    const QString text = log.Text();
    // The frame shows in the log with its payload starred out.
    EXPECT_TRUE(text.contains("**")) << "the password frame was logged, redacted";
    // No adjacent pair of password bytes may appear in the log, whether spaced, joined or in lower
    // case.
    for (const char *pair : {"5A 3C", "5A3C", "3C 7E", "3C7E", "7E 91", "7E91"})
        EXPECT_FALSE(text.contains(pair, Qt::CaseInsensitive)) << pair;
    // config.ini holds no form of the password either.
    EXPECT_FALSE(ConfigBytes().toUpper().contains("5A3C"));
}

TEST_F(DialogCommandTest, APasswordChangeLeftUnansweredIsReportedAsUnknownAndTheLinkStays)
{
    StartConnected();
    sim::Misbehaviour silent;
    // The simulator stays silent to set-password frames only.
    silent.silent.push_back({{sim::CLASS_MCU, sim::MCU_SET_PASSWORD}});
    m_harness->Simulator().SetMisbehaviour(silent);
    ExpectPasswordChangeTo5A3C7E91();
    // One OK answer is queued for the message that the unanswered change raises.
    Prompts().AnswerMessageBox(IDOK);
    Window().OnChangePassword();

    // The message arrives once the poll for an answer has run out.
    ASSERT_TRUE(WaitFor([&] { return Messages(Prompts()).size() == 1; },
                        linktimes::WithMargin(linktimes::UNANSWERED_POLL)));
    ExpectScriptDone();
    const MessageBoxRequest message = Messages(Prompts())[0];
    // This processor took the password and never said so: the message claims no outcome.
    EXPECT_EQ(message.text, "The device did not answer the password change; check which password "
                            "it now accepts.");
    // The low four bits of the type give the button set; only OK is offered.
    EXPECT_EQ(message.type & 0xF, unsigned(MB_OK));
    // The processor took the new password, although it never answered.
    EXPECT_EQ(DeviceState().device.password, (std::array<std::uint8_t, 4>{0x5A, 0x3C, 0x7E, 0x91}));
    // The link stays up for what comes next.
    EXPECT_EQ(g_connected, 1);
    ASSERT_TRUE(WaitFor([&] {
        // QueueCount is read under CSceneImageLock, which is held for the lambda's body.
        CSceneImageLock lock;
        return Window().QueueCount() == 0;
    }));
    m_harness->Simulator().ClearLog();
    m_harness->DragFader(IDC_MUSIC_SLIDER, 30);
    // A fader drag afterwards still sends frames, so the link is still usable.
    EXPECT_TRUE(WaitFor([&] { return !m_harness->Frames().empty(); }));
    EXPECT_EQ(g_connected, 1);
}

TEST_F(DialogCommandTest, PermissionIsWithdrawnByADisconnect)
{
    sim::Device device;
    device.currentScene = 3;
    StartConnected(device);
    // The simulated device starts on scene 3, which keeps Save disabled until the factory code is
    // given.
    ASSERT_EQ(Window().CurScene(), 3);
    EXPECT_FALSE(SaveEnabled());
    Expect([](QDialog *d) {
        TypeInto(d, 601, "135790");
        Press(Qt::Key_Return);
    });
    ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_FACTORY_PERMISSION));
    EXPECT_EQ(g_mode1To6Unlocked, 1);
    EXPECT_TRUE(SaveEnabled());

    // The connect button drops the link, and with it the permission.
    m_harness->ClickControl(CV6Dialog::IDC_BTN_CONNECT); // down
    EXPECT_EQ(g_connected, 0);
    EXPECT_EQ(g_mode1To6Unlocked, 0);
    m_harness->ClickControl(CV6Dialog::IDC_BTN_CONNECT); // and up again
    // Reconnecting reads the device again; the wait allows 20 seconds and ends when the progress
    // window is gone.
    ASSERT_TRUE(WaitFor([&] { return g_connected == 1 && Window().ProgressWindow() == nullptr; },
                        std::chrono::seconds(20)));
    EXPECT_EQ(Window().CurScene(), 3);
    // Scene 3 comes back with Save disabled, since the code is not remembered.
    EXPECT_FALSE(SaveEnabled());
    Expect([](QDialog *d) {
        // Slots 604 to 609, scenes 1 to 6, are greyed again in the scene dialog.
        for (int slot = 604; slot < 610; ++slot)
            EXPECT_FALSE(GetDlgItem(d, slot)->isEnabled()) << slot;
        d->close();
    });
    ASSERT_TRUE(m_harness->ClickMenu(ID_OPERATION_CHANGE_EFFECT_NAME));
    ExpectScriptDone();
}

} // namespace
