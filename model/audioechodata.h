#pragma once

#include "model/eq.h"

#include <QRect>

class CArchive;
struct SSceneImage;

// The processor's echo: its parameters with change flags, an EQ of three PEQ bands and a
// high-pass and a low-pass section, and the EQ's curve for the graph. Every setter mirrors the
// value unchanged into SEchoRecord of g_sceneImage.
class CAudioEchoData
{
public:
    CAudioEchoData();
    CAudioEchoData(const CAudioEchoData &) = delete;
    CAudioEchoData &operator=(const CAudioEchoData &) = delete;

    int GetVolume() const { return m_volume; }
    int GetDelay() const { return m_delay; }
    int GetDecay() const { return m_decay; }
    int GetHpFreq() const { return m_hpFreq; }
    int GetLpFreq() const { return m_lpFreq; }
    int GetWet() const { return m_wet; }
    int GetDry() const { return m_dry; }
    int GetExtra() const { return m_extra; }
    void SetVolume(int v);
    void SetDelay(int v);
    void SetDecay(int v);
    void SetHpFreq(int v);
    void SetLpFreq(int v);
    void SetWet(int v);
    void SetDry(int v);
    void SetExtra(int v);

    int GetVolumeChanged() const { return m_volumeChanged; }
    int GetDelayChanged() const { return m_delayChanged; }
    int GetDecayChanged() const { return m_decayChanged; }
    int GetHpFreqChanged() const { return m_hpFreqChanged; }
    int GetLpFreqChanged() const { return m_lpFreqChanged; }
    int GetWetChanged() const { return m_wetChanged; }
    int GetDryChanged() const { return m_dryChanged; }
    int GetExtraChanged() const { return m_extraChanged; }
    int GetEqEnableChanged() const { return m_eqEnableChanged; }
    void SetVolumeChanged(int v) { m_volumeChanged = v; }
    void SetDelayChanged(int v) { m_delayChanged = v; }
    void SetDecayChanged(int v) { m_decayChanged = v; }
    void SetHpFreqChanged(int v) { m_hpFreqChanged = v; }
    void SetLpFreqChanged(int v) { m_lpFreqChanged = v; }
    void SetWetChanged(int v) { m_wetChanged = v; }
    void SetDryChanged(int v) { m_dryChanged = v; }
    void SetExtraChanged(int v) { m_extraChanged = v; }
    void SetEqEnableChanged(int v) { m_eqEnableChanged = v; }

    int GetEqEnable() const { return m_eqEnable; }
    /// Switches the three PEQ bands (each mirrors its own enable); no flag of its own.
    void SetEqEnable(int on);
    /// All parameter flags (not the EQ-enable flag) and every filter's flags.
    void SetAllChangedFlags(int value);

    CEQ *GetEq() { return &m_eq; }
    int GetBandCount() const { return m_eq.GetSize(); }
    CFilter *GetBand(int i) const { return m_eq.GetAt(i); }
    CFilter *GetCrossoverHp() const { return m_eq.GetCrossoverHp(); }
    CFilter *GetCrossoverLp() const { return m_eq.GetCrossoverLp(); }
    int GetCrossoverHpIndex() const;
    int GetCrossoverLpIndex() const;

    COLORREF GetCurveColor() const { return m_curveColor; }
    void SetCurveColor(COLORREF color) { m_curveColor = color; }
    int GetCurveFlag() const { return m_curveFlag; }
    void SetCurveFlag(int flag) { m_curveFlag = flag; }
    int GetCurveBase() const { return m_curveBase; }
    const CurvePoints &GetCurve() const { return m_curve; }

    void SetPlotRect(const QRect &plot);
    void UpdateCurveBase();
    void UpdateCurve();
    void UpdateCurveForBand(int band);

    void LoadFromScene(SSceneImage *scene);
    void ExportToScene(SSceneImage *scene);
    /// The object's archive form holds nothing.
    void Serialize(CArchive &ar);

private:
    int m_volume = 0;
    int m_delay = 0;
    int m_decay = 0;
    int m_hpFreq = 0;
    int m_lpFreq = 0;
    int m_wet = 0;
    int m_dry = 0;
    int m_extra = 0;
    int m_eqEnable = 1;
    int m_volumeChanged = 0;
    int m_delayChanged = 0;
    int m_decayChanged = 0;
    int m_hpFreqChanged = 0;
    int m_lpFreqChanged = 0;
    int m_wetChanged = 0;
    int m_dryChanged = 0;
    int m_extraChanged = 0;
    int m_eqEnableChanged = 0;
    CurvePoints m_curve{};
    int m_plotHeight = 0;
    int m_plotWidth = 0;
    int m_curveBase = 0;
    CEQ m_eq;
    COLORREF m_curveColor = 0x00FF00; // green
    int m_curveFlag = 0;
};
