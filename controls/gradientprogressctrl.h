#pragma once

// Progress bar of the progress window: bands of colour up to the position, the background
// colour beyond, and optionally the percentage as centred text.

#include "platform/colorref.h"

#include <QProgressBar>

class QPainter;

class CGradientProgressCtrl : public QProgressBar
{
    Q_OBJECT

public:
    explicit CGradientProgressCtrl(QWidget *parent = nullptr);

    /// Also moves the painted position back to lower.
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper);
    void SetPos(int pos);
    void SetStep(int step);
    /// Adds the step to the position without any limit.
    void StepIt();
    void SetStartColor(COLORREF color) { m_startColor = color; }
    void SetEndColor(COLORREF color) { m_endColor = color; }
    void ShowPercent(bool show) { m_showPercent = show; }
    int GetRangeUpper() const { return m_upper; }
    void PaintNow() { repaint(); }

    void OnPaint();
    /// Paints the bands of a client area client.width() x client.height() up to fillEnd.
    void DrawGradient(QPainter *dc, const QRect &client, const int &fillEnd, const bool &vertical);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_pos = 0;
    COLORREF m_startColor = RGB(255, 0, 0);
    COLORREF m_endColor = RGB(0, 0, 255);
    COLORREF m_bkColor = SYSCOLOR_BTNFACE;
    COLORREF m_textColor = RGB(55, 55, 55);
    bool m_showPercent = false;
};
