#pragma once

// Root of the parameter model: the device-wide settings of the processor with their change
// flags, the eight input and eight output channels, the echo and the reverb. Setters store,
// raise their own flag and mirror the processor's encoding into g_sceneImage; the link's
// change scan sends what is flagged.

#include "model/audioechodata.h"
#include "model/audioreverbdata.h"
#include "model/deviceframe.h"
#include "model/sharedglobals.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CAudioInData;
class CAudioOutData;
class CFramePayload;
class CSendData;
struct SSceneImage;

constexpr int ROUTE_CHANNEL_COUNT = 8;

// Channel-link tables of the pages: two channels of a pair whose entries are equal are linked.
extern int g_musicLinkGroup[2];
extern int g_micLinkGroup[8];
extern int g_outLinkGroup[8];

// The eight input channel objects, indexed by EInputChannel, for the model's whole life.
class CAudioInRoute
{
public:
    CAudioInRoute();
    ~CAudioInRoute();
    CAudioInRoute(const CAudioInRoute &) = delete;
    CAudioInRoute &operator=(const CAudioInRoute &) = delete;

    CAudioInData *GetChannel(int i) const;
    int GetCount() const;

    void CopyFrom(const CAudioInRoute *other);
    void LoadChannelFromScene(SSceneImage *scene, int i);
    void Serialize(CArchive &ar);

private:
    void CreateChannels();
    void DeleteChannels();

    std::vector<std::unique_ptr<CAudioInData>> m_channels;
};

// The eight output channel objects, indexed by EOutputChannel, for the model's whole life.
class CAudioOutRoute
{
public:
    CAudioOutRoute();
    ~CAudioOutRoute();
    CAudioOutRoute(const CAudioOutRoute &) = delete;
    CAudioOutRoute &operator=(const CAudioOutRoute &) = delete;

    CAudioOutData *GetChannel(int i) const;
    int GetCount() const;

    void CopyFrom(const CAudioOutRoute *other);
    void LoadChannelFromScene(SSceneImage *scene, int i);
    void Serialize(CArchive &ar);

private:
    void CreateChannels();
    void DeleteChannels();

    std::vector<std::unique_ptr<CAudioOutData>> m_channels;
};

class CAudioData
{
public:
    CAudioData();
    ~CAudioData();
    CAudioData(const CAudioData &) = delete;
    CAudioData &operator=(const CAudioData &) = delete;

    /// Channel i = 0..7 (EInputChannel / EOutputChannel).
    CAudioInData *GetInData(int i) const;
    CAudioOutData *GetOutData(int i) const;
    CAudioInRoute *GetInRoute() { return &m_inRoute; }
    CAudioOutRoute *GetOutRoute() { return &m_outRoute; }
    CAudioEchoData *GetEcho() { return &m_echo; }
    CAudioReverbData *GetReverb() { return &m_reverb; }

    // Whole-model operations.
    /// Factory image into g_sceneImage, its archived fields into every slot of g_scenes.
    void LoadFactoryDefaults();
    /// g_sceneImage whole into each of the 16 slots.
    void CopyImageToAllScenes();
    /// Loads the model from g_sceneImage or a slot. Raises no flag of its own; the caller
    /// clears all flags afterwards. The image keeps the processor's master encodings.
    void LoadFromScene(SSceneImage *scene);
    void ExportToScene(SSceneImage *scene);
    /// Writes value into every flag of the model except the scene-request and virtual-bass flags.
    void SetAllChangedFlags(int value);
    void SetPlotRect(const QRect &plot);
    void InitLinkGroups();
    /// The scene archive: the 1126 carried fields of each of the 16 slots, little-endian.
    /// Loading reads the whole file first: any size but 72064 bytes throws CArchiveException
    /// and leaves every slot untouched; out-of-range values are clamped into their field's
    /// range. A short write throws too.
    void Serialize(CArchive &ar);

