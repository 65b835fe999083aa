/*
 * Tests for the administrator, set-password and password dialogs, each driven through RunDialog
 * with a ScriptedResponder that records any message boxes. The cases type into the dialogs'
 * two-character pair edits and check focus auto-advance, hex filtering, byte comparison, hash
 * checks, localized messages, the show/hide toggle and the ways of cancelling. The fixture fixes
 * the language to English, and after each test it clears the device-reported password globals
 * under CSceneImageLock. The last argument of RunDialog matches the number of messages each case
 * expects: 0 when accepted, 1 when rejected, 2 for the set dialog's empty and mismatch errors.
 */
#include "app/adminpassworddlg.h"
#include "app/config.h"
#include "app/passworddlg.h"
#include "app/setpassworddlg.h"
#include "controls/limitedit.h"
#include "link/command.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "res/resources.h"
#include "tests/app/dialogtest.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <mutex>

namespace {

// Administrator password "AB" "cd" "12" "34" and master password 0A 0B 0C 0D, both with salt
// 00..0f and 1000 iterations (keys computed by Python's hashlib.pbkdf2_hmac).
const QString ADMIN_HASH =
    QStringLiteral("pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
                   "64e1ec585fadb3f392913957939d74604c48afc6ef7d6fa1cac7742ecd19e3b4");

// Selects which dialog Make builds, so one case table can cover all three dialogs.
enum class Which { Admin, Set, Password };

// Returns the dialog through its base class. Which::Password falls out of the switch to the final
// return, and CSetPasswordDlg takes no hash, so the default is ignored for it.
std::unique_ptr<CPasswordDlgBase> Make(Which which, const QString &hash = ADMIN_HASH)
{
    switch (which) {
    case Which::Admin:
        return std::make_unique<CAdminPasswordDlg>(hash);
    case Which::Set:
        return std::make_unique<CSetPasswordDlg>();
    case Which::Password:
        break;
    }
    return std::make_unique<CPasswordDlg>(hash);
}

class PasswordDlgTest : public ::testing::Test
{
protected:
    // Message texts in most tests are compared in English; MessagesFollowTheLanguage overrides
    // this for each case.
    void SetUp() override { g_language = UI_LANG_ENGLISH; }
    void TearDown() override
    {
        // Takes the same lock the password test uses to write these globals, so a reported
        // password from one test cannot reach the next.
        CSceneImageLock lock;
        std::fill(std::begin(g_devicePassword), std::end(g_devicePassword), 0);
        g_devicePasswordValid = 0;
    }
};

// The administrator dialog's four pair edits in entry order; after a rejected check they are read
// back to confirm the entry is kept.
constexpr int ADMIN_EDITS[] = {628, 629, 630, 631};
// The set dialog's two rows of four pairs; 617, between the rows, is the show/hide toggle.
constexpr int SET_EDITS[] = {613, 614, 615, 616, 618, 619, 620, 621};

/// Fills edits in order by clicking the first and typing on; auto-advance moves the focus.
void TypePairs(QDialog *d, int firstEdit, const QString &pairs)
{
    // Type sends the whole string to whatever has focus, so "ABcd1234" lands as AB, cd, 12, 34
    // only if each full pair moves focus to the next edit.
    Click(d, firstEdit);
    Type(pairs);
}

// A full pair moves focus on, but the last edit of a row keeps it (631, 616, 621, 611). So do a
// single character (628 "a") and a rejected non-hex key (613 "g").
TEST_F(PasswordDlgTest, FocusMovesOnWhenAPairIsFull)
{
    struct Case
    {
        Which which;
        int edit;
        const char *typed;
        int focusAfter;
    } cases[] = {
        {Which::Admin, 628, "x7", 629},    {Which::Admin, 629, "ab", 630},
        {Which::Admin, 630, "--", 631},    {Which::Admin, 631, "ab", 631},
        {Which::Admin, 628, "a", 628},     {Which::Set, 613, "0f", 614},
        {Which::Set, 614, "AB", 615},      {Which::Set, 615, "12", 616},
        {Which::Set, 616, "12", 616},      {Which::Set, 618, "12", 619},
        {Which::Set, 619, "12", 620},      {Which::Set, 620, "12", 621},
        {Which::Set, 621, "12", 621},      {Which::Set, 613, "g", 613},
        {Which::Password, 608, "12", 609}, {Which::Password, 610, "12", 611},
        {Which::Password, 611, "12", 611},
    };
    for (const Case &c : cases) {
        // Labels failures with the edit id and typed text, since every case runs in one test.
        SCOPED_TRACE(std::to_string(c.edit) + " " + c.typed);
        ScriptedResponder responder;
        auto dialog = Make(c.which);
        RunDialog(responder, *dialog, [&](QDialog *d) {
            TypeInto(d, c.edit, c.typed);
            EXPECT_EQ(FocusId(), c.focusAfter);
            // Esc ends each dialog so RunDialog returns before the next case.
            Press(Qt::Key_Escape);
        });
    }
}

// Administrator edits keep any characters up to two, so "x!y" keeps "x!". Byte edits drop non-hex
// characters: "g1xZ" keeps "1", and "q9k" keeps "9".
TEST_F(PasswordDlgTest, OnlyTheByteEditsFilterToHexDigits)
{
    struct Case
    {
        Which which;
        int edit;
        const char *typed;
        const char *kept;
    } cases[] = {
        {Which::Admin, 628, "zZ", "zZ"}, // plain edits take anything, two characters
        {Which::Admin, 631, "x!y", "x!"}, {Which::Set, 613, "g1xZ", "1"},
        {Which::Set, 621, "-aB", "aB"},   {Which::Password, 611, "q9k", "9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedResponder responder;
        auto dialog = Make(c.which);
        RunDialog(responder, *dialog, [&](QDialog *d) {
            Click(d, c.edit);
            // Sends the keys straight to the edit that Click focused.
            QTest::keyClicks(QApplication::focusWidget(), c.typed);
            EXPECT_EQ(GetDlgItemText(d, c.edit), c.kept);
            Press(Qt::Key_Escape);
        });
    }
}

// Both rows are read as hex bytes before comparing, so "0A" equals "A" and "ff" equals "FF".
// "10203040" against "1|2|3|4" fails because 0x10 is not 0x01.
TEST_F(PasswordDlgTest, NewPasswordRowsCompareAsBytes)
{
    struct Case
    {
        const char *first;  // four pairs typed into 613..616, auto-advancing
        const char *second; // typed pair by pair into 618..621
        bool accepted;
        // Expected m_password after OK; for example "ffFFaA01" gives ff, FF, aA, 01, which is 255,
        // 255, 170, 1.
        std::array<std::uint8_t, 4> bytes;
    } cases[] = {
        {"0A0B0C0D", "A|B|C|D", true, {10, 11, 12, 13}},
        {"00000000", "0|0|0|0", true, {0, 0, 0, 0}},
        {"ffFFaA01", "FF|ff|Aa|1", true, {255, 255, 170, 1}},
        {"12345678", "12|34|56|79", false, {}},
        {"12345678", "21|43|65|87", false, {}},
        {"10203040", "1|2|3|4", false, {}}, // "1" is 0x01, not 0x10
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        ScriptedResponder responder;
        CSetPasswordDlg dialog;
        const int result = RunDialog(
            responder, dialog,
            [&](QDialog *d) {
                TypePairs(d, 613, c.first);
                const QStringList pairs = QString(c.second).split('|');
                for (int i = 0; i < 4; ++i)
                    TypeInto(d, 618 + i, pairs[i]);
                // A rejected entry leaves the dialog open after its message, so 623 is clicked to
                // end the run with IDCANCEL.
                Press(Qt::Key_Return); // Enter acts as OK
                if (d->isVisible())
                    Click(d, 623);
            },
            c.accepted ? 0 : 1);
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_password, c.bytes);
            EXPECT_TRUE(Messages(responder).empty());
        } else {
            ASSERT_EQ(Messages(responder).size(), 1u);
            EXPECT_EQ(Messages(responder)[0].text, "Password error");
        }
    }
}

