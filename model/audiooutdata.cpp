/*
 * Models one output channel: volume in dB or percent mode, mute, phase, delay, compressor, six
 * routing levels, eight mix-source switches and an EQ whose last two filters may be crossover
 * sections. Setters hand StoreAndMirror the kept value and the encoded value for the channel's
 * SOutChannelRecord from ImageRecord(); the volume encoding depends on OutputInDbMode at call
 * time. LoadFromScene decodes a scene record, loading PEQ bands and crossovers separately,
 * ExportToScene writes a subset back, and Serialize archives a fixed list of 21 fields followed by
 * the EQ.
 */
#include "model/audiooutdata.h"

#include "globaldefinelib/conversions.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

bool OutputInDbMode(int channel)
{
    // Channels outside the mode table report dB mode.
    if (channel < 0 || channel >= OUTPUT_DB_MODE_COUNT)
        return true;
    CSceneImageLock lock; // the reply decoder sets the modes on the reader thread
    return g_outputDbMode[channel] != 0;
}

namespace {

/// Start values of an output's compressor; an input's are all 0.
constexpr SCompressorDefaults OUTPUT_COMPRESSOR = {
    .on = 1, .threshold = 85, .ratio = 1, .knee = 1, .attack = 1000, .release = 16};

} // namespace

CAudioOutData::CAudioOutData()
    : CAudioChannel(0x07DBAC, QStringLiteral("OUT1"), 5, OUTPUT_COMPRESSOR)
{
}

bool CAudioOutData::HasCrossovers() const
{
    // The last filter being FILTER_XOVER_LP is the sign; callers then treat the final two filters
    // as the crossover pair and exclude them from the PEQ count.
    return m_eq.GetSize() >= 2 && m_eq.GetAt(m_eq.GetSize() - 1)->GetType() == FILTER_XOVER_LP;
}

void CAudioOutData::SetVolume(int v)
{
    // In dB mode the record gets DbLevelToDevice(v); in percent mode it gets v unchanged.
    StoreAndMirror(m_volume, m_volumeChanged, ImageRecord().volume, v,
                   OutputInDbMode(m_channel) ? DbLevelToDevice(v) : v);
}

void CAudioOutData::SetDelay(int v)
{
    StoreAndMirror(m_delay, m_delayChanged, ImageRecord().delay_time, v, v);
}

void CAudioOutData::SetCompRatio(double ratio)
{
    StoreAndMirror(m_compRatio, m_compRatioChanged, ImageRecord().drc_ratio, SaturatingTrunc(ratio),
                   CompRatioToDevice(ratio));
}

void CAudioOutData::SetRouteMic1(int v)
{
    StoreAndMirror(m_routeMic1, m_routeMic1Changed, ImageRecord().routel_dir_volume, v, v);
}

void CAudioOutData::SetRouteMic2(int v)
{
    StoreAndMirror(m_routeMic2, m_routeMic2Changed, ImageRecord().routel_dir2_volume, v, v);
}

void CAudioOutData::SetRouteEffectL(int v)
{
    StoreAndMirror(m_routeEffectL, m_routeEffectLChanged, ImageRecord().effl_volume, v, v);
}

void CAudioOutData::SetRouteEffectR(int v)
{
    StoreAndMirror(m_routeEffectR, m_routeEffectRChanged, ImageRecord().effr_volume, v, v);
}

void CAudioOutData::SetRouteMusicL(int v)
{
    StoreAndMirror(m_routeMusicL, m_routeMusicLChanged, ImageRecord().musicl_volume, v, v);
}

void CAudioOutData::SetRouteMusicR(int v)
{
    StoreAndMirror(m_routeMusicR, m_routeMusicRChanged, ImageRecord().musicr_volume, v, v);
}

void CAudioOutData::SetEqEnable(int v)
{
    // The crossover sections keep their own switches; the idle channels switch nothing.
    const SChannelLayout &layout = OutputLayout(m_channel);
    int peqBands = 0;
    // No band records means nothing is switched; with crossovers an EQ of 7 filters switches 5.
    if (layout.bandRecords > 0)
        peqBands = layout.crossovers ? m_eq.GetSize() - 2 : m_eq.GetSize();
    StoreEqEnable(peqBands, v);
}

void CAudioOutData::SetSpare2(int v)
{
    // Spare2 has no change flag; it is stored and written through WriteSceneField only.
    m_spare2 = v;
    WriteSceneField(ImageRecord().spare2, v);
}

void CAudioOutData::SetMixSource(int k, int v)
{
    // k must be 0..MIX_SOURCE_COUNT-1, as nothing checks it; the member keeps v while the record
    // gets 100 for any nonzero value and 0 otherwise.
    StoreAndMirror(m_mixSource[k], m_mixSourceChanged[k], ImageRecord().mix_source[k], v,
                   v ? 100 : 0);
}

void CAudioOutData::SetAllChangedFlags(int value)
{
    SetSharedChangedFlags(value);
    m_delayChanged = value;
    // All eight mix-source flags, then the six routing flags; the inherited ones come from
    // SetSharedChangedFlags.
    std::fill(std::begin(m_mixSourceChanged), std::end(m_mixSourceChanged), value);
    for (int *flag : {&m_routeMic1Changed, &m_routeMic2Changed, &m_routeEffectLChanged,
                      &m_routeEffectRChanged, &m_routeMusicLChanged, &m_routeMusicRChanged})
        *flag = value;
}

