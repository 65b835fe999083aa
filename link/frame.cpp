/*
 * Implements the frame helpers: bulk-reply sizes from a constant table, maps from channel index to
 * channel code, the band-type translation, the checksum and the payload builder. None of them
 * keeps state beyond the constant tables.
 */
#include "link/frame.h"

#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "model/sceneimage.h"

#include <algorithm>

namespace {

struct SBulkReply
{
    std::uint8_t command;
    std::uint8_t selector;
    int records;
};

// The processor answers these reads with runs of 36-byte records; byte 1 of such a reply says
// nothing about its size.
constexpr SBulkReply BULK_REPLIES[] = {
    {DSP_EFFECT_VOLUME, EFFECT_SELECTOR, 2},
    {DSP_EFFECT_EQ, EFFECT_SELECTOR, 10},
    {DSP_EQ, DEV_CH_MUSIC_L, IN_CHANNEL_LAYOUT[IN_CH_MUSIC_L].bandRecords},
    {DSP_EQ, DEV_CH_MIC1, IN_CHANNEL_LAYOUT[IN_CH_MIC1].bandRecords},
    {DSP_EQ, DEV_CH_MIC2, IN_CHANNEL_LAYOUT[IN_CH_MIC2].bandRecords},
    {DSP_EQ, DEV_CH_OUT_L, OUT_CHANNEL_LAYOUT[OUT_CH_MAIN_L].bandRecords},
    {DSP_EQ, DEV_CH_OUT_R, OUT_CHANNEL_LAYOUT[OUT_CH_MAIN_R].bandRecords},
    {DSP_EQ, DEV_CH_SUB, OUT_CHANNEL_LAYOUT[OUT_CH_SUB].bandRecords},
    {DSP_EQ, DEV_CH_OTG_L, OUT_CHANNEL_LAYOUT[OUT_CH_OTG_L].bandRecords},
    {DSP_MIXER, MIX_INPUT, 3},
    {DSP_MIXER, MIX_OUTPUT, 6},
};

constexpr int INPUT_CODES[] = {DEV_CH_MUSIC_L, DEV_CH_MUSIC_R, DEV_CH_MIC1, DEV_CH_MIC2};
constexpr int OUTPUT_CODES[] = {DEV_CH_OUT_L, DEV_CH_OUT_R, DEV_CH_SUB, DEV_CH_OTG_L, DEV_CH_OTG_R};

} // namespace

// The first matching row wins. For example, DSP_MIXER with MIX_OUTPUT gives 6 * 36 = 216 bytes,
// while DSP_EQ with DEV_CH_OTG_R matches no row and gives 0.
int BulkReplySize(std::uint8_t command, std::uint8_t selector)
{
    for (const SBulkReply &reply : BULK_REPLIES) {
        if (reply.command == command && reply.selector == selector)
            return reply.records * BULK_RECORD_SIZE;
    }
    return 0;
}

int InputChannelCode(int channel)
{
    // The size is cast to int before the comparison, so -1 and 4 both return -1.
    return channel >= 0 && channel < int(std::size(INPUT_CODES)) ? INPUT_CODES[channel] : -1;
}

int OutputChannelCode(int channel)
{
    return channel >= 0 && channel < int(std::size(OUTPUT_CODES)) ? OUTPUT_CODES[channel] : -1;
}

// Only the two shelves are renumbered; any other value passes through unchanged.
int BandTypeCode(int filterType)
{
    switch (filterType) {
    case FILTER_LOW_SHELF:
        return EQ_CODE_LOW_SHELF;
    case FILTER_HIGH_SHELF:
        return EQ_CODE_HIGH_SHELF;
    default:
        return filterType;
    }
}

std::uint8_t FrameChecksum(const SDeviceFrame &frame, int payloadLength)
{
    // Clamping keeps the loop inside the payload array for a negative or oversized length.
    // Example: length 3, class 0xF1, command 0x0A and one payload byte 0x06 sum to 260, which
    // gives 0x04.
    const int count = std::clamp(payloadLength, 0, FRAME_PAYLOAD_CAPACITY);
    unsigned sum = frame.length + frame.frameClass + frame.command;
    for (int i = 0; i < count; ++i)
        sum += frame.payload[i];
    return std::uint8_t(sum & 0xFF);
}

CFramePayload &CFramePayload::Byte(int value)
{
    // Past 64 bytes, values are dropped silently and the reference is still returned, so chained
    // calls go on.
    if (m_size < CAPACITY)
        m_bytes[m_size++] = std::uint8_t(value & 0xFF);
    return *this;
}

CFramePayload &CFramePayload::Word(int value)
{
    // Low byte first: Word(0x1234) appends 0x34, then 0x12.
    return Byte(value).Byte(value >> 8);
}

CFramePayload &CFramePayload::Fill(int value, int count)
{
    for (int i = 0; i < count; ++i)
        Byte(value);
    return *this;
}
