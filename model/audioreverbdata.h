#pragma once

#include "model/effectdata.h"

struct SSceneImage;

// The processor's reverb: its parameters with change flags, an EQ of three PEQ bands and a
// high-pass and a low-pass section, and the EQ's curve for the graph. Every setter mirrors the
// value unchanged into SReverbRecord of g_sceneImage.
class CAudioReverbData : public CEffectData<SReverbRecord>
{
public:
    CAudioReverbData();

    int GetRoomSize() const { return m_roomSize; }
    int GetWidth() const { return m_width; }
    int GetPreDelay() const { return m_preDelay; }
    int GetDry() const { return m_dry; }
    int GetDryWetRatio() const { return m_dryWetRatio; }
    void SetRoomSize(int v);
    void SetWidth(int v);
    void SetPreDelay(int v);
    void SetDry(int v);
    void SetDryWetRatio(int v);

    int GetRoomSizeChanged() const { return m_roomSizeChanged; }
    int GetWidthChanged() const { return m_widthChanged; }
    int GetPreDelayChanged() const { return m_preDelayChanged; }
    int GetDryChanged() const { return m_dryChanged; }
    int GetDryWetRatioChanged() const { return m_dryWetRatioChanged; }
    void SetRoomSizeChanged(int v) { m_roomSizeChanged = v; }
    void SetWidthChanged(int v) { m_widthChanged = v; }
    void SetPreDelayChanged(int v) { m_preDelayChanged = v; }
    void SetDryChanged(int v) { m_dryChanged = v; }
    void SetDryWetRatioChanged(int v) { m_dryWetRatioChanged = v; }

    /// All parameter flags (not the EQ-enable flag) and every filter's flags.
    void SetAllChangedFlags(int value);

    /// Takes the record's wet level as it is.
    void LoadFromScene(SSceneImage *scene);

private:
    int m_roomSize = 0;
    int m_width = 0;
    int m_preDelay = 0;
    int m_dry = 0;
    int m_dryWetRatio = 0;
    int m_roomSizeChanged = 0;
    int m_widthChanged = 0;
    int m_preDelayChanged = 0;
    int m_dryChanged = 0;
    int m_dryWetRatioChanged = 0;
};
