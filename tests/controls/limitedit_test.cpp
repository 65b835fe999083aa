/*
 * Checks that LimitEdit lets only hexadecimal digits in from the user, while text set by the
 * program passes unfiltered. The fixture puts the edit in a shown, active RecordingParent and
 * focuses it. Each route helper delivers a string by one user path: typing, Shift+Insert, the
 * context menu, an input-method commit or a drop. This lets one test run the same expectations
 * over every path. IsGb2312Byte is checked separately as a static byte test.
 */
#include "controls/limitedit.h"

#include "tests/controls/recordingparent.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

class LimitEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit = new LimitEdit(&parent);
        edit->setGeometry(10, 10, 60, 20);
        parent.ShowActive();
        // Focus is set after ShowActive so that the key clicks QTest sends reach the edit.
        edit->setFocus();
    }

    RecordingParent parent;
    LimitEdit *edit = nullptr;
};

TEST_F(LimitEditTest, OnlyHexDigitsAreTypedAsTheyAre)
{
    // g, space, minus, x, Z and the dot are dropped; digits and the letters a-f in either case
    // stay as typed.
    QTest::keyClicks(edit, "0aFg -x9Z.B");
    EXPECT_EQ(edit->text(), "0aF9B");
}

TEST_F(LimitEditTest, EditingKeysWorkAndClipboardKeysDoNot)
{
    QApplication::clipboard()->setText("AB");
    QTest::keyClicks(edit, "c3");
    // "AB" is all hex, so "c3" staying unchanged shows that the paste key itself is refused, not
    // its contents.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "c3");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "c");
    QTest::keyClicks(edit, "d");
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "d");
    // Text set by the program passes unfiltered.
    edit->setText("zz");
    EXPECT_EQ(edit->text(), "zz");
}

TEST_F(LimitEditTest, ControlLettersAreControlCharactersEvenOnHexLetters)
{
    // Ctrl+C, Ctrl+X and Ctrl+A sit on hex letters; as characters they are 3, 24 and 1.
    for (Qt::Key key : {Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_A}) {
        SCOPED_TRACE(key);
        QApplication::clipboard()->setText("00");
        edit->setText("1b");
        edit->setCursorPosition(2);
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(edit, key, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "1b");
        EXPECT_EQ(edit->selectedText(), "b");
        EXPECT_EQ(QApplication::clipboard()->text(), "00");
    }
}

// Ways text reaches the box other than the program's own setText.
using Route = std::function<void(LimitEdit *, const QString &)>;

void TypeKeys(LimitEdit *edit, const QString &text)
{
    // QTest types ASCII only; a character beyond it comes as a key without a code.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void PasteByKey(LimitEdit *edit, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
}

void PasteFromMenu(LimitEdit *edit, const QString &text)
{
    QApplication::clipboard()->setText(text);
    const QPoint at = edit->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &request);
    // The menu opened by the request is read back as the active popup.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // A failed ASSERT here returns only from this helper, so the test goes on and fails at its
    // text checks.
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> actions = menu->actions();
    // The Paste action is found by its text prefix, including the ampersand mnemonic.
    const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction *action) {
        return action->text().startsWith(QStringLiteral("&Paste"));
    });
    ASSERT_NE(paste, actions.end());
    (*paste)->trigger();
    menu->close();
}

void CommitFromInputMethod(LimitEdit *edit, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

void Drop(LimitEdit *edit, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at = edit->rect().center();
    // The drag-enter is sent before the drop, in the order a real drag delivers them.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
}

TEST_F(LimitEditTest, OnlyHexDigitsArriveWhateverTheWay)
{
    const std::pair<const char *, Route> routes[] = {
        {"typed", TypeKeys},
        {"pasted by Shift+Insert", PasteByKey},
        {"pasted from the context menu", PasteFromMenu},
        {"committed by an input method", CommitFromInputMethod},
        {"dropped", Drop},
    };
    for (const auto &[what, route] : routes) {
        SCOPED_TRACE(what);
        edit->clear();
        // The z characters and the CJK character are dropped, leaving "1b".
        route(edit, QStringLiteral("zz中1b"));
        EXPECT_EQ(edit->text(), "1b");
        // With no digit in it, the text replaces nothing.
        edit->selectAll();
        route(edit, QStringLiteral("zz中"));
        EXPECT_EQ(edit->text(), "1b");
    }
}

TEST(LimitEditBytesTest, Gb2312ByteRange)
{
    struct Case
    {
        unsigned char b;
        bool gb;
    };
    // 0xA1 and 0xFE are the inclusive bounds. 0xA0 and 0xFF lie just outside them, and the ASCII
    // byte 0x41 is rejected too.
    const Case cases[] = {{0xA0, false}, {0xA1, true},  {0xB0, true}, {0xF7, true},
                          {0xFE, true},  {0xFF, false}, {0x41, false}};
    for (const Case &c : cases)
        EXPECT_EQ(LimitEdit::IsGb2312Byte(c.b), c.gb) << int(c.b);
}

} // namespace
