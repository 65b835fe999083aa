// Write frames of the echo, the reverb and the device-wide parameters (class F1).

#include "globaldefinelib/conversions.h"
#include "link/frame.h"
#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioreverbdata.h"
#include "model/filter.h"
#include "model/mastervolume.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

namespace {

// The effect EQ holds five records: 0 high-pass, 1..3 the peaking bands, 4 low-pass.
constexpr int EFFECT_HP_RECORD = 0;
constexpr int EFFECT_LP_RECORD = 4;
constexpr int EFFECT_PEQ_BANDS = 3;
// Type byte of the fixed high-pass and low-pass records.
constexpr int EFFECT_HP_TYPE = 5;
constexpr int EFFECT_LP_TYPE = 4;

// Builds one peaking-band record of an effect EQ. The wire record is bandIndex + 1, so band 0 goes
// as record 1 and band 2 as record 3, which keeps clear of the high-pass and low-pass records.
// Gain and Q are held in the model as indexes and are converted to device units here, and the type
// goes through BandTypeCode.
CFramePayload EffectBandPayload(int effect, const CFilter &band, int bandIndex)
{
    CFramePayload p;
    // Frequency before gain: the reverse of the channel EQ block.
    p.Byte(EFFECT_SELECTOR)
        .Byte(band.GetEnable())
        .Byte(bandIndex + 1)
        .Byte(effect)
        .Word(band.GetFreq())
        .Word(EqGainToDevice(band.GetGainIndex()))
        .Word(EqQToDevice(band.GetQIndex()))
        .Byte(BandTypeCode(band.GetType()));
    return p;
}

// Builds a high-pass or low-pass record of a fixed shape: always enabled, gain at the 0 dB index
// and Q at unity, so only the frequency changes. Record 0 gets the high-pass type byte, and any
// other record gets the low-pass one.
CFramePayload EffectFilterPayload(int effect, int record, int freq)
{
    CFramePayload p;
    p.Byte(EFFECT_SELECTOR)
        .Byte(1)
        .Byte(record)
        .Byte(effect)
        .Word(freq)
        .Word(EqGainToDevice(EQ_GAIN_INDEX_0DB))
        .Word(EqQToDevice(EQ_Q_INDEX_UNITY))
        .Byte(record == EFFECT_HP_RECORD ? EFFECT_HP_TYPE : EFFECT_LP_TYPE);
    return p;
}

// The master table speaks the link's channel codes.
static_assert(MASTER_VOLUMES[MASTER_MUSIC_L].code == DEV_CH_MUSIC_L);
static_assert(MASTER_VOLUMES[MASTER_MUSIC_R].code == DEV_CH_MUSIC_R);
static_assert(MASTER_VOLUMES[MASTER_MIC1].code == DEV_CH_MIC1);
static_assert(MASTER_VOLUMES[MASTER_MIC2].code == DEV_CH_MIC2);
static_assert(MASTER_VOLUMES[MASTER_EFFECT].code == DEV_CH_EFFECT);
static_assert(MASTER_VOLUMES[MASTER_DIRECT].code == DEV_CH_DIRECT);

// The same volume fills both 16-bit fields, and eight zero bytes follow them.
CFramePayload EffectVolumePayload(int effect, int volume)
{
    CFramePayload p;
    p.Byte(EFFECT_SELECTOR).Byte(effect).Word(volume).Word(volume).Fill(0, 8);
    return p;
}

} // namespace

std::unique_ptr<CSendData> CAudioData::BuildEchoEqFrame(int band)
{
    // Only bands 0..2 exist. Any other index yields nullptr instead of a frame, so callers must
    // test the result before queuing it.
    if (band < 0 || band >= EFFECT_PEQ_BANDS)
        return nullptr;
    // With BT_NORMAL, the final 1 (noReply) makes AwaitsReply false, so the queue pump does not
    // hold this write at the head waiting for an answer.
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EFFECT_EQ,
                        EffectBandPayload(EFFECT_ECHO, *m_echo.GetBand(band), band), BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildReverbEqFrame(int band)
{
    if (band < 0 || band >= EFFECT_PEQ_BANDS)
        return nullptr;
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EFFECT_EQ,
                        EffectBandPayload(EFFECT_REVERB, *m_reverb.GetBand(band), band), BT_NORMAL,
                        1);
}

