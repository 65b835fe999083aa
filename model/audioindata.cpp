#include "model/audioindata.h"

#include "globaldefinelib/conversions.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/archive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

SInChannelRecord &ImageRecord(int channel)
{
    return g_sceneImage.in[channel];
}

/// Processor encoding of a compressor threshold in dB (-96..0 is 1070..110).
int ThresholdToDevice(int threshold)
{
    return 110 - 10 * threshold;
}

/// Threshold in dB of a record value; a text preset holds the value without the 110.
int ThresholdFromDevice(std::int32_t stored)
{
    const std::int64_t t = std::int64_t{stored} + (g_importingPreset ? 110 : 0);
    return static_cast<int>(std::clamp<std::int64_t>(11 - t / 10, INT32_MIN, INT32_MAX));
}

int Negated(std::int32_t v)
{
    return v == INT32_MIN ? INT32_MAX : -v;
}

/// Number of band records 1..N whose enables decide the channel's EQ enable: the speaker
/// bands at the end of the music and microphone EQs take no part.
int EqEnableRecords(int channel)
{
    switch (channel) {
    case IN_CH_MUSIC_L:
    case IN_CH_MUSIC_R:
        return 7;
    case IN_CH_MIC1:
    case IN_CH_MIC2:
        return 12;
    default:
        return 0;
    }
}

} // namespace

void CAudioInData::InitEq(int ownerKind, int channel, int bandCount, int allPeq)
{
    m_eq.CreateBands(ownerKind, channel, bandCount, allPeq);
}

void CAudioInData::SetCompOn(int v)
{
    StoreAndMirror(m_compOn, m_compOnChanged, ImageRecord(m_channel).drc_switch, v, v);
}

void CAudioInData::SetCompThreshold(int v)
{
    StoreAndMirror(m_compThreshold, m_compThresholdChanged, ImageRecord(m_channel).drc_threshold, v,
                   ThresholdToDevice(v));
}

void CAudioInData::SetCompRatio(int v)
{
    StoreAndMirror(m_compRatio, m_compRatioChanged, ImageRecord(m_channel).drc_ratio, v, 10 * v);
}

void CAudioInData::SetCompKnee(int v)
{
    StoreAndMirror(m_compKnee, m_compKneeChanged, ImageRecord(m_channel).drc_knee, v, v);
}

void CAudioInData::SetCompAttack(int v)
{
    StoreAndMirror(m_compAttack, m_compAttackChanged, ImageRecord(m_channel).drc_attack_time, v, v);
}

void CAudioInData::SetCompRelease(int v)
{
    StoreAndMirror(m_compRelease, m_compReleaseChanged, ImageRecord(m_channel).drc_release_time, v,
                   v);
}

void CAudioInData::SetGateOn(int v)
{
    StoreAndMirror(m_gateOn, m_gateOnChanged, ImageRecord(m_channel).noise_switch, v, v ? 1 : 0);
}

void CAudioInData::SetGateStartLevel(int v)
{
    StoreAndMirror(m_gateStartLevel, m_gateStartLevelChanged, ImageRecord(m_channel).start_gate, v,
                   Negated(v));
}

void CAudioInData::SetGateEndLevel(int v)
{
    StoreAndMirror(m_gateEndLevel, m_gateEndLevelChanged, ImageRecord(m_channel).end_gate, v,
                   Negated(v));
}

void CAudioInData::SetGateHold(int v)
{
    StoreAndMirror(m_gateHold, m_gateHoldChanged, ImageRecord(m_channel).noise_hold_time, v, v);
}

void CAudioInData::SetGateAttack(int v)
{
    StoreAndMirror(m_gateAttack, m_gateAttackChanged, ImageRecord(m_channel).noise_attack_time, v,
                   v);
}

void CAudioInData::SetGateRelease(int v)
{
    StoreAndMirror(m_gateRelease, m_gateReleaseChanged, ImageRecord(m_channel).noise_release_time,
                   v, v);
}

void CAudioInData::SetEffectVolume(int v)
{
    StoreAndMirror(m_effectVolume, m_effectVolumeChanged, ImageRecord(m_channel).mic_eff_volume, v,
                   v);
}

void CAudioInData::SetDirectVolume(int v)
{
    StoreAndMirror(m_directVolume, m_directVolumeChanged, ImageRecord(m_channel).mic_dir_volume, v,
                   v);
}