// Each language must give its own caption and its own texts for an empty pair, a mismatch and a
// wrong administrator password; in English the last two share a text.
TEST_F(PasswordDlgTest, MessagesFollowTheLanguage)
{
    struct Case
    {
        int language;
        const char *tips;
        const char *empty;
        const char *mismatch;
        const char *wrong;
    } cases[] = {
        {UI_LANG_CHINESE, "提示", "密码不能为空", "两次密码不一致", "密码错误"},
        {UI_LANG_ENGLISH, "Tips", "Password cannot be empty", "Password error", "Password error"},
        {UI_LANG_THAI, "เคล็ดลับ", "รหัสผ่านต้องไม่ว่างเปล่า", "รหัสผ่านไม่ถูกต้อง", "รหัสผ่านไม่ถูกต้อง"},
        {UI_LANG_VIETNAMESE, "Mẹo", "Mật khẩu không được để trống", "Mật khẩu sai", "Mật khẩu sai"},
        {UI_LANG_INDONESIAN, "Tip", "Kata sandi tidak dapat kosong", "Galat kata sandi",
         "Galat kata sandi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        g_language = c.language;
        ScriptedResponder responder;
        CSetPasswordDlg set;
        RunDialog(
            responder, set,
            [&](QDialog *d) {
                // Only three pairs fill the first row, so OK (622) reports the empty pair. The
                // second row then ends in 45 against 44, so the next OK reports a mismatch, and
                // 623 cancels.
                TypePairs(d, 613, "112233"); // 616 left empty
                Click(d, 622);
                TypeInto(d, 616, "44");
                TypePairs(d, 618, "11223345");
                Click(d, 622);
                Click(d, 623);
            },
            2);
        // "ABCD1234" differs in case from the stored "ABcd1234", so OK (624) gives the
        // wrong-password message and 625 cancels. The shared responder collects all three
        // messages.
        CAdminPasswordDlg admin(ADMIN_HASH);
        RunDialog(
            responder, admin,
            [&](QDialog *d) {
                TypePairs(d, 628, "ABCD1234");
                Click(d, 624);
                Click(d, 625);
            },
            1);
        const auto asked = Messages(responder);
        ASSERT_EQ(asked.size(), 3u);
        EXPECT_EQ(asked[0].text, QString::fromUtf8(c.empty));
        EXPECT_EQ(asked[1].text, QString::fromUtf8(c.mismatch));
        EXPECT_EQ(asked[2].text, QString::fromUtf8(c.wrong));
        for (const MessageBoxRequest &p : asked) {
            EXPECT_EQ(p.caption, QString::fromUtf8(c.tips));
            EXPECT_EQ(p.language, c.language);
        }
    }
}

// The entry is checked against the PBKDF2 setting as typed, so letter case matters. A missing
// pair, an empty setting and a malformed setting each give their own message instead of a hash
// comparison.
TEST_F(PasswordDlgTest, AdministratorCheckAgainstTheStoredHash)
{
    struct Case
    {
        const char *what;
        QString setting;
        const char *typed; // four pairs, auto-advancing from 628
        bool accepted;
        const char *message;
    } cases[] = {
        {"right password", ADMIN_HASH, "ABcd1234", true, ""},
        {"right password, Enter", ADMIN_HASH, "ABcd1234\n", true, ""},
        {"other letter case", ADMIN_HASH, "abCD1234", false, "Password error"},
        {"one pair wrong", ADMIN_HASH, "ABcd1235", false, "Password error"},
        {"a pair missing", ADMIN_HASH, "ABcd12", false, "Password cannot be empty"},
        {"no setting", "", "ABcd1234", false,
         "No password is set: set AdminPasswordHash in config.ini."},
        {"malformed setting", "pbkdf2-sha256$1000$00$zz", "ABcd1234", false,
         "The setting AdminPasswordHash in config.ini is not valid."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedResponder responder;
        CAdminPasswordDlg dialog(c.setting);
        QString kept;
        const int result = RunDialog(
            responder, dialog,
            [&](QDialog *d) {
                QString typed = c.typed;
                // A trailing newline marks the Enter variant; it is removed before typing so no
                // edit receives it.
                const bool enter = typed.endsWith('\n');
                TypePairs(d, 628, typed.remove('\n'));
                if (enter)
                    Press(Qt::Key_Return);
                else
                    Click(d, 624);
                // Only a rejected check leaves the dialog visible; the edits are read back there
                // to show the rejection keeps the entry.
                if (d->isVisible()) {
                    for (int id : ADMIN_EDITS)
                        kept += GetDlgItemText(d, id);
                    Press(Qt::Key_Escape);
                }
            },
            c.accepted ? 0 : 1);
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        const auto asked = Messages(responder);
        if (c.accepted) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, c.message);
            EXPECT_EQ(kept, QString(c.typed).remove('\n')); // the edits keep the entry
        }
    }
}