// The four high-pass and low-pass builders differ only in the effect byte, the record and whose
// stored frequency they carry.
std::unique_ptr<CSendData> CAudioData::BuildEchoHighPassFrame()
{
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EFFECT_EQ,
                        EffectFilterPayload(EFFECT_ECHO, EFFECT_HP_RECORD, m_echo.GetHpFreq()),
                        BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildEchoLowPassFrame()
{
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EFFECT_EQ,
                        EffectFilterPayload(EFFECT_ECHO, EFFECT_LP_RECORD, m_echo.GetLpFreq()),
                        BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildReverbHighPassFrame()
{
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EFFECT_EQ,
                        EffectFilterPayload(EFFECT_REVERB, EFFECT_HP_RECORD, m_reverb.GetHpFreq()),
                        BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildReverbLowPassFrame()
{
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EFFECT_EQ,
                        EffectFilterPayload(EFFECT_REVERB, EFFECT_LP_RECORD, m_reverb.GetLpFreq()),
                        BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildEchoVolumeFrame()
{
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EFFECT_VOLUME,
                        EffectVolumePayload(EFFECT_ECHO, m_echo.GetVolume()), BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildReverbVolumeFrame()
{
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EFFECT_VOLUME,
                        EffectVolumePayload(EFFECT_REVERB, m_reverb.GetVolume()), BT_NORMAL, 1);
}

// The byte offsets in the finished frame match DecodeEffectParams: selector at 4, echo extra at 5,
// the dry/wet ratio at 6 (where the decoder stores reverb damp), room size at 7 and width at 8. A
// pre-delay word sits at 9 and the delay at 11, then decay at 15 runs through to the reverb
// pre-delay word at 20, for 18 payload bytes in all.
std::unique_ptr<CSendData> CAudioData::BuildEffectParamsFrame()
{
    CFramePayload p;
    // The echo pre-delay and right-channel percentages are fixed on this processor.
    p.Byte(EFFECT_SELECTOR)
        .Byte(m_echo.GetExtra())
        .Byte(m_reverb.GetDryWetRatio())
        .Byte(m_reverb.GetRoomSize())
        .Byte(m_reverb.GetWidth())
        .Word(0)
        .Word(m_echo.GetDelay())
        .Byte(0)
        .Byte(10)
        .Byte(m_echo.GetDecay())
        .Byte(m_echo.GetDry())
        .Byte(m_echo.GetWet())
        .Byte(m_reverb.GetDry())
        .Byte(m_reverb.GetWet())
        .Word(m_reverb.GetPreDelay());
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EFFECT_PARAMS, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildVBassFrame()
{
    CFramePayload p;
    p.Byte(VBASS_SELECTOR)
        .Byte(GetVBassSwitch())
        .Word(GetVBassLowPassFreq())
        .Word(GetVBassHighPassFreq())
        .Byte(GetVBassIntensity())
        .Byte(VBassPreGainToDevice(GetVBassPreGain()));
    return ComposeFrame(FRAME_DSP_WRITE, DSP_VBASS, p, BT_NORMAL, 1);
}

// The switch byte is 1 for any nonzero mode. The mode is mapped to a frequency code using the base
// flag that DecodeFbc last set; when FbcFreqCode returns a negative value, the raw mode is sent as
// the code instead.
std::unique_ptr<CSendData> CAudioData::BuildFbcFrame()
{
    const int mode = GetFbcMode();
    CFramePayload p;
    {
        // Gain, phase and the code base are the processor's, kept by the reply decoder.
        CSceneImageLock lock;
        // The base flag and the header fields are read inside the lock because ParseReceived
        // decodes replies under the same lock on the reader thread.
        const int freqCode = FbcFreqCode(mode, g_fbcBaseFlag != 0);
        const int code = freqCode < 0 ? mode : freqCode;
        p.Byte(DEV_CH_MIC_FBC)
            .Byte(mode != 0 ? 1 : 0)
            .Byte(g_sceneImage.header.ffs_gain)
            .Byte(code)
            .Byte(g_sceneImage.header.ffs_phase)
            .Byte(mode);
    }
    return ComposeFrame(FRAME_DSP_WRITE, DSP_FBC, p, BT_NORMAL, 1);
}

// The argument is a channel code. CodeMaster gives a negative index for codes that name no master,
// and those get nullptr. The offsets match DecodeVolume: the dB-mode flag at byte 7 and the 16-bit
// value at 8, converted with the row's step table.
std::unique_ptr<CSendData> CAudioData::BuildMasterVolumeFrame(int code)
{
    const int master = CodeMaster(code);
    if (master < 0)
        return nullptr;

    const SMasterVolume &row = MASTER_VOLUMES[master];
    const bool dbMode = VolumeInDbMode(master);
    CFramePayload p;
    // A table value fits the low byte, so both modes share the 16-bit field.
    p.Byte(row.code).Byte(1).Byte(0).Byte(dbMode ? 1 : 0);
    p.Word(MasterVolumeToDevice(GetMasterVolume(master), dbMode, *row.steps));
    return ComposeFrame(FRAME_DSP_WRITE, DSP_VOLUME, p, BT_NORMAL, 1);
}

// Byte 6 is 1 exactly when the echo extra value is 0. The level comes from the shared scene image
// header, read under its lock, not from the model.
std::unique_ptr<CSendData> CAudioData::BuildEffectMasterFrame()
{
    CFramePayload p;
    p.Byte(DEV_CH_EFFECT).Byte(1).Byte(m_echo.GetExtra() == 0 ? 1 : 0).Byte(0);
    {
        CSceneImageLock lock;
        p.Word(g_sceneImage.header.eff_volume);
    }
    return ComposeFrame(FRAME_DSP_WRITE, DSP_VOLUME, p, BT_NORMAL, 1);
}

// Sources 0..3 are encoded in the command byte itself with an empty payload, so source 2 goes as
// DSP_SOURCE_SELECT + 2. Any other source yields nullptr.
std::unique_ptr<CSendData> CAudioData::BuildSourceSelectFrame()
{
    const int source = GetMusicSource();
    if (source < 0 || source > 3)
        return nullptr;
    return ComposeFrame(FRAME_DSP_WRITE, std::uint8_t(DSP_SOURCE_SELECT + source), CFramePayload(),
                        BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildD4Frame()
{
    return ComposeFrame(FRAME_DSP_WRITE, DSP_DEVICE_MODE, CFramePayload().Byte(GetDeviceMode()),
                        BT_NORMAL, 1);
}
