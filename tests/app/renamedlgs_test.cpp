/*
 * Drives the three rename dialogs with scripted keys, clicks, clipboard pastes, drops,
 * input-method commits and accessibility edits. It checks the name each dialog keeps, the
 * scene-name table and the bytes of config.ini. Each test builds a ScriptedResponder and a dialog,
 * then hands RunDialog a callback that acts while the dialog is modal. RunDialog returns the
 * dialog's result, and the message boxes a dialog raises are read back from the responder with
 * Messages. Before each test the fixture writes FIXTURE as config.ini and fills every language's
 * scene names with predictable texts, so expected names can be spelled out; controls are reached
 * by numeric id through GetDlgItem.
 */
#include "app/config.h"
#include "app/modifychnamedlg.h"
#include "app/modifyeffectnamedlg.h"
#include "app/modifytitlenamedlg.h"
#include "model/sharedglobals.h"
#include "tests/app/dialogtest.h"
#include "tests/support/workingfolder.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include <memory>

namespace {

// config.ini as each test starts: a language setting and scene 12's name in two languages. The
// Indonesian rename rewrites one of them (SceneName512) and the other must survive untouched;
// tests that store nothing compare the file with this text byte for byte.
constexpr char FIXTURE[] = "\xEF\xBB\xBF[Config]\nLanguage = 1\nSceneName512 = Old twelve\n"
                           "SceneName112 = 旧十二\n";

class RenameDlgTest : public ::testing::Test
{
protected:
    // Runs before every test, so each test sees a fresh file, English, scenes 1 to 6 locked and
    // the same name table, whatever an earlier test changed.
    void SetUp() override
    {
        m_folder.WriteConfig(FIXTURE);
        g_language = UI_LANG_ENGLISH;
        g_mode1To6Unlocked = 0;
        // Every name is "L<language index>S<slot + 1>": language 1, slot index 8 gives "L1S9",
        // which is what choosing scene 9 under English shows.
        for (int l = 0; l < UI_LANGUAGE_COUNT; ++l) {
            for (int s = 0; s < SCENE_SLOT_COUNT; ++s)
                g_sceneNames[l][s] = QString("L%1S%2").arg(l).arg(s + 1);
        }
    }
    // Only the unlock flag is put back here; TearDown runs even when an assertion stops the test
    // body, so an unlocked case cannot leak into later tests.
    void TearDown() override { g_mode1To6Unlocked = 0; }

    // Reads config.ini back as raw bytes, so checks see exactly what a dialog wrote, leading bytes
    // included.
    QByteArray ConfigBytes() const { return m_folder.ReadConfig(); }
    static QPushButton *Slot(QDialog *d, int slot)
    {
        // Scene slot buttons take consecutive ids from 604: slot 0 is 604, scene 9 (slot 8) is 612
        // and scene 16 (slot 15) is 619.
        return static_cast<QPushButton *>(GetDlgItem(d, 604 + slot));
    }
    /// The slot button's face as drawn, sampled inside its border.
    static QColor Face(QDialog *d, int slot)
    {
        // Pixel (3, 3) of a grab is the colour actually painted, so the check holds against what
        // is drawn, not against a setting.
        return Slot(d, slot)->grab().toImage().pixelColor(3, 3);
    }

