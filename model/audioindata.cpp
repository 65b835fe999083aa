/*
 * Models one input channel: noise gate, compressor, microphone effect and direct levels, volume,
 * phase and EQ, translating between the values the class keeps and the encodings held in its
 * SInChannelRecord. Setters pass StoreAndMirror both the kept value and a converted one
 * (CompRatioToDevice, GateLevelToDevice, DbLevelToDevice) for the record returned by
 * ImageRecord(). LoadFromScene decodes a scene's record through the matching FromDevice
 * conversions, ExportToScene writes a subset back, and Serialize archives a fixed field list
 * followed by the EQ. Both copy methods assign fields directly rather than calling the setters.
 */
#include "model/audioindata.h"

#include "globaldefinelib/conversions.h"
#include "model/sceneimage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

} // namespace

CAudioInData::CAudioInData()
    : CAudioChannel(0xE3D045, QStringLiteral("INA"), 0, SCompressorDefaults{})
{
}

void CAudioInData::SetCompRatio(int v)
{
    // The member keeps v as given while the record gets CompRatioToDevice(v).
    StoreAndMirror(m_compRatio, m_compRatioChanged, ImageRecord().drc_ratio, v,
                   CompRatioToDevice(v));
}

void CAudioInData::SetGateOn(int v)
{
    // Any nonzero switch is kept as given but written as 1, so SetGateOn(5) keeps 5 and the record
    // holds 1.
    StoreAndMirror(m_gateOn, m_gateOnChanged, ImageRecord().noise_switch, v, v ? 1 : 0);
}

void CAudioInData::SetGateStartLevel(int v)
{
    StoreAndMirror(m_gateStartLevel, m_gateStartLevelChanged, ImageRecord().start_gate, v,
                   GateLevelToDevice(v));
}

void CAudioInData::SetGateEndLevel(int v)
{
    StoreAndMirror(m_gateEndLevel, m_gateEndLevelChanged, ImageRecord().end_gate, v,
                   GateLevelToDevice(v));
}

void CAudioInData::SetGateHold(int v)
{
    StoreAndMirror(m_gateHold, m_gateHoldChanged, ImageRecord().noise_hold_time, v, v);
}

void CAudioInData::SetGateAttack(int v)
{
    StoreAndMirror(m_gateAttack, m_gateAttackChanged, ImageRecord().noise_attack_time, v, v);
}

void CAudioInData::SetGateRelease(int v)
{
    StoreAndMirror(m_gateRelease, m_gateReleaseChanged, ImageRecord().noise_release_time, v, v);
}

void CAudioInData::SetEffectVolume(int v)
{
    StoreAndMirror(m_effectVolume, m_effectVolumeChanged, ImageRecord().mic_eff_volume, v, v);
}

void CAudioInData::SetDirectVolume(int v)
{
    StoreAndMirror(m_directVolume, m_directVolumeChanged, ImageRecord().mic_dir_volume, v, v);
}

void CAudioInData::SetEqEnable(int v)
{
    // The band count passed is the whole EQ, since an input has no crossover sections to leave
    // out.
    StoreEqEnable(m_eq.GetSize(), v);
}

void CAudioInData::SetVolume(int v)
{
    // The dB encoding, which the import reads back.
    StoreAndMirror(m_volume, m_volumeChanged, ImageRecord().volume, v, DbLevelToDevice(v));
}

void CAudioInData::SetAllChangedFlags(int value)
{
    SetSharedChangedFlags(value);
    // SetSharedChangedFlags handles the inherited flags; this list names the eight gate and level
    // flags declared in this class.
    for (int *flag : {&m_gateOnChanged, &m_gateStartLevelChanged, &m_gateEndLevelChanged,
                      &m_gateHoldChanged, &m_gateAttackChanged, &m_gateReleaseChanged,
                      &m_effectVolumeChanged, &m_directVolumeChanged})
        *flag = value;
}

// Copies compressor, all six gate fields, effect and direct levels and the EQ, but not phase, mute
// or volume.
void CAudioInData::CopySettingsFrom(const CAudioInData *other)
{
    CopyCompressorFrom(*other);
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

// Unlike CopySettingsFrom this takes spare, phase, mute and volume, but of the gate only its
// switch and two levels, and no compressor, hold, attack, release, effect or direct values.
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
    // The lock is held for the whole load, including the SetEqEnable call and band loads below.
    CSceneImageLock lock;
    const SInChannelRecord &r = scene->in[m_channel];
    m_mute = r.mute;
    // The decoded level is clamped to 0..1000 whatever the record holds.
    m_volume = std::clamp(DbLevelFromDevice(r.volume), 0, 1000);
    // Only 0 and 180 are recognized; any other phase_param leaves m_phase as it was.
    if (r.phase_param == 0)
        m_phase = 0;
    else if (r.phase_param == 180)
        m_phase = 1;
    LoadCompressor(r);
    m_gateOn = r.noise_switch;
    m_gateHold = r.noise_hold_time;
    m_gateAttack = r.noise_attack_time;
    m_gateRelease = r.noise_release_time;
    m_gateStartLevel = GateLevelFromDevice(r.start_gate);
    m_gateEndLevel = GateLevelFromDevice(r.end_gate);
    m_effectVolume = r.mic_eff_volume;
    m_directVolume = r.mic_dir_volume;

    // The speaker bands at the end of the music and microphone EQs take no part.
    const int records = InputLayout(m_channel).enableRecords;
    // The enable is derived from enableRecords band records starting at index 1; a layout with
    // none gives 0.
    m_eqEnable = records > 0 ? DeriveEqEnable(r.bands, 1, records) : 0;
    // Loading g_sceneImage itself: this mirrors the derived enable into the band records that
    // the band loads below read back.
    SetEqEnable(m_eqEnable);
    // Leaves the enable change flag at 0 whatever SetEqEnable set it to.
    SetEqEnableChanged(0);
    // EQ band b reads record b + 1, so band 0 takes bands[1] and band 2 takes bands[3]; record 0
    // is never read here.
    for (int b = 0; b < m_eq.GetSize() && b + 1 < SCENE_BAND_RECORDS; ++b)
        m_eq.LoadBand(r.bands[b + 1], b);
}

void CAudioInData::ExportToScene(SSceneImage *scene)
{
    SInChannelRecord &r = scene->in[m_channel];
    {
        // The lock covers only these direct writes and ends before SetEqEnable and the band
        // exports run.
        CSceneImageLock lock;
        // Copies exactly sizeof r.name bytes from m_nameBytes.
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
    // The same list, in this order and then the EQ, is handed to SerializeFields and
    // m_eq.Serialize whether the archive is saving or loading.
    SerializeFields(ar, {&m_phase, &m_mute, &m_volume, &m_gateOn, &m_gateStartLevel,
                         &m_gateEndLevel, &m_channel, &m_eqEnable, &m_freqLocked});
    m_eq.Serialize(ar);
}
