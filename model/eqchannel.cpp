/*
 * Keeps an owner's channel curve so that 0 dB falls on a whole pixel row. UpdateCurve and
 * UpdateCurveForBand first refresh m_curveBase, then have the CEQ build its curve, then shift that
 * curve by the fraction lost when the 0 dB row was truncated. SetPlotRect stores the plot size
 * these steps use, lays out the list and then recomputes.
 */
#include "model/eqchannel.h"

#include "globaldefinelib/conversions.h"

namespace {

/// Row of 0 dB (+10 px margin) truncated to an integer.
int ChannelCurveBase(int height)
{
    return SaturatingTrunc(DbToPlotY(0.0, height) + static_cast<float>(PLOT_MARGIN_Y));
}

/// y of each point = base + (y of the list's point) - the unrounded 0 dB row.
void ShiftChannelCurve(CurvePoints &curve, const CurvePoints &eqCurve, int height)
{
    // Worked example: a 0 dB row y0 of 110.6 gives base 110, and a list point at 150.0 becomes 110
    // + 150 - 110.6 = 149.4.
    const float y0 = DbToPlotY(0.0, height) + static_cast<float>(PLOT_MARGIN_Y);
    const int base = SaturatingTrunc(y0);
    for (int i = 0; i < g_freqGridCount; ++i) {
        const float raised = static_cast<float>(base) + static_cast<float>(eqCurve[i].y());
        curve[i].setY(static_cast<float>(static_cast<double>(raised) - static_cast<double>(y0)));
    }
}

} // namespace

int CEqChannel::GetCrossoverHpIndex() const
{
    // Called only for its assert on the section type; the index returned is the second-last
    // position in any case.
    GetCrossoverHp();
    return m_eq.GetSize() - 2;
}

int CEqChannel::GetCrossoverLpIndex() const
{
    GetCrossoverLp();
    return m_eq.GetSize() - 1;
}

void CEqChannel::SetPlotRect(const QRect &plot)
{
    m_plotHeight = plot.height();
    m_plotWidth = plot.width();
    LayoutChannelCurve(m_curve, m_plotWidth, m_plotHeight);
    m_eq.SetPlotRect(plot);
    UpdateCurve();
}

void CEqChannel::UpdateCurveBase()
{
    m_curveBase = ChannelCurveBase(m_plotHeight);
}

void CEqChannel::UpdateCurve()
{
    UpdateCurveBase();
    m_eq.CalcSumCurve();
    ShiftChannelCurve(m_curve, m_eq.GetCurve(), m_plotHeight);
}

void CEqChannel::UpdateCurveForBand(int band)
{
    UpdateCurveBase();
    m_eq.CalcBandCurve(band);
    ShiftChannelCurve(m_curve, m_eq.GetCurve(), m_plotHeight);
}

void CEqChannel::EnableBands(int count, int on)
{
    // Filters are taken from the front, so count = size - 2 leaves the two sections untouched.
    for (int b = 0; b < count; ++b)
        m_eq.GetAt(b)->SetEnable(on);
}

void CEqChannel::SetBandsChangedFlags(int value)
{
    // Every filter is included, crossover sections as well as bands.
    for (int b = 0; b < m_eq.GetSize(); ++b)
        m_eq.SetBandChangedFlags(value, b);
}