TEST_F(PasswordDlgTest, PasswordWindowAcceptsTheReportedOrTheMasterPassword)
{
    // Master 0A 0B 0C 0D.
    const QString master = MakePasswordHash(QByteArray::fromHex("0a0b0c0d"), 1000);
    struct Case
    {
        const char *what;
        bool reported; // the processor reported 01 02 03 04 in this connection
        QString setting;
        const char *typed;
        bool accepted;
    } cases[] = {
        {"reported password", true, master, "01020304", true},
        {"master password", true, master, "0a0B0c0D", true},
        {"master, nothing reported", false, master, "0A0B0C0D", true},
        {"neither", true, master, "01020305", false},
        {"no report: zero bytes are no password", false, "", "00000000", false},
        {"reported, no master set", true, "", "01020304", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            // When nothing is reported, the bytes are zeroed as well as the flag, so "00000000"
            // cannot match them. The dialog accepts the reported bytes only while the flag is set.
            CSceneImageLock lock;
            const std::uint8_t reported[4] = {1, 2, 3, 4};
            std::copy(std::begin(reported), std::end(reported), g_devicePassword);
            if (!c.reported)
                std::fill(std::begin(g_devicePassword), std::end(g_devicePassword), 0);
            g_devicePasswordValid = c.reported ? 1 : 0;
        }
        ScriptedResponder responder;
        CPasswordDlg dialog(c.setting);
        const int result = RunDialog(
            responder, dialog,
            [&](QDialog *d) {
                TypePairs(d, 608, c.typed);
                // 604 submits; if the entry is rejected, the dialog is still open and 605 ends it.
                Click(d, 604);
                if (d->isVisible())
                    Click(d, 605);
            },
            c.accepted ? 0 : 1);
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        if (!c.accepted) {
            ASSERT_EQ(Messages(responder).size(), 1u);
            EXPECT_EQ(Messages(responder)[0].text, "Password error");
        }
    }
}

