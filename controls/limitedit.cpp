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
    // pass, and so do Enter and Backspace. Ctrl with a letter types a control character
    // (Ctrl+C is 3), which is dropped like any other, so copy, paste and cut by keyboard do
    // nothing; some platforms report the plain letter as the text, so the character is
    // taken from the key. Ctrl+Alt is AltGr and types what its text says.
    // Esc is the dialog's key, not a character for the box.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    const QString text = event->text();
    char16_t ch = text.isEmpty() ? 0 : text.at(0).unicode();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A
        && key <= Qt::Key_Z)
        ch = char16_t(key - Qt::Key_A + 1);
    if (key != Qt::Key_Escape && ch != 0 && !OnChar(ch)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
