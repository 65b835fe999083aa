// sim/framecodec.cpp
#include "sim/framecodec.h"

#include "sim/protocol.h"

#include <cctype>
#include <stdexcept>

namespace sim {

// Sums every byte after the start byte and before the checksum byte, modulo 256. For example,
// bytes 05 10 20 give 0x35. A frame of fewer than three bytes sums nothing and gives 0.
uint8_t FrameChecksum(std::span<const uint8_t> frame)
{
    unsigned sum = 0;
    for (std::size_t i = 1; i + 1 < frame.size(); ++i)
        sum += frame[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

Bytes EncodeFrame(uint8_t frameClass, uint8_t command, std::span<const uint8_t> payload)
{
    const std::size_t length = payload.size() + FRAME_OVERHEAD;
    // The whole frame must fit the one-byte length field.
    if (length > 255)
        throw std::length_error("frame payload too long");
    Bytes frame;
    frame.reserve(length);
    frame.push_back(START_BYTE);
    frame.push_back(static_cast<uint8_t>(length));
    frame.push_back(frameClass);
    frame.push_back(command);
    frame.insert(frame.end(), payload.begin(), payload.end());
    // This placeholder puts the frame in its final layout, so FrameChecksum, which skips the last
    // byte, sums exactly the right bytes.
    frame.push_back(0);
    frame.back() = FrameChecksum(frame);
    return frame;
}

std::string ToHex(std::span<const uint8_t> bytes)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    // Produces two uppercase digits per byte with single spaces between them and none at the end,
    // e.g. "01 AB FF".
    text.reserve(bytes.size() * 3);
    for (uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += DIGITS[b >> 4];
        text += DIGITS[b & 0x0F];
    }
    return text;
}

// Accepts only digit pairs separated by whitespace: "0A1B" fails at its third character. `out` is
// cleared first and may hold some bytes after a failure.
bool ParseHex(const std::string &text, Bytes &out)
{
    out.clear();
    std::size_t i = 0;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        if (i + 1 >= text.size())
            return false;
        const int hi = digit(text[i]);
        const int lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        if (i + 2 < text.size() && !std::isspace(static_cast<unsigned char>(text[i + 2])))
            return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
        i += 2;
    }
    return true;
}

// Bytes of a frame that is not yet complete stay held and are joined by the next Push.
std::vector<Bytes> FrameDecoder::Push(std::span<const uint8_t> bytes)
{
    m_held.insert(m_held.end(), bytes.begin(), bytes.end());
    return Extract();
}

std::vector<Bytes> FrameDecoder::DropPartial()
{
    // Drops one held byte (after Extract, the start byte of an unfinished frame) so that the scan
    // can resume past a frame that will never complete.
    if (!m_held.empty())
        Discard(1);
    return Extract();
}

void FrameDecoder::Discard(std::size_t count)
{
    m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(count));
    m_discarded += count;
}

std::vector<Bytes> FrameDecoder::Extract()
{
    std::vector<Bytes> frames;
    for (;;) {
        std::size_t skip = 0;
        while (skip < m_held.size() && m_held[skip] != START_BYTE)
            ++skip;
        if (skip > 0)
            Discard(skip);
        if (m_held.size() < 2)
            return frames;
        // The length byte counts the whole frame. A length too small to hold a frame loses only
        // its start byte, and the scan looks for the next one.
        const std::size_t length = m_held[1];
        if (length < FRAME_OVERHEAD) {
            Discard(1);
            continue;
        }
        if (m_held.size() < length)
            return frames;
        const std::span<const uint8_t> candidate(m_held.data(), length);
        // On a bad checksum only the start byte is dropped, so a start byte inside the rejected
        // bytes can still begin the next frame.
        if (FrameChecksum(candidate) != candidate.back()) {
            Discard(1);
            continue;
        }
        frames.emplace_back(candidate.begin(), candidate.end());
        m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(length));
    }
}

} // namespace sim
