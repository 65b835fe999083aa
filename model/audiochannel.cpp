/*
 * Holds the state that input and output channels share and keeps it in step with the global scene
 * image. Each setter hands the value to StoreAndMirror, which stores it, raises its changed flag
 * and writes the device encoding into the channel's record. ImageRecord picks that record from
 * g_sceneImage.in or g_sceneImage.out by m_channel, so SetChannel must give a valid index before
 * any setter runs. LoadCompressor and CopyCompressorFrom fill members only, with no flag and no
 * image write.
 */
#include "model/audiochannel.h"

#include "globaldefinelib/conversions.h"
#include "model/sceneimage.h"
#include "platform/archive.h"

#include <algorithm>
#include <cstdint>

// Indexes the input array with m_channel unchecked; the output specialization below does the same
// with the output array.
template <> SInChannelRecord &CAudioChannel<SInChannelRecord>::ImageRecord() const
{
    return g_sceneImage.in[m_channel];
}

template <> SOutChannelRecord &CAudioChannel<SOutChannelRecord>::ImageRecord() const
{
    return g_sceneImage.out[m_channel];
}

template <class TRecord>
CAudioChannel<TRecord>::CAudioChannel(COLORREF curveColor, const QString &name, int spare,
                                      const SCompressorDefaults &comp)
    : CEqChannel(curveColor)
    , m_name(name)
    , m_spare(spare)
    , m_compOn(comp.on)
    , m_compThreshold(comp.threshold)
    , m_compRatio(comp.ratio)
    , m_compKnee(comp.knee)
    , m_compAttack(comp.attack)
    , m_compRelease(comp.release)
{
}

template <class TRecord>
void CAudioChannel<TRecord>::InitEq(int ownerKind, int channel, int bandCount, int allPeq)
{
    m_eq.CreateBands(ownerKind, channel, bandCount, allPeq);
}

// GetName keeps returning the name given to the constructor.
template <class TRecord> void CAudioChannel<TRecord>::SetName(const QString &)
{
    m_nameChanged = 1;
}

template <class TRecord> void CAudioChannel<TRecord>::SetSpare(int v)
{
    StoreAndMirror(m_spare, m_spareChanged, ImageRecord().spare, v, v);
}

template <class TRecord> void CAudioChannel<TRecord>::SetMute(int v)
{
    StoreAndMirror(m_mute, m_muteChanged, ImageRecord().mute, v, v ? 1 : 0);
}

template <class TRecord> void CAudioChannel<TRecord>::SetPhase(int v)
{
    // The member keeps v as given, while the record gets an angle: v = 1 stores 180 and v = 0
    // stores 0.
    StoreAndMirror(m_phase, m_phaseChanged, ImageRecord().phase_param, v, v ? 180 : 0);
    // Only m_phaseChanged, raised above, marks this second field as changed.
    WriteSceneField(ImageRecord().phase_switch, v ? 1 : 0);
}

template <class TRecord> void CAudioChannel<TRecord>::SetFreqLocked(int v)
{
    m_freqLocked = v;
    m_freqLockedChanged = 1;
    // Every band takes the lock, so GetFreqLocked reading band 0 later agrees with v.
    m_eq.SetFreqLockedAll(v);
}

template <class TRecord> int CAudioChannel<TRecord>::GetFreqLocked()
{
    // With no bands the stored value is returned unchanged, 1 from construction.
    if (m_eq.GetSize() > 0)
        m_freqLocked = m_eq.GetAt(0)->GetFreqLocked();
    return m_freqLocked;
}

template <class TRecord> void CAudioChannel<TRecord>::SetCompOn(int v)
{
    StoreAndMirror(m_compOn, m_compOnChanged, ImageRecord().drc_switch, v, v);
}

template <class TRecord> void CAudioChannel<TRecord>::SetCompThreshold(int v)
{
    // The member keeps dB and the record the device value: -20 dB gives 110 + 200 = 310.
    StoreAndMirror(m_compThreshold, m_compThresholdChanged, ImageRecord().drc_threshold, v,
                   CompThresholdToDevice(v));
}

