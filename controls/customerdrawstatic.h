#pragma once

// Static text with its own text colour on a transparent or a solid background, optionally
// showing the hand cursor.

#include "platform/colorref.h"

#include <QBrush>
#include <QLabel>

class CCustomerDrawStatic : public QLabel
{
    Q_OBJECT

public:
    explicit CCustomerDrawStatic(QWidget *parent = nullptr);

    /// Stores the colour and repaints the control's place in the parent.
    void SetTextColor(COLORREF color);
    void SetBkColor(COLORREF color);
    /// Takes effect at the next paint.
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    void SetHandCursor(bool hand) { m_handCursor = hand; }
    void RepaintInParent();

    /// The colours of the next paint: background brush (none when transparent) and text.
    QBrush CtlColor();
    void OnMouseMove();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    QBrush m_bkBrush{QColor(255, 255, 255)};
    bool m_handCursor = false;
    bool m_transparent = true;
};
