#include "controls/numedit.h"

#include "platform/messages.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

CNumEdit::CNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    CtlColor();
    connect(this, &QLineEdit::textEdited, this, &CNumEdit::OnEnChange);
    connect(this, &QLineEdit::textChanged, this, &CNumEdit::InvalidateFrame);
}

int CNumEdit::GetValue()
{
    if (m_edited) {
        // After a commit the text is the display of the committed value: keep that value.
        if (m_textTyped)
            ParseText();
        m_edited = 0;
    }
    return m_number.GetValue();
}

void CNumEdit::SetValueType(int type)
{
    m_number.SetValueType(type);
    UpdateText();
}

void CNumEdit::SetRange(int minimum, int maximum)
{
    m_number.SetRange(minimum, maximum);
    UpdateText();
}

void CNumEdit::SetValue(int value)
{
    if (m_number.SetValue(value))
        UpdateText();
}

void CNumEdit::SetTextColor(COLORREF color)
{
    m_textColor = color;
    CtlColor();
    InvalidateFrame();
}

void CNumEdit::SetBkColor(COLORREF color)
{
    m_bkColor = color;
    CtlColor();
    InvalidateFrame();
}

void CNumEdit::SetBorderColor(COLORREF color)
{
    m_borderColor = color;
    InvalidateFrame();
}

void CNumEdit::InvalidateFrame()
{
    if (QWidget *parent = parentWidget())
        parent->update(geometry().adjusted(-2, -2, 2, 2));
    update();
}

bool CNumEdit::UpdateText()
{
    if (const std::optional<QString> shown = m_number.DisplayText()) {
        setText(*shown);
        m_textTyped = false;
    }
    return true;
}

void CNumEdit::ParseText()
{
    m_number.ParseText(text());
}

void CNumEdit::OnKillFocus()
{
    if (!m_number.CommitsOnFocusLoss())
        return;
    // A text nobody typed is the display of the value already held: storing its reading
    // again could only lose a step to rounding (0.3 / 0.1 is 2.999...) or, where the display
    // and the reading scale differently, move the value.
    if (m_edited && m_textTyped)
        m_number.CommitText(text());
    if (m_edited || m_number.NotifiesUntyped()) {
        UpdateText();
        NotifyParent(this);
    }
}

void CNumEdit::OnEnChange()
{
    m_edited = 1;
    m_textTyped = true;
    InvalidateFrame();
}

void CNumEdit::CtlColor()
{
    QPalette pal = palette();
    if (m_bkColor == TRANSPARENT_COLOR) {
        m_bkBrush = QBrush(Qt::NoBrush);
        pal.setBrush(QPalette::Base, QBrush(Qt::transparent));
    } else {
        m_bkBrush = QBrush(ToQColor(m_bkColor));
        pal.setBrush(QPalette::Base, m_bkBrush);
    }
    pal.setColor(QPalette::Text, ToQColor(m_textColor));
    setPalette(pal);
}

void CNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The box's own context menu takes the focus only for a moment; the text stays typed.
    if (event->reason() != Qt::PopupFocusReason)
        OnKillFocus();
}

void CNumEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Kept from the dialog, which would close on them; the pages decide what they do
        // (returnPressed still tells them of Enter).
        QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CNumEdit::paintEvent(QPaintEvent *event)
{
    OnPaint(event);
}

void CNumEdit::OnPaint(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(ToQColor(m_borderColor));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