    // Device-wide values: setters store, raise their flag and mirror as noted.
    int GetDeviceMode() const { return m_deviceMode; }
    void SetDeviceMode(int mode); // device_mode
    int GetLoadScene() const { return m_loadScene; }
    void SetLoadScene(int scene); // no image field
    int GetSaveScene() const { return m_saveScene; }
    void SetSaveScene(int scene); // no image field
    int GetBtlMode() const { return m_btlMode; }
    void SetBtlMode(int mode); // btl_mode: 0, 6, 5 for modes 0, 1, 2
    int GetTempThreshold() const { return m_tempThreshold; }
    void SetTempThreshold(int index); // temp_limit: 84 - index, 78 outside 0..6
    int GetMusicSource() const { return m_musicSource; }
    void SetMusicSource(int source); // music_source
    int GetFbcMode() const { return m_fbcMode; }
    void SetFbcMode(int mode); // the feedback block, modes 0..3 only

    /// Masters (EMasterVolume): a step 0..64, or in dB mode (g_volumeDbMode) a level in
    /// 0.1 dB. The image receives the processor's value: the step's table value, or level +
    /// 1100, in the master's field of MASTER_VOLUMES (model/mastervolume.h).
    int GetMasterVolume(int master) const { return m_masterVolumes[master]; }
    /// Stores the master's volume, raises its flag and mirrors it into its image field.
    void SetMasterVolume(int master, int volume);
    int GetMusicVolumeL() const { return GetMasterVolume(MASTER_MUSIC_L); }
    void SetMusicVolumeL(int volume) { SetMasterVolume(MASTER_MUSIC_L, volume); }
    int GetMusicVolumeR() const { return GetMasterVolume(MASTER_MUSIC_R); }
    void SetMusicVolumeR(int volume) { SetMasterVolume(MASTER_MUSIC_R, volume); }
    int GetMic1Volume() const { return GetMasterVolume(MASTER_MIC1); }
    void SetMic1Volume(int volume) { SetMasterVolume(MASTER_MIC1, volume); }
    int GetMic2Volume() const { return GetMasterVolume(MASTER_MIC2); }
    void SetMic2Volume(int volume) { SetMasterVolume(MASTER_MIC2, volume); }
    int GetEffectVolume() const { return GetMasterVolume(MASTER_EFFECT); }
    void SetEffectVolume(int volume) { SetMasterVolume(MASTER_EFFECT, volume); }
    int GetDirectVolume() const { return GetMasterVolume(MASTER_DIRECT); }
    void SetDirectVolume(int volume) { SetMasterVolume(MASTER_DIRECT, volume); }

    int GetLoudness() const { return m_loudness; }
    void SetLoudness(int loudness); // no image field
    int GetBassEnhance() const { return m_bassEnhance; }
    void SetBassEnhance(int bassEnhance); // no image field

    int GetVBassSwitch() const { return m_vbassSwitch; }
    void SetVBassSwitch(int on); // vbass_sw
    int GetVBassLowPassFreq() const { return m_vbassLowPassFreq; }
    void SetVBassLowPassFreq(int hz); // vbass_lowcutoff_freq
    int GetVBassHighPassFreq() const { return m_vbassHighPassFreq; }
    void SetVBassHighPassFreq(int hz); // vbass_highcutoff_freq
    int GetVBassIntensity() const { return m_vbassIntensity; }
    void SetVBassIntensity(int percent); // vbass_intensity
    int GetVBassPreGain() const { return m_vbassPreGain; }
    void SetVBassPreGain(int db); // vbass_pregain: dB + 100

    /// Device volume codes 0..160: music, mic, effect, direct, start and end each.
    void SetVolumeLimits(int musicStart, int musicEnd, int micStart, int micEnd, int effectStart,
                         int effectEnd, int directStart, int directEnd);
    const std::array<int, 8> &GetVolumeLimits() const { return m_volumeLimits; }

    /// The four bytes of a new device password. They are never traced or logged; the link
    /// wipes them once the password frame has been built.
    void SetPassword(int b0, int b1, int b2, int b3);
    const std::array<int, 4> &GetPassword() const { return m_password; }
    void WipePassword();