template <class TRecord> void CAudioChannel<TRecord>::SetCompKnee(int v)
{
    StoreAndMirror(m_compKnee, m_compKneeChanged, ImageRecord().drc_knee, v, v);
}

template <class TRecord> void CAudioChannel<TRecord>::SetCompAttack(int v)
{
    StoreAndMirror(m_compAttack, m_compAttackChanged, ImageRecord().drc_attack_time, v, v);
}

template <class TRecord> void CAudioChannel<TRecord>::SetCompRelease(int v)
{
    StoreAndMirror(m_compRelease, m_compReleaseChanged, ImageRecord().drc_release_time, v, v);
}

template <class TRecord> void CAudioChannel<TRecord>::SetBandDraggable(int draggable, int band)
{
    // band is not range-checked; the response is recomputed so the curve reflects the new
    // draggable state.
    m_eq.GetAt(band)->SetDraggable(draggable);
    m_eq.GetAt(band)->UpdateResponse();
}

template <class TRecord> int CAudioChannel<TRecord>::AreAllBandsEnabled() const
{
    int enable = 1;
    for (int b = 0; b < m_eq.GetSize(); ++b) {
        // The raw enable is returned, so bands enabled 1, 1, 2 give 2.
        enable = m_eq.GetAt(b)->GetEnable();
        if (enable == 0)
            return 0;
    }
    return enable;
}

template <class TRecord> void CAudioChannel<TRecord>::StoreEqEnable(int peqBands, int v)
{
    // Only filters 0..peqBands-1 are switched, before the enable is mirrored.
    EnableBands(peqBands, v);
    StoreAndMirror(m_eqEnable, m_eqEnableChanged, ImageRecord().eq_enable, v, v);
}

template <class TRecord> void CAudioChannel<TRecord>::SetSharedChangedFlags(int value)
{
    // A new changed flag must be added here too, or a reset would leave it raised.
    for (int *flag :
         {&m_nameChanged, &m_spareChanged, &m_phaseChanged, &m_muteChanged, &m_volumeChanged,
          &m_compOnChanged, &m_compThresholdChanged, &m_compRatioChanged, &m_compKneeChanged,
          &m_compAttackChanged, &m_compReleaseChanged, &m_eqEnableChanged, &m_freqLockedChanged})
        *flag = value;
    // The bands' own flags take the same value, so one call clears or raises the whole channel.
    SetBandsChangedFlags(value);
}

template <class TRecord> void CAudioChannel<TRecord>::LoadCompressor(const TRecord &r)
{
    m_compOn = r.drc_switch;
    m_compAttack = r.drc_attack_time;
    m_compRelease = r.drc_release_time;
    // The image holds the processor's encoding also while a text preset is imported: the
    // preset reader has put the 110 back already.
    m_compThreshold = CompThresholdFromDevice(r.drc_threshold);
    m_compRatio = CompRatioFromDevice(r.drc_ratio);
    m_compKnee = r.drc_knee;
}

template <class TRecord> void CAudioChannel<TRecord>::CopyCompressorFrom(const CAudioChannel &other)
{
    m_compOn = other.m_compOn;
    m_compThreshold = other.m_compThreshold;
    m_compRatio = other.m_compRatio;
    m_compKnee = other.m_compKnee;
    m_compAttack = other.m_compAttack;
    m_compRelease = other.m_compRelease;
}

template <class TRecord>
void CAudioChannel<TRecord>::SerializeFields(CArchive &ar, std::initializer_list<int *> fields)
{
    for (int *field : fields) {
        // Storing writes a fixed 32-bit width whatever int's size; loading reads straight into the
        // int.
        if (ar.IsStoring())
            ar << static_cast<std::int32_t>(*field);
        else
            ar >> *field;
    }
}

// These explicit instantiations back the extern template declarations in the header, so other
// units link against them.
template class CAudioChannel<SInChannelRecord>;
template class CAudioChannel<SOutChannelRecord>;
