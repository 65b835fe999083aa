/*
 * Paints a progress bar as bands of colour that reach as far as the position, followed by the
 * background colour and optionally a centred percentage. SetRange, SetPos and StepIt keep their
 * own bounds and position, and the painting reads only those. DrawGradient draws the bands through
 * a memory DC, and OnPaint chooses how far they reach.
 */
#include "controls/gradientprogressctrl.h"

#include "controls/mymemdc.h"
#include "globaldefinelib/conversions.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

CGradientProgressCtrl::CGradientProgressCtrl(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
}

void CGradientProgressCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // Resetting the position to lower leaves the bar blank until the position moves above lower.
    m_pos = lower;
    // The platform bar keeps 16-bit ranges.
    setRange(qint16(lower), qint16(upper));
    update();
}

void CGradientProgressCtrl::SetRange32(int lower, int upper)
{
    SetRange(lower, upper);
}

void CGradientProgressCtrl::SetPos(int pos)
{
    m_pos = pos;
    setValue(pos);
    update();
}

void CGradientProgressCtrl::SetStep(int step)
{
    m_step = step;
}

void CGradientProgressCtrl::StepIt()
{
    // The sum is taken in 64 bits and is not clamped to the range; a position past upper paints
    // the bar blank.
    m_pos = int(qint64(m_pos) + m_step);
    update();
}

void CGradientProgressCtrl::OnPaint()
{
    QPainter painter(this);
    const QRect rc = rect();
    // A position at or below lower, or above upper, shows only the button face; for example, range
    // 0..100 with position 0 is blank.
    if (m_pos <= m_lower || m_pos > m_upper) {
        painter.fillRect(rc, ToQColor(SYSCOLOR_BTNFACE));
        return;
    }
    const bool vertical = orientation() == Qt::Vertical;
    // Windows edges: right and bottom are exclusive, so they equal the width and height.
    const int extent = vertical ? rc.height() : rc.width();
    // The fill scales the position against upper, not against upper minus lower: range 0..100,
    // position 50 and width 200 give 100 px.
    const int fillEnd = SaturatingTrunc(float(m_pos) / float(m_upper) * float(extent));
    DrawGradient(&painter, rc, fillEnd, vertical);

    if (m_showPercent) {
        // The percentage does count from lower: range 50..150 with position 100 shows 50 %.
        const double percent =
            double(float(m_pos - m_lower)) * 100.0 / double(float(m_upper - m_lower));
        QString number = FormatFixed(percent, 0);
        // The number is padded to three characters, so 5 shows as "  5 %".
        number = number.rightJustified(3, u' ') + QStringLiteral(" %");
        painter.setPen(ToQColor(m_textColor));
        painter.drawText(rc, Qt::AlignCenter | Qt::TextSingleLine, number);
    }
}

void CGradientProgressCtrl::DrawGradient(QPainter *dc, const QRect &client, const int &fillEnd,
                                         const bool &vertical)
{
    CMyMemDC mem(dc, &client, false);
    const int startR = GetRValue(m_startColor);
    const int startG = GetGValue(m_startColor);
    const int startB = GetBValue(m_startColor);
    int dR = GetRValue(m_endColor) - startR;
    int dG = GetGValue(m_endColor) - startG;
    int dB = GetBValue(m_endColor) - startB;
    const bool equal = dR == 0 && dG == 0 && dB == 0;
    int bands = 0;
    if (equal) {
        // Black (0) gets 255 bands; any other flat colour gets its brightest channel's value.
        bands = m_startColor == 0 ? 255 : std::max({startR, startG, startB});
        // Equal colours paint flat: no blend toward anything.
        dR = dG = dB = 0;
    } else {
        // One band per colour level of the largest channel change: red to blue gives 255 bands.
        bands = std::max({std::abs(dR), std::abs(dG), std::abs(dB)});
    }
    const int width = client.width();
    const int height = client.height();
    // With 255 bands and a 510-px bar, each band is 2 px.
    const float size = float(vertical ? height : width) / float(bands);
    const float stepR = float(dR) / float(bands);
    const float stepG = float(dG) / float(bands);
    const float stepB = float(dB) / float(bands);
    for (int i = 0; i < bands; ++i) {
        const int from = int(float(i) * size);
        const int to = int(float(i + 1) * size);
        QRect band;
        QColor colour = ToQColor(m_startColor);
        if (vertical) {
            band = QRect(0, from, width + 1, to - from);
            colour = QColor(int(float(startR) + float(i) * stepR) & 0xFF,
                            int(float(startG) + float(i) * stepG) & 0xFF,
                            int(float(startB) + float(i) * stepB) & 0xFF);
        } else {
            band = QRect(from, 0, to - from, height + 1);
        }
        mem.fillRect(band, colour);
        // The band that crosses fillEnd is still drawn whole, so the fill can pass fillEnd by up
        // to one band before the background takes over.
        if (to > fillEnd) {
            const QRect rest = vertical ? QRect(0, to, width + 1, height - to)
                                        : QRect(to, 0, width - to, height + 1);
            mem.fillRect(rest, ToQColor(m_bkColor));
            break;
        }
    }
}

void CGradientProgressCtrl::paintEvent(QPaintEvent *)
{
    OnPaint();
}
