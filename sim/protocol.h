// sim/protocol.h
#pragma once

#include <cstddef>
#include <cstdint>

// Wire vocabulary of the processor's serial protocol, as the processor's firmware sees it.
namespace sim {

constexpr uint8_t START_BYTE = 0xA5;
constexpr std::size_t FRAME_OVERHEAD = 5; // start, length, class, command, checksum
constexpr std::size_t BULK_RECORD = 36;

// Frame classes.
constexpr uint8_t CLASS_DSP_WRITE = 0xF1;
constexpr uint8_t CLASS_DSP_READ = 0xF5;
constexpr uint8_t CLASS_DSP_REPLY = 0xF6;
constexpr uint8_t CLASS_MCU = 0xF9;
constexpr uint8_t CLASS_MCU_REPLY = 0xFA;

// DSP block numbers (same number for write, read request and reply).
enum DspBlock : uint8_t {
    BLOCK_VBASS = 0x01,
    BLOCK_EFFECT_PARAMS = 0x04,
    BLOCK_EFFECT_EQ = 0x05,
    BLOCK_EFFECT_VOLUME = 0x06,
    BLOCK_VOICE = 0x07,
    BLOCK_EQ = 0x0A,
    BLOCK_VOLUME = 0x0F,
    BLOCK_DELAY = 0x10,
    BLOCK_NOISE_GATE = 0x12,
    BLOCK_ENERGY = 0x16,
    BLOCK_PHASE = 0x1A,
    BLOCK_HIGH_PASS = 0x1B,
    BLOCK_LOW_PASS = 0x1C,
    BLOCK_FBC = 0x21,
    BLOCK_DRC = 0x29,
    BLOCK_MIXER = 0x60,
    BLOCK_DEVICE_MODE = 0xD4,
};

// Control-MCU commands.
enum McuCommand : uint8_t {
    MCU_POLL = 0x03,
    MCU_SAVE_SCENE = 0x05,
    MCU_LOAD_SCENE = 0x06,
    MCU_LOAD_FACTORY = 0x07,
    MCU_USAGE = 0x08,
    MCU_VOLUME_LIMIT = 0x2C,
    MCU_SET_BTL_MODE = 0x34,
    MCU_SET_TEMPERATURE = 0x36,
    MCU_INPUT_SOURCE = 0x55,
    MCU_SCENE_NUMBER = 0xAA,
    MCU_DELAY_LOCK = 0xAB,
    MCU_SET_PASSWORD = 0xB1,
    MCU_VERSION = 0xB2,
    MCU_BASS_ENHANCE_STATE = 0xB3,
    MCU_SET_BASS_ENHANCE = 0xB4,
    MCU_LOUDNESS_STATE = 0xB5,
    MCU_SET_LOUDNESS = 0xB6,
    MCU_IDENTIFY = 0xB9,
};

// Channel codes and selectors in payload byte 0.
enum ChannelCode : uint8_t {
    CODE_MIC1 = 0,
    CODE_MIC2 = 1,
    CODE_FBC = 3,
    CODE_DIRECT = 4,
    CODE_EFFECT = 5,
    CODE_MUSIC_L = 6,
    CODE_MUSIC_R = 7,
    CODE_OUT_L = 9,
    CODE_OUT_R = 10,
    CODE_SUB = 11,
    CODE_MIX_INPUT = 4,
    CODE_MIX_OUTPUT = 8,
    CODE_VOICE = 0x14,
    CODE_OTG_L = 16,
    CODE_OTG_R = 17,
    CODE_VBASS = 0x18,
};

// The device-kind tag with which a route-locked processor identifies itself.
constexpr uint8_t IDENTITY_ROUTE_LOCKED[2] = {0x22, 0x35};

} // namespace sim
