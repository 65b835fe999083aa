#include "platform/prompts.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small dialog with an edit and an OK button that ends it with IDOK.
class NameDialog : public QDialog
{
public:
    NameDialog()
    {
        setWindowTitle(QStringLiteral("Name"));
        m_edit = new QLineEdit(this);
        m_ok = new QPushButton(QStringLiteral("OK"), this);
        m_ok->move(0, 30);
        m_ok->setAutoDefault(false);
        connect(m_ok, &QPushButton::clicked, this, [this] {
            m_name = m_edit->text();
            done(IDOK);
        });
    }

    QLineEdit *m_edit;
    QPushButton *m_ok;
    QString m_name;
};

TEST(ScriptedResponder, AnswersMessageBoxesAndFileDialogsInOrderAndRecordsThem)
{
    ScriptedResponder responder;
    responder.AnswerMessageBox(IDNO);
    responder.AnswerFileDialog(QStringLiteral("/tmp/a.inarray"));

    EXPECT_EQ(
        MessageBox(nullptr, {QStringLiteral("保存?"), QStringLiteral("提示"), MB_YESNO, 7, 2}),
        IDNO);
    EXPECT_EQ(FileDialog(nullptr, {true, QStringLiteral("打开"), QStringLiteral("*.inarray")}),
              QStringLiteral("/tmp/a.inarray"));
    EXPECT_TRUE(responder.ScriptDone());
    EXPECT_EQ(responder.Unexpected(), 0);

    ASSERT_EQ(responder.Asked().size(), 2u);
    const auto &box = responder.Asked()[0];
    EXPECT_EQ(box.kind, ScriptedResponder::Kind::MessageBox);
    EXPECT_EQ(box.message.text, QStringLiteral("保存?"));
    EXPECT_EQ(box.message.caption, QStringLiteral("提示"));
    EXPECT_EQ(box.message.messageId, 7);
    EXPECT_EQ(box.message.language, 2);
    EXPECT_EQ(responder.Asked()[1].file.title, QStringLiteral("打开"));
}

TEST(ScriptedResponder, UnexpectedPromptIsCancelledAndCounted)
{
    ScriptedResponder responder;
    responder.AnswerFileDialog(QStringLiteral("/tmp/x"));
    EXPECT_EQ(MessageBox(nullptr, {QStringLiteral("?"), {}, MB_OKCANCEL}), IDCANCEL);
    EXPECT_EQ(responder.Unexpected(), 1);
    EXPECT_FALSE(responder.ScriptDone());
}

TEST(RunModalDialog, ResultIsWhatTheLiveDialogEndedWith)
{
    struct Case
    {
        const char *name;
        std::function<void(NameDialog *)> drive;
        int result;
        const char *typed;
    };
    const Case cases[] = {
        {"typed and OK clicked",
         [](NameDialog *d) {
             QTest::keyClicks(d->m_edit, QStringLiteral("Zone"));
             QTest::mouseClick(d->m_ok, Qt::LeftButton);
         },
         IDOK, "Zone"},
        {"Esc", [](NameDialog *d) { QTest::keyClick(d->m_edit, Qt::Key_Escape); }, IDCANCEL, ""},
        {"left open", [](NameDialog *) {}, IDCANCEL, ""},
        {"ended with another value", [](NameDialog *d) { d->done(IDYES); }, IDYES, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedResponder responder;
        NameDialog dialog;
        responder.DriveDialog([&c](QDialog *live) {
            ASSERT_TRUE(live->isVisible());
            c.drive(static_cast<NameDialog *>(live));
        });
        EXPECT_EQ(RunModalDialog(&dialog), c.result);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.m_name, QString::fromUtf8(c.typed));
        ASSERT_EQ(responder.Asked().size(), 1u);
        EXPECT_EQ(responder.Asked()[0].dialogTitle, QStringLiteral("Name"));
    }
}

