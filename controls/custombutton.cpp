/*
 * Push button painted entirely by DrawItem: a face colour over the whole rectangle and the text
 * centred. Clicks reach the parent as a BN_CLICKED notice. Mouse moves set a hover flag and
 * leaving clears it, each followed by a repaint.
 */
#include "controls/custombutton.h"

#include "platform/messages.h"

#include <QPainter>

CCustomButton::CCustomButton(QWidget *parent)
    : QPushButton(parent)
{
    // Without tracking, moves arrive only while a button is held, so hover would go unseen.
    setMouseTracking(true);
    connect(this, &QAbstractButton::clicked, this, [this] { NotifyParent(this, BN_CLICKED); });
}

void CCustomButton::SetFaceColor(COLORREF color)
{
    m_faceColor = color;
    update();
}

void CCustomButton::SetTextColor(COLORREF color)
{
    m_textColor = color;
    update();
}

void CCustomButton::DrawItem()
{
    QPainter painter(this);
    // The face covers the whole button in every state.
    QRect rc = rect();
    painter.fillRect(rc, ToQColor(m_faceColor));
    const int textHeight = painter.fontMetrics().height();
    // Moves the top down by half the spare height: 30 pixels high with 14-pixel text puts the text
    // top at 8.
    rc.setTop(rc.top() + (rc.height() - textHeight) / 2);
    painter.setPen(ToQColor(m_textColor));
    painter.drawText(rc, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text());
}

void CCustomButton::OnMouseMove()
{
    // Only the first move after entering repaints; later moves find m_tracking set until the leave
    // clears it.
    if (!m_tracking) {
        m_hover = true;
        update();
        m_tracking = true;
    }
}

void CCustomButton::OnMouseLeave()
{
    m_hover = false;
    m_tracking = false;
    update();
}

void CCustomButton::paintEvent(QPaintEvent *)
{
    DrawItem();
}

void CCustomButton::mouseMoveEvent(QMouseEvent *event)
{
    OnMouseMove();
    QPushButton::mouseMoveEvent(event);
}

void CCustomButton::leaveEvent(QEvent *event)
{
    OnMouseLeave();
    QPushButton::leaveEvent(event);
}
