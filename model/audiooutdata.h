#pragma once

#include "model/eq.h"

#include <QRect>
#include <QString>

class CArchive;
struct SSceneImage;

/// Output channels: the index into CAudioOutRoute and of SOutChannelRecord in the image.
enum EOutputChannel {
    OUT_CH_MAIN_L = 0,
    OUT_CH_MAIN_R = 1,
    OUT_CH_SUB = 2,
    OUT_CH_OTG_L = 3,
    OUT_CH_OTG_R = 4,
};

constexpr int MIX_SOURCE_COUNT = 8;

// One output channel of the processor: volume (percent or dB mode), mute, phase, delay, the
// compressor (a limiter on the sub output), six routing levels, the EQ with, on the main and
// sub outputs, a high-pass and a low-pass crossover section, and the summed curve for the
// graph. Every setter stores the value, raises its own change flag and mirrors the device value
// into the channel's SOutChannelRecord of g_sceneImage. Channels 5..7 are never loaded.
class CAudioOutData
{
public:
    CAudioOutData() = default;
    CAudioOutData(const CAudioOutData &) = delete;
    CAudioOutData &operator=(const CAudioOutData &) = delete;

    /// Creates the band list (the route passes EQ_OWNER_OUTPUT, its index, 12 or 7, all-PEQ).
    void InitEq(int ownerKind, int channel, int bandCount, int allPeq);

    int GetVolume() const { return m_volume; }
    int GetMute() const { return m_mute; }
    int GetPhase() const { return m_phase; }
    int GetDelay() const { return m_delay; }
    int GetCompOn() const { return m_compOn; }
    int GetCompAttack() const { return m_compAttack; }
    int GetCompRelease() const { return m_compRelease; }
    int GetCompThreshold() const { return m_compThreshold; }
    int GetCompRatio() const { return m_compRatio; }
    int GetCompKnee() const { return m_compKnee; }
    int GetRouteMic1() const { return m_routeMic1; }
    int GetRouteMic2() const { return m_routeMic2; }
    int GetRouteEffectL() const { return m_routeEffectL; }
    int GetRouteEffectR() const { return m_routeEffectR; }
    int GetRouteMusicL() const { return m_routeMusicL; }
    int GetRouteMusicR() const { return m_routeMusicR; }
    int GetEqEnable() const { return m_eqEnable; }
    int GetSpare() const { return m_spare; }
    int GetSpare2() const { return m_spare2; }
    int GetMixSource0() const { return m_mixSource[0]; }
    int GetMixSource1() const { return m_mixSource[1]; }
    int GetMixSource2() const { return m_mixSource[2]; }
    int GetMixSource3() const { return m_mixSource[3]; }
    int GetMixSource4() const { return m_mixSource[4]; }
    int GetMixSource5() const { return m_mixSource[5]; }
    int GetMixSource6() const { return m_mixSource[6]; }
    int GetMixSource7() const { return m_mixSource[7]; }

    void SetVolume(int v);
    void SetMute(int v);
    void SetPhase(int v);
    void SetDelay(int v);
    void SetCompOn(int v);
    void SetCompAttack(int v);
    void SetCompRelease(int v);
    void SetCompThreshold(int v);
    void SetCompKnee(int v);
    void SetRouteMic1(int v);
    void SetRouteMic2(int v);
    void SetRouteEffectL(int v);
    void SetRouteEffectR(int v);
    void SetRouteMusicL(int v);
    void SetRouteMusicR(int v);
    void SetEqEnable(int v);
    void SetSpare(int v);
    void SetSpare2(int v);
    void SetFreqLocked(int v);
    /// Stores the ratio truncated; the record gets ratio x 10 truncated (2.5 gives 2 and 25).
    void SetCompRatio(double ratio);
    void SetMixSource0(int v) { SetMixSource(0, v); }
    void SetMixSource1(int v) { SetMixSource(1, v); }
    void SetMixSource2(int v) { SetMixSource(2, v); }
    void SetMixSource3(int v) { SetMixSource(3, v); }
    void SetMixSource4(int v) { SetMixSource(4, v); }
    void SetMixSource5(int v) { SetMixSource(5, v); }
    void SetMixSource6(int v) { SetMixSource(6, v); }
    void SetMixSource7(int v) { SetMixSource(7, v); }

