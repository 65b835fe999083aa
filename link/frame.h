#pragma once

// The processor's frame vocabulary: the command bytes of DSP blocks and MCU commands, the
// channel codes and selectors of payload byte 0, the fixed sizes of the bulk replies, and the
// checksum both directions share. The record itself (SDeviceFrame) lives in the model, which
// holds the frame under construction.

#include "model/deviceframe.h"

#include <array>
#include <cstdint>

/// Start byte of the second poll builder; the pump treats frames starting with it apart.
constexpr std::uint8_t FRAME_START_ALT = 0xA6;

/// Command byte of classes 0xF1 (write), 0xF5 (read request) and 0xF6 (reply): one number per
/// DSP parameter block, the same in all three.
enum EDspBlock : std::uint8_t {
    DSP_VBASS = 0x01,
    DSP_EFFECT_PARAMS = 0x04,
    DSP_EFFECT_EQ = 0x05,
    DSP_EFFECT_VOLUME = 0x06,
    DSP_VOICE = 0x07,
    DSP_EQ = 0x0A,
    DSP_VOLUME = 0x0F,
    DSP_DELAY = 0x10,
    DSP_NOISE_GATE = 0x12,
    DSP_ENERGY = 0x16,
    DSP_PHASE = 0x1A,
    DSP_HIGH_PASS = 0x1B,
    DSP_LOW_PASS = 0x1C,
    DSP_FBC = 0x21,
    DSP_DRC = 0x29,
    DSP_MIXER = 0x60,
    DSP_CMD_82 = 0x82,
    DSP_CMD_D1 = 0xD1,
    DSP_CMD_D2 = 0xD2,
    DSP_CMD_D3 = 0xD3,
    DSP_DEVICE_MODE = 0xD4,
    DSP_SOURCE_SELECT = 0xD9, // + music source 0..3
    DSP_EQ_BYPASS = 0xE0,
};

/// Command byte of classes 0xF9 (MCU command) and 0xFA (MCU answer).
enum EMcuCommand : std::uint8_t {
    MCU_POLL = 0x03,
    MCU_SAVE_SCENE = 0x05,
    MCU_LOAD_SCENE = 0x06,
    MCU_LOAD_FACTORY = 0x07,
    MCU_USAGE = 0x08,
    MCU_VOLUME_LIMIT = 0x2C,
    MCU_QUERY_33 = 0x33,
    MCU_SET_BTL_MODE = 0x34,
    MCU_QUERY_35 = 0x35,
    MCU_SET_TEMPERATURE = 0x36,
    MCU_INPUT_SOURCE = 0x55,
    MCU_SCENE_NUMBER = 0xAA,
    MCU_DELAY_LOCK = 0xAB,
    MCU_PASSWORD_REPORT = 0xB0,
    MCU_SET_PASSWORD = 0xB1,
    MCU_VERSION = 0xB2,
    MCU_BASS_ENHANCE_STATE = 0xB3,
    MCU_SET_BASS_ENHANCE = 0xB4,
    MCU_LOUDNESS_STATE = 0xB5,
    MCU_SET_LOUDNESS = 0xB6,
    MCU_IDENTIFY = 0xB9,
};

/// Channel code in payload byte 0 of the channel-addressed DSP frames; the six masters use
/// the same codes (music 6 and 7, microphones 0 and 1, effect 5, direct 4).
enum EDeviceChannel : std::uint8_t {
    DEV_CH_MIC1 = 0,
    DEV_CH_MIC2 = 1,
    DEV_CH_MIC_FBC = 3,
    DEV_CH_DIRECT = 4,
    DEV_CH_EFFECT = 5,
    DEV_CH_MUSIC_L = 6,
    DEV_CH_MUSIC_R = 7,
    DEV_CH_OUT_L = 9,
    DEV_CH_OUT_R = 10,
    DEV_CH_SUB = 11,
    DEV_CH_OTG_L = 16,
    DEV_CH_OTG_R = 17,
};

// Selectors of payload byte 0 that are not channel codes.
constexpr std::uint8_t VBASS_SELECTOR = 0x18; // DSP_VBASS
constexpr std::uint8_t VOICE_SELECTOR = 0x14; // DSP_VOICE
constexpr std::uint8_t EFFECT_SELECTOR = 5;   // DSP_EFFECT_PARAMS, _EQ, _VOLUME
constexpr std::uint8_t MIX_INPUT = 4;         // DSP_MIXER: microphones' direct and effect rows
constexpr std::uint8_t MIX_OUTPUT = 8;        // DSP_MIXER: route levels of the outputs
constexpr std::uint8_t POLL_PAYLOAD = 0x06;   // MCU_POLL
constexpr std::uint8_t QUERY_SELECTOR = 0xFF; // MCU_SCENE_NUMBER and the other FF queries

// Effect number in payload byte 1 or 3 of the effect frames.
constexpr std::uint8_t EFFECT_ECHO = 0;
constexpr std::uint8_t EFFECT_REVERB = 1;

/// Device-kind tag of the identify answer (F9 B9, payload 0 and 1) that locks the routing.
constexpr std::array<std::uint8_t, 2> DEVICE_KIND_ROUTE_LOCKED = {0x22, 0x35};

/// Record size of the bulk replies (EQ, effect EQ, effect volume, mixer).
constexpr int BULK_RECORD_SIZE = 36;

/// Total length in bytes of the bulk reply with this command and byte 4, or 0 when such a
/// reply is a single frame whose length is its byte 1.
int BulkReplySize(std::uint8_t command, std::uint8_t selector);

/// Channel code of input channel 0..3 (EInputChannel), -1 for the idle slots and beyond.
int InputChannelCode(int channel);
/// Channel code of output channel 0..4 (EOutputChannel), -1 for the idle slots and beyond.
int OutputChannelCode(int channel);

/// Band type code on the wire for a FilterType: shelves become 6 and 7, every other type is
/// sent as its own number.
int BandTypeCode(int filterType);

/// Low 8 bits of the sum of length, class, command and the first payloadLength payload bytes;
/// the start byte never enters it. payloadLength is limited to the payload area.
std::uint8_t FrameChecksum(const SDeviceFrame &frame, int payloadLength);

/// Builds a payload of byte and little-endian 16-bit fields; values keep their low bits.
/// Longer than any frame the tool sends; bytes past the capacity are dropped.
class CFramePayload
{
public:
    static constexpr int CAPACITY = 64;

    CFramePayload &Byte(int value);
    CFramePayload &Word(int value);
    CFramePayload &Fill(int value, int count);

    const std::uint8_t *Data() const { return m_bytes.data(); }
    int Size() const { return m_size; }

private:
    std::array<std::uint8_t, CAPACITY> m_bytes{};
    int m_size = 0;
};
