#pragma once

#include "model/eq.h"

#include <QRect>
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
class CAudioInData
{
public:
    CAudioInData() = default;
    CAudioInData(const CAudioInData &) = delete;
    CAudioInData &operator=(const CAudioInData &) = delete;

    /// Creates the band list (the route passes EQ_OWNER_INPUT, its index, 10 or 15, 0).
    void InitEq(int ownerKind, int channel, int bandCount, int allPeq);

    int GetCompOn() const { return m_compOn; }
    int GetCompThreshold() const { return m_compThreshold; }
    int GetCompRatio() const { return m_compRatio; }
    int GetCompKnee() const { return m_compKnee; }
    int GetCompAttack() const { return m_compAttack; }
    int GetCompRelease() const { return m_compRelease; }
    int GetGateOn() const { return m_gateOn; }
    int GetGateStartLevel() const { return m_gateStartLevel; }
    int GetGateEndLevel() const { return m_gateEndLevel; }
    int GetGateHold() const { return m_gateHold; }
    int GetGateAttack() const { return m_gateAttack; }
    int GetGateRelease() const { return m_gateRelease; }
    int GetEffectVolume() const { return m_effectVolume; }
    int GetDirectVolume() const { return m_directVolume; }
    int GetEqEnable() const { return m_eqEnable; }
    int GetMute() const { return m_mute; }
    int GetPhase() const { return m_phase; }
    int GetVolume() const { return m_volume; }
    int GetSpare() const { return m_spare; }

    void SetCompOn(int v);
    void SetCompThreshold(int v);
    void SetCompRatio(int v);
    void SetCompKnee(int v);
    void SetCompAttack(int v);
    void SetCompRelease(int v);
    void SetGateOn(int v);
    void SetGateStartLevel(int v);
    void SetGateEndLevel(int v);
    void SetGateHold(int v);
    void SetGateAttack(int v);
    void SetGateRelease(int v);
    void SetEffectVolume(int v);
    void SetDirectVolume(int v);
    void SetEqEnable(int v);
    void SetMute(int v);
    void SetPhase(int v);
    void SetVolume(int v);
    void SetSpare(int v);
    void SetFreqLocked(int v);

    QString GetName() const { return m_name; }
    /// Raises the name flag only; the text is not stored.
    void SetName(const QString &name);
    /// Reads band 0's frequency lock into the channel's and returns it.
    int GetFreqLocked();

    int GetNameChanged() const { return m_nameChanged; }
    int GetSpareChanged() const { return m_spareChanged; }
    int GetPhaseChanged() const { return m_phaseChanged; }
    int GetMuteChanged() const { return m_muteChanged; }
    int GetVolumeChanged() const { return m_volumeChanged; }
    int GetCompOnChanged() const { return m_compOnChanged; }
    int GetCompThresholdChanged() const { return m_compThresholdChanged; }
    int GetCompRatioChanged() const { return m_compRatioChanged; }
    int GetCompKneeChanged() const { return m_compKneeChanged; }
    int GetCompAttackChanged() const { return m_compAttackChanged; }
    int GetCompReleaseChanged() const { return m_compReleaseChanged; }
    int GetGateOnChanged() const { return m_gateOnChanged; }
    int GetGateStartLevelChanged() const { return m_gateStartLevelChanged; }
    int GetGateEndLevelChanged() const { return m_gateEndLevelChanged; }
    int GetGateHoldChanged() const { return m_gateHoldChanged; }
    int GetGateAttackChanged() const { return m_gateAttackChanged; }
    int GetGateReleaseChanged() const { return m_gateReleaseChanged; }
    int GetEffectVolumeChanged() const { return m_effectVolumeChanged; }
    int GetDirectVolumeChanged() const { return m_directVolumeChanged; }
    int GetEqEnableChanged() const { return m_eqEnableChanged; }
    int GetFreqLockedChanged() const { return m_freqLockedChanged; }
    void SetNameChanged(int v) { m_nameChanged = v; }
    void SetSpareChanged(int v) { m_spareChanged = v; }
    void SetPhaseChanged(int v) { m_phaseChanged = v; }
    void SetMuteChanged(int v) { m_muteChanged = v; }
    void SetVolumeChanged(int v) { m_volumeChanged = v; }
    void SetCompOnChanged(int v) { m_compOnChanged = v; }
    void SetCompThresholdChanged(int v) { m_compThresholdChanged = v; }
    void SetCompRatioChanged(int v) { m_compRatioChanged = v; }
    void SetCompKneeChanged(int v) { m_compKneeChanged = v; }
    void SetCompAttackChanged(int v) { m_compAttackChanged = v; }
    void SetCompReleaseChanged(int v) { m_compReleaseChanged = v; }
    void SetGateOnChanged(int v) { m_gateOnChanged = v; }
    void SetGateStartLevelChanged(int v) { m_gateStartLevelChanged = v; }
    void SetGateEndLevelChanged(int v) { m_gateEndLevelChanged = v; }
    void SetGateHoldChanged(int v) { m_gateHoldChanged = v; }
    void SetGateAttackChanged(int v) { m_gateAttackChanged = v; }
    void SetGateReleaseChanged(int v) { m_gateReleaseChanged = v; }
    void SetEffectVolumeChanged(int v) { m_effectVolumeChanged = v; }
    void SetDirectVolumeChanged(int v) { m_directVolumeChanged = v; }
    void SetEqEnableChanged(int v) { m_eqEnableChanged = v; }
    void SetFreqLockedChanged(int v) { m_freqLockedChanged = v; }
    /// All 21 flags and every band's flags.
    void SetAllChangedFlags(int value);

