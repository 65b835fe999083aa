#pragma once

#include "model/effectdata.h"

struct SSceneImage;

// The processor's echo: its parameters with change flags, an EQ of three PEQ bands and a
// high-pass and a low-pass section, and the EQ's curve for the graph. Every setter mirrors the
// value unchanged into SEchoRecord of g_sceneImage.
class CAudioEchoData : public CEffectData<SEchoRecord>
{
public:
    CAudioEchoData();

    int GetDelay() const { return m_delay; }
    int GetDecay() const { return m_decay; }
    int GetDry() const { return m_dry; }
    int GetExtra() const { return m_extra; }
    void SetDelay(int v);
    void SetDecay(int v);
    void SetDry(int v);
    void SetExtra(int v);

    int GetDelayChanged() const { return m_delayChanged; }
    int GetDecayChanged() const { return m_decayChanged; }
    int GetDryChanged() const { return m_dryChanged; }
    int GetExtraChanged() const { return m_extraChanged; }
    void SetDelayChanged(int v) { m_delayChanged = v; }
    void SetDecayChanged(int v) { m_decayChanged = v; }
    void SetDryChanged(int v) { m_dryChanged = v; }
    void SetExtraChanged(int v) { m_extraChanged = v; }

    /// All parameter flags (not the EQ-enable flag) and every filter's flags.
    void SetAllChangedFlags(int value);

    /// Limits the record's wet level to 100 and writes the limited value back.
    void LoadFromScene(SSceneImage *scene);

private:
    int m_delay = 0;
    int m_decay = 0;
    int m_dry = 0;
    int m_extra = 0;
    int m_delayChanged = 0;
    int m_decayChanged = 0;
    int m_dryChanged = 0;
    int m_extraChanged = 0;
};
