/*
 * A push button that paints its own flat, bevelled face in a stored colour when m_bTransparent is
 * false and m_bDontUseWinXPTheme is true, and otherwise leaves painting to QPushButton; each click
 * is forwarded to the parent as BN_CLICKED.
 */
#include "platform/mfcbutton.h"

#include "platform/notify.h"

#include <QPainter>
#include <QStyleOptionButton>

CMFCButton::CMFCButton(QWidget *parent)
    : QPushButton(parent)
{
    // Enter must never press a switch: the pages give Enter a meaning of their own.
    setAutoDefault(false);
    // Each click is sent to the parent as WM_COMMAND(id, BN_CLICKED) through NotifyParent.
    NotifyClickFromButton(this);
}

void CMFCButton::SetFaceColor(COLORREF color, bool redraw)
{
    m_faceColor = color;
    if (redraw)
        update();
}

void CMFCButton::paintEvent(QPaintEvent *event)
{
    // With the defaults (transparent) the style paints the button and the face colour is ignored.
    if (m_bTransparent || !m_bDontUseWinXPTheme) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect r = rect();
    const bool sunken = isDown();
    painter.fillRect(r, ToQColor(m_faceColor));
    // Light top and left edges with grey bottom and right ones look raised; pressing swaps them so
    // it looks sunken.
    painter.setPen(sunken ? QColor(160, 160, 160) : QColor(255, 255, 255));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(sunken ? QColor(255, 255, 255) : QColor(160, 160, 160));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(isEnabled() ? QColor(Qt::black) : QColor(160, 160, 160));
    // Pressed text moves one pixel right and down to follow the sunken look.
    painter.drawText(r.translated(sunken ? 1 : 0, sunken ? 1 : 0),
                     Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame sits 3 pixels inside the edge, clear of the bevel.
        focus.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