    // Change flags: 0 nothing to send.
    int GetDeviceModeChanged() const { return m_deviceModeChanged; }
    void SetDeviceModeChanged(int value) { m_deviceModeChanged = value; }
    int GetSpareChanged() const { return m_spareChanged; }
    void SetSpareChanged(int value) { m_spareChanged = value; }
    int GetLoadSceneChanged() const { return m_loadSceneChanged; }
    void SetLoadSceneChanged(int value) { m_loadSceneChanged = value; }
    int GetSaveSceneChanged() const { return m_saveSceneChanged; }
    void SetSaveSceneChanged(int value) { m_saveSceneChanged = value; }
    int GetBtlModeChanged() const { return m_btlModeChanged; }
    void SetBtlModeChanged(int value) { m_btlModeChanged = value; }
    int GetTempThresholdChanged() const { return m_tempThresholdChanged; }
    void SetTempThresholdChanged(int value) { m_tempThresholdChanged = value; }
    int GetMusicSourceChanged() const { return m_musicSourceChanged; }
    void SetMusicSourceChanged(int value) { m_musicSourceChanged = value; }
    int GetFbcModeChanged() const { return m_fbcModeChanged; }
    void SetFbcModeChanged(int value) { m_fbcModeChanged = value; }
    int GetMasterVolumeChanged(int master) const { return m_masterVolumeChanged[master]; }
    void SetMasterVolumeChanged(int master, int value) { m_masterVolumeChanged[master] = value; }
    int GetMusicVolumeLChanged() const { return GetMasterVolumeChanged(MASTER_MUSIC_L); }
    void SetMusicVolumeLChanged(int value) { SetMasterVolumeChanged(MASTER_MUSIC_L, value); }
    int GetMusicVolumeRChanged() const { return GetMasterVolumeChanged(MASTER_MUSIC_R); }
    void SetMusicVolumeRChanged(int value) { SetMasterVolumeChanged(MASTER_MUSIC_R, value); }
    int GetMic1VolumeChanged() const { return GetMasterVolumeChanged(MASTER_MIC1); }
    void SetMic1VolumeChanged(int value) { SetMasterVolumeChanged(MASTER_MIC1, value); }
    int GetMic2VolumeChanged() const { return GetMasterVolumeChanged(MASTER_MIC2); }
    void SetMic2VolumeChanged(int value) { SetMasterVolumeChanged(MASTER_MIC2, value); }
    int GetEffectVolumeChanged() const { return GetMasterVolumeChanged(MASTER_EFFECT); }
    void SetEffectVolumeChanged(int value) { SetMasterVolumeChanged(MASTER_EFFECT, value); }
    int GetDirectVolumeChanged() const { return GetMasterVolumeChanged(MASTER_DIRECT); }
    void SetDirectVolumeChanged(int value) { SetMasterVolumeChanged(MASTER_DIRECT, value); }
    int GetVolumeLimitsChanged() const { return m_volumeLimitsChanged; }
    void SetVolumeLimitsChanged(int value) { m_volumeLimitsChanged = value; }
    int GetPasswordChanged() const { return m_passwordChanged; }
    void SetPasswordChanged(int value) { m_passwordChanged = value; }
    int GetLoudnessChanged() const { return m_loudnessChanged; }
    void SetLoudnessChanged(int value) { m_loudnessChanged = value; }
    int GetBassEnhanceChanged() const { return m_bassEnhanceChanged; }
    void SetBassEnhanceChanged(int value) { m_bassEnhanceChanged = value; }
    int GetVBassSwitchChanged() const { return m_vbassSwitchChanged; }
    void SetVBassSwitchChanged(int value) { m_vbassSwitchChanged = value; }
    int GetVBassLowPassFreqChanged() const { return m_vbassLowPassFreqChanged; }
    void SetVBassLowPassFreqChanged(int value) { m_vbassLowPassFreqChanged = value; }
    int GetVBassHighPassFreqChanged() const { return m_vbassHighPassFreqChanged; }
    void SetVBassHighPassFreqChanged(int value) { m_vbassHighPassFreqChanged = value; }
    int GetVBassIntensityChanged() const { return m_vbassIntensityChanged; }
    void SetVBassIntensityChanged(int value) { m_vbassIntensityChanged = value; }
    int GetVBassPreGainChanged() const { return m_vbassPreGainChanged; }
    void SetVBassPreGainChanged(int value) { m_vbassPreGainChanged = value; }

