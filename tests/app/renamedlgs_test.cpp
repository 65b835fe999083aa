#include "app/config.h"
#include "app/modifychnamedlg.h"
#include "app/modifyeffectnamedlg.h"
#include "app/modifytitlenamedlg.h"
#include "model/sharedglobals.h"
#include "tests/app/dialogtest.h"
#include "tests/support/workingfolder.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

constexpr char FIXTURE[] = "\xEF\xBB\xBF[Config]\nLanguage = 1\nSceneName512 = Old twelve\n"
                           "SceneName112 = 旧十二\n";

class RenameDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder.WriteConfig(FIXTURE);
        g_language = UI_LANG_ENGLISH;
        g_mode1To6Unlocked = 0;
        for (int l = 0; l < UI_LANGUAGE_COUNT; ++l) {
            for (int s = 0; s < SCENE_SLOT_COUNT; ++s)
                g_sceneNames[l][s] = QString("L%1S%2").arg(l).arg(s + 1);
        }
    }
    void TearDown() override { g_mode1To6Unlocked = 0; }

    QByteArray ConfigBytes() const { return m_folder.ReadConfig(); }
    static QPushButton *Slot(QDialog *d, int slot)
    {
        return static_cast<QPushButton *>(GetDlgItem(d, 604 + slot));
    }
    /// The slot button's face as drawn, sampled inside its border.
    static QColor Face(QDialog *d, int slot)
    {
        return Slot(d, slot)->grab().toImage().pixelColor(3, 3);
    }

    WorkingFolder m_folder;
};

std::unique_ptr<CRenameDlgBase> MakeNameDlg(bool channel)
{
    if (channel)
        return std::make_unique<CModifyCHNameDlg>();
    return std::make_unique<CModifyTitleNameDlg>();
}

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

// A paste into the middle of a name: the typed text around it stays, its line breaks become
// spaces, and the cursor stands after it, so typing goes on where the paste ended.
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
            QGuiApplication::clipboard()->setText("x\r\ny\n");
            Press(Qt::Key_V, Qt::ControlModifier);
            Type("Z");
            Press(Qt::Key_Return);
        });
        EXPECT_EQ(dialog->m_name, "abcx y Zdef");
    }
}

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
            EXPECT_TRUE(GetDlgItemText(d, 605).endsWith("!!!"));
            Press(Qt::Key_Escape);
        });
    }
}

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
            EXPECT_EQ(GetDlgItemText(d, 603), unlocked ? "L1S1" : "");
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
        EXPECT_EQ(dialog.m_selectedSlot, -1);
        EXPECT_EQ(Slot(d, 2)->text(), "3-L1S3");
        for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot)
            EXPECT_EQ(Face(d, slot), normal) << slot;
        Click(d, 612); // scene 9
        EXPECT_EQ(dialog.m_selectedSlot, 8);
        EXPECT_EQ(GetDlgItemText(d, 603), "L1S9");
        for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot)
            EXPECT_EQ(Face(d, slot), slot == 8 ? selected : normal) << slot;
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
            Type("Pesta <b>%1</b> & co");
            Click(d, 620);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(Slot(d, 11)->text(), "12-Pesta <b>%1</b> && co");
            Click(d, 613); // scene 10, a second rename in the same opening
            Click(d, 603);
            Press(Qt::Key_A, Qt::ControlModifier);
            Type("Sepuluh");
            Click(d, 620);
            Click(d, 615);
            EXPECT_EQ(GetDlgItemText(d, 603), "Pesta <b>%1</b> & co");
            Click(d, 621);
        },
        2);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(g_sceneNames[UI_LANG_INDONESIAN][11], "Pesta <b>%1</b> & co");
    EXPECT_EQ(g_sceneNames[UI_LANG_INDONESIAN][9], "Sepuluh");
    for (int l = 0; l < UI_LANG_INDONESIAN; ++l)
        EXPECT_EQ(g_sceneNames[l][11], QString("L%1S12").arg(l));
    const QByteArray file = ConfigBytes();
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(file.contains("SceneName512 = Pesta <b>%1</b> & co\n")) << file.constData();
    EXPECT_TRUE(file.contains("SceneName510 = Sepuluh\n"));
    EXPECT_TRUE(file.contains("SceneName112 = 旧十二\n"));
    ASSERT_EQ(Messages(responder).size(), 2u);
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
        Click(d, 611);
        TypeInto(d, 603, "x");
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
            Press(key);
            EXPECT_TRUE(d->isVisible()) << key;
        }
        GetDlgItem(d, 620)->setFocus(); // Enter on a focused button presses nothing either
        Press(Qt::Key_Return);
        d->close();
    });
    EXPECT_EQ(result, IDCANCEL);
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
                EXPECT_EQ(Slot(d, 6)->text(), "7-L1S7");
                EXPECT_EQ(GetDlgItemText(d, 603), c.chooseSlot ? "L1S7Changed" : "Changed");
                Click(d, 621);
            },
            1);
        ASSERT_EQ(Messages(responder).size(), 1u);
        EXPECT_EQ(Messages(responder)[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(g_sceneNames[UI_LANG_ENGLISH][6], "L1S7");
        if (!c.unreadable) {
            EXPECT_EQ(ConfigBytes(), QByteArray(FIXTURE));
        }
    }
}

} // namespace
