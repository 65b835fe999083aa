#pragma once

// The record of one serial frame, in the layout both directions share, and the owner of a
// frame's bytes. The model holds the frame under construction (CAudioData::m_txFrame), so the
// record lives here; the link owns the vocabularies of commands and channels and everything
// that fills or reads a frame.

#include <cstdint>
#include <memory>
#include <span>

constexpr std::uint8_t FRAME_START = 0xA5;
constexpr int FRAME_OVERHEAD = 5; // start, length, class, command, checksum
constexpr int FRAME_PAYLOAD_CAPACITY = 4096;

enum EFrameClass : std::uint8_t {
    FRAME_DSP_WRITE = 0xF1,
    FRAME_DSP_READ = 0xF5,
    FRAME_DSP_REPLY = 0xF6,
    FRAME_MCU = 0xF9,
    FRAME_MCU_REPLY = 0xFA,
};

/// On the wire: start, length (L), frameClass, command, the first L - 5 payload bytes, checksum.
struct SDeviceFrame
{
    std::uint8_t start;
    std::uint8_t length;
    std::uint8_t frameClass;
    std::uint8_t command;
    std::uint8_t payload[FRAME_PAYLOAD_CAPACITY];
    std::uint8_t checksum;
};

// The bytes of one complete frame, owned. They are wiped before they are freed, whether by
// going out of scope or by being overwritten, so a password frame leaves nothing behind in
// freed memory. Move-only: a copy would be one more place a secret could stay.
class CFrameBytes
{
public:
    CFrameBytes() = default;
    /// `size` zero bytes.
    explicit CFrameBytes(int size);
    /// A copy of `bytes`.
    explicit CFrameBytes(std::span<const std::uint8_t> bytes);
    ~CFrameBytes();
    CFrameBytes(CFrameBytes &&other) noexcept;
    CFrameBytes &operator=(CFrameBytes &&other) noexcept;

    std::uint8_t *Data() const { return m_bytes.get(); }
    int Size() const { return m_size; }

private:
    void Wipe();

    std::unique_ptr<std::uint8_t[]> m_bytes;
    int m_size = 0;
};
