/*
 * Implements the part that echo and reverb share once, as a template, and builds it for the two
 * record types. The only piece that differs per type is SceneRecord, which picks the echo or
 * reverb record out of a scene image. Each setter passes its field, its flag, the matching field
 * of the global image's record and the value to StoreAndMirror. LoadEq fills the EQ from a record
 * and clears the flags of the section frequencies it sets.
 */
#include "model/effectdata.h"

#include "model/sceneimage.h"

template <> SEchoRecord &CEffectData<SEchoRecord>::SceneRecord(SSceneImage &scene)
{
    return scene.echo;
}

template <> SReverbRecord &CEffectData<SReverbRecord>::SceneRecord(SSceneImage &scene)
{
    return scene.reverb;
}

template <class TRecord>
CEffectData<TRecord>::CEffectData(int ownerKind, COLORREF curveColor)
    : CEqChannel(curveColor)
{
    // CreateBands gives an echo or reverb owner count - 2 = 3 PEQ bands, then the high-pass and
    // low-pass sections, so the list holds 5 filters.
    m_eq.CreateBands(ownerKind, 0, 5, 0);
}

template <class TRecord> void CEffectData<TRecord>::SetVolume(int v)
{
    StoreAndMirror(m_volume, m_volumeChanged, SceneRecord(g_sceneImage).lr_volume, v, v);
}

template <class TRecord> void CEffectData<TRecord>::SetWet(int v)
{
    StoreAndMirror(m_wet, m_wetChanged, SceneRecord(g_sceneImage).wet_volume, v, v);
}

template <class TRecord> void CEffectData<TRecord>::SetHpFreq(int v)
{
    StoreAndMirror(m_hpFreq, m_hpFreqChanged, SceneRecord(g_sceneImage).hp_freq, v, v);
}

template <class TRecord> void CEffectData<TRecord>::SetLpFreq(int v)
{
    StoreAndMirror(m_lpFreq, m_lpFreqChanged, SceneRecord(g_sceneImage).lp_freq, v, v);
}

template <class TRecord> void CEffectData<TRecord>::SetEqEnable(int on)
{
    m_eqEnable = on;
    // GetSize() - 2 leaves out the two sections, so only the three PEQ bands are switched.
    EnableBands(m_eq.GetSize() - 2, on);
}

template <class TRecord> void CEffectData<TRecord>::SetSharedChangedFlags(int value)
{
    for (int *flag : {&m_volumeChanged, &m_wetChanged, &m_hpFreqChanged, &m_lpFreqChanged})
        *flag = value;
    SetBandsChangedFlags(value);
}

template <class TRecord> void CEffectData<TRecord>::LoadEq(const TRecord &r)
{
    // The enable is set before the bands are loaded. Each LoadBand below then sets its band's
    // enable again from that band's own record.
    SetEqEnable(DeriveEqEnable(r.bands, 1, 3));
    const int peqCount = m_eq.GetSize() - 2;
    for (int i = 0; i < peqCount; ++i)
        m_eq.LoadBand(r.bands[i + 1], i);
    m_eq.LoadEffectHpFreq(r.bands[0]);
    m_eq.LoadEffectLpFreq(r.bands[EFFECT_BAND_RECORDS - 1]);
    // The model takes the raw record frequencies, while the sections above got them clamped. Each
    // setter's change flag is cleared straight after it, so a load does not count as an edit.
    SetHpFreq(r.bands[0].freq);
    SetHpFreqChanged(0);
    SetLpFreq(r.bands[EFFECT_BAND_RECORDS - 1].freq);
    SetLpFreqChanged(0);
}

template <class TRecord> void CEffectData<TRecord>::ExportToScene(SSceneImage *scene)
{
    TRecord &r = SceneRecord(*scene);
    // Stops at whichever is smaller, the list or the record table, so a longer list never writes
    // past the band records.
    for (int i = 0; i < m_eq.GetSize() && i < EFFECT_BAND_RECORDS; ++i)
        m_eq.ExportBand(r.bands[i], i);
}

template <class TRecord> void CEffectData<TRecord>::Serialize(CArchive &) {}

template class CEffectData<SEchoRecord>;
template class CEffectData<SReverbRecord>;
