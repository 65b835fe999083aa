#include "platform/prompts.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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

} // namespace
