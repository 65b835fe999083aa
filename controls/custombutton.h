/*
 * The colour setters store the value and repaint, DrawItem does all the drawing, and the move and
 * leave events feed OnMouseMove and OnMouseLeave, which keep the flag that IsHover reports.
 */
#pragma once

// Owner-drawn push button with a flat face colour and hover tracking.

#include "platform/colorref.h"

#include <QPushButton>

class CCustomButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CCustomButton(QWidget *parent = nullptr);

    void SetFaceColor(COLORREF color);
    COLORREF GetFaceColor() const { return m_faceColor; }
    void SetTextColor(COLORREF color);
    bool IsHover() const { return m_hover; }

    void DrawItem();
    void OnMouseMove();
    void OnMouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hover = false;
    COLORREF m_faceColor = RGB(200, 200, 200);
    COLORREF m_textColor = RGB(0, 0, 0);
    // Set from the first move after the pointer enters until it leaves.
    bool m_tracking = false;
};
