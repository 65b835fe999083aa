#pragma once

#include "model/eq.h"

#include <QRect>

// What the input and output channels and the two effects share as owners of a band list: the
// CEQ, its summed curve for the EQ graph with the curve's colour, and the EQ enable with its
// change flag. How the enable switches the bands differs per owner and stays with each of them.
class CEqChannel
{
public:
    CEqChannel(const CEqChannel &) = delete;
    CEqChannel &operator=(const CEqChannel &) = delete;

    CEQ *GetEq() { return &m_eq; }
    /// Filters of the list, crossover sections included.
    int GetBandCount() const { return m_eq.GetSize(); }
    CFilter *GetBand(int i) const { return m_eq.GetAt(i); }
    /// The second-last and the last filter; each asserts the crossover type, so on an input
    /// channel, which holds no crossover sections, they assert and give nothing.
    CFilter *GetCrossoverHp() const { return m_eq.GetCrossoverHp(); }
    CFilter *GetCrossoverLp() const { return m_eq.GetCrossoverLp(); }
    int GetCrossoverHpIndex() const;
    int GetCrossoverLpIndex() const;

    int GetEqEnable() const { return m_eqEnable; }
    int GetEqEnableChanged() const { return m_eqEnableChanged; }
    void SetEqEnableChanged(int v) { m_eqEnableChanged = v; }

    /// Lays the curve out for the plot, lays out the filters and recomputes the curve.
    void SetPlotRect(const QRect &plot);
    void UpdateCurveBase();
    /// The list's summed curve shifted so that 0 dB lies exactly on the integer row
    /// GetCurveBase().
    void UpdateCurve();
    /// UpdateCurve with the curve of filter band alone.
    void UpdateCurveForBand(int band);
    int GetCurveBase() const { return m_curveBase; }
    const CurvePoints &GetCurve() const { return m_curve; }
    COLORREF GetCurveColor() const { return m_curveColor; }
    void SetCurveColor(COLORREF color) { m_curveColor = color; }
    int GetCurveFlag() const { return m_curveFlag; }
    void SetCurveFlag(int flag) { m_curveFlag = flag; }

protected:
    explicit CEqChannel(COLORREF curveColor)
        : m_curveColor(curveColor)
    {
    }
    ~CEqChannel() = default;

    /// Switches the enable of filters 0..count-1; each band mirrors its own enable.
    void EnableBands(int count, int on);
    /// Writes value into the change flags of every filter.
    void SetBandsChangedFlags(int value);

    int m_eqEnable = 1;
    int m_eqEnableChanged = 0;
    CurvePoints m_curve{};
    int m_plotHeight = 0;
    int m_plotWidth = 0;
    int m_curveBase = 0;
    CEQ m_eq;
    COLORREF m_curveColor;
    int m_curveFlag = 0;
};