// The real prompts, each in its own modal loop, ended from inside the innermost as the tool's
// stop signals end them: innermost first, each with the answer of its Cancel, the code that
// asked each going on before the next ends, a prompt that code asks meanwhile ended too, and
// the caller's last step only when none is left.
TEST(CancelOpenPrompts, EndsEveryPromptInnermostFirstAsItsCancelWould)
{
    struct SBox
    {
        unsigned type;
        int answer;
    };
    const SBox boxes[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNO, IDNO},
        {MB_YESNOCANCEL, IDCANCEL},
    };
    for (const SBox &box : boxes) {
        SCOPED_TRACE(box.type);
        std::vector<std::string> ended;
        const auto whenShown = [](std::function<void()> act) {
            QTimer::singleShot(0, [act = std::move(act)] {
                QWidget *prompt = QApplication::activeModalWidget();
                ASSERT_NE(prompt, nullptr);
                ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
                act();
            });
        };
        NameDialog dialog;
        whenShown([&] {
            whenShown([&] {
                whenShown([&] { CancelOpenPrompts([&] { ended.push_back("then"); }); });
                ended.push_back(
                    "file "
                    + FileDialog(&dialog, {true, QStringLiteral("Open"), {}}).toStdString());
            });
            const int answer = MessageBox(&dialog, {QStringLiteral("Sure?"), {}, box.type});
            ended.push_back("box " + std::to_string(answer));
            // Asked on the way out: ended as well.
            ended.push_back(
                "after "
                + std::to_string(MessageBox(&dialog, {QStringLiteral("Done"), {}, MB_OKCANCEL})));
        });
        ended.push_back("dialog " + std::to_string(RunModalDialog(&dialog)));
        // The loop below the outermost prompt, as the main window's is.
        QCoreApplication::processEvents();
        const std::vector<std::string> expected = {"file ", "box " + std::to_string(box.answer),
                                                   "after " + std::to_string(IDCANCEL),
                                                   "dialog " + std::to_string(IDCANCEL), "then"};
        EXPECT_EQ(ended, expected);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The caller's last step may ask prompts of its own (the window's close reports a transfer cut
// short): they are ended as their Cancel would, whether or not a prompt was open when the
// cancel came, and the cancel is over once that step has returned.
TEST(CancelOpenPrompts, PromptsTheLastStepAsksAreEndedToo)
{
    for (const bool dialogOpen : {false, true}) {
        SCOPED_TRACE(dialogOpen ? "a dialog open" : "no prompt open");
        std::vector<std::string> ended;
        NameDialog dialog;
        // Ends a prompt left open, so that the case fails instead of waiting for ever.
        QTimer watchdog;
        watchdog.setInterval(5000);
        QObject::connect(&watchdog, &QTimer::timeout, [&ended] {
            ended.push_back("left open");
            if (QWidget *prompt = QApplication::activeModalWidget())
                prompt->close();
        });
        watchdog.start();
        const auto lastStep = [&] {
            ended.push_back("box "
                            + std::to_string(MessageBox(
                                &dialog, {QStringLiteral("Cut short"), {}, MB_OKCANCEL})));
            ended.push_back(
                "file " + FileDialog(&dialog, {false, QStringLiteral("Save"), {}}).toStdString());
            ended.push_back("then");
        };
        if (dialogOpen) {
            QTimer::singleShot(0, [&] { CancelOpenPrompts(lastStep); });
            ended.push_back("dialog " + std::to_string(RunModalDialog(&dialog)));
            // The loop below the outermost prompt, as the main window's is.
            QCoreApplication::processEvents();
        } else {
            CancelOpenPrompts(lastStep);
        }
        watchdog.stop();
        std::vector<std::string> expected = {"box " + std::to_string(IDCANCEL), "file ", "then"};
        if (dialogOpen)
            expected.insert(expected.begin(), "dialog " + std::to_string(IDCANCEL));
        EXPECT_EQ(ended, expected);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // Over: a prompt asked afterwards waits for its answer.
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        EXPECT_EQ(MessageBox(nullptr, {QStringLiteral("Again?"), {}, MB_YESNO}), IDYES);
    }
}

// A second cancel while the first one's last step runs (Ctrl+C again as the window closes): its
// step comes once the first has returned, never inside it.
TEST(CancelOpenPrompts, ASecondCancelHasItsLastStepAfterTheFirst)
{
    std::vector<std::string> steps;
    CancelOpenPrompts([&steps] {
        steps.push_back("first");
        CancelOpenPrompts([&steps] { steps.push_back("second"); });
        steps.push_back("first returns");
    });
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "first returns", "second"}));
}

// With nothing open the caller's last step comes at once.
TEST(CancelOpenPrompts, WithNoPromptOpenGoesOnAtOnce)
{
    bool then = false;
    CancelOpenPrompts([&then] { then = true; });
    EXPECT_TRUE(then);
}

} // namespace