void CAudioInData::SetEqEnable(int v)
{
    for (int b = 0; b < m_eq.GetSize(); ++b)
        m_eq.GetAt(b)->SetEnable(v);
    StoreAndMirror(m_eqEnable, m_eqEnableChanged, ImageRecord(m_channel).eq_enable, v, v);
}

void CAudioInData::SetMute(int v)
{
    StoreAndMirror(m_mute, m_muteChanged, ImageRecord(m_channel).mute, v, v ? 1 : 0);
}

void CAudioInData::SetPhase(int v)
{
    // The switch is written too, as the processor reports it beside the angle.
    StoreAndMirror(m_phase, m_phaseChanged, ImageRecord(m_channel).phase_param, v, v ? 180 : 0);
    WriteSceneField(ImageRecord(m_channel).phase_switch, v ? 1 : 0);
}

void CAudioInData::SetVolume(int v)
{
    // Level + 1100, the encoding the import reads back.
    StoreAndMirror(m_volume, m_volumeChanged, ImageRecord(m_channel).volume, v, v + 1100);
}

void CAudioInData::SetSpare(int v)
{
    StoreAndMirror(m_spare, m_spareChanged, ImageRecord(m_channel).spare, v, v);
}

void CAudioInData::SetFreqLocked(int v)
{
    m_freqLocked = v;
    m_freqLockedChanged = 1;
    m_eq.SetFreqLockedAll(v);
}

void CAudioInData::SetName(const QString &)
{
    m_nameChanged = 1;
}

int CAudioInData::GetFreqLocked()
{
    if (m_eq.GetSize() > 0)
        m_freqLocked = m_eq.GetAt(0)->GetFreqLocked();
    return m_freqLocked;
}

void CAudioInData::SetAllChangedFlags(int value)
{
    for (int *flag : {&m_nameChanged,           &m_spareChanged,        &m_phaseChanged,
                      &m_muteChanged,           &m_volumeChanged,       &m_compOnChanged,
                      &m_compThresholdChanged,  &m_compRatioChanged,    &m_compKneeChanged,
                      &m_compAttackChanged,     &m_compReleaseChanged,  &m_gateOnChanged,
                      &m_gateStartLevelChanged, &m_gateEndLevelChanged, &m_gateHoldChanged,
                      &m_gateAttackChanged,     &m_gateReleaseChanged,  &m_effectVolumeChanged,
                      &m_directVolumeChanged,   &m_eqEnableChanged,     &m_freqLockedChanged})
        *flag = value;
    for (int b = 0; b < m_eq.GetSize(); ++b)
        m_eq.SetBandChangedFlags(value, b);
}

int CAudioInData::GetCrossoverHpIndex() const
{
    GetCrossoverHp();
    return m_eq.GetSize() - 2;
}

int CAudioInData::GetCrossoverLpIndex() const
{
    GetCrossoverLp();
    return m_eq.GetSize() - 1;
}

void CAudioInData::SetBandDraggable(int draggable, int band)
{
    m_eq.GetAt(band)->SetDraggable(draggable);
    m_eq.GetAt(band)->UpdateResponse();
}

int CAudioInData::AreAllBandsEnabled() const
{
    int enable = 1;
    for (int b = 0; b < m_eq.GetSize(); ++b) {
        enable = m_eq.GetAt(b)->GetEnable();
        if (enable == 0)
            return 0;
    }
    return enable;
}

void CAudioInData::SetPlotRect(const QRect &plot)
{
    m_plotHeight = plot.height();
    m_plotWidth = plot.width();
    LayoutChannelCurve(m_curve, m_plotWidth, m_plotHeight);
    m_eq.SetPlotRect(plot);
    UpdateCurve();
}

void CAudioInData::UpdateCurveBase()
{
    m_curveBase = ChannelCurveBase(m_plotHeight);
}

void CAudioInData::UpdateCurve()
{
    UpdateCurveBase();
    m_eq.CalcSumCurve();
    ShiftChannelCurve(m_curve, m_eq.GetCurve(), m_plotHeight);
}

void CAudioInData::UpdateCurveForBand(int band)
{
    UpdateCurveBase();
    m_eq.CalcBandCurve(band);
    ShiftChannelCurve(m_curve, m_eq.GetCurve(), m_plotHeight);
}

