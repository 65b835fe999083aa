// Read requests (class F5) and device commands (class F9). Each builder is a thin entry over
// one row of the protocol: command, payload and how the queued frame is marked.

#include "link/readrequests.h"

#include "link/frame.h"
#include "link/senddata.h"
#include "model/audiodata.h"

#include <algorithm>

namespace {

constexpr int BTL_CODES[] = {0, 6, 5};
constexpr int TEMPERATURE_HIGHEST = 84; // degrees Celsius at index 0
constexpr int TEMPERATURE_INDEX_LAST = 6;

} // namespace

CSendData *CAudioData::BuildReadRequest(std::uint8_t command, int selector)
{
    return ComposeFrame(FRAME_DSP_READ, command, CFramePayload().Byte(selector), BT_NORMAL, 0);
}

CSendData *CAudioData::BuildReadVBassFrame()
{
    return BuildReadRequest(DSP_VBASS, VBASS_SELECTOR);
}

CSendData *CAudioData::BuildReadVocFrame()
{
    return BuildReadRequest(DSP_VOICE, VOICE_SELECTOR);
}

CSendData *CAudioData::BuildReadFbcFrame(int code)
{
    return BuildReadRequest(DSP_FBC, code);
}

CSendData *CAudioData::BuildReadMasterVolumeFrame(int code)
{
    return BuildReadRequest(DSP_VOLUME, code);
}

CSendData *CAudioData::BuildReadInputEqFrame(int code)
{
    return BuildReadRequest(DSP_EQ, code);
}

CSendData *CAudioData::BuildReadInputDrcFrame(int code)
{
    return BuildReadRequest(DSP_DRC, code);
}

CSendData *CAudioData::BuildReadNoiseGateFrame(int code)
{
    return BuildReadRequest(DSP_NOISE_GATE, code);
}

CSendData *CAudioData::BuildReadEffectEqFrame()
{
    return BuildReadRequest(DSP_EFFECT_EQ, EFFECT_SELECTOR);
}

CSendData *CAudioData::BuildReadEffectParamsFrame()
{
    return BuildReadRequest(DSP_EFFECT_PARAMS, EFFECT_SELECTOR);
}

CSendData *CAudioData::BuildReadEffectVolumeFrame()
{
    return BuildReadRequest(DSP_EFFECT_VOLUME, EFFECT_SELECTOR);
}

CSendData *CAudioData::BuildReadOutputEqFrame(int code)
{
    return BuildReadRequest(DSP_EQ, code);
}

CSendData *CAudioData::BuildReadOutputPhaseFrame(int code)
{
    return BuildReadRequest(DSP_PHASE, code);
}

CSendData *CAudioData::BuildReadOutputVolumeFrame(int code)
{
    return BuildReadRequest(DSP_VOLUME, code);
}

CSendData *CAudioData::BuildReadOutputDelayFrame(int code)
{
    return BuildReadRequest(DSP_DELAY, code);
}

CSendData *CAudioData::BuildReadOutputDrcFrame(int code)
{
    return BuildReadRequest(DSP_DRC, code);
}

CSendData *CAudioData::BuildReadHighPassFrame(int code)
{
    return BuildReadRequest(DSP_HIGH_PASS, code);
}

CSendData *CAudioData::BuildReadLowPassFrame(int code)
{
    return BuildReadRequest(DSP_LOW_PASS, code);
}

CSendData *CAudioData::BuildReadInputMixFrame()
{
    return BuildReadRequest(DSP_MIXER, MIX_INPUT);
}

CSendData *CAudioData::BuildReadOutputMixFrame()
{
    return BuildReadRequest(DSP_MIXER, MIX_OUTPUT);
}

CSendData *CAudioData::BuildReadEnergyFrame(int code)
{
    return BuildReadRequest(DSP_ENERGY, code);
}

CSendData *CAudioData::BuildReadInputDelayFrame(int code)
{
    return BuildReadRequest(DSP_DELAY, code);
}

CSendData *CAudioData::BuildReadInputPhaseFrame(int code)
{
    return BuildReadRequest(DSP_PHASE, code);
}

CSendData *CAudioData::BuildRead82Frame()
{
    return ComposeFrame(FRAME_DSP_READ, DSP_CMD_82, CFramePayload().Byte(0x00).Byte(0x07),
                        BT_NORMAL, 0);
}

