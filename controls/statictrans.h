#pragma once

// Static text in white, on a transparent background unless a background colour is set.

#include "platform/colorref.h"

#include <QBrush>
#include <QLabel>

class CStaticTrans : public QLabel
{
    Q_OBJECT

public:
    explicit CStaticTrans(QWidget *parent = nullptr);

    void RepaintInParent();
    /// The colours of the next paint: background brush (none when transparent) and text.
    QBrush CtlColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    COLORREF m_textColor = RGB(255, 255, 255);
    COLORREF m_bkColor = TRANSPARENT_COLOR;
    QBrush m_brush;
};