    // ---- Frame building: declared here, defined by the link library (link/audiodata_*.cpp),
    // which owns this block and adds or adjusts its declarations. Only targets that link
    // `link` call these.
    // Every Build...Frame returns a new CSendData holding one complete frame, marked as the
    // protocol wants it (tag, no-reply); the caller owns it. A builder given a channel, band
    // or code that the processor has no slot for returns null.
    // link/audiodata_frame.cpp:
    std::uint8_t ComputeFrameChecksum() const;
    /// Copies m_txFrame into m_pTxBytes and hands them to m_pTxSendData, which it returns.
    CSendData *FinishFrame();
    // link/audiodata_changescan.cpp:
    /// Clears the first set change flag in the scan order and returns its group's frame; with
    /// no flag set a scene load, else a scene save, else the status poll.
    std::unique_ptr<CSendData> BuildNextChangedFrame();

    // link/audiodata_readrequests.cpp:
    // Read requests (class F5); code is an EDeviceChannel code, written unchanged.
    std::unique_ptr<CSendData> BuildReadVBassFrame();
    std::unique_ptr<CSendData> BuildReadVocFrame();
    std::unique_ptr<CSendData> BuildReadFbcFrame(int code);
    std::unique_ptr<CSendData> BuildReadMasterVolumeFrame(int code);
    std::unique_ptr<CSendData> BuildReadInputEqFrame(int code);
    std::unique_ptr<CSendData> BuildReadInputDrcFrame(int code);
    std::unique_ptr<CSendData> BuildReadNoiseGateFrame(int code);
    std::unique_ptr<CSendData> BuildReadEffectEqFrame();
    std::unique_ptr<CSendData> BuildReadEffectParamsFrame();
    std::unique_ptr<CSendData> BuildReadEffectVolumeFrame();
    std::unique_ptr<CSendData> BuildReadOutputEqFrame(int code);
    std::unique_ptr<CSendData> BuildReadOutputPhaseFrame(int code);
    std::unique_ptr<CSendData> BuildReadOutputVolumeFrame(int code);
    std::unique_ptr<CSendData> BuildReadOutputDelayFrame(int code);
    std::unique_ptr<CSendData> BuildReadOutputDrcFrame(int code);
    std::unique_ptr<CSendData> BuildReadHighPassFrame(int code);
    std::unique_ptr<CSendData> BuildReadLowPassFrame(int code);
    std::unique_ptr<CSendData> BuildReadInputMixFrame();
    std::unique_ptr<CSendData> BuildReadOutputMixFrame();
    std::unique_ptr<CSendData> BuildReadEnergyFrame(int code);
    std::unique_ptr<CSendData> BuildReadInputDelayFrame(int code);
    std::unique_ptr<CSendData> BuildReadInputPhaseFrame(int code);
    std::unique_ptr<CSendData> BuildRead82Frame();
    std::unique_ptr<CSendData> BuildReadD1Frame();
    std::unique_ptr<CSendData> BuildReadD4Frame();