CSendData *CAudioData::BuildReadD1Frame()
{
    return ComposeFrame(FRAME_DSP_READ, DSP_CMD_D1, CFramePayload(), BT_NORMAL, 0);
}

CSendData *CAudioData::BuildReadD4Frame()
{
    return BuildReadRequest(DSP_DEVICE_MODE, 0x00);
}

CSendData *CAudioData::BuildPollFrame()
{
    return ComposeFrame(FRAME_MCU, MCU_POLL, CFramePayload().Byte(POLL_PAYLOAD), BT_LINK_STATUS, 0);
}

CSendData *CAudioData::BuildPollAltFrame()
{
    return ComposeFrame(FRAME_MCU, MCU_POLL, CFramePayload().Byte(POLL_PAYLOAD), BT_LINK_STATUS, 0,
                        FRAME_START_ALT);
}

CSendData *CAudioData::BuildQueryUsageFrame()
{
    return ComposeFrame(FRAME_MCU, MCU_USAGE, CFramePayload(), BT_LINK_STATUS, 0);
}

CSendData *CAudioData::BuildLoadSceneFrame(int scene)
{
    if (scene == 0)
        return ComposeFrame(FRAME_MCU, MCU_LOAD_FACTORY, CFramePayload(), BT_LOAD_SCENE_DEVICE, 0);
    return ComposeFrame(FRAME_MCU, MCU_LOAD_SCENE, CFramePayload().Byte(scene),
                        BT_LOAD_SCENE_DEVICE, 0);
}

CSendData *CAudioData::BuildSaveSceneFrame(int scene)
{
    return ComposeFrame(FRAME_MCU, MCU_SAVE_SCENE, CFramePayload().Byte(scene),
                        BT_SAVE_SCENE_DEVICE, 0);
}

CSendData *CAudioData::BuildInputSourceFrame()
{
    return ComposeFrame(FRAME_MCU, MCU_INPUT_SOURCE, CFramePayload().Byte(GetMusicSource()),
                        BT_NORMAL, 1);
}

CSendData *CAudioData::BuildVolumeLimitFrame()
{
    CFramePayload p;
    for (const int value : m_volumeLimits)
        p.Byte(value);
    return ComposeFrame(FRAME_MCU, MCU_VOLUME_LIMIT, p, BT_NORMAL, 1);
}

CSendData *CAudioData::BuildQueryVolumeLimitFrame()
{
    // The read-all tags it BT_CONNECT_DEVICE, which makes it wait for its answer.
    return ComposeFrame(FRAME_MCU, MCU_VOLUME_LIMIT, CFramePayload().Fill(0xFF, 2).Fill(0x09, 6),
                        BT_NORMAL, 1);
}

CSendData *CAudioData::BuildQuerySceneNumberFrame()
{
    return BuildMcuCommand(MCU_SCENE_NUMBER, QUERY_SELECTOR, BT_LINK_STATUS, 0);
}

CSendData *CAudioData::BuildIdentifyFrame()
{
    return BuildMcuCommand(MCU_IDENTIFY, 0x00, BT_NORMAL, 0);
}

CSendData *CAudioData::BuildMcuQueryFrame(int command)
{
    return BuildMcuCommand(std::uint8_t(command), 0x00, BT_LINK_STATUS, 0);
}

CSendData *CAudioData::BuildPasswordFrame()
{
    CFramePayload p;
    for (const int value : m_password)
        p.Byte(value);
    CSendData *frame = ComposeFrame(FRAME_MCU, MCU_SET_PASSWORD, p, BT_NORMAL, 0);
    // The frame now carries the secret; neither the model nor the work area keeps a copy.
    WipePassword();
    std::fill_n(m_txFrame.payload, m_txPayloadLength, std::uint8_t(0));
    m_txFrame.checksum = 0;
    return frame;
}

CSendData *CAudioData::BuildLoudnessFrame()
{
    return BuildMcuCommand(MCU_SET_LOUDNESS, GetLoudness(), BT_NORMAL, 1);
}

CSendData *CAudioData::BuildBassEnhanceFrame()
{
    return BuildMcuCommand(MCU_SET_BASS_ENHANCE, GetBassEnhance(), BT_NORMAL, 1);
}

CSendData *CAudioData::BuildQueryBassEnhanceFrame()
{
    return BuildMcuCommand(MCU_BASS_ENHANCE_STATE, 0x00, BT_LINK_STATUS, 0);
}