    QString GetName() const { return m_name; }
    /// Raises the name flag only; the text is not stored.
    void SetName(const QString &name);
    /// Reads band 0's frequency lock into the channel's and returns it.
    int GetFreqLocked();

    int GetNameChanged() const { return m_nameChanged; }
    int GetSpareChanged() const { return m_spareChanged; }
    int GetMuteChanged() const { return m_muteChanged; }
    int GetVolumeChanged() const { return m_volumeChanged; }
    int GetDelayChanged() const { return m_delayChanged; }
    int GetPhaseChanged() const { return m_phaseChanged; }
    int GetMixSource0Changed() const { return m_mixSourceChanged[0]; }
    int GetMixSource1Changed() const { return m_mixSourceChanged[1]; }
    int GetMixSource2Changed() const { return m_mixSourceChanged[2]; }
    int GetMixSource3Changed() const { return m_mixSourceChanged[3]; }
    int GetMixSource4Changed() const { return m_mixSourceChanged[4]; }
    int GetMixSource5Changed() const { return m_mixSourceChanged[5]; }
    int GetMixSource6Changed() const { return m_mixSourceChanged[6]; }
    int GetMixSource7Changed() const { return m_mixSourceChanged[7]; }
    int GetRouteMic1Changed() const { return m_routeMic1Changed; }
    int GetRouteMic2Changed() const { return m_routeMic2Changed; }
    int GetRouteEffectLChanged() const { return m_routeEffectLChanged; }
    int GetRouteEffectRChanged() const { return m_routeEffectRChanged; }
    int GetRouteMusicLChanged() const { return m_routeMusicLChanged; }
    int GetRouteMusicRChanged() const { return m_routeMusicRChanged; }
    int GetCompThresholdChanged() const { return m_compThresholdChanged; }
    int GetCompRatioChanged() const { return m_compRatioChanged; }
    int GetCompAttackChanged() const { return m_compAttackChanged; }
    int GetCompReleaseChanged() const { return m_compReleaseChanged; }
    int GetCompOnChanged() const { return m_compOnChanged; }
    int GetCompKneeChanged() const { return m_compKneeChanged; }
    int GetEqEnableChanged() const { return m_eqEnableChanged; }
    int GetFreqLockedChanged() const { return m_freqLockedChanged; }
    void SetNameChanged(int v) { m_nameChanged = v; }
    void SetSpareChanged(int v) { m_spareChanged = v; }
    void SetMuteChanged(int v) { m_muteChanged = v; }
    void SetVolumeChanged(int v) { m_volumeChanged = v; }
    void SetDelayChanged(int v) { m_delayChanged = v; }
    void SetPhaseChanged(int v) { m_phaseChanged = v; }
    void SetMixSource0Changed(int v) { m_mixSourceChanged[0] = v; }
    void SetMixSource1Changed(int v) { m_mixSourceChanged[1] = v; }
    void SetMixSource2Changed(int v) { m_mixSourceChanged[2] = v; }
    void SetMixSource3Changed(int v) { m_mixSourceChanged[3] = v; }
    void SetMixSource4Changed(int v) { m_mixSourceChanged[4] = v; }
    void SetMixSource5Changed(int v) { m_mixSourceChanged[5] = v; }
    void SetMixSource6Changed(int v) { m_mixSourceChanged[6] = v; }
    void SetMixSource7Changed(int v) { m_mixSourceChanged[7] = v; }
    void SetRouteMic1Changed(int v) { m_routeMic1Changed = v; }
    void SetRouteMic2Changed(int v) { m_routeMic2Changed = v; }
    void SetRouteEffectLChanged(int v) { m_routeEffectLChanged = v; }
    void SetRouteEffectRChanged(int v) { m_routeEffectRChanged = v; }
    void SetRouteMusicLChanged(int v) { m_routeMusicLChanged = v; }
    void SetRouteMusicRChanged(int v) { m_routeMusicRChanged = v; }
    void SetCompThresholdChanged(int v) { m_compThresholdChanged = v; }
    void SetCompRatioChanged(int v) { m_compRatioChanged = v; }
    void SetCompAttackChanged(int v) { m_compAttackChanged = v; }
    void SetCompReleaseChanged(int v) { m_compReleaseChanged = v; }
    void SetCompOnChanged(int v) { m_compOnChanged = v; }
    void SetCompKneeChanged(int v) { m_compKneeChanged = v; }
    void SetEqEnableChanged(int v) { m_eqEnableChanged = v; }
    void SetFreqLockedChanged(int v) { m_freqLockedChanged = v; }
    /// All 28 flags and every filter's flags, crossovers included.
    void SetAllChangedFlags(int value);

