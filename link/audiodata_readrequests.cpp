// Read requests (class F5) and device commands (class F9). Each builder is a thin entry over
// one row of the protocol: command, payload and how the queued frame is marked.

#include "globaldefinelib/conversions.h"
#include "link/frame.h"
#include "link/senddata.h"
#include "model/audiodata.h"

#include <algorithm>

// Every read is a DSP-read frame with one selector byte and noReply 0, so under BT_NORMAL the pump
// holds it at the head. AnswersHead then acks it only with a DSP reply of the same command whose
// byte 4 echoes the selector.
std::unique_ptr<CSendData> CAudioData::BuildReadRequest(std::uint8_t command, int selector)
{
    return ComposeFrame(FRAME_DSP_READ, command, CFramePayload().Byte(selector), BT_NORMAL, 0);
}

std::unique_ptr<CSendData> CAudioData::BuildReadVBassFrame()
{
    return BuildReadRequest(DSP_VBASS, VBASS_SELECTOR);
}

std::unique_ptr<CSendData> CAudioData::BuildReadVocFrame()
{
    return BuildReadRequest(DSP_VOICE, VOICE_SELECTOR);
}

std::unique_ptr<CSendData> CAudioData::BuildReadFbcFrame(int code)
{
    return BuildReadRequest(DSP_FBC, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadMasterVolumeFrame(int code)
{
    return BuildReadRequest(DSP_VOLUME, code);
}

// The input and output EQ reads share DSP_EQ and differ only in the code the caller passes;
// DecodeBulk routes the reply by its byte 4 through ChannelBands. The delay, phase, DRC and volume
// reads pair up the same way, and their decoders route by that code.
std::unique_ptr<CSendData> CAudioData::BuildReadInputEqFrame(int code)
{
    return BuildReadRequest(DSP_EQ, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadInputDrcFrame(int code)
{
    return BuildReadRequest(DSP_DRC, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadNoiseGateFrame(int code)
{
    return BuildReadRequest(DSP_NOISE_GATE, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadEffectEqFrame()
{
    return BuildReadRequest(DSP_EFFECT_EQ, EFFECT_SELECTOR);
}

std::unique_ptr<CSendData> CAudioData::BuildReadEffectParamsFrame()
{
    return BuildReadRequest(DSP_EFFECT_PARAMS, EFFECT_SELECTOR);
}

std::unique_ptr<CSendData> CAudioData::BuildReadEffectVolumeFrame()
{
    return BuildReadRequest(DSP_EFFECT_VOLUME, EFFECT_SELECTOR);
}

std::unique_ptr<CSendData> CAudioData::BuildReadOutputEqFrame(int code)
{
    return BuildReadRequest(DSP_EQ, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadOutputPhaseFrame(int code)
{
    return BuildReadRequest(DSP_PHASE, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadOutputVolumeFrame(int code)
{
    return BuildReadRequest(DSP_VOLUME, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadOutputDelayFrame(int code)
{
    return BuildReadRequest(DSP_DELAY, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadOutputDrcFrame(int code)
{
    return BuildReadRequest(DSP_DRC, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadHighPassFrame(int code)
{
    return BuildReadRequest(DSP_HIGH_PASS, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadLowPassFrame(int code)
{
    return BuildReadRequest(DSP_LOW_PASS, code);
}

// The input and output mix reads differ only in the selector. The output mix reply is the one
// whose decoding runs CompleteRead.
std::unique_ptr<CSendData> CAudioData::BuildReadInputMixFrame()
{
    return BuildReadRequest(DSP_MIXER, MIX_INPUT);
}

std::unique_ptr<CSendData> CAudioData::BuildReadOutputMixFrame()
{
    return BuildReadRequest(DSP_MIXER, MIX_OUTPUT);
}

std::unique_ptr<CSendData> CAudioData::BuildReadEnergyFrame(int code)
{
    return BuildReadRequest(DSP_ENERGY, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadInputDelayFrame(int code)
{
    return BuildReadRequest(DSP_DELAY, code);
}

std::unique_ptr<CSendData> CAudioData::BuildReadInputPhaseFrame(int code)
{
    return BuildReadRequest(DSP_PHASE, code);
}

// The frame has two payload bytes, but AnswersHead compares only byte 4, the 0x00.
std::unique_ptr<CSendData> CAudioData::BuildRead82Frame()
{
    return ComposeFrame(FRAME_DSP_READ, DSP_CMD_82, CFramePayload().Byte(0x00).Byte(0x07),
                        BT_NORMAL, 0);
}

// With no payload, AnswersHead accepts a DSP reply of this command whatever its byte 4 holds.
std::unique_ptr<CSendData> CAudioData::BuildReadD1Frame()
{
    return ComposeFrame(FRAME_DSP_READ, DSP_CMD_D1, CFramePayload(), BT_NORMAL, 0);
}

std::unique_ptr<CSendData> CAudioData::BuildReadD4Frame()
{
    return BuildReadRequest(DSP_DEVICE_MODE, 0x00);
}

// BT_LINK_STATUS makes AwaitsReply true whatever noReply says, and AnswersHead takes any handled
// reply as the poll's answer.
std::unique_ptr<CSendData> CAudioData::BuildPollFrame()
{
    return ComposeFrame(FRAME_MCU, MCU_POLL, CFramePayload().Byte(POLL_PAYLOAD), BT_LINK_STATUS, 0);
}

// Identical to the poll except for the start byte.
std::unique_ptr<CSendData> CAudioData::BuildPollAltFrame()
{
    return ComposeFrame(FRAME_MCU, MCU_POLL, CFramePayload().Byte(POLL_PAYLOAD), BT_LINK_STATUS, 0,
                        FRAME_START_ALT);
}

std::unique_ptr<CSendData> CAudioData::BuildQueryUsageFrame()
{
    return ComposeFrame(FRAME_MCU, MCU_USAGE, CFramePayload(), BT_LINK_STATUS, 0);
}

// Scene 0 asks for the factory set with no payload, and any other number is sent as its byte.
// BT_LOAD_SCENE_DEVICE falls to the default case of AwaitsReply, so the frame is not held for an
// answer.
std::unique_ptr<CSendData> CAudioData::BuildLoadSceneFrame(int scene)
{
    if (scene == 0)
        return ComposeFrame(FRAME_MCU, MCU_LOAD_FACTORY, CFramePayload(), BT_LOAD_SCENE_DEVICE, 0);
    return ComposeFrame(FRAME_MCU, MCU_LOAD_SCENE, CFramePayload().Byte(scene),
                        BT_LOAD_SCENE_DEVICE, 0);
}

std::unique_ptr<CSendData> CAudioData::BuildSaveSceneFrame(int scene)
{
    return ComposeFrame(FRAME_MCU, MCU_SAVE_SCENE, CFramePayload().Byte(scene),
                        BT_SAVE_SCENE_DEVICE, 0);
}

std::unique_ptr<CSendData> CAudioData::BuildInputSourceFrame()
{
    return ComposeFrame(FRAME_MCU, MCU_INPUT_SOURCE, CFramePayload().Byte(GetMusicSource()),
                        BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildVolumeLimitFrame()
{
    CFramePayload p;
    // The payload has one byte per entry of m_volumeLimits; DecodeVolumeLimits reads eight such
    // bytes back from byte 4.
    for (const int value : m_volumeLimits)
        p.Byte(value);
    return ComposeFrame(FRAME_MCU, MCU_VOLUME_LIMIT, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildQueryVolumeLimitFrame()
{
    // The read-all tags it BT_CONNECT_DEVICE, which makes it wait for its answer.
    return ComposeFrame(FRAME_MCU, MCU_VOLUME_LIMIT, CFramePayload().Fill(0xFF, 2).Fill(0x09, 6),
                        BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildQuerySceneNumberFrame()
{
    return BuildMcuCommand(MCU_SCENE_NUMBER, QUERY_SELECTOR, BT_LINK_STATUS, 0);
}

// This frame is awaited (noReply 0) and is answered by an MCU-class identify frame rather than an
// MCU reply; DecodeIdentify sets g_routeLock from that answer.
std::unique_ptr<CSendData> CAudioData::BuildIdentifyFrame()
{
    return BuildMcuCommand(MCU_IDENTIFY, 0x00, BT_NORMAL, 0);
}

// The command is narrowed to its low 8 bits.
std::unique_ptr<CSendData> CAudioData::BuildMcuQueryFrame(int command)
{
    return BuildMcuCommand(std::uint8_t(command), 0x00, BT_LINK_STATUS, 0);
}

std::unique_ptr<CSendData> CAudioData::BuildPasswordFrame()
{
    CFramePayload p;
    for (const int value : m_password)
        p.Byte(value);
    // ComposeFrame copied the secret into m_txFrame as well as into the send data, and it must
    // read m_password before the wipe, hence this order. Any handled reply counts as this frame's
    // answer.
    std::unique_ptr<CSendData> frame = ComposeFrame(FRAME_MCU, MCU_SET_PASSWORD, p, BT_NORMAL, 0);
    // The frame now carries the secret; neither the model nor the work area keeps a copy.
    WipePassword();
    std::fill_n(m_txFrame.payload, m_txPayloadLength, std::uint8_t(0));
    m_txFrame.checksum = 0;
    return frame;
}

std::unique_ptr<CSendData> CAudioData::BuildLoudnessFrame()
{
    // With noReply 1 the pump does not hold these settings for an answer, unlike the
    // BT_LINK_STATUS state queries.
    return BuildMcuCommand(MCU_SET_LOUDNESS, GetLoudness(), BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildBassEnhanceFrame()
{
    return BuildMcuCommand(MCU_SET_BASS_ENHANCE, GetBassEnhance(), BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildQueryBassEnhanceFrame()
{
    return BuildMcuCommand(MCU_BASS_ENHANCE_STATE, 0x00, BT_LINK_STATUS, 0);
}

std::unique_ptr<CSendData> CAudioData::BuildQueryLoudnessFrame()
{
    return BuildMcuCommand(MCU_LOUDNESS_STATE, 0x00, BT_LINK_STATUS, 0);
}

std::unique_ptr<CSendData> CAudioData::BuildQueryDelayLockFrame()
{
    return BuildMcuCommand(MCU_DELAY_LOCK, QUERY_SELECTOR, BT_LINK_STATUS, 0);
}

std::unique_ptr<CSendData> CAudioData::BuildMcu33Frame()
{
    return BuildMcuCommand(MCU_QUERY_33, QUERY_SELECTOR, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildMcu35Frame()
{
    return BuildMcuCommand(MCU_QUERY_35, QUERY_SELECTOR, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildBtlModeFrame()
{
    // The model BTL mode and temperature threshold are converted to device codes before sending.
    return BuildMcuCommand(MCU_SET_BTL_MODE, BtlModeToDevice(GetBtlMode()), BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildTemperatureFrame()
{
    return BuildMcuCommand(MCU_SET_TEMPERATURE, TempThresholdToDevice(GetTempThreshold()),
                           BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildD2Frame()
{
    // AnswersHead matches no reply to a head of the DSP-write class, so no decoded reply acks
    // these.
    return ComposeFrame(FRAME_DSP_WRITE, DSP_CMD_D2, CFramePayload(), BT_NORMAL, 0);
}

std::unique_ptr<CSendData> CAudioData::BuildD3Frame()
{
    return ComposeFrame(FRAME_DSP_WRITE, DSP_CMD_D3, CFramePayload(), BT_NORMAL, 0);
}

// The value is narrowed to one byte. AnswersHead pairs an MCU head with an MCU reply of the same
// command, except in the poll, password and identify cases.
std::unique_ptr<CSendData> CAudioData::BuildMcuCommand(std::uint8_t command, int value,
                                                       std::int32_t commandTag,
                                                       std::int32_t noReply)
{
    return ComposeFrame(FRAME_MCU, command, CFramePayload().Byte(value), commandTag, noReply);
}
