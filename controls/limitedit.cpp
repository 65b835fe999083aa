#include "controls/limitedit.h"

#include <QKeyEvent>

LimitEdit::LimitEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

bool LimitEdit::OnChar(char16_t ch)
{
    return ch == 13 || ch == 8 || (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F')
           || (ch >= u'a' && ch <= u'f');
}

bool LimitEdit::IsGb2312Byte(unsigned char b)
{
    return (b >= 0xB0 && b <= 0xF7) || (b >= 0xA1 && b <= 0xFE);
}

void LimitEdit::keyPressEvent(QKeyEvent *event)
{
    // Only typed characters are filtered: keys without text (Delete, arrows, Home, End)
    // pass, and so do Enter and Backspace; Ctrl+C, Ctrl+V and Ctrl+X arrive as control
    // characters and are dropped like any other.
    // Esc is the dialog's key, not a character for the box.
    const QString text = event->text();
    if (event->key() != Qt::Key_Escape && !text.isEmpty() && !OnChar(text.at(0).unicode())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
