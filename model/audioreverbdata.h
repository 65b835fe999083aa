#pragma once

#include "model/eq.h"

#include <QRect>

class CArchive;
struct SSceneImage;

// The processor's reverb: its parameters with change flags, an EQ of three PEQ bands and a
// high-pass and a low-pass section, and the EQ's curve for the graph. Every setter mirrors the
// value unchanged into SReverbRecord of g_sceneImage.
class CAudioReverbData
{
public:
    CAudioReverbData();
    CAudioReverbData(const CAudioReverbData &) = delete;
    CAudioReverbData &operator=(const CAudioReverbData &) = delete;

    int GetVolume() const { return m_volume; }
    int GetRoomSize() const { return m_roomSize; }
    int GetWidth() const { return m_width; }
    int GetPreDelay() const { return m_preDelay; }
    int GetDry() const { return m_dry; }
    int GetDryWetRatio() const { return m_dryWetRatio; }
    int GetHpFreq() const { return m_hpFreq; }
    int GetLpFreq() const { return m_lpFreq; }
    int GetWet() const { return m_wet; }
    void SetVolume(int v);
    void SetRoomSize(int v);
    void SetWidth(int v);
    void SetPreDelay(int v);
    void SetDry(int v);
    void SetDryWetRatio(int v);
    void SetHpFreq(int v);
    void SetLpFreq(int v);
    void SetWet(int v);

    int GetVolumeChanged() const { return m_volumeChanged; }
    int GetRoomSizeChanged() const { return m_roomSizeChanged; }
    int GetWidthChanged() const { return m_widthChanged; }
    int GetPreDelayChanged() const { return m_preDelayChanged; }
    int GetDryChanged() const { return m_dryChanged; }
    int GetDryWetRatioChanged() const { return m_dryWetRatioChanged; }
    int GetHpFreqChanged() const { return m_hpFreqChanged; }
    int GetLpFreqChanged() const { return m_lpFreqChanged; }
    int GetWetChanged() const { return m_wetChanged; }
    int GetEqEnableChanged() const { return m_eqEnableChanged; }
    void SetVolumeChanged(int v) { m_volumeChanged = v; }
    void SetRoomSizeChanged(int v) { m_roomSizeChanged = v; }
    void SetWidthChanged(int v) { m_widthChanged = v; }
    void SetPreDelayChanged(int v) { m_preDelayChanged = v; }
    void SetDryChanged(int v) { m_dryChanged = v; }
    void SetDryWetRatioChanged(int v) { m_dryWetRatioChanged = v; }
    void SetHpFreqChanged(int v) { m_hpFreqChanged = v; }
    void SetLpFreqChanged(int v) { m_lpFreqChanged = v; }
    void SetWetChanged(int v) { m_wetChanged = v; }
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
    int m_roomSize = 0;
    int m_width = 0;
    int m_preDelay = 0;
    int m_dry = 0;
    int m_dryWetRatio = 0;
    int m_hpFreq = 0;
    int m_lpFreq = 0;
    int m_wet = 0;
    int m_eqEnable = 1;
    int m_volumeChanged = 0;
    int m_roomSizeChanged = 0;
    int m_widthChanged = 0;
    int m_preDelayChanged = 0;
    int m_dryChanged = 0;
    int m_dryWetRatioChanged = 0;
    int m_hpFreqChanged = 0;
    int m_lpFreqChanged = 0;
    int m_wetChanged = 0;
    int m_eqEnableChanged = 0;
    CurvePoints m_curve{};
    int m_plotHeight = 0;
    int m_plotWidth = 0;
    int m_curveBase = 0;
    CEQ m_eq;
    COLORREF m_curveColor = 0x00FFFF; // yellow
    int m_curveFlag = 0;
};
