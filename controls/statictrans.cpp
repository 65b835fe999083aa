/*
 * Fills the label's background from the stored colours, unless none is set, then lets QLabel draw
 * the text in the colour that CtlColor puts into the palette.
 */
#include "controls/statictrans.h"

#include <QPainter>

CStaticTrans::CStaticTrans(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void CStaticTrans::RepaintInParent()
{
    // The parent repaints the label's area and a one-pixel margin, since the parent shows through
    // a transparent label.
    if (QWidget *parent = parentWidget())
        parent->update(geometry().adjusted(-1, -1, 1, 1));
    update();
}

QBrush CStaticTrans::CtlColor()
{
    m_brush = m_bkColor == TRANSPARENT_COLOR ? QBrush(Qt::NoBrush) : QBrush(ToQColor(m_bkColor));
    // Only a real change: a new palette schedules another paint.
    if (palette().color(QPalette::WindowText) != ToQColor(m_textColor)) {
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, ToQColor(m_textColor));
        setPalette(pal);
    }
    return m_brush;
}

void CStaticTrans::paintEvent(QPaintEvent *event)
{
    const QBrush background = CtlColor();
    if (background.style() != Qt::NoBrush) {
        QPainter painter(this);
        painter.fillRect(rect(), background);
    }
    QLabel::paintEvent(event);
}