// Each dialog starts masked with the hidden bitmap. One click shows the text with the shown
// bitmap, and a second click restores masking.
TEST_F(PasswordDlgTest, ShowHideToggleSwapsBitmapAndMasking)
{
    struct Case
    {
        Which which;
        int toggle;
        std::vector<int> edits;
    } cases[] = {
        {Which::Admin, 632, {628, 629, 630, 631}},
        {Which::Set, 617, {613, 614, 615, 616, 618, 619, 620, 621}},
        {Which::Password, 612, {608, 609, 610, 611}},
    };
    const QImage shown = ResourceBitmap(CPasswordDlgBase::IDB_PASSWORD_SHOWN).toImage();
    const QImage hidden = ResourceBitmap(CPasswordDlgBase::IDB_PASSWORD_HIDDEN).toImage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.toggle);
        ScriptedResponder responder;
        auto dialog = Make(c.which);
        RunDialog(responder, *dialog, [&](QDialog *d) {
            auto *button = static_cast<QPushButton *>(GetDlgItem(d, c.toggle));
            // Renders the button icon at the bitmap's size so it can be compared pixel for pixel
            // with the resource image.
            auto face = [&] { return button->icon().pixmap(shown.size()).toImage(); };
            auto display = [&] {
                QString all;
                for (int id : c.edits)
                    all += static_cast<QLineEdit *>(GetDlgItem(d, id))->displayText();
                return all;
            };
            for (int id : c.edits)
                TypeInto(d, id, "1a");
            EXPECT_EQ(face(), hidden);
            // Two asterisks per edit: 8 for four edits, 16 for the set dialog's eight.
            EXPECT_EQ(display(), QString(2 * c.edits.size(), u'*'));
            Click(d, c.toggle);
            EXPECT_EQ(face(), shown);
            EXPECT_EQ(display(), QString("1a").repeated(int(c.edits.size())));
            Click(d, c.toggle);
            EXPECT_EQ(face(), hidden);
            EXPECT_EQ(display(), QString(2 * c.edits.size(), u'*'));
            Press(Qt::Key_Escape);
        });
    }
}

// The cancel button, Esc and the window's close box must each return IDCANCEL, even with a full
// entry typed, and without any message.
TEST_F(PasswordDlgTest, CancelEscAndCloseBoxEndWithCancel)
{
    const std::function<void(QDialog *, int)> ends[] = {
        [](QDialog *d, int cancel) { Click(d, cancel); },
        [](QDialog *, int) { Press(Qt::Key_Escape); },
        [](QDialog *d, int) { d->close(); },
    };
    const std::pair<Which, int> dialogs[] = {{Which::Admin, 625}, {Which::Set, 623}};
    ScriptedResponder responder;
    for (const auto &[which, cancel] : dialogs) {
        for (const auto &end : ends) {
            auto dialog = Make(which);
            EXPECT_EQ(RunDialog(responder, *dialog,
                                [&, cancel = cancel](QDialog *d) {
                                    TypePairs(d, which == Which::Admin ? 628 : 613, "ABcd1234");
                                    end(d, cancel);
                                }),
                      IDCANCEL);
        }
    }
    // One responder spans all six runs, so an empty list means no run asked anything.
    EXPECT_TRUE(Messages(responder).empty());
}

} // namespace