    // Device commands (class F9) and the two payload-less DSP writes.
    std::unique_ptr<CSendData> BuildPollFrame();
    std::unique_ptr<CSendData> BuildPollAltFrame();
    std::unique_ptr<CSendData> BuildQueryUsageFrame();
    /// Scene 1..16, or 0 for the factory settings.
    std::unique_ptr<CSendData> BuildLoadSceneFrame(int scene);
    std::unique_ptr<CSendData> BuildSaveSceneFrame(int scene);
    std::unique_ptr<CSendData> BuildInputSourceFrame();
    std::unique_ptr<CSendData> BuildVolumeLimitFrame();
    std::unique_ptr<CSendData> BuildQueryVolumeLimitFrame();
    std::unique_ptr<CSendData> BuildQuerySceneNumberFrame();
    std::unique_ptr<CSendData> BuildIdentifyFrame();
    std::unique_ptr<CSendData> BuildMcuQueryFrame(int command);
    /// Wipes the stored password once the frame holds it.
    std::unique_ptr<CSendData> BuildPasswordFrame();
    std::unique_ptr<CSendData> BuildLoudnessFrame();
    std::unique_ptr<CSendData> BuildBassEnhanceFrame();
    std::unique_ptr<CSendData> BuildQueryBassEnhanceFrame();
    std::unique_ptr<CSendData> BuildQueryLoudnessFrame();
    std::unique_ptr<CSendData> BuildQueryDelayLockFrame();
    std::unique_ptr<CSendData> BuildMcu33Frame();
    std::unique_ptr<CSendData> BuildMcu35Frame();
    std::unique_ptr<CSendData> BuildBtlModeFrame();
    std::unique_ptr<CSendData> BuildTemperatureFrame();
    std::unique_ptr<CSendData> BuildD2Frame();
    std::unique_ptr<CSendData> BuildD3Frame();

    // link/audiodata_channelframes.cpp:
    // Channel parameter writes (class F1): inputs 0..3, outputs 0..4 (0..2 where only the
    // main and sub outputs have the block).
    std::unique_ptr<CSendData> BuildInputEqFrame(int channel, int band);
    std::unique_ptr<CSendData> BuildOutputEqFrame(int channel, int band);
    std::unique_ptr<CSendData> BuildInputDrcFrame(int channel);
    std::unique_ptr<CSendData> BuildOutputDrcFrame(int channel);
    std::unique_ptr<CSendData> BuildNoiseGateFrame(int channel);
    std::unique_ptr<CSendData> BuildOutputVolumeFrame(int channel);
    std::unique_ptr<CSendData> BuildOutputDelayFrame(int channel);
    std::unique_ptr<CSendData> BuildOutputPhaseFrame(int channel);
    std::unique_ptr<CSendData> BuildOutputHighPassFrame(int channel);
    std::unique_ptr<CSendData> BuildOutputLowPassFrame(int channel);
    /// Row 0 or input channel 2: microphone 1; row 1 or input channel 3: microphone 2.
    std::unique_ptr<CSendData> BuildMicDirectMixFrame(int selector);
    std::unique_ptr<CSendData> BuildMicEffectMixFrame();
    std::unique_ptr<CSendData> BuildOutputMixFrame(int channel);

    // link/audiodata_effectframes.cpp:
    // Effect and device-wide writes (class F1).
    std::unique_ptr<CSendData> BuildEchoEqFrame(int band);
    std::unique_ptr<CSendData> BuildReverbEqFrame(int band);
    std::unique_ptr<CSendData> BuildEchoHighPassFrame();
    std::unique_ptr<CSendData> BuildEchoLowPassFrame();
    std::unique_ptr<CSendData> BuildReverbHighPassFrame();
    std::unique_ptr<CSendData> BuildReverbLowPassFrame();
    std::unique_ptr<CSendData> BuildEchoVolumeFrame();
    std::unique_ptr<CSendData> BuildReverbVolumeFrame();
    std::unique_ptr<CSendData> BuildEffectParamsFrame();
    std::unique_ptr<CSendData> BuildVBassFrame();
    std::unique_ptr<CSendData> BuildFbcFrame();
    /// The master volume frame of channel `code` (MASTER_VOLUMES); null for a code of none.
    std::unique_ptr<CSendData> BuildMasterVolumeFrame(int code);
    std::unique_ptr<CSendData> BuildEffectMasterFrame();
    std::unique_ptr<CSendData> BuildSourceSelectFrame();
    std::unique_ptr<CSendData> BuildD4Frame();