    WorkingFolder m_folder;
};

// Gives either name dialog behind CRenameDlgBase so one test body runs against both: true makes
// the channel dialog, false the title dialog. Both use 602 for the edit, 603 for OK and 604 for
// Cancel.
std::unique_ptr<CRenameDlgBase> MakeNameDlg(bool channel)
{
    if (channel)
        return std::make_unique<CModifyCHNameDlg>();
    return std::make_unique<CModifyTitleNameDlg>();
}

// Tries six ways to end each name dialog. Return, keypad Enter and a click on OK give IDOK and
// keep "New name". Cancel, Esc and the close box give IDCANCEL and leave m_name empty, although
// the name was typed.
TEST_F(RenameDlgTest, EnterActsAsOkAndTakesTheTypedName)
{
    struct Case
    {
        const char *what;
        std::function<void(QDialog *)> end;
        int result;
        const char *name;
    } cases[] = {
        {"Enter", [](QDialog *) { Press(Qt::Key_Return); }, IDOK, "New name"},
        {"keypad Enter", [](QDialog *) { Press(Qt::Key_Enter); }, IDOK, "New name"},
        {"OK", [](QDialog *d) { Click(d, 603); }, IDOK, "New name"},
        {"Cancel", [](QDialog *d) { Click(d, 604); }, IDCANCEL, ""},
        {"Esc", [](QDialog *) { Press(Qt::Key_Escape); }, IDCANCEL, ""},
        {"close box", [](QDialog *d) { d->close(); }, IDCANCEL, ""},
    };
    for (bool channel : {true, false}) {
        for (const Case &c : cases) {
            // Tags any failure with the dialog and the way it was ended, since the same
            // expectations run twelve times.
            SCOPED_TRACE(std::string(channel ? "channel, " : "title, ") + c.what);
            ScriptedResponder responder;
            auto dialog = MakeNameDlg(channel);
            const int result = RunDialog(responder, *dialog, [&](QDialog *d) {
                EXPECT_EQ(FocusId(), 602); // the empty edit has the focus
                Type("New name");
                c.end(d);
            });
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(dialog->m_name, c.name);
        }
    }
}

// A paste into the middle of a name: the typed text around it stays, a line break inside it
// becomes a space and one at its end is dropped, and the cursor stands after it, so typing goes
// on where the paste ended.
TEST_F(RenameDlgTest, APasteInsideANameKeepsTheTextAroundItAndTheCursorAfterIt)
{
    for (bool channel : {true, false}) {
        SCOPED_TRACE(channel ? "channel" : "title");
        ScriptedResponder responder;
        auto dialog = MakeNameDlg(channel);
        RunDialog(responder, *dialog, [&](QDialog *) {
            Type("abcdef");
            Press(Qt::Key_Home);
            for (int i = 0; i < 3; ++i)
                Press(Qt::Key_Right);
            // The CR LF pair becomes a single space and the final LF is dropped, so the box reads
            // "abcx ydef" with the cursor before "def"; the "Z" typed next lands there, giving
            // "abcx yZdef".
            QGuiApplication::clipboard()->setText("x\r\ny\n");
            Press(Qt::Key_V, Qt::ControlModifier);
            Type("Z");
            Press(Qt::Key_Return);
        });
        EXPECT_EQ(dialog->m_name, "abcx yZdef");
    }
}

/// Pastes through the focused box's context menu, which a right click opens.
void PasteFromTheMenu()
{
    QWidget *box = QApplication::focusWidget();
    // An ASSERT in a helper returns only from the helper; the calling test records the failure but
    // goes on.
    ASSERT_NE(box, nullptr);
    const QPoint at = box->rect().center();
    // Sent straight to the box at its centre, in local and global coordinates, as a right click
    // would be; the menu it opens is then found as the application's active popup.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QCoreApplication::sendEvent(box, &rightClick);
    QWidget *menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_P); // &Paste
}

/// Takes back with Ctrl+Z each step that `shown` lists after its first text, checking the box
/// after each, then puts them back one by one with the platform's redo keys in turn (Ctrl+Y and
/// Ctrl+Shift+Z offscreen, Ctrl+Shift+Z under X11).
void UndoAndRedo(QLineEdit *box, const QStringList &shown)
{
    EXPECT_EQ(box->text(), shown[0]);
    for (qsizetype i = 1; i < shown.size(); ++i) {
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->text(), shown[i]) << "after Ctrl+Z " << i;
    }
    // The platform's redo sequences, cycled by index modulo their count so that with two bindings
    // both get pressed. For shown {"oldnew line", "old", ""}, two Ctrl+Z reach "". Redo at i = 1
    // then uses the second binding to show "old", and at i = 0 the first to show "oldnew line".
    const QList<QKeySequence> redo = QKeySequence::keyBindings(QKeySequence::Redo);
    ASSERT_FALSE(redo.isEmpty());
    for (qsizetype i = shown.size() - 2; i >= 0; --i) {
        const QKeySequence keys = redo[i % redo.size()];
        // Only the first chord of the sequence is pressed.
        Press(keys[0].key(), keys[0].keyboardModifiers());
        EXPECT_EQ(box->text(), shown[i]) << "after " << keys.toString().toStdString();
    }
}

