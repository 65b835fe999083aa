/*
 * Drives CRemoveMode1To6PasswordDlg through the dialog test harness. RunDialog shows the dialog
 * and runs a script of typing, clicks and key presses against it. The test then reads the dialog
 * result, g_mode1To6Unlocked and the messages the ScriptedResponder collected. The dialog gets its
 * stored setting in the constructor. Cases cover which keys and buttons release the lock, how the
 * code edit filters input, the built-in default setting, a malformed setting and the texts in each
 * language. SetUp and TearDown reset the globals the dialog reads and writes, so no case inherits
 * an unlocked state.
 */
#include "app/removemode1to6passworddlg.h"

#include "app/config.h"
#include "app/passwordhash.h"
#include "model/sharedglobals.h"
#include "tests/app/dialogtest.h"

#include <QLineEdit>

namespace {

// Control ids of the code edit and the two buttons; the prompt label is 600.
constexpr int ID_CODE = 601;
constexpr int ID_RELEASE = 602;
constexpr int ID_EXIT = 603;

class PermissionDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_language = UI_LANG_ENGLISH;
        g_mode1To6Unlocked = 0;
    }
    // Clears the unlock flag so later tests in the same binary start locked.
    void TearDown() override { g_mode1To6Unlocked = 0; }

    // A test code, so that the cases need not spend the default's iterations each.
    const QString m_hash = MakePasswordHash("135790", 1000);
};