CSendData *CAudioData::BuildQueryLoudnessFrame()
{
    return BuildMcuCommand(MCU_LOUDNESS_STATE, 0x00, BT_LINK_STATUS, 0);
}

CSendData *CAudioData::BuildQueryDelayLockFrame()
{
    return BuildMcuCommand(MCU_DELAY_LOCK, QUERY_SELECTOR, BT_LINK_STATUS, 0);
}

CSendData *CAudioData::BuildMcu33Frame()
{
    return BuildMcuCommand(MCU_QUERY_33, QUERY_SELECTOR, BT_NORMAL, 1);
}

CSendData *CAudioData::BuildMcu35Frame()
{
    return BuildMcuCommand(MCU_QUERY_35, QUERY_SELECTOR, BT_NORMAL, 1);
}

CSendData *CAudioData::BuildBtlModeFrame()
{
    const int mode = GetBtlMode();
    const int code = mode >= 0 && mode < int(std::size(BTL_CODES)) ? BTL_CODES[mode] : 0;
    return BuildMcuCommand(MCU_SET_BTL_MODE, code, BT_NORMAL, 1);
}

CSendData *CAudioData::BuildTemperatureFrame()
{
    const int index = GetTempThreshold();
    const int degrees = index >= 0 && index <= TEMPERATURE_INDEX_LAST
                            ? TEMPERATURE_HIGHEST - index
                            : TEMPERATURE_HIGHEST - TEMPERATURE_INDEX_LAST;
    return BuildMcuCommand(MCU_SET_TEMPERATURE, degrees, BT_NORMAL, 1);
}

CSendData *CAudioData::BuildD2Frame()
{
    return ComposeFrame(FRAME_DSP_WRITE, DSP_CMD_D2, CFramePayload(), BT_NORMAL, 0);
}

CSendData *CAudioData::BuildD3Frame()
{
    return ComposeFrame(FRAME_DSP_WRITE, DSP_CMD_D3, CFramePayload(), BT_NORMAL, 0);
}

CSendData *CAudioData::BuildMcuCommand(std::uint8_t command, int value, std::int32_t commandTag,
                                       std::int32_t noReply)
{
    return ComposeFrame(FRAME_MCU, command, CFramePayload().Byte(value), commandTag, noReply);
}

std::vector<std::unique_ptr<CSendData>> BuildReadAllRequests(CAudioData &data, EReadAllKind kind)
{
    std::vector<std::unique_ptr<CSendData>> requests;
    const auto add = [&requests](CSendData *frame) { requests.emplace_back(frame); };

    add(data.BuildReadVBassFrame());
    add(data.BuildReadVocFrame());
    add(data.BuildReadFbcFrame(DEV_CH_MIC_FBC));
    if (kind != EReadAllKind::SceneRead)
        add(data.BuildQueryVolumeLimitFrame());
    if (kind == EReadAllKind::Full) {
        add(data.BuildQuerySceneNumberFrame());
        add(data.BuildIdentifyFrame());
    }
    for (const int code : {DEV_CH_MUSIC_L, DEV_CH_MIC1, DEV_CH_MIC2, DEV_CH_EFFECT})
        add(data.BuildReadMasterVolumeFrame(code));
    for (const int code : {DEV_CH_MUSIC_L, DEV_CH_MIC1, DEV_CH_MIC2}) {
        add(data.BuildReadInputEqFrame(code));
        add(data.BuildReadInputDrcFrame(code));
        add(data.BuildReadNoiseGateFrame(code));
    }
    add(data.BuildReadEffectEqFrame());
    add(data.BuildReadEffectParamsFrame());
    add(data.BuildReadEffectVolumeFrame());
    for (const int code : {DEV_CH_OUT_L, DEV_CH_OUT_R, DEV_CH_SUB}) {
        add(data.BuildReadOutputEqFrame(code));
        add(data.BuildReadOutputPhaseFrame(code));
        add(data.BuildReadOutputVolumeFrame(code));
        add(data.BuildReadOutputDelayFrame(code));
        add(data.BuildReadOutputDrcFrame(code));
        add(data.BuildReadHighPassFrame(code));
        add(data.BuildReadLowPassFrame(code));
    }
    add(data.BuildReadOutputEqFrame(DEV_CH_OTG_L));
    add(data.BuildReadInputMixFrame());
    if (kind != EReadAllKind::SceneRead)
        add(data.BuildMcuQueryFrame(MCU_VERSION));
    add(data.BuildReadOutputMixFrame());
    return requests;
}