// A paste with line breaks is one step, as any other paste: Ctrl+Z takes back all of it and no
// more, and redo puts it back. Breaks at its ends are dropped, so what the box shows is the name
// the next start reads; a paste of breaks alone leaves the box as it was.
TEST_F(RenameDlgTest, APasteWithLineBreaksIsOneStepToUndoAndRedo)
{
    const auto ctrlV = [] { Press(Qt::Key_V, Qt::ControlModifier); };
    // A one-character string holding code point zero; the rows show NUL at a paste's ends is
    // dropped as a line break is.
    const QString nul(QChar(0));
    struct Case
    {
        const char *what;
        std::function<void()> before; // after "old" is typed
        QString pasted;
        std::function<void()> paste;
        std::function<void()> after;
        QStringList shown; // after the paste, then after each Ctrl+Z
        // Selection rows paste from the X11 primary selection, which only some systems have.
        QClipboard::Mode source = QClipboard::Clipboard;
    } cases[] = {
        {"Ctrl+V after typing", {}, "new\nline", ctrlV, {}, {"oldnew line", "old", ""}},
        {"Shift+Insert after typing",
         {},
         "new\nline",
         [] { Press(Qt::Key_Insert, Qt::ShiftModifier); },
         {},
         {"oldnew line", "old", ""}},
        {"the context menu's Paste after typing",
         {},
         "new\nline",
         PasteFromTheMenu,
         {},
         {"oldnew line", "old", ""}},
        {"a line with its line end, typing after it",
         {},
         "Room 1\r\n",
         ctrlV,
         [] { Type("x"); },
         {"oldRoom 1x", "oldRoom 1", "old", ""}},
        {"over the whole name selected",
         [] { Press(Qt::Key_A, Qt::ControlModifier); },
         "\r\nnew\r\nline\r" + nul,
         ctrlV,
         {},
         {"new line", "old", ""}},
        {"after the whole name was cut",
         [] {
             // Select all, then cut: the cut is its own undo step, so the shown list has ""
             // between the paste and "old".
             Press(Qt::Key_A, Qt::ControlModifier);
             Press(Qt::Key_X, Qt::ControlModifier);
         },
         "new\nline\n",
         ctrlV,
         {},
         {"new line", "", "old", ""}},
        {"line breaks alone", {}, "\r\n", ctrlV, {}, {"old", ""}},
        {"line breaks and NUL alone over a selection",
         [] { Press(Qt::Key_Left, Qt::ShiftModifier); },
         "\n" + nul + "\r",
         ctrlV,
         {},
         {"old", ""}},
        {"X11's selection by a middle click before the name",
         {},
         "new\nline\n",
         [] {
             // A middle click at x 1, half way down, puts the cursor before "old", so the
             // selection lands in front of the name: "new lineold".
             QWidget *box = QApplication::focusWidget();
             QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(1, box->height() / 2));
         },
         {},
         {"new lineold", "old", ""},
         QClipboard::Selection},
        {"X11's selection by Ctrl+Shift+Insert",
         {},
         "new\nline",
         [] { Press(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier); },
         {},
         {"oldnew line", "old", ""},
         QClipboard::Selection},
    };
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Only X11 has a selection to paste: RenameDlgTest.UnderX11 runs those rows.
        if (c.source == QClipboard::Selection && !clipboard->supportsSelection())
            continue;
        ScriptedResponder responder;
        CModifyCHNameDlg dialog;
        RunDialog(responder, dialog, [&](QDialog *d) {
            auto *box = static_cast<QLineEdit *>(GetDlgItem(d, 602));
            Type("old");
            if (c.before)
                c.before();
            // For Selection rows this fills only the selection; the clipboard proper is then given
            // other text.
            clipboard->setText(c.pasted, c.source);
            if (c.source == QClipboard::Selection)
                clipboard->setText("not\nthis"); // what a paste of the wrong one would show
            c.paste();
            if (c.after)
                c.after();
            // Checks the box after the paste, after each Ctrl+Z in turn, then after each redo back
            // to the start.
            UndoAndRedo(box, c.shown);
            // Esc cancels the dialog, so none of these edits is stored.
            Press(Qt::Key_Escape);
        });
    }
}

