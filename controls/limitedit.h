#pragma once

// Password byte box: only hexadecimal digits, Enter and Backspace typed reach the edit;
// any other typed character is dropped silently.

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
};
