/*
 * Gives a QPainter that draws into an off-screen pixmap over one rectangle of a target painter's
 * device and copies it onto the target with one drawPixmap. The constructor picks the rectangle,
 * seeds the pixmap and begins painting; Flush ends painting and copies, once, since the destructor
 * calls it too.
 */
#include "controls/mymemdc.h"

#include <QImage>
#include <QPaintDevice>

CMyMemDC::CMyMemDC(QPainter *target, const QRect *area, bool copyTarget)
    : m_pDC(target)
{
    if (area != nullptr)
        m_rect = *area;
    else if (target->hasClipping())
        m_rect = target->clipBoundingRect().toAlignedRect();
    else
        m_rect = QRect(0, 0, target->device()->width(), target->device()->height());
    // At least 1x1, so an empty area still gives a non-null pixmap that begin can paint on.
    m_bitmap = QPixmap(m_rect.size().expandedTo(QSize(1, 1)));

    QPaintDevice *device = target->device();
    if (copyTarget && device->devType() == QInternal::Pixmap)
        m_bitmap = static_cast<QPixmap *>(device)->copy(m_rect);
    else if (copyTarget && device->devType() == QInternal::Image)
        m_bitmap = QPixmap::fromImage(static_cast<QImage *>(device)->copy(m_rect));
    else if (copyTarget)
        // A widget's current picture cannot be read back; a transparent start lets it show
        // through when the surface is copied onto it.
        m_bitmap.fill(Qt::transparent);
    else
        m_bitmap.fill(target->background().color());

    begin(&m_bitmap);
    setRenderHints(target->renderHints());
    setFont(target->font());
    translate(-m_rect.topLeft());
}

CMyMemDC::~CMyMemDC()
{
    Flush();
}

void CMyMemDC::Flush()
{
    if (m_flushed)
        return;
    m_flushed = true;
    end();
    m_pDC->drawPixmap(m_rect.topLeft(), m_bitmap);
}