void CAudioOutData::CopySettingsFrom(const CAudioOutData *other)
{
    m_phase = other->m_phase;
    m_volume = other->m_volume;
    m_mute = other->m_mute;
    m_delay = other->m_delay;
    CopyCompressorFrom(*other);
    m_routeMic1 = other->m_routeMic1;
    m_routeMic2 = other->m_routeMic2;
    m_routeEffectL = other->m_routeEffectL;
    m_routeEffectR = other->m_routeEffectR;
    m_routeMusicL = other->m_routeMusicL;
    m_routeMusicR = other->m_routeMusicR;
    m_eqEnable = other->m_eqEnable;
    m_eq.CopyFrom(other->m_eq);
}

// Unlike CopySettingsFrom this takes spare, the mix sources, spare2 and the compressor fields one
// by one, but no routing levels.
void CAudioOutData::CopyFrom(const CAudioOutData *other)
{
    m_spare = other->m_spare;
    m_mute = other->m_mute;
    m_volume = other->m_volume;
    m_delay = other->m_delay;
    m_phase = other->m_phase;
    std::copy(std::begin(other->m_mixSource), std::end(other->m_mixSource), m_mixSource);
    m_spare2 = other->m_spare2;
    // The knee is left as it is.
    m_compThreshold = other->m_compThreshold;
    m_compRatio = other->m_compRatio;
    m_compAttack = other->m_compAttack;
    m_compRelease = other->m_compRelease;
    m_compOn = other->m_compOn;
    m_eqEnable = other->m_eqEnable;
    m_eq.CopyFrom(other->m_eq);
}

void CAudioOutData::LoadFromScene(SSceneImage *scene)
{
    CSceneImageLock lock;
    const SOutChannelRecord &r = scene->out[m_channel];
    // Any nonzero phase_param becomes 1, unlike the input channel, which recognizes only 0 and
    // 180.
    m_phase = r.phase_param == 0 ? 0 : 1;
    // The record's volume is decoded in whichever mode the channel reports now, and a dB level is
    // clamped to 0..1000.
    if (OutputInDbMode(m_channel))
        m_volume = std::clamp(DbLevelFromDevice(r.volume), 0, 1000);
    else
        m_volume = r.volume;
    m_mute = r.mute;
    m_delay = r.delay_time;
    LoadCompressor(r);
    m_routeMic1 = r.routel_dir_volume;
    m_routeMic2 = r.routel_dir2_volume;
    m_routeEffectL = r.effl_volume;
    m_routeEffectR = r.effr_volume;
    m_routeMusicL = r.musicl_volume;
    m_routeMusicR = r.musicr_volume;

    const int records = OutputLayout(m_channel).enableRecords;
    // The enable is derived from enableRecords band records starting at index 1; a layout with
    // none gives 0.
    m_eqEnable = records > 0 ? DeriveEqEnable(r.bands, 1, records) : 0;
    // Loading g_sceneImage itself: this mirrors the derived enable into the band records that
    // the band loads below read back.
    SetEqEnable(m_eqEnable);
    SetEqEnableChanged(0);

    // PEQ band b reads record b + 1, and the crossover pair is loaded from r.xover rather than
    // from band records.
    const int peqBands = HasCrossovers() ? m_eq.GetSize() - 2 : m_eq.GetSize();
    for (int b = 0; b < peqBands && b + 1 < SCENE_BAND_RECORDS; ++b)
        m_eq.LoadBand(r.bands[b + 1], b);
    if (HasCrossovers())
        m_eq.LoadCrossovers(r.xover);
}

void CAudioOutData::ExportToScene(SSceneImage *scene)
{
    SOutChannelRecord &r = scene->out[m_channel];
    {
        // The lock covers only these direct writes and ends before SetEqEnable and the band
        // exports run.
        CSceneImageLock lock;
        std::memcpy(r.name, m_nameBytes, sizeof r.name);
        r.mute = m_mute;
        r.volume = m_volume;
        r.delay_time = m_delay;
        r.phase_param = m_phase;
        r.eq_enable = m_eqEnable;
    }
    SetEqEnable(m_eqEnable);
    SetEqEnableChanged(0);
    for (int b = 0; b < m_eq.GetSize() - 2 && b < SCENE_BAND_RECORDS; ++b)
        m_eq.ExportBand(r.bands[b], b);
}

void CAudioOutData::Serialize(CArchive &ar)
{
    // The same list, in this order and then the EQ, is handed to SerializeFields and
    // m_eq.Serialize whether the archive is saving or loading.
    SerializeFields(ar, {&m_mute,         &m_volume,        &m_delay,        &m_phase,
                         &m_mixSource[0], &m_mixSource[1],  &m_mixSource[2], &m_mixSource[3],
                         &m_mixSource[4], &m_mixSource[5],  &m_mixSource[6], &m_mixSource[7],
                         &m_spare2,       &m_compThreshold, &m_compRatio,    &m_compAttack,
                         &m_compRelease,  &m_compOn,        &m_eqEnable,     &m_freqLocked,
                         &m_channel});
    m_eq.Serialize(ar);
}
