#include "controls/limitedit.h"

#include "tests/controls/recordingparent.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LimitEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit = new LimitEdit(&parent);
        edit->setGeometry(10, 10, 60, 20);
        parent.ShowActive();
        edit->setFocus();
    }

    RecordingParent parent;
    LimitEdit *edit = nullptr;
};

TEST_F(LimitEditTest, OnlyHexDigitsAreTypedAsTheyAre)
{
    QTest::keyClicks(edit, "0aFg -x9Z.B");
    EXPECT_EQ(edit->text(), "0aF9B");
}

TEST_F(LimitEditTest, EditingKeysWorkAndClipboardKeysDoNot)
{
    QApplication::clipboard()->setText("AB");
    QTest::keyClicks(edit, "c3");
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

TEST(LimitEditBytesTest, Gb2312ByteRange)
{
    struct Case
    {
        unsigned char b;
        bool gb;
    };
    const Case cases[] = {{0xA0, false}, {0xA1, true},  {0xB0, true}, {0xF7, true},
                          {0xFE, true},  {0xFF, false}, {0x41, false}};
    for (const Case &c : cases)
        EXPECT_EQ(LimitEdit::IsGb2312Byte(c.b), c.gb) << int(c.b);
}

} // namespace
