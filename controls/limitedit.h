#pragma once

// Password byte box: only hexadecimal digits, Enter and Backspace typed reach the edit;
// any other typed character is dropped silently. Text that arrives otherwise (pasted, from
// an input method, dropped) keeps only its hexadecimal digits; text set by the program is
// taken as it is.

#include <QClipboard>
#include <QLineEdit>

class LimitEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LimitEdit(QWidget *parent = nullptr);

    /// True when the character passes to the edit.
    static bool OnChar(char16_t ch);
    /// True for a byte 0xA1..0xFE, a byte of a GB2312 double-byte character.
    static bool IsGb2312Byte(unsigned char b);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    /// Inserts the hexadecimal digits of the clipboard's text over the selection; with no
    /// digit there, nothing changes.
    void PasteHexDigits(QClipboard::Mode mode);
};