    CEQ *GetEq() { return &m_eq; }
    /// Filters including the two crossover sections (12 main, 7 sub and OTG).
    int GetBandCount() const { return m_eq.GetSize(); }
    CFilter *GetBand(int i) const { return m_eq.GetAt(i); }
    /// Crossover sections of channels 0..2.
    CFilter *GetCrossoverHp() const { return m_eq.GetCrossoverHp(); }
    CFilter *GetCrossoverLp() const { return m_eq.GetCrossoverLp(); }
    int GetCrossoverHpIndex() const;
    int GetCrossoverLpIndex() const;
    void SetBandDraggable(int draggable, int band);
    /// 0 at the first disabled filter, else the last filter's enable (1 with no filters).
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

    /// Copies the settings of the linked main output: no flag, no image write, no curve update.
    void CopySettingsFrom(const CAudioOutData *other);
    void CopyFrom(const CAudioOutData *other);

    /// Loads the channel from its record of a scene (g_sceneImage or a slot).
    void LoadFromScene(SSceneImage *scene);
    void ExportToScene(SSceneImage *scene);
    void Serialize(CArchive &ar);

private:
    void SetMixSource(int k, int v);
    bool HasCrossovers() const;

    QString m_name = QStringLiteral("OUT1");
    char m_nameBytes[16] = {};
    int m_spare = 5;
    int m_mute = 0;
    int m_volume = 900;
    int m_delay = 0;
    int m_phase = 0;
    int m_mixSource[MIX_SOURCE_COUNT] = {};
    int m_spare2 = 0;
    int m_routeMic1 = 0;
    int m_routeMic2 = 0;
    int m_routeEffectL = 0;
    int m_routeEffectR = 0;
    int m_routeMusicL = 0;
    int m_routeMusicR = 0;
    int m_compOn = 1;
    int m_compAttack = 1000;
    int m_compRelease = 16;
    int m_compThreshold = 85;
    int m_compRatio = 1;
    int m_compKnee = 1;
    int m_eqEnable = 1;
    int m_freqLocked = 1;
    int m_nameChanged = 0;
    int m_spareChanged = 0;
    int m_muteChanged = 0;
    int m_volumeChanged = 0;
    int m_delayChanged = 0;
    int m_phaseChanged = 0;
    int m_mixSourceChanged[MIX_SOURCE_COUNT] = {};
    int m_routeMic1Changed = 0;
    int m_routeMic2Changed = 0;
    int m_routeEffectLChanged = 0;
    int m_routeEffectRChanged = 0;
    int m_routeMusicLChanged = 0;
    int m_routeMusicRChanged = 0;
    int m_compThresholdChanged = 0;
    int m_compRatioChanged = 0;
    int m_compAttackChanged = 0;
    int m_compReleaseChanged = 0;
    int m_compOnChanged = 0;
    int m_compKneeChanged = 0;
    int m_eqEnableChanged = 0;
    int m_freqLockedChanged = 0;
    int m_channel = 0;
    CurvePoints m_curve{};
    int m_plotHeight = 0;
    int m_plotWidth = 0;
    int m_curveBase = 0;
    CEQ m_eq;
    COLORREF m_curveColor = 0x07DBAC;
    int m_curveFlag = 0;
};