// Text dropped on the box or committed by an input method comes in as one line too, and Ctrl+Z
// takes it back as the same text without its line breaks.
TEST_F(RenameDlgTest, TextDroppedOrFromAnInputMethodComesInAsOneLineThatUndoes)
{
    struct Case
    {
        const char *what;
        // Puts text into the box by one route; each row calls it twice, first with breaks alone.
        std::function<void(QLineEdit *, const QString &)> bring;
    } cases[] = {
        {"a drop before the name",
         [](QLineEdit *box, const QString &text) {
             QMimeData data;
             data.setText(text);
             // as the window sends them: the drag comes in, then drops
             const QPoint at(1, box->height() / 2);
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(box, &enter);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(box, &drop);
         }},
        {"an input method's text at the name's start",
         [](QLineEdit *box, const QString &text) {
             Press(Qt::Key_Home);
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QCoreApplication::sendEvent(box, &commit);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedResponder responder;
        CModifyTitleNameDlg dialog;
        RunDialog(responder, dialog, [&](QDialog *d) {
            auto *box = static_cast<QLineEdit *>(GetDlgItem(d, 602));
            Type("old");
            // Breaks alone leave the box showing "old".
            c.bring(box, "\r\n");
            EXPECT_EQ(box->text(), "old");
            // The leading and trailing breaks go and the inner CR LF becomes one space. Both
            // routes place the text before "old", giving "new lineold", and one Ctrl+Z returns to
            // "old".
            c.bring(box, "\nnew\r\nline\n");
            UndoAndRedo(box, {"new lineold", "old"});
            Press(Qt::Key_Escape);
        });
    }
}

// An assistive tool sets the box's text whole; the same rule holds for what it sets.
TEST_F(RenameDlgTest, TextAnAssistiveToolPutsInIsOneLineToo)
{
    struct Case
    {
        const char *what;
        std::function<void(QAccessibleEditableTextInterface *)> edit;
        // The edit's text after the tool's change.
        const char *shown;
    } cases[] = {
        {"inserted after the name",
         [](QAccessibleEditableTextInterface *text) { text->insertText(3, "new\nline\n"); },
         "oldnew line"},
        {"over the whole name",
         [](QAccessibleEditableTextInterface *text) { text->replaceText(0, 3, "\r\nRoom 1\r\n"); },
         "Room 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedResponder responder;
        CModifyCHNameDlg dialog;
        RunDialog(responder, dialog, [&](QDialog *d) {
            QWidget *box = GetDlgItem(d, 602);
            Type("old");
            // The tool's view of the edit. insertText at offset 3 adds after "old"; replaceText(0,
            // 3, ...) replaces all three of its characters, leaving "Room 1" once the outer CR LF
            // pairs are dropped.
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(accessible, nullptr);
            ASSERT_NE(accessible->editableTextInterface(), nullptr);
            c.edit(accessible->editableTextInterface());
            EXPECT_EQ(GetDlgItemText(d, 602), c.shown);
            Press(Qt::Key_Escape);
        });
    }
}

// Each row sets g_language before its dialog is made, and the caption, the prompt (601) and the OK
// button (603) must come out in that language.
TEST_F(RenameDlgTest, NameDialogTextsFollowTheLanguage)
{
    struct Case
    {
        bool channel;
        int language;
        const char *caption;
        const char *prompt;
        const char *ok;
    } cases[] = {
        {true, UI_LANG_CHINESE, "修改通道名称", "请修改通道名称", "确定"},
        {true, UI_LANG_VIETNAMESE, "Thay đổi tên kênh", "Xin vui lòng thay đổi tên kênh",
         "Xác định"},
        {false, UI_LANG_ENGLISH, "Change title name", "Please modify title name", "OK"},
        {false, UI_LANG_INDONESIAN, "Mengubah Nama Judul", "Mengubah Nama Judul", "menentukan"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        g_language = c.language;
        ScriptedResponder responder;
        auto dialog = MakeNameDlg(c.channel);
        RunDialog(responder, *dialog, [&](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(GetDlgItemText(d, 601), QString::fromUtf8(c.prompt));
            EXPECT_EQ(GetDlgItemText(d, 603), QString::fromUtf8(c.ok));
            // Control 605 is checked only for the ending its text has in every row.
            EXPECT_TRUE(GetDlgItemText(d, 605).endsWith("!!!"));
            Press(Qt::Key_Escape);
        });
    }
}

// With the flag clear, slots 0 to 5 (scenes 1 to 6) are greyed and slots 6 and up are enabled;
// with the flag set, all are enabled.
TEST_F(RenameDlgTest, SceneSlotsOneToSixFollowThePermission)
{
    for (int unlocked : {0, 1}) {
        SCOPED_TRACE(unlocked);
        g_mode1To6Unlocked = unlocked;
        ScriptedResponder responder;
        CModifyEffectNameDlg dialog;
        RunDialog(responder, dialog, [&](QDialog *d) {
            for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot)
                EXPECT_EQ(Slot(d, slot)->isEnabled(), slot >= 6 || unlocked) << slot;
            Click(d, 604); // a greyed slot takes no click
            // A click on an enabled slot 0 loads scene 1's name, "L1S1", into the name edit 603; a
            // greyed slot leaves the edit empty.
            EXPECT_EQ(GetDlgItemText(d, 603), unlocked ? "L1S1" : "");
            // 621 ends the scene dialog; the Modify test shows that this way of leaving gives
            // IDCANCEL.
            Click(d, 621);
        });
    }
}

TEST_F(RenameDlgTest, ChoosingASlotColoursItAndShowsItsName)
{
    const QColor normal(243, 243, 243);
    const QColor selected(153, 217, 234);
    ScriptedResponder responder;
    CModifyEffectNameDlg dialog;
    RunDialog(responder, dialog, [&](QDialog *d) {
        // -1 means no slot chosen; a dialog opens with none chosen and every face normal.
        EXPECT_EQ(dialog.m_selectedSlot, -1);
        // A slot's caption is the scene number, a dash and the current language's name.
        EXPECT_EQ(Slot(d, 2)->text(), "3-L1S3");
        for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot)
            EXPECT_EQ(Face(d, slot), normal) << slot;
        Click(d, 612); // scene 9
        EXPECT_EQ(dialog.m_selectedSlot, 8);
        EXPECT_EQ(GetDlgItemText(d, 603), "L1S9");
        for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot)
            EXPECT_EQ(Face(d, slot), slot == 8 ? selected : normal) << slot;
        // Choosing another slot moves the colour, and the old slot goes back to normal.
        Click(d, 619); // scene 16 takes the colour over
        EXPECT_EQ(Face(d, 8), normal);
        EXPECT_EQ(Face(d, 15), selected);
        Click(d, 621);
    });
}

TEST_F(RenameDlgTest, ModifyWritesOneKeyOfTheCurrentLanguageAndStaysOpen)
{
    g_language = UI_LANG_INDONESIAN;
    ScriptedResponder responder;
    CModifyEffectNameDlg dialog;
    const int result = RunDialog(
        responder, dialog,
        [&](QDialog *d) {
            // Each name is typed over the whole shown name, selected with Ctrl+A.
            Click(d, 615); // scene 12
            Click(d, 603);
            Press(Qt::Key_A, Qt::ControlModifier);
            // The name holds markup, a %1 placeholder and an ampersand, so the checks can show
            // each is stored literally, neither interpreted nor substituted.
            Type("Pesta <b>%1</b> & co");
            Click(d, 620);
            // Modify (620) stores the name and leaves the dialog open for more renames.
            EXPECT_TRUE(d->isVisible());
            // The caption shows "&&" where the name has "&": in a Qt button text a single "&"
            // marks a mnemonic, so it must be doubled to appear.
            EXPECT_EQ(Slot(d, 11)->text(), "12-Pesta <b>%1</b> && co");
            Click(d, 613); // scene 10, a second rename in the same opening
            Click(d, 603);
            Press(Qt::Key_A, Qt::ControlModifier);
            Type("Sepuluh");
            Click(d, 620);
            // Choosing scene 12 again loads its name from the table, showing that the first rename
            // outlived the second.
            Click(d, 615);
            EXPECT_EQ(GetDlgItemText(d, 603), "Pesta <b>%1</b> & co");
            Click(d, 621);
        },
        2);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(g_sceneNames[UI_LANG_INDONESIAN][11], "Pesta <b>%1</b> & co");
    EXPECT_EQ(g_sceneNames[UI_LANG_INDONESIAN][9], "Sepuluh");
    // Only the current language's entry changes: every earlier language keeps its "L<l>S12" name
    // for scene 12.
    for (int l = 0; l < UI_LANG_INDONESIAN; ++l)
        EXPECT_EQ(g_sceneNames[l][11], QString("L%1S12").arg(l));
    const QByteArray file = ConfigBytes();
    // The file keeps the three leading bytes the fixture starts with.
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(file.contains("SceneName512 = Pesta <b>%1</b> & co\n")) << file.constData();
    EXPECT_TRUE(file.contains("SceneName510 = Sepuluh\n"));
    // The other language's scene 12 key, in non-Latin text, is kept byte for byte.
    EXPECT_TRUE(file.contains("SceneName112 = 旧十二\n"));
    ASSERT_EQ(Messages(responder).size(), 2u);
    // Each Modify raises one message in the current language, text and caption both.
    for (const MessageBoxRequest &message : Messages(responder)) {
        EXPECT_EQ(message.text, "Perubahan selesai!");
        EXPECT_EQ(message.caption, "Petunjuk");
    }
}

TEST_F(RenameDlgTest, EnterAndEscLeaveTheSceneDialogOpen)
{
    ScriptedResponder responder;
    CModifyEffectNameDlg dialog;
    const int result = RunDialog(responder, dialog, [&](QDialog *d) {
        // 611 is scene 8; its name gets an "x" typed after it but is never stored.
        Click(d, 611);
        TypeInto(d, 603, "x");
        // Return, Esc and keypad Enter each leave the scene dialog visible.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
            Press(key);
            EXPECT_TRUE(d->isVisible()) << key;
        }
        GetDlgItem(d, 620)->setFocus(); // Enter on a focused button presses nothing either
        Press(Qt::Key_Return);
        // Only the close box ends it here, with IDCANCEL.
        d->close();
    });
    EXPECT_EQ(result, IDCANCEL);
    // With no Modify pressed, config.ini still equals the fixture byte for byte.
    EXPECT_EQ(ConfigBytes(), QByteArray(FIXTURE));
}

