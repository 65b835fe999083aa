#include "model/audioechodata.h"

#include "model/sceneimage.h"
#include "platform/archive.h"

#include <algorithm>

CAudioEchoData::CAudioEchoData()
{
    m_eq.CreateBands(EQ_OWNER_ECHO, 0, 5, 0);
}

void CAudioEchoData::SetVolume(int v)
{
    StoreAndMirror(m_volume, m_volumeChanged, g_sceneImage.echo.lr_volume, v, v);
}

void CAudioEchoData::SetDelay(int v)
{
    StoreAndMirror(m_delay, m_delayChanged, g_sceneImage.echo.delay, v, v);
}

void CAudioEchoData::SetDecay(int v)
{
    StoreAndMirror(m_decay, m_decayChanged, g_sceneImage.echo.decay_repeat, v, v);
}

void CAudioEchoData::SetHpFreq(int v)
{
    StoreAndMirror(m_hpFreq, m_hpFreqChanged, g_sceneImage.echo.hp_freq, v, v);
}

void CAudioEchoData::SetLpFreq(int v)
{
    StoreAndMirror(m_lpFreq, m_lpFreqChanged, g_sceneImage.echo.lp_freq, v, v);
}

void CAudioEchoData::SetWet(int v)
{
    StoreAndMirror(m_wet, m_wetChanged, g_sceneImage.echo.wet_volume, v, v);
}

void CAudioEchoData::SetDry(int v)
{
    StoreAndMirror(m_dry, m_dryChanged, g_sceneImage.echo.dry_volume, v, v);
}

void CAudioEchoData::SetExtra(int v)
{
    StoreAndMirror(m_extra, m_extraChanged, g_sceneImage.echo.extra, v, v);
}

void CAudioEchoData::SetEqEnable(int on)
{
    m_eqEnable = on;
    for (int i = 0; i < m_eq.GetSize() - 2; ++i)
        m_eq.GetAt(i)->SetEnable(on);
}

void CAudioEchoData::SetAllChangedFlags(int value)
{
    for (int *flag : {&m_volumeChanged, &m_delayChanged, &m_decayChanged, &m_hpFreqChanged,
                      &m_lpFreqChanged, &m_wetChanged, &m_dryChanged, &m_extraChanged})
        *flag = value;
    for (int i = 0; i < m_eq.GetSize(); ++i)
        m_eq.SetBandChangedFlags(value, i);
}

int CAudioEchoData::GetCrossoverHpIndex() const
{
    GetCrossoverHp();
    return m_eq.GetSize() - 2;
}

int CAudioEchoData::GetCrossoverLpIndex() const
{
    GetCrossoverLp();
    return m_eq.GetSize() - 1;
}

void CAudioEchoData::SetPlotRect(const QRect &plot)
{
    m_plotHeight = plot.height();
    m_plotWidth = plot.width();
    LayoutChannelCurve(m_curve, m_plotWidth, m_plotHeight);
    m_eq.SetPlotRect(plot);
    UpdateCurve();
}

void CAudioEchoData::UpdateCurveBase()
{
    m_curveBase = ChannelCurveBase(m_plotHeight);
}

void CAudioEchoData::UpdateCurve()
{
    UpdateCurveBase();
    m_eq.CalcSumCurve();
    ShiftChannelCurve(m_curve, m_eq.GetCurve(), m_plotHeight);
}

void CAudioEchoData::UpdateCurveForBand(int band)
{
    UpdateCurveBase();
    m_eq.CalcBandCurve(band);
    ShiftChannelCurve(m_curve, m_eq.GetCurve(), m_plotHeight);
}

void CAudioEchoData::LoadFromScene(SSceneImage *scene)
{
    CSceneImageWrite lock;
    SEchoRecord &r = scene->echo;
    m_extra = r.extra;
    m_volume = r.lr_volume;
    m_delay = r.delay;
    m_decay = r.decay_repeat;
    m_wet = std::min(r.wet_volume, 100);
    r.wet_volume = m_wet;
    m_dry = r.dry_volume;
    SetEqEnable(DeriveEqEnable(r.bands, 1, 3));
    LoadEffectEq(m_eq, r.bands);
    SetHpFreq(r.bands[0].freq);
    SetHpFreqChanged(0);
    SetLpFreq(r.bands[EFFECT_BAND_RECORDS - 1].freq);
    SetLpFreqChanged(0);
}

void CAudioEchoData::ExportToScene(SSceneImage *scene)
{
    for (int i = 0; i < m_eq.GetSize() && i < EFFECT_BAND_RECORDS; ++i)
        m_eq.ExportBand(scene->echo.bands[i], i);
}

void CAudioEchoData::Serialize(CArchive &) {}