void CAudioInData::CopySettingsFrom(const CAudioInData *other)
{
    m_compOn = other->m_compOn;
    m_compThreshold = other->m_compThreshold;
    m_compRatio = other->m_compRatio;
    m_compKnee = other->m_compKnee;
    m_compAttack = other->m_compAttack;
    m_compRelease = other->m_compRelease;
    m_gateOn = other->m_gateOn;
    m_gateStartLevel = other->m_gateStartLevel;
    m_gateEndLevel = other->m_gateEndLevel;
    m_gateHold = other->m_gateHold;
    m_gateAttack = other->m_gateAttack;
    m_gateRelease = other->m_gateRelease;
    m_effectVolume = other->m_effectVolume;
    m_directVolume = other->m_directVolume;
    m_eqEnable = other->m_eqEnable;
    m_eq.CopyFrom(other->m_eq);
}

void CAudioInData::CopyFrom(const CAudioInData *other)
{
    m_spare = other->m_spare;
    m_phase = other->m_phase;
    m_mute = other->m_mute;
    m_volume = other->m_volume;
    m_gateOn = other->m_gateOn;
    m_gateStartLevel = other->m_gateStartLevel;
    m_gateEndLevel = other->m_gateEndLevel;
    m_eqEnable = other->m_eqEnable;
    m_eq.CopyFrom(other->m_eq);
}

void CAudioInData::LoadFromScene(SSceneImage *scene)
{
    CSceneImageWrite lock;
    const SInChannelRecord &r = scene->in[m_channel];
    m_mute = r.mute;
    m_volume = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{r.volume} - 1100, 0, 1000));
    if (r.phase_param == 0)
        m_phase = 0;
    else if (r.phase_param == 180)
        m_phase = 1;
    m_compOn = r.drc_switch;
    m_compAttack = r.drc_attack_time;
    m_compRelease = r.drc_release_time;
    m_compThreshold = ThresholdFromDevice(r.drc_threshold);
    m_compRatio = r.drc_ratio / 10;
    m_compKnee = r.drc_knee;
    m_gateOn = r.noise_switch;
    m_gateHold = r.noise_hold_time;
    m_gateAttack = r.noise_attack_time;
    m_gateRelease = r.noise_release_time;
    m_gateStartLevel = Negated(r.start_gate);
    m_gateEndLevel = Negated(r.end_gate);
    m_effectVolume = r.mic_eff_volume;
    m_directVolume = r.mic_dir_volume;

    const int records = EqEnableRecords(m_channel);
    m_eqEnable = records > 0 ? DeriveEqEnable(r.bands, 1, records) : 0;
    // Loading g_sceneImage itself: this mirrors the derived enable into the band records that
    // the band loads below read back.
    SetEqEnable(m_eqEnable);
    SetEqEnableChanged(0);
    for (int b = 0; b < m_eq.GetSize() && b + 1 < SCENE_BAND_RECORDS; ++b)
        m_eq.LoadBand(r.bands[b + 1], b);
}

void CAudioInData::ExportToScene(SSceneImage *scene)
{
    SInChannelRecord &r = scene->in[m_channel];
    {
        CSceneImageWrite lock;
        std::memcpy(r.name, m_nameBytes, sizeof r.name);
        r.mute = m_mute;
        r.volume = m_volume;
        r.noise_switch = m_gateOn;
        r.start_gate = m_gateStartLevel;
        r.end_gate = m_gateEndLevel;
        r.eq_enable = m_eqEnable;
    }
    SetEqEnable(m_eqEnable);
    SetEqEnableChanged(0);
    for (int b = 0; b < m_eq.GetSize() && b < SCENE_BAND_RECORDS; ++b)
        m_eq.ExportBand(r.bands[b], b);
}

void CAudioInData::Serialize(CArchive &ar)
{
    int *const fields[] = {&m_phase,   &m_mute,           &m_volume,
                           &m_gateOn,  &m_gateStartLevel, &m_gateEndLevel,
                           &m_channel, &m_eqEnable,       &m_freqLocked};
    for (int *field : fields) {
        if (ar.IsStoring())
            ar << static_cast<std::int32_t>(*field);
        else
            ar >> *field;
    }
    m_eq.Serialize(ar);
}
