// sim/framecodec.h
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;

/// Low 8 bits of the sum of bytes 1 to size-2: the start byte and the checksum itself are
/// not summed. `frame` must hold at least two bytes.
uint8_t FrameChecksum(std::span<const uint8_t> frame);

/// One complete frame: start, length (payload + 5), class, command, payload, checksum.
/// The payload must leave the total within 255 bytes.
Bytes EncodeFrame(uint8_t frameClass, uint8_t command, std::span<const uint8_t> payload);

/// Upper-case hex with single spaces ("A5 06 F9"); for logs and test messages.
std::string ToHex(std::span<const uint8_t> bytes);

/// Parses blank-separated hex pairs; returns false on anything else.
bool ParseHex(const std::string &text, Bytes &out);

// Reassembles the tool's frames from the byte stream of the serial line. Bytes before a
// start byte are garbage; a candidate whose length byte is impossible or whose checksum fails
// loses its start byte and the search goes on behind it, so the stream always
// resynchronises on the next good frame.
class FrameDecoder
{
public:
    /// Appends received bytes and returns every frame completed by them, in order.
    std::vector<Bytes> Push(std::span<const uint8_t> bytes);

    /// Gives up on a partial frame that stopped arriving: its start byte is dropped and the
    /// rest is searched again. Returns the frames that this uncovers.
    std::vector<Bytes> DropPartial();

    bool HasPending() const { return !m_held.empty(); }
    /// Bytes thrown away so far because they belonged to no good frame.
    std::size_t DiscardedBytes() const { return m_discarded; }

private:
    std::vector<Bytes> Extract();
    void Discard(std::size_t count);

    Bytes m_held;
    std::size_t m_discarded = 0;
};

} // namespace sim
