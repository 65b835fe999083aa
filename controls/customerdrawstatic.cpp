/*
 * Label that draws plain text in its own colour. Each paint asks CtlColor for the text colour,
 * which goes into the palette, and for the background brush. Only a solid background is filled
 * before QLabel draws the text, so a transparent label shows its parent through it.
 */
#include "controls/customerdrawstatic.h"

#include <QPainter>

CCustomerDrawStatic::CCustomerDrawStatic(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Tracking lets moves arrive with no button held, so the hand cursor appears on hover.
    setMouseTracking(true);
}

void CCustomerDrawStatic::SetTextColor(COLORREF color)
{
    m_textColor = color;
    RepaintInParent();
}

void CCustomerDrawStatic::SetBkColor(COLORREF color)
{
    m_bkColor = color;
    m_bkBrush = QBrush(ToQColor(color));
    update();
}

void CCustomerDrawStatic::RepaintInParent()
{
    // A transparent control has no background of its own: the parent paints behind it.
    if (QWidget *parent = parentWidget())
        parent->update(geometry().adjusted(-1, -1, 1, 1));
    update();
}

QBrush CCustomerDrawStatic::CtlColor()
{
    // Only a real change: a new palette schedules another paint.
    if (palette().color(QPalette::WindowText) != ToQColor(m_textColor)) {
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, ToQColor(m_textColor));
        setPalette(pal);
    }
    return m_transparent ? QBrush(Qt::NoBrush) : m_bkBrush;
}

void CCustomerDrawStatic::OnMouseMove()
{
    // Qt keeps a widget's cursor once set, so the hand stays for later hovers too.
    if (m_handCursor)
        setCursor(Qt::PointingHandCursor);
}

void CCustomerDrawStatic::mouseMoveEvent(QMouseEvent *)
{
    OnMouseMove();
}

void CCustomerDrawStatic::paintEvent(QPaintEvent *event)
{
    const QBrush background = CtlColor();
    if (background.style() != Qt::NoBrush) {
        QPainter painter(this);
        painter.fillRect(rect(), background);
    }
    // QLabel draws the text over the fill with the WindowText colour set in CtlColor.
    QLabel::paintEvent(event);
}
