#pragma once

#include "model/eqchannel.h"

#include <QString>

#include <initializer_list>

class CArchive;
struct SInChannelRecord;
struct SOutChannelRecord;

/// Start values of a channel's compressor.
struct SCompressorDefaults
{
    int on = 0;
    int threshold = 0;
    int ratio = 0;
    int knee = 0;
    int attack = 0;
    int release = 0;
};

// What an input and an output channel share beyond their band list: the channel index that
// picks their record of g_sceneImage (TRecord is SInChannelRecord or SOutChannelRecord), name,
// spare, mute, phase, volume, the frequency lock and the compressor. Every setter here stores
// the value, raises its flag and mirrors the device value into the channel's record; the
// volume's encoding and the compressor ratio's argument differ, so those setters stay with
// each channel.
template <class TRecord> class CAudioChannel : public CEqChannel
{
public:
    /// Creates the band list (the route passes the owner kind, its index, the count, all-PEQ).
    void InitEq(int ownerKind, int channel, int bandCount, int allPeq);
    int GetChannel() const { return m_channel; }
    void SetChannel(int channel) { m_channel = channel; }

    QString GetName() const { return m_name; }
    /// Raises the name flag only; the text is not stored.
    void SetName(const QString &name);

    int GetSpare() const { return m_spare; }
    int GetMute() const { return m_mute; }
    int GetPhase() const { return m_phase; }
    int GetVolume() const { return m_volume; }
    void SetSpare(int v);
    void SetMute(int v);
    /// Writes the phase switch too, as the processor reports it beside the angle.
    void SetPhase(int v);
    void SetFreqLocked(int v);
    /// Reads band 0's frequency lock into the channel's and returns it.
    int GetFreqLocked();

    int GetCompOn() const { return m_compOn; }
    int GetCompThreshold() const { return m_compThreshold; }
    int GetCompRatio() const { return m_compRatio; }
    int GetCompKnee() const { return m_compKnee; }
    int GetCompAttack() const { return m_compAttack; }
    int GetCompRelease() const { return m_compRelease; }
    void SetCompOn(int v);
    /// dB, -96..0; the record holds 110 - 10 x threshold.
    void SetCompThreshold(int v);
    void SetCompKnee(int v);
    void SetCompAttack(int v);
    void SetCompRelease(int v);

    int GetNameChanged() const { return m_nameChanged; }
    int GetSpareChanged() const { return m_spareChanged; }
    int GetPhaseChanged() const { return m_phaseChanged; }
    int GetMuteChanged() const { return m_muteChanged; }
    int GetVolumeChanged() const { return m_volumeChanged; }
    int GetCompOnChanged() const { return m_compOnChanged; }
    int GetCompThresholdChanged() const { return m_compThresholdChanged; }
    int GetCompRatioChanged() const { return m_compRatioChanged; }
    int GetCompKneeChanged() const { return m_compKneeChanged; }
    int GetCompAttackChanged() const { return m_compAttackChanged; }
    int GetCompReleaseChanged() const { return m_compReleaseChanged; }
    int GetFreqLockedChanged() const { return m_freqLockedChanged; }
    void SetNameChanged(int v) { m_nameChanged = v; }
    void SetSpareChanged(int v) { m_spareChanged = v; }
    void SetPhaseChanged(int v) { m_phaseChanged = v; }
    void SetMuteChanged(int v) { m_muteChanged = v; }
    void SetVolumeChanged(int v) { m_volumeChanged = v; }
    void SetCompOnChanged(int v) { m_compOnChanged = v; }
    void SetCompThresholdChanged(int v) { m_compThresholdChanged = v; }
    void SetCompRatioChanged(int v) { m_compRatioChanged = v; }
    void SetCompKneeChanged(int v) { m_compKneeChanged = v; }
    void SetCompAttackChanged(int v) { m_compAttackChanged = v; }
    void SetCompReleaseChanged(int v) { m_compReleaseChanged = v; }
    void SetFreqLockedChanged(int v) { m_freqLockedChanged = v; }

    void SetBandDraggable(int draggable, int band);
    /// 0 at the first disabled filter, else the last filter's enable (1 with no filters).
    int AreAllBandsEnabled() const;

protected:
    CAudioChannel(COLORREF curveColor, const QString &name, int spare,
                  const SCompressorDefaults &comp);
    ~CAudioChannel() = default;

    /// The channel's record of g_sceneImage.
    TRecord &ImageRecord() const;
    /// Switches filters 0..peqBands-1, stores the enable, raises its flag and mirrors it.
    void StoreEqEnable(int peqBands, int v);
    /// Writes value into the flags held here and into every filter's flags.
    void SetSharedChangedFlags(int value);
    /// Reads the compressor from a record: no flag, no image write.
    void LoadCompressor(const TRecord &r);
    /// Copies all six compressor values: no flag, no image write.
    void CopyCompressorFrom(const CAudioChannel &other);
    /// Stores or loads each field as a 32-bit int, in the order given.
    static void SerializeFields(CArchive &ar, std::initializer_list<int *> fields);

    QString m_name;
    char m_nameBytes[16] = {};
    int m_spare;
    int m_phase = 0;
    int m_mute = 0;
    int m_volume = 900;
    int m_compOn;
    int m_compThreshold;
    int m_compRatio;
    int m_compKnee;
    int m_compAttack;
    int m_compRelease;
    int m_freqLocked = 1;
    int m_nameChanged = 0;
    int m_spareChanged = 0;
    int m_phaseChanged = 0;
    int m_muteChanged = 0;
    int m_volumeChanged = 0;
    int m_compOnChanged = 0;
    int m_compThresholdChanged = 0;
    int m_compRatioChanged = 0;
    int m_compKneeChanged = 0;
    int m_compAttackChanged = 0;
    int m_compReleaseChanged = 0;
    int m_freqLockedChanged = 0;
    int m_channel = 0;
};

template <> SInChannelRecord &CAudioChannel<SInChannelRecord>::ImageRecord() const;
template <> SOutChannelRecord &CAudioChannel<SOutChannelRecord>::ImageRecord() const;

extern template class CAudioChannel<SInChannelRecord>;
extern template class CAudioChannel<SOutChannelRecord>;
