#pragma once

// Double buffer: painting goes into an off-screen pixmap in the target's own coordinates,
// and is copied to the target in one piece by Flush or, at the latest, by the destructor.

#include <QPainter>
#include <QPixmap>
#include <QRect>

class CMyMemDC : public QPainter
{
public:
    /// area: the part of the target covered, in its coordinates; none takes the target's
    /// clip bounds or else its whole device. copyTarget: start from the target's current
    /// picture (what lies under the area shows through where nothing is drawn); otherwise
    /// start filled with the target's background colour.
    explicit CMyMemDC(QPainter *target, const QRect *area = nullptr, bool copyTarget = false);
    ~CMyMemDC();

    CMyMemDC(const CMyMemDC &) = delete;
    CMyMemDC &operator=(const CMyMemDC &) = delete;

    /// Copies the surface to the target now; the destructor then copies nothing more.
    void Flush();

private:
    QPixmap m_bitmap;
    QPainter *m_pDC = nullptr; // not owned
    QRect m_rect;
    bool m_flushed = false;
};
