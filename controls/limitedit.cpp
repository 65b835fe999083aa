#include "controls/limitedit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

bool IsHexDigit(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F') || (ch >= u'a' && ch <= u'f');
}

QString HexDigitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (IsHexDigit(c.unicode()))
            digits += c;
    }
    return digits;
}

} // namespace

LimitEdit::LimitEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

bool LimitEdit::OnChar(char16_t ch)
{
    return ch == 13 || ch == 8 || IsHexDigit(ch);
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
    // Shift+Insert pastes as a key without a character.
    if (event->matches(QKeySequence::Paste)) {
        PasteHexDigits(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LimitEdit::PasteHexDigits(QClipboard::Mode mode)
{
    const QString digits = HexDigitsOf(QGuiApplication::clipboard()->text(mode));
    if (!isReadOnly() && !digits.isEmpty())
        insert(digits);
}

void LimitEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString digits = HexDigitsOf(event->commitString());
    if (digits == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composition goes on as the input method shows it; only the commit is filtered. With
    // nothing left to commit, the text it would have replaced stays too.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    if (!digits.isEmpty())
        filtered.setCommitString(digits, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void LimitEdit::dropEvent(QDropEvent *event)
{
    const QString text = event->mimeData()->text();
    const QString digits = HexDigitsOf(text);
    if (digits == text) {
        QLineEdit::dropEvent(event);
        return;
    }
    // Text without a digit left is no text: the edit refuses the drop.
    QMimeData filteredData;
    if (!digits.isEmpty())
        filteredData.setText(digits);
    QDropEvent filtered(event->position(), event->possibleActions(), &filteredData,
                        event->buttons(), event->modifiers(), event->type());
    filtered.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&filtered);
    event->setDropAction(filtered.dropAction());
    event->setAccepted(filtered.isAccepted());
}

void LimitEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's own Paste would insert the clipboard as it is. The action is known by the
    // label the line edit gives it, translated the way the line edit translates it.
    const QString pasteLabel = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (!action->text().startsWith(pasteLabel))
            continue;
        disconnect(action, nullptr, this, nullptr);
        connect(action, &QAction::triggered, this,
                [this] { PasteHexDigits(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

void LimitEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Where the system has a selection clipboard, a middle click pastes it.
    if (event->button() == Qt::MiddleButton && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteHexDigits(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