TEST_F(RenameDlgTest, ModifyWithoutASlotOrWithoutAFileChangesNothing)
{
    struct Case
    {
        const char *what;
        bool chooseSlot;
        bool unreadable;
        const char *message;
    } cases[] = {
        {"no slot chosen", false, false, "Modification completed!"},
        {"config.ini unreadable", true, true, "加载配置文件错误"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unreadable) {
            // For the unreadable case the file is removed so that a folder can take its name.
            QFile::remove("config.ini");
            QDir().mkdir("config.ini"); // a folder cannot be read as a file, even by root
        }
        ScriptedResponder responder;
        CModifyEffectNameDlg dialog;
        RunDialog(
            responder, dialog,
            [&](QDialog *d) {
                if (c.chooseSlot)
                    Click(d, 610);
                TypeInto(d, 603, "Changed");
                Click(d, 620);
                EXPECT_TRUE(d->isVisible());
                // Scene 7's caption stays "7-L1S7", so Modify stored nothing in either case.
                EXPECT_EQ(Slot(d, 6)->text(), "7-L1S7");
                // With scene 7 (610) chosen, its name "L1S7" is loaded and TypeInto adds "Changed"
                // after it, giving "L1S7Changed"; with no slot chosen the edit held nothing
                // before.
                EXPECT_EQ(GetDlgItemText(d, 603), c.chooseSlot ? "L1S7Changed" : "Changed");
                Click(d, 621);
            },
            1);
        ASSERT_EQ(Messages(responder).size(), 1u);
        // Each case raises exactly one message, the text given in its row.
        EXPECT_EQ(Messages(responder)[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(g_sceneNames[UI_LANG_ENGLISH][6], "L1S7");
        // With config.ini a folder there is no file to compare.
        if (!c.unreadable) {
            EXPECT_EQ(ConfigBytes(), QByteArray(FIXTURE));
        }
    }
}

} // namespace