    CEQ *GetEq() { return &m_eq; }
    int GetBandCount() const { return m_eq.GetSize(); }
    CFilter *GetBand(int i) const { return m_eq.GetAt(i); }
    // An input channel holds no crossover sections: these assert and give nothing.
    CFilter *GetCrossoverHp() const { return m_eq.GetCrossoverHp(); }
    CFilter *GetCrossoverLp() const { return m_eq.GetCrossoverLp(); }
    int GetCrossoverHpIndex() const;
    int GetCrossoverLpIndex() const;
    void SetBandDraggable(int draggable, int band);
    /// 0 at the first disabled band, else the last band's enable (1 with no bands).
    int AreAllBandsEnabled() const;

    void SetPlotRect(const QRect &plot);
    void UpdateCurve();
    void UpdateCurveBase();
    void UpdateCurveForBand(int band);
    int GetCurveBase() const { return m_curveBase; }
    const CurvePoints &GetCurve() const { return m_curve; }
    COLORREF GetCurveColor() const { return m_curveColor; }
    void SetCurveColor(COLORREF color) { m_curveColor = color; }
    int GetCurveFlag() const { return m_curveFlag; }
    void SetCurveFlag(int flag) { m_curveFlag = flag; }
    int GetChannel() const { return m_channel; }
    void SetChannel(int channel) { m_channel = channel; }

    /// Copies the compressor, gate, effect, direct and EQ settings of a linked channel: no
    /// flag, no image write, no curve update.
    void CopySettingsFrom(const CAudioInData *other);
    void CopyFrom(const CAudioInData *other);

    /// Loads the channel from its record of a scene (g_sceneImage or a slot).
    void LoadFromScene(SSceneImage *scene);
    void ExportToScene(SSceneImage *scene);
    void Serialize(CArchive &ar);

private:
    QString m_name = QStringLiteral("INA");
    char m_nameBytes[16] = {};
    int m_spare = 0;
    int m_phase = 0;
    int m_mute = 0;
    int m_volume = 900;
    int m_compOn = 0;
    int m_compThreshold = 0;
    int m_compRatio = 0;
    int m_compKnee = 0;
    int m_compAttack = 0;
    int m_compRelease = 0;
    int m_gateOn = 0;
    int m_gateStartLevel = 40;
    int m_gateEndLevel = 40;
    int m_gateHold = 200;
    int m_gateAttack = 0;
    int m_gateRelease = 0;
    int m_effectVolume = 0;
    int m_directVolume = 0;
    int m_eqEnable = 1;
    int m_freqLocked = 1;
    int m_nameChanged = 0;
    int m_spareChanged = 0;
    int m_phaseChanged = 0;
    int m_muteChanged = 0;
    int m_volumeChanged = 0;
    int m_compOnChanged = 0;
    int m_compThresholdChanged = 0;
    int m_compRatioChanged = 0;
    int m_compKneeChanged = 0;
    int m_compAttackChanged = 0;
    int m_compReleaseChanged = 0;
    int m_gateOnChanged = 0;
    int m_gateStartLevelChanged = 0;
    int m_gateEndLevelChanged = 0;
    int m_gateHoldChanged = 0;
    int m_gateAttackChanged = 0;
    int m_gateReleaseChanged = 0;
    int m_effectVolumeChanged = 0;
    int m_directVolumeChanged = 0;
    int m_eqEnableChanged = 0;
    int m_freqLockedChanged = 0;
    int m_channel = 0;
    CurvePoints m_curve{};
    int m_plotHeight = 0;
    int m_plotWidth = 0;
    int m_curveBase = 0;
    CEQ m_eq;
    COLORREF m_curveColor = 0xE3D045;
    int m_curveFlag = 0;
};
