// The commands' own messages speak every UI language: each has a text of its own in Thai,
// Vietnamese and Indonesian that keeps the English text's places for numbers and details,
// and the real window shows it in the language the user chose.

#include "app/commandtexts.h"

#include "app/languages.h"
#include "app/v6dialog.h"
#include "tests/app/dialogtest.h"
#include "tests/support/guiharness.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr int OTHER_LANGUAGES[] = {UI_LANG_THAI, UI_LANG_VIETNAMESE, UI_LANG_INDONESIAN};

/// The placeholders of `text` in order, and whether a detail follows it.
std::string Shape(const QString &text)
{
    std::string shape;
    static const QRegularExpression PLACEHOLDER(QStringLiteral("%\\d"));
    for (const QRegularExpressionMatch &m : PLACEHOLDER.globalMatch(text))
        shape += m.captured().toStdString();
    return shape + (text.endsWith(QLatin1String(": ")) ? " +detail" : "");
}

TEST(CommandTexts, EveryMessageHasItsOwnTextInEveryLanguage)
{
    // The save failure and the EQ question are fixed texts (TheFixedTexts... below): the one
    // is the same in every language, the other the same in English and Indonesian.
    const ECommandMessage messages[] = {
        ECommandMessage::OpenFailed,          ECommandMessage::ReadFailed,
        ECommandMessage::PresetTooLarge,      ECommandMessage::NotPreset,
        ECommandMessage::PresetAdjusted,      ECommandMessage::NotArchive,
        ECommandMessage::ArchiveAdjusted,     ECommandMessage::ScenesLocked,
        ECommandMessage::ScenesSkipped,       ECommandMessage::LoaderMissing,
        ECommandMessage::PasswordNotAnswered, ECommandMessage::ExportAborted,
        ECommandMessage::ImportAborted,
    };
    for (ECommandMessage message : messages) {
        const QString english = CommandMessage(message, UI_LANG_ENGLISH);
        const QString chinese = CommandMessage(message, UI_LANG_CHINESE);
        for (int language : OTHER_LANGUAGES) {
            SCOPED_TRACE("message " + std::to_string(int(message)) + " language "
                         + std::to_string(language));
            const QString text = CommandMessage(message, language);
            EXPECT_NE(text, english);
            EXPECT_NE(text, chinese);
            EXPECT_EQ(Shape(text), Shape(english)) << text.toStdString();
            if (language == UI_LANG_THAI) {
                EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) {
                    return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F;
                })) << text.toStdString();
            }
        }
    }
}

TEST(CommandTexts, TheWindowShowsAMessageInTheChosenLanguage)
{
    GuiHarness harness;
    harness.Start();
    const int languageCommand[] = {ID_LANGUAGE_THAI, ID_LANGUAGE_VIETNAMESE,
                                   ID_LANGUAGE_INDONESIAN};
    for (int i = 0; i < int(std::size(OTHER_LANGUAGES)); ++i) {
        SCOPED_TRACE(OTHER_LANGUAGES[i]);
        ASSERT_TRUE(harness.ClickMenu(languageCommand[i]));
        // A device picked for a Single Import cannot be opened as a file.
        harness.Prompts().AnswerFileDialog(QStringLiteral("/dev/null"));
        harness.Prompts().AnswerMessageBox(IDOK);
        ASSERT_TRUE(harness.ClickMenu(ID_FILE_SINGLE_IMPORT));
        ASSERT_TRUE(WaitFor([&] { return harness.Prompts().ScriptDone(); }, 20s));
        const MessageBoxRequest told = harness.Prompts().Asked().back().message;
        EXPECT_EQ(told.messageId, int(ECommandMessage::OpenFailed));
        EXPECT_EQ(told.text, CommandMessage(ECommandMessage::OpenFailed, OTHER_LANGUAGES[i]));
        EXPECT_NE(told.text, CommandMessage(ECommandMessage::OpenFailed, UI_LANG_ENGLISH));
        EXPECT_EQ(told.caption, CommandCaption(ECommandMessage::OpenFailed, OTHER_LANGUAGES[i]));
    }
    harness.Window().SetLanguage(UI_LANG_CHINESE);
}

TEST(CommandTexts, TheFixedTextsAndTheirCaptionsStandAsTheyAreInEveryLanguage)
{
    // The EQ question and its caption in each language; the save failure is the one Chinese
    // text in every language, under the application's title.
    struct SLanguage
    {
        int command;
        const char *eqQuestion;
        const char *eqCaption;
    };
    const SLanguage languages[UI_LANGUAGE_COUNT] = {
        {ID_LANGUAGE_CHINESE, "是否重置EQ?", "提示"},
        {ID_LANGUAGE_ENGLISH, "Reset EQ?", "prompt"},
        {ID_LANGUAGE_THAI, "รีเซ็ต EQ หรือไม่?", "เคล็ดลับ"},
        {ID_LANGUAGE_VIETNAMESE, "Đặt lại EQ?", "Mẹo"},
        {ID_LANGUAGE_INDONESIAN, "Reset EQ?", "Tip"},
    };
    GuiHarness harness;
    harness.Start();
    ScriptedResponder &prompts = harness.Prompts();
    const QString noFolder = harness.Folder().FilePath(QStringLiteral("missing/scene"));
    for (const SLanguage &language : languages) {
        SCOPED_TRACE(language.eqCaption);
        ASSERT_TRUE(harness.ClickMenu(language.command));

        prompts.AnswerMessageBox(IDCANCEL);
        harness.ClickControl(IDC_EQ_RESET);
        ASSERT_TRUE(prompts.ScriptDone());
        const MessageBoxRequest question = prompts.Asked().back().message;
        EXPECT_EQ(question.text, QString::fromUtf8(language.eqQuestion));
        EXPECT_EQ(question.caption, QString::fromUtf8(language.eqCaption));
        EXPECT_EQ(question.type, MB_OKCANCEL);

        // Single Export and, offline, Export All into a folder that does not exist.
        for (int command : {ID_FILE_SINGLE_EXPORT, ID_FILE_EXPORT_ALL}) {
            prompts.AnswerFileDialog(noFolder);
            prompts.AnswerMessageBox(IDOK);
            ASSERT_TRUE(harness.ClickMenu(command));
            ASSERT_TRUE(WaitFor([&] { return prompts.ScriptDone(); }, 20s));
            const MessageBoxRequest failure = prompts.Asked().back().message;
            EXPECT_EQ(failure.text, QStringLiteral("文件保存失败"));
            EXPECT_EQ(failure.caption, QGuiApplication::applicationDisplayName());
            EXPECT_EQ(failure.type, MB_OK);
        }
    }
    EXPECT_EQ(prompts.Unexpected(), 0);
    harness.Window().SetLanguage(UI_LANG_CHINESE);
}

} // namespace