    // link/audiodata_legacyframes.cpp:
    // Writes of an earlier channel layout that nothing sends; channels 0..7.
    /// Channel 0..3 an input, 4..11 output channel - 4.
    std::unique_ptr<CSendData> BuildEqBypassFrame(int channel);
    std::unique_ptr<CSendData> BuildInputEqFrameOld(int channel, int band);
    std::unique_ptr<CSendData> BuildOutputEqFrameOld(int channel, int band);
    std::unique_ptr<CSendData> BuildInputPhaseFrame(int channel);
    std::unique_ptr<CSendData> BuildInputVolumeFrame(int channel);
    std::unique_ptr<CSendData> BuildInputMatrixFrame(int channel, int level);
    std::unique_ptr<CSendData> BuildMatrixVolumeFrame();
    std::unique_ptr<CSendData> BuildMatrixMuteFrame(int unused, int level, int useModel);
    std::unique_ptr<CSendData> BuildOutputRoutingFrame(int channel, int source);

private:
    /// Creates and marks the CSendData, fills m_txFrame and hands it over via FinishFrame.
    std::unique_ptr<CSendData> ComposeFrame(std::uint8_t frameClass, std::uint8_t command,
                                            const CFramePayload &payload, std::int32_t commandTag,
                                            std::int32_t noReply, std::uint8_t start = FRAME_START);
    std::unique_ptr<CSendData> BuildReadRequest(std::uint8_t command, int selector);
    std::unique_ptr<CSendData> BuildMcuCommand(std::uint8_t command, int value,
                                               std::int32_t commandTag, std::int32_t noReply);
    std::unique_ptr<CSendData> BuildBandFrame(bool input, int channel, int band);
    std::unique_ptr<CSendData> BuildCrossoverFrame(int channel, bool highPass);

    SDeviceFrame m_txFrame{};           // the frame under construction
    int m_txLength = 0;                 // its total length L
    int m_txPayloadLength = 0;          // L - 5
    CFrameBytes m_pTxBytes;             // L bytes, handed to the CSendData by FinishFrame
    CSendData *m_pTxSendData = nullptr; // the frame being built, held by ComposeFrame's handle
    // ---- end of the link's block

    int m_plotHeight = 0;
    int m_plotWidth = 0;
    CAudioInRoute m_inRoute;
    CAudioOutRoute m_outRoute;
    CAudioEchoData m_echo;
    CAudioReverbData m_reverb;

    int m_deviceMode = 1;
    int m_loadScene = 0;
    int m_saveScene = 0;
    int m_deviceModeChanged = 0;
    int m_spareChanged = 0;
    int m_loadSceneChanged = 0;
    int m_saveSceneChanged = 0;
    int m_btlMode = 0;
    int m_tempThreshold = 0;
    int m_btlModeChanged = 0;
    int m_tempThresholdChanged = 0;
    int m_musicSource = 0;
    int m_fbcMode = 0;
    std::array<int, MASTER_VOLUME_COUNT> m_masterVolumes{};       // by EMasterVolume
    std::array<int, MASTER_VOLUME_COUNT> m_masterVolumeChanged{}; // by EMasterVolume
    int m_musicSourceChanged = 0;
    int m_fbcModeChanged = 0;
    std::array<int, 8> m_volumeLimits{};
    int m_volumeLimitsChanged = 0;
    std::array<int, 4> m_password{}; // secret: never traced, logged or shown
    int m_passwordChanged = 0;
    int m_loudness = 0;
    int m_bassEnhance = 0;
    int m_loudnessChanged = 0;
    int m_bassEnhanceChanged = 0;
    int m_vbassSwitch = 0;
    int m_vbassLowPassFreq = 20;
    int m_vbassHighPassFreq = 20;
    int m_vbassIntensity = 0;
    int m_vbassPreGain = 28;
    int m_vbassSwitchChanged = 0;
    int m_vbassLowPassFreqChanged = 0;
    int m_vbassHighPassFreqChanged = 0;
    int m_vbassIntensityChanged = 0;
    int m_vbassPreGainChanged = 0;
};
