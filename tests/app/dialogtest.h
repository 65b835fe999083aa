#pragma once

// Driving the auxiliary dialogs in tests: each runs through the modal runner while the scripted
// responder hands the live dialog to a function that types and clicks with real events.

#include "platform/dialogtemplate.h"
#include "platform/messages.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

/// Scripts the next modal dialog: `drive` gets it shown and active, and the `messageBoxes`
/// message boxes asked after it are each answered OK.
inline void ScriptDialog(ScriptedResponder &responder, std::function<void(QDialog *)> drive,
                         int messageBoxes = 0)
{
    responder.DriveDialog([drive = std::move(drive)](QDialog *live) {
        live->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(live));
        drive(live);
    });
    for (int i = 0; i < messageBoxes; ++i)
        responder.AnswerMessageBox(IDOK);
}

/// Runs `dialog` modally; `drive` gets the shown, active dialog. The dialog must show exactly
/// `messageBoxes` message boxes meanwhile, each answered OK. Returns the modal result.
inline int RunDialog(ScriptedResponder &responder, QDialog &dialog,
                     std::function<void(QDialog *)> drive, int messageBoxes = 0)
{
    ScriptDialog(responder, std::move(drive), messageBoxes);
    const int result = RunModalDialog(&dialog);
    EXPECT_EQ(responder.Unexpected(), 0);
    EXPECT_TRUE(responder.ScriptDone());
    return result;
}

/// The message boxes asked so far, in order.
inline std::vector<MessageBoxRequest> Messages(const ScriptedResponder &responder)
{
    std::vector<MessageBoxRequest> out;
    for (const auto &record : responder.Asked()) {
        if (record.kind == ScriptedResponder::Kind::MessageBox)
            out.push_back(record.message);
    }
    return out;
}

/// A key press as the user makes it: to whichever control has the focus.
inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
}

/// Types each character into whichever control has the focus when it is typed.
inline void Type(const QString &text)
{
    for (QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, QString(c));
    }
}

inline void Click(QDialog *dialog, int id)
{
    QWidget *control = GetDlgItem(dialog, id);
    ASSERT_NE(control, nullptr) << id;
    QTest::mouseClick(control, Qt::LeftButton);
}

/// Clicks into an edit and types there.
inline void TypeInto(QDialog *dialog, int id, const QString &text)
{
    Click(dialog, id);
    Type(text);
}

/// A double click as a person makes it: a click, then the second press (which Qt reports as
/// the double click) and its release.
inline void DoubleClick(QWidget *widget, QPoint at = {})
{
    if (at.isNull())
        at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

inline int FocusId()
{
    return QApplication::focusWidget() ? GetDlgCtrlID(QApplication::focusWidget()) : 0;
}
