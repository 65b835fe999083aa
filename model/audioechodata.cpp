/*
 * Holds the echo effect's delay, decay, dry and extra levels on top of the shared effect state of
 * CEffectData, and loads them with the wet level, volume and EQ from a scene's echo record. Each
 * setter hands StoreAndMirror the member, its change flag and the matching g_sceneImage.echo
 * field, passing the value unconverted as both the stored and the record value.
 */
#include "model/audioechodata.h"

#include "model/sceneimage.h"

#include <algorithm>

CAudioEchoData::CAudioEchoData()
    : CEffectData(EQ_OWNER_ECHO, 0x00FF00) // green
{
}

void CAudioEchoData::SetDelay(int v)
{
    StoreAndMirror(m_delay, m_delayChanged, g_sceneImage.echo.delay, v, v);
}

void CAudioEchoData::SetDecay(int v)
{
    StoreAndMirror(m_decay, m_decayChanged, g_sceneImage.echo.decay_repeat, v, v);
}

void CAudioEchoData::SetDry(int v)
{
    StoreAndMirror(m_dry, m_dryChanged, g_sceneImage.echo.dry_volume, v, v);
}

void CAudioEchoData::SetExtra(int v)
{
    StoreAndMirror(m_extra, m_extraChanged, g_sceneImage.echo.extra, v, v);
}

void CAudioEchoData::SetAllChangedFlags(int value)
{
    SetSharedChangedFlags(value);
    // SetSharedChangedFlags covers the inherited flags; this list names only the four declared
    // here, so a new echo parameter needs its flag added to it.
    for (int *flag : {&m_delayChanged, &m_decayChanged, &m_dryChanged, &m_extraChanged})
        *flag = value;
}

void CAudioEchoData::LoadFromScene(SSceneImage *scene)
{
    CSceneImageLock lock;
    SEchoRecord &r = scene->echo;
    m_extra = r.extra;
    m_volume = r.lr_volume;
    m_delay = r.delay;
    m_decay = r.decay_repeat;
    // A record holding 130 leaves 100 in both m_wet and r.wet_volume, which is why the record is
    // taken by non-const reference.
    m_wet = std::min(r.wet_volume, 100);
    r.wet_volume = m_wet;
    m_dry = r.dry_volume;
    LoadEq(r);
}
