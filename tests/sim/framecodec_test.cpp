// tests/sim/framecodec_test.cpp
#include "sim/framecodec.h"

#include "tests/sim/testsupport.h"

#include <gtest/gtest.h>

using sim::Bytes;
using sim::FrameDecoder;

namespace {

std::vector<Bytes> PushAll(FrameDecoder &decoder, const Bytes &stream, std::size_t chunk)
{
    std::vector<Bytes> frames;
    for (std::size_t pos = 0; pos < stream.size(); pos += chunk) {
        const std::size_t n = std::min(chunk, stream.size() - pos);
        for (Bytes &f : decoder.Push(std::span(stream.data() + pos, n)))
            frames.push_back(std::move(f));
    }
    return frames;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

// Every vector of the shared fixture is a well-formed frame, and the encoder rebuilds it from
// its class, command and payload: a typo in the fixture or a fault in the checksum shows here.
TEST(FrameCodec, EncoderRebuildsEveryGoldenVector)
{
    ASSERT_GT(simtest::Vectors().size(), 40u);
    for (const auto &[name, bytes] : simtest::Vectors()) {
        SCOPED_TRACE(name);
        ASSERT_GE(bytes.size(), 5u);
        EXPECT_EQ(bytes[0], 0xA5);
        EXPECT_EQ(bytes[1], bytes.size());
        EXPECT_EQ(sim::FrameChecksum(bytes), bytes.back());
        if (name.starts_with("record_"))
            continue; // records carry padding behind their fields
        const Bytes payload(bytes.begin() + 4, bytes.end() - 1);
        EXPECT_EQ(sim::ToHex(sim::EncodeFrame(bytes[2], bytes[3], payload)), sim::ToHex(bytes));
    }
}

TEST(FrameCodec, ChecksumSkipsStartByteAndWraps)
{
    const Bytes poll = simtest::Vector("request_poll");
    Bytes alt = poll;
    alt[0] = 0xA6;
    EXPECT_EQ(sim::FrameChecksum(alt), 0x08);
    EXPECT_EQ(sim::ToHex(sim::EncodeFrame(0xF9, 0x07, {})), "A5 05 F9 07 05");
    const uint8_t scene16 = 16;
    EXPECT_EQ(sim::ToHex(sim::EncodeFrame(0xF9, 0x06, std::span(&scene16, 1))),
              "A5 06 F9 06 10 15");
}

TEST(FrameCodec, ParseHexRejectsMalformedText)
{
    Bytes out;
    EXPECT_TRUE(sim::ParseHex(" a5 06  F9 ", out));
    EXPECT_EQ(out, (Bytes{0xA5, 0x06, 0xF9}));
    for (const char *bad : {"A", "A5 0", "A50", "G1", "A5 06x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(sim::ParseHex(bad, out));
    }
}

// The same stream cut into pieces of every size yields the same frames.
TEST(FrameDecoder, ReassemblesFramesFromAnyChunking)
{
    const Bytes stream =
        Concat({simtest::Vector("request_poll"), simtest::Vector("write_effect_params"),
                simtest::Vector("request_factory")});
    for (std::size_t chunk = 1; chunk <= stream.size(); ++chunk) {
        SCOPED_TRACE(chunk);
        FrameDecoder decoder;
        const auto frames = PushAll(decoder, stream, chunk);
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0], simtest::Vector("request_poll"));
        EXPECT_EQ(frames[1], simtest::Vector("write_effect_params"));
        EXPECT_EQ(frames[2], simtest::Vector("request_factory"));
        EXPECT_FALSE(decoder.HasPending());
        EXPECT_EQ(decoder.DiscardedBytes(), 0u);
    }
}

TEST(FrameDecoder, ResynchronisesAfterGarbage)
{
    const Bytes poll = simtest::Vector("request_poll");
    const Bytes usage = simtest::Vector("request_usage");
    Bytes corrupt = poll;
    corrupt.back() ^= 0x01;
    struct Case
    {
        const char *name;
        Bytes stream;
        Bytes expected;
        std::size_t discarded;
    };
    const Case cases[] = {
        {"noise before a frame", Concat({{0x00, 0x13, 0xFF}, poll}), poll, 3},
        {"bad checksum, then a frame", Concat({corrupt, usage}), usage, corrupt.size()},
        {"start byte with impossible length", Concat({{0xA5, 0x02}, poll}), poll, 2},
        // A cut-off frame swallows the next one until its checksum fails; the search then
        // restarts behind its start byte and finds the later frame intact.
        {"truncated frame, then a frame", Concat({Bytes(poll.begin(), poll.begin() + 3), usage}),
         usage, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FrameDecoder decoder;
        const auto frames = PushAll(decoder, c.stream, 1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames.back(), c.expected);
        EXPECT_EQ(decoder.DiscardedBytes(), c.discarded);
    }
}

// A partial frame whose length promises more than ever comes is dropped on request, and a good
// frame hidden inside its bytes is then found.
TEST(FrameDecoder, DropPartialUncoversFrameInsideStalledOne)
{
    const Bytes poll = simtest::Vector("request_poll");
    FrameDecoder decoder;
    EXPECT_TRUE(decoder.Push(Concat({{0xA5, 0x40}, poll})).empty());
    EXPECT_TRUE(decoder.HasPending());
    const auto frames = decoder.DropPartial();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], poll);
    EXPECT_FALSE(decoder.HasPending());
    EXPECT_EQ(decoder.DiscardedBytes(), 2u);
}
