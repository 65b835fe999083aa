#include "model/audioreverbdata.h"

#include "model/sceneimage.h"
#include "platform/archive.h"

CAudioReverbData::CAudioReverbData()
{
    m_eq.CreateBands(EQ_OWNER_REVERB, 0, 5, 0);
}

void CAudioReverbData::SetVolume(int v)
{
    StoreAndMirror(m_volume, m_volumeChanged, g_sceneImage.reverb.lr_volume, v, v);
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
    StoreAndMirror(m_dryWetRatio, m_dryWetRatioChanged, g_sceneImage.reverb.damp, v, v);
}

void CAudioReverbData::SetHpFreq(int v)
{
    StoreAndMirror(m_hpFreq, m_hpFreqChanged, g_sceneImage.reverb.hp_freq, v, v);
}

void CAudioReverbData::SetLpFreq(int v)
{
    StoreAndMirror(m_lpFreq, m_lpFreqChanged, g_sceneImage.reverb.lp_freq, v, v);
}

void CAudioReverbData::SetWet(int v)
{
    StoreAndMirror(m_wet, m_wetChanged, g_sceneImage.reverb.wet_volume, v, v);
}

void CAudioReverbData::SetEqEnable(int on)
{
    m_eqEnable = on;
    for (int i = 0; i < m_eq.GetSize() - 2; ++i)
        m_eq.GetAt(i)->SetEnable(on);
}

void CAudioReverbData::SetAllChangedFlags(int value)
{
    for (int *flag :
         {&m_volumeChanged, &m_roomSizeChanged, &m_widthChanged, &m_preDelayChanged, &m_dryChanged,
          &m_dryWetRatioChanged, &m_hpFreqChanged, &m_lpFreqChanged, &m_wetChanged})
        *flag = value;
    for (int i = 0; i < m_eq.GetSize(); ++i)
        m_eq.SetBandChangedFlags(value, i);
}

int CAudioReverbData::GetCrossoverHpIndex() const
{
    GetCrossoverHp();
    return m_eq.GetSize() - 2;
}

int CAudioReverbData::GetCrossoverLpIndex() const
{
    GetCrossoverLp();
    return m_eq.GetSize() - 1;
}

void CAudioReverbData::SetPlotRect(const QRect &plot)
{
    m_plotHeight = plot.height();
    m_plotWidth = plot.width();
    LayoutChannelCurve(m_curve, m_plotWidth, m_plotHeight);
    m_eq.SetPlotRect(plot);
    UpdateCurve();
}

void CAudioReverbData::UpdateCurveBase()
{
    m_curveBase = ChannelCurveBase(m_plotHeight);
}

void CAudioReverbData::UpdateCurve()
{
    UpdateCurveBase();
    m_eq.CalcSumCurve();
    ShiftChannelCurve(m_curve, m_eq.GetCurve(), m_plotHeight);
}

void CAudioReverbData::UpdateCurveForBand(int band)
{
    UpdateCurveBase();
    m_eq.CalcBandCurve(band);
    ShiftChannelCurve(m_curve, m_eq.GetCurve(), m_plotHeight);
}

void CAudioReverbData::LoadFromScene(SSceneImage *scene)
{
    CSceneImageWrite lock;
    const SReverbRecord &r = scene->reverb;
    m_volume = r.lr_volume;
    m_roomSize = r.roomsize;
    m_width = r.width;
    m_preDelay = r.predelay;
    m_dry = r.dir_volume;
    m_dryWetRatio = r.damp;
    m_wet = r.wet_volume;
    SetEqEnable(DeriveEqEnable(r.bands, 1, 3));
    LoadEffectEq(m_eq, r.bands);
    SetHpFreq(r.bands[0].freq);
    SetHpFreqChanged(0);
    SetLpFreq(r.bands[EFFECT_BAND_RECORDS - 1].freq);
    SetLpFreqChanged(0);
}

void CAudioReverbData::ExportToScene(SSceneImage *scene)
{
    for (int i = 0; i < m_eq.GetSize() && i < EFFECT_BAND_RECORDS; ++i)
        m_eq.ExportBand(scene->reverb.bands[i], i);
}

void CAudioReverbData::Serialize(CArchive &) {}
