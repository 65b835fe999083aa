#pragma once

#include "model/audiochannel.h"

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

/// The output's volume unit, read under the image lock: dB mode unless the processor reported
/// percent (the reply decoder sets g_outputDbMode on the reader thread). Idle channels 5..7
/// have no entry and keep the start value.
bool OutputInDbMode(int channel);

// One output channel of the processor: volume (percent or dB mode), mute, phase, delay, the
// compressor (a limiter on the sub output), six routing levels, the EQ with, on the main and
// sub outputs, a high-pass and a low-pass crossover section, and the summed curve for the
// graph. Every setter stores the value, raises its own change flag and mirrors the device value
// into the channel's SOutChannelRecord of g_sceneImage. Channels 5..7 are never loaded.
class CAudioOutData : public CAudioChannel<SOutChannelRecord>
{
public:
    CAudioOutData();

    int GetDelay() const { return m_delay; }
    int GetRouteMic1() const { return m_routeMic1; }
    int GetRouteMic2() const { return m_routeMic2; }
    int GetRouteEffectL() const { return m_routeEffectL; }
    int GetRouteEffectR() const { return m_routeEffectR; }
    int GetRouteMusicL() const { return m_routeMusicL; }
    int GetRouteMusicR() const { return m_routeMusicR; }
    int GetSpare2() const { return m_spare2; }
    int GetMixSource0() const { return m_mixSource[0]; }
    int GetMixSource1() const { return m_mixSource[1]; }
    int GetMixSource2() const { return m_mixSource[2]; }
    int GetMixSource3() const { return m_mixSource[3]; }
    int GetMixSource4() const { return m_mixSource[4]; }
    int GetMixSource5() const { return m_mixSource[5]; }
    int GetMixSource6() const { return m_mixSource[6]; }
    int GetMixSource7() const { return m_mixSource[7]; }

    /// Level + 1100 in the record in dB mode, the percentage as it is otherwise.
    void SetVolume(int v);
    void SetDelay(int v);
    void SetRouteMic1(int v);
    void SetRouteMic2(int v);
    void SetRouteEffectL(int v);
    void SetRouteEffectR(int v);
    void SetRouteMusicL(int v);
    void SetRouteMusicR(int v);
    /// Switches the PEQ bands too; the crossover sections keep their own switches.
    void SetEqEnable(int v);
    void SetSpare2(int v);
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

    int GetDelayChanged() const { return m_delayChanged; }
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
    void SetDelayChanged(int v) { m_delayChanged = v; }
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
    /// All 28 flags and every filter's flags, crossovers included.
    void SetAllChangedFlags(int value);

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

    int m_delay = 0;
    int m_mixSource[MIX_SOURCE_COUNT] = {};
    int m_spare2 = 0;
    int m_routeMic1 = 0;
    int m_routeMic2 = 0;
    int m_routeEffectL = 0;
    int m_routeEffectR = 0;
    int m_routeMusicL = 0;
    int m_routeMusicR = 0;
    int m_delayChanged = 0;
    int m_mixSourceChanged[MIX_SOURCE_COUNT] = {};
    int m_routeMic1Changed = 0;
    int m_routeMic2Changed = 0;
    int m_routeEffectLChanged = 0;
    int m_routeEffectRChanged = 0;
    int m_routeMusicLChanged = 0;
    int m_routeMusicRChanged = 0;
};