TEST_F(PermissionDlgTest, EnterReleaseAndEscAgainstRightAndWrongCodes)
{
    enum class Action { Release, Enter, Esc, EscThenEnter, EnterOnRelease };
    struct Case
    {
        const char *what;
        int unlockedBefore;
        const char *code;
        Action action;
        bool stillOpen; // after the action; the test then ends it with 603
        int unlockedAfter;
    } cases[] = {
        {"602, right code", 0, "135790", Action::Release, false, 1},
        {"602, wrong code", 0, "135791", Action::Release, false, 0},
        {"602, five digits", 0, "13579", Action::Release, false, 0},
        {"602, empty", 0, "", Action::Release, false, 0},
        {"Enter, right code", 0, "135790", Action::Enter, false, 1},
        {"Enter, wrong code", 0, "000000", Action::Enter, true, 0},
        {"Esc, right code", 0, "135790", Action::Esc, true, 0},
        {"Esc moves the focus away, so Enter does nothing", 0, "135790", Action::EscThenEnter, true,
         0},
        {"Enter on the focused 602 presses nothing", 0, "135790", Action::EnterOnRelease, true, 0},
        {"already released: 602 with a wrong code", 1, "000000", Action::Release, false, 1},
        {"already released: Enter does nothing", 1, "135790", Action::Enter, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set per case before the dialog is built, so the already-released cases start unlocked.
        g_mode1To6Unlocked = c.unlockedBefore;
        ScriptedResponder responder;
        CRemoveMode1To6PasswordDlg dialog(m_hash);
        bool openAfter = false;
        QString textAfter;
        const int result = RunDialog(responder, dialog, [&](QDialog *d) {
            TypeInto(d, ID_CODE, c.code);
            switch (c.action) {
            case Action::Release:
                Click(d, ID_RELEASE);
                break;
            case Action::Enter:
                Press(Qt::Key_Return);
                break;
            case Action::Esc:
                Press(Qt::Key_Escape);
                // Escape leaves the dialog open and moves the focus to the dialog itself, so a
                // later Enter reaches no button.
                EXPECT_EQ(QApplication::focusWidget(), d);
                break;
            case Action::EscThenEnter:
                Press(Qt::Key_Escape);
                Press(Qt::Key_Enter);
                break;
            case Action::EnterOnRelease:
                GetDlgItem(d, ID_RELEASE)->setFocus();
                Press(Qt::Key_Return);
                break;
            }
            openAfter = d->isVisible();
            textAfter = GetDlgItemText(d, ID_CODE);
            // A dialog still open is closed with 603, which gives IDCANCEL as the result.
            if (openAfter)
                Click(d, ID_EXIT);
        });
        EXPECT_EQ(openAfter, c.stillOpen);
        // A closed dialog returns IDOK even when a wrong code kept the lock; only the unlock flag
        // tells the two apart.
        EXPECT_EQ(result, c.stillOpen ? IDCANCEL : IDOK);
        EXPECT_EQ(g_mode1To6Unlocked, c.unlockedAfter);
        if (c.stillOpen) {
            EXPECT_EQ(textAfter, c.code); // the entry stays
        }
        // No case shows a message box, a wrong code included.
        EXPECT_TRUE(Messages(responder).empty()) << "a wrong code gives no message";
    }
}

TEST_F(PermissionDlgTest, CodeEditTakesAtMostSixDigitsAndShowsStars)
{
    ScriptedResponder responder;
    CRemoveMode1To6PasswordDlg dialog(m_hash);
    RunDialog(responder, dialog, [&](QDialog *d) {
        // Only digits are kept, up to six: of 1,3,5,7,9,0,1,2 the first six give 135790, and the
        // edit shows each as a star.
        TypeInto(d, ID_CODE, "1a3-5 7x9012");
        auto *edit = static_cast<QLineEdit *>(GetDlgItem(d, ID_CODE));
        EXPECT_EQ(edit->text(), "135790");
        EXPECT_EQ(edit->displayText(), "******");
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(g_mode1To6Unlocked, 1);
}

TEST_F(PermissionDlgTest, TheBuiltInDefaultIsTheShippedCode)
{
    for (const char *code : {"384052", "384053"}) {
        SCOPED_TRACE(code);
        g_mode1To6Unlocked = 0;
        ScriptedResponder responder;
        // DEFAULT_FACTORY_CODE_HASH comes from config.h; the test asserts that it accepts 384052
        // and refuses 384053.
        CRemoveMode1To6PasswordDlg dialog(QString::fromLatin1(DEFAULT_FACTORY_CODE_HASH));
        RunDialog(responder, dialog, [&](QDialog *d) {
            TypeInto(d, ID_CODE, code);
            Click(d, ID_RELEASE);
        });
        EXPECT_EQ(g_mode1To6Unlocked, code == std::string("384052") ? 1 : 0);
    }
}

TEST_F(PermissionDlgTest, MalformedSettingMatchesNothingAndSaysSo)
{
    ScriptedResponder responder;
    // A bare code is not a valid setting: CheckPasswordHash returns Malformed, so the dialog names
    // the bad setting in one message and stays locked.
    CRemoveMode1To6PasswordDlg dialog("384052");
    const int result = RunDialog(
        responder, dialog,
        [&](QDialog *d) {
            TypeInto(d, ID_CODE, "384052");
            Click(d, ID_RELEASE);
        },
        1);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(g_mode1To6Unlocked, 0);
    ASSERT_EQ(Messages(responder).size(), 1u);
    EXPECT_EQ(Messages(responder)[0].text,
              "The setting FactoryCodeHash in config.ini is not valid.");
}

TEST_F(PermissionDlgTest, TextsFollowTheLanguage)
{
    struct Case
    {
        int language;
        const char *caption;
        const char *prompt;
        const char *release;
        const char *exit;
    } cases[] = {
        {UI_LANG_CHINESE, "出厂设置权限", "解除1~6修改权限(密码)", "确定", "取消"},
        {UI_LANG_ENGLISH, "Factory settings permissions",
         "Release 1-6 modification permissions (password)", "OK", "Cancel"},
        {UI_LANG_THAI, "?????????????????????????", "?????????????? 1 ~ 6 ?????? (???????\?)",
         "ระบุ", "การยกเลิก"},
        {UI_LANG_VIETNAMESE, "Quy?n thi?t l?p nhà máy", "G? b? quy?n thay ??i 1~6 (m?t kh?u)",
         "Xác định", "Hủy bỏ"},
        {UI_LANG_INDONESIAN, "Pengaturan izin pabrik", "Menghapus izin perubahan 1-6 (kata sandi)",
         "menentukan", "Batalkan"},
    };
    for (const Case &c : cases) {
        // The language is set before the dialog is built, so the texts the test compares reflect
        // the current case's language.
        SCOPED_TRACE(c.language);
        g_language = c.language;
        ScriptedResponder responder;
        CRemoveMode1To6PasswordDlg dialog(m_hash);
        RunDialog(responder, dialog, [&](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(GetDlgItemText(d, 600), QString::fromUtf8(c.prompt));
            EXPECT_EQ(GetDlgItemText(d, ID_RELEASE), QString::fromUtf8(c.release));
            EXPECT_EQ(GetDlgItemText(d, ID_EXIT), QString::fromUtf8(c.exit));
            // Closes the dialog directly, so RunDialog returns after the texts are checked.
            d->close();
        });
    }
}

} // namespace
