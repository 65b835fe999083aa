#pragma once

#include "model/audiochannel.h"

#include <QString>

class CArchive;
struct SSceneImage;

/// Input channels: the index into CAudioInRoute and of SInChannelRecord in the image.
enum EInputChannel {
    IN_CH_MUSIC_L = 0,
    IN_CH_MUSIC_R = 1,
    IN_CH_MIC1 = 2,
    IN_CH_MIC2 = 3,
};

// One input channel of the processor: compressor, noise gate, microphone effect and direct
// levels, the channel's EQ and its summed curve for the graph. Every setter stores the value,
// raises its own change flag and mirrors the device value into the channel's SInChannelRecord
// of g_sceneImage. Channels 4..7 exist without bands and are never loaded.
class CAudioInData : public CAudioChannel<SInChannelRecord>
{
public:
    CAudioInData();

    int GetGateOn() const { return m_gateOn; }
    int GetGateStartLevel() const { return m_gateStartLevel; }
    int GetGateEndLevel() const { return m_gateEndLevel; }
    int GetGateHold() const { return m_gateHold; }
    int GetGateAttack() const { return m_gateAttack; }
    int GetGateRelease() const { return m_gateRelease; }
    int GetEffectVolume() const { return m_effectVolume; }
    int GetDirectVolume() const { return m_directVolume; }

    /// n:1; the record holds 10 x ratio.
    void SetCompRatio(int v);
    void SetGateOn(int v);
    void SetGateStartLevel(int v);
    void SetGateEndLevel(int v);
    void SetGateHold(int v);
    void SetGateAttack(int v);
    void SetGateRelease(int v);
    void SetEffectVolume(int v);
    void SetDirectVolume(int v);
    /// Switches every band too.
    void SetEqEnable(int v);
    void SetVolume(int v);

    int GetGateOnChanged() const { return m_gateOnChanged; }
    int GetGateStartLevelChanged() const { return m_gateStartLevelChanged; }
    int GetGateEndLevelChanged() const { return m_gateEndLevelChanged; }
    int GetGateHoldChanged() const { return m_gateHoldChanged; }
    int GetGateAttackChanged() const { return m_gateAttackChanged; }
    int GetGateReleaseChanged() const { return m_gateReleaseChanged; }
    int GetEffectVolumeChanged() const { return m_effectVolumeChanged; }
    int GetDirectVolumeChanged() const { return m_directVolumeChanged; }
    void SetGateOnChanged(int v) { m_gateOnChanged = v; }
    void SetGateStartLevelChanged(int v) { m_gateStartLevelChanged = v; }
    void SetGateEndLevelChanged(int v) { m_gateEndLevelChanged = v; }
    void SetGateHoldChanged(int v) { m_gateHoldChanged = v; }
    void SetGateAttackChanged(int v) { m_gateAttackChanged = v; }
    void SetGateReleaseChanged(int v) { m_gateReleaseChanged = v; }
    void SetEffectVolumeChanged(int v) { m_effectVolumeChanged = v; }
    void SetDirectVolumeChanged(int v) { m_directVolumeChanged = v; }
    /// All 21 flags and every band's flags.
    void SetAllChangedFlags(int value);

    /// Copies the compressor, gate, effect, direct and EQ settings of a linked channel: no
    /// flag, no image write, no curve update.
    void CopySettingsFrom(const CAudioInData *other);
    void CopyFrom(const CAudioInData *other);

    /// Loads the channel from its record of a scene (g_sceneImage or a slot).
    void LoadFromScene(SSceneImage *scene);
    void ExportToScene(SSceneImage *scene);
    void Serialize(CArchive &ar);

private:
    int m_gateOn = 0;
    int m_gateStartLevel = 40;
    int m_gateEndLevel = 40;
    int m_gateHold = 200;
    int m_gateAttack = 0;
    int m_gateRelease = 0;
    int m_effectVolume = 0;
    int m_directVolume = 0;
    int m_gateOnChanged = 0;
    int m_gateStartLevelChanged = 0;
    int m_gateEndLevelChanged = 0;
    int m_gateHoldChanged = 0;
    int m_gateAttackChanged = 0;
    int m_gateReleaseChanged = 0;
    int m_effectVolumeChanged = 0;
    int m_directVolumeChanged = 0;
};
