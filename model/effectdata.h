#pragma once

#include "model/eqchannel.h"

class CArchive;
struct SEchoRecord;
struct SReverbRecord;
struct SSceneImage;

// What the echo and the reverb share: an EQ of three PEQ bands and a high-pass and a low-pass
// section, the volume, wet level and section frequencies that both carry, and the EQ half of
// their loader. TRecord is SEchoRecord or SReverbRecord; every setter here mirrors the value
// unchanged into that record of g_sceneImage.
template <class TRecord> class CEffectData : public CEqChannel
{
public:
    int GetVolume() const { return m_volume; }
    int GetWet() const { return m_wet; }
    int GetHpFreq() const { return m_hpFreq; }
    int GetLpFreq() const { return m_lpFreq; }
    void SetVolume(int v);
    void SetWet(int v);
    void SetHpFreq(int v);
    void SetLpFreq(int v);

    int GetVolumeChanged() const { return m_volumeChanged; }
    int GetWetChanged() const { return m_wetChanged; }
    int GetHpFreqChanged() const { return m_hpFreqChanged; }
    int GetLpFreqChanged() const { return m_lpFreqChanged; }
    void SetVolumeChanged(int v) { m_volumeChanged = v; }
    void SetWetChanged(int v) { m_wetChanged = v; }
    void SetHpFreqChanged(int v) { m_hpFreqChanged = v; }
    void SetLpFreqChanged(int v) { m_lpFreqChanged = v; }

    /// Switches the three PEQ bands (each mirrors its own enable); no flag of its own.
    void SetEqEnable(int on);

    /// Filter i goes to band record i of the effect's record of the scene.
    void ExportToScene(SSceneImage *scene);
    /// The object's archive form holds nothing.
    void Serialize(CArchive &ar);

protected:
    CEffectData(int ownerKind, COLORREF curveColor);
    ~CEffectData() = default;

    /// The effect's record of a scene.
    static TRecord &SceneRecord(SSceneImage &scene);
    /// Writes value into the flags held here and into every filter's flags, not the EQ-enable
    /// flag.
    void SetSharedChangedFlags(int value);
    /// The EQ half of the loader: the EQ enable from band records 1..3, the PEQ bands from
    /// records 1..3, the sections from records 0 and 4, and the model's section frequencies
    /// from the same records as they are, with their flags left clear.
    void LoadEq(const TRecord &r);

    int m_volume = 0;
    int m_wet = 0;
    int m_hpFreq = 0;
    int m_lpFreq = 0;
    int m_volumeChanged = 0;
    int m_wetChanged = 0;
    int m_hpFreqChanged = 0;
    int m_lpFreqChanged = 0;
};

template <> SEchoRecord &CEffectData<SEchoRecord>::SceneRecord(SSceneImage &scene);
template <> SReverbRecord &CEffectData<SReverbRecord>::SceneRecord(SSceneImage &scene);

extern template class CEffectData<SEchoRecord>;
extern template class CEffectData<SReverbRecord>;
