/*
 * Holds the reverb effect's room size, width, pre-delay, dry level and dry/wet ratio on top of the
 * shared effect state of CEffectData, and loads them with volume, wet level and EQ from a scene's
 * reverb record. Each setter passes its value unconverted to StoreAndMirror for the matching
 * g_sceneImage.reverb field.
 */
#include "model/audioreverbdata.h"

#include "model/sceneimage.h"

CAudioReverbData::CAudioReverbData()
    : CEffectData(EQ_OWNER_REVERB, 0x00FFFF) // yellow
{
}

void CAudioReverbData::SetRoomSize(int v)
{
    StoreAndMirror(m_roomSize, m_roomSizeChanged, g_sceneImage.reverb.roomsize, v, v);
}

void CAudioReverbData::SetWidth(int v)
{
    StoreAndMirror(m_width, m_widthChanged, g_sceneImage.reverb.width, v, v);
}

void CAudioReverbData::SetPreDelay(int v)
{
    StoreAndMirror(m_preDelay, m_preDelayChanged, g_sceneImage.reverb.predelay, v, v);
}

void CAudioReverbData::SetDry(int v)
{
    StoreAndMirror(m_dry, m_dryChanged, g_sceneImage.reverb.dir_volume, v, v);
}

void CAudioReverbData::SetDryWetRatio(int v)
{
    // The dry/wet ratio is mirrored into the record's damp field, and LoadFromScene reads it back
    // from there.
    StoreAndMirror(m_dryWetRatio, m_dryWetRatioChanged, g_sceneImage.reverb.damp, v, v);
}

void CAudioReverbData::SetAllChangedFlags(int value)
{
    SetSharedChangedFlags(value);
    for (int *flag : {&m_roomSizeChanged, &m_widthChanged, &m_preDelayChanged, &m_dryChanged,
                      &m_dryWetRatioChanged})
        *flag = value;
}

void CAudioReverbData::LoadFromScene(SSceneImage *scene)
{
    CSceneImageLock lock;
    const SReverbRecord &r = scene->reverb;
    m_volume = r.lr_volume;
    m_roomSize = r.roomsize;
    m_width = r.width;
    m_preDelay = r.predelay;
    m_dry = r.dir_volume;
    m_dryWetRatio = r.damp;
    // The wet level is taken as it is, with no cap, unlike the echo's limit of 100.
    m_wet = r.wet_volume;
    LoadEq(r);
}
