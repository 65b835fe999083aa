// Frame builders against the processor's byte layouts: each case sets the model (and where a
// builder reads it, the image or the mode flags) and expects the exact frame and its marking.

#include "link/frame.h"
#include "link/readrequests.h"
#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/audioreverbdata.h"
#include "model/filter.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "testpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Formats bytes as upper-case two-digit pairs joined by single spaces, with no leading space.
// Length 0 gives "". This is the format of the cases' expected strings and of the normalised
// fixture lines. digits holds a space, two digits and the terminator.
std::string Hex(const std::uint8_t *bytes, int length)
{
    std::string text;
    for (int i = 0; i < length; ++i) {
        char digits[4];
        std::snprintf(digits, sizeof digits, i == 0 ? "%02X" : " %02X", bytes[i]);
        text += digits;
    }
    return text;
}

// Formats exactly GetLength bytes. In the expected frames the second byte equals that whole
// length: "A5 06 F5 01 18 14" is 6 bytes, and the input matrix frame is 0x1A = 26 bytes.
std::string Hex(const CSendData &frame)
{
    return Hex(frame.GetData(), frame.GetLength());
}

CAudioInData &In(CAudioData &d, int ch)
{
    return *d.GetInData(ch);
}

CAudioOutData &Out(CAudioData &d, int ch)
{
    return *d.GetOutData(ch);
}

// Writes raw model values: the gain and Q indices go in as indices. The expected frames then show
// how each builder encodes them.
void SetBand(CFilter &band, int enable, int type, int freq, int gainIndex, int qIndex)
{
    band.SetEnable(enable);
    band.SetType(type);
    band.SetFreq(freq);
    band.SetGain(gainIndex);
    band.SetQ(qIndex);
}

void SetInputComp(CAudioInData &ch, int on, int attack, int release, int threshold, int ratio,
                  int knee)
{
    ch.SetCompOn(on);
    ch.SetCompAttack(attack);
    ch.SetCompRelease(release);
    ch.SetCompThreshold(threshold);
    ch.SetCompRatio(ratio);
    ch.SetCompKnee(knee);
}

void SetOutputComp(CAudioOutData &ch, int on, int attack, int release, int threshold, int ratio,
                   int knee)
{
    ch.SetCompOn(on);
    ch.SetCompAttack(attack);
    ch.SetCompRelease(release);
    ch.SetCompThreshold(threshold);
    ch.SetCompRatio(ratio);
    ch.SetCompKnee(knee);
}

// Writes a scene-image EQ record directly, with values the builders send unchanged. The cases use
// record band + 1 for builder band n: band 7 reads bands[8], and output band 10 reads bands[11].
void SetImageBand(SEqBandRecord &record, int gain, int freq, int q, int type)
{
    record.gain = gain;
    record.freq = freq;
    record.q = q;
    record.type = type;
}

// One builder check: a setup on a fresh model, the builder, and the expected hex. By default a
// frame is tagged BT_NORMAL and sent without waiting for a reply (noReply 1).
struct SBuilderCase
{
    const char *name;
    std::function<void(CAudioData &)> setUp;
    std::function<std::unique_ptr<CSendData>(CAudioData &)> build;
    const char *bytes;
    int tag = BT_NORMAL;
    int noReply = 1;
};

// Setup for builders that need only the default model.
const auto NOTHING = [](CAudioData &) {};
constexpr int NONE = 0; // no-reply flag left clear

class FrameBuilders : public ::testing::Test
{
protected:
    // Runs once, before any test of the suite builds a model.
    static void SetUpTestSuite() { FillDefaultEqFreqs(); }

    void SetUp() override { Reset(); }
    // Every test runs with g_fbcBaseFlag at 0 (see Reset). Afterwards it is set back to 1 for
    // whatever runs next.
    void TearDown() override { g_fbcBaseFlag = 1; }

    // Resets every global the builders read. All masters are in step mode (0), all outputs in 0.1
    // dB mode (1), the FBC base is 0, the scene image is zeroed, and the model is new.
    void Reset()
    {
        std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 0);
        std::fill(std::begin(g_outputDbMode), std::end(g_outputDbMode), 1);
        g_fbcBaseFlag = 0;
        g_sceneImage = SSceneImage{};
        m_data = std::make_unique<CAudioData>();
    }

    // Each case starts from Reset, so one case's setup cannot change another's frame. Apart from
    // the bytes, the test checks the tag and reply flag, and that each new frame is pending with
    // sequence 0.
    void Check(const std::vector<SBuilderCase> &cases)
    {
        for (const SBuilderCase &c : cases) {
            SCOPED_TRACE(c.name);
            Reset();
            c.setUp(*m_data);
            const std::unique_ptr<CSendData> frame(c.build(*m_data));
            // A null frame makes ASSERT return from Check. The cases after it in the same list are
            // then not run.
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(Hex(*frame), c.bytes);
            EXPECT_EQ(frame->GetCommandTag(), c.tag);
            EXPECT_EQ(frame->GetNoReply(), c.noReply);
            EXPECT_EQ(frame->GetSendPending(), 1);
            EXPECT_EQ(frame->GetSequence(), 0);
        }
    }

    std::unique_ptr<CAudioData> m_data;
};

// The checksum is the low byte of the sum from the length byte to the last payload byte. The start
// byte is left out, so the two start values give the same result. Check against a frame below:
// 0x06 + 0xF5 + 0x01 + 0x18 = 0x114, which gives 0x14.
TEST(FrameFormat, ChecksumSumsLengthToLastPayloadByteOnly)
{
    SDeviceFrame frame{};
    frame.start = FRAME_START;
    frame.length = 6;
    frame.frameClass = FRAME_MCU;
    frame.command = MCU_POLL;
    frame.payload[0] = POLL_PAYLOAD;
    frame.payload[1] = 0x77; // beyond the payload length: never summed
    EXPECT_EQ(FrameChecksum(frame, 1), 0x08);
    frame.start = FRAME_START_ALT;
    EXPECT_EQ(FrameChecksum(frame, 1), 0x08);
    EXPECT_EQ(FrameChecksum(frame, 0), 0x02); // wraps at 256: 0x06 + 0xF9 + 0x03
}

// Selector pairs that answer with one bulk reply have a fixed byte size. 0 marks pairs that answer
// frame by frame instead.
TEST(FrameFormat, BulkRepliesHaveFixedSizes)
{
    struct
    {
        std::uint8_t command;
        std::uint8_t selector;
        int size;
    } const cases[] = {
        {DSP_EFFECT_VOLUME, 5, 72},
        {DSP_EFFECT_EQ, 5, 360},
        {DSP_EQ, 6, 432},
        {DSP_EQ, 0, 612},
        {DSP_EQ, 1, 612},
        {DSP_EQ, 9, 1188},
        {DSP_EQ, 10, 1188},
        {DSP_EQ, 11, 252},
        {DSP_EQ, 16, 324},
        {DSP_MIXER, 4, 108},
        {DSP_MIXER, 8, 216},
        // Single frames: music right has no bulk entry, the other blocks answer singly.
        {DSP_EQ, 7, 0},
        {DSP_EQ, 17, 0},
        {DSP_DRC, 9, 0},
        {DSP_EFFECT_PARAMS, 5, 0},
        {DSP_VOLUME, 6, 0},
        {DSP_MIXER, 5, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.command) << "/" << int(c.selector));
        EXPECT_EQ(BulkReplySize(c.command, c.selector), c.size);
    }
}

// Model channels map to device codes. Inputs 4 and 5 and output 5 have no code, and neither does
// -1. These codes are the channel byte in the EQ, DRC and volume frames below: mic 1 (input 2) is
// 00 and the fifth output is 0x11 = 17.
TEST(FrameFormat, ChannelCodesOfModelChannels)
{
    const int inputs[] = {6, 7, 0, 1, -1, -1};
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_EQ(InputChannelCode(ch), inputs[ch]) << ch;
    const int outputs[] = {9, 10, 11, 16, 17, -1};
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_EQ(OutputChannelCode(ch), outputs[ch]) << ch;
    EXPECT_EQ(InputChannelCode(-1), -1);
}

TEST_F(FrameBuilders, ReadRequests)
{
    const int N = NONE;
    // Read requests all wait for a reply (NONE). An input DRC read and an output DRC read of code
    // 9 produce the same frame, because only the code goes into the payload.
    Check({
        {"VBass", NOTHING, [](CAudioData &d) { return d.BuildReadVBassFrame(); },
         "A5 06 F5 01 18 14", BT_NORMAL, N},
        {"voice", NOTHING, [](CAudioData &d) { return d.BuildReadVocFrame(); }, "A5 06 F5 07 14 16",
         BT_NORMAL, N},
        {"music master", NOTHING, [](CAudioData &d) { return d.BuildReadMasterVolumeFrame(6); },
         "A5 06 F5 0F 06 10", BT_NORMAL, N},
        {"output mixer", NOTHING, [](CAudioData &d) { return d.BuildReadOutputMixFrame(); },
         "A5 06 F5 60 08 63", BT_NORMAL, N},
        {"input DRC twin", NOTHING, [](CAudioData &d) { return d.BuildReadInputDrcFrame(9); },
         "A5 06 F5 29 09 2D", BT_NORMAL, N},
        {"output DRC", NOTHING, [](CAudioData &d) { return d.BuildReadOutputDrcFrame(9); },
         "A5 06 F5 29 09 2D", BT_NORMAL, N},
        {"energy", NOTHING, [](CAudioData &d) { return d.BuildReadEnergyFrame(9); },
         "A5 06 F5 16 09 1A", BT_NORMAL, N},
        {"82: two payload bytes", NOTHING, [](CAudioData &d) { return d.BuildRead82Frame(); },
         "A5 07 F5 82 00 07 85", BT_NORMAL, N},
        {"D1: no payload", NOTHING, [](CAudioData &d) { return d.BuildReadD1Frame(); },
         "A5 05 F5 D1 CB", BT_NORMAL, N},
        {"D4", NOTHING, [](CAudioData &d) { return d.BuildReadD4Frame(); }, "A5 06 F5 D4 00 CF",
         BT_NORMAL, N},
    });
}

TEST_F(FrameBuilders, DeviceCommands)
{
    const int N = NONE;
    // Polls and queries are tagged BT_LINK_STATUS, and scene load and save carry their own tags.
    // Writes that go without waiting have flag 1. The password frame, like the queries, waits.
    // Scene 16 goes out as 0x10. A volume limit of 300 is cut to its low byte: 300 - 256 = 44 =
    // 0x2C.
    Check({
        {"status poll", NOTHING, [](CAudioData &d) { return d.BuildPollFrame(); },
         "A5 06 F9 03 06 08", BT_LINK_STATUS, N},
        {"second poll start byte", NOTHING, [](CAudioData &d) { return d.BuildPollAltFrame(); },
         "A6 06 F9 03 06 08", BT_LINK_STATUS, N},
        {"usage query", NOTHING, [](CAudioData &d) { return d.BuildQueryUsageFrame(); },
         "A5 05 F9 08 06", BT_LINK_STATUS, N},
        {"factory settings", NOTHING, [](CAudioData &d) { return d.BuildLoadSceneFrame(0); },
         "A5 05 F9 07 05", BT_LOAD_SCENE_DEVICE, N},
        {"load scene 1", NOTHING, [](CAudioData &d) { return d.BuildLoadSceneFrame(1); },
         "A5 06 F9 06 01 06", BT_LOAD_SCENE_DEVICE, N},
        {"load scene 16", NOTHING, [](CAudioData &d) { return d.BuildLoadSceneFrame(16); },
         "A5 06 F9 06 10 15", BT_LOAD_SCENE_DEVICE, N},
        {"save scene 3", NOTHING, [](CAudioData &d) { return d.BuildSaveSceneFrame(3); },
         "A5 06 F9 05 03 07", BT_SAVE_SCENE_DEVICE, N},
        {"volume-limit query", NOTHING,
         [](CAudioData &d) { return d.BuildQueryVolumeLimitFrame(); },
         "A5 0D F9 2C FF FF 09 09 09 09 09 09 66", BT_NORMAL, 1},
        {"volume limits, 300 as its low byte",
         [](CAudioData &d) { d.SetVolumeLimits(300, 160, 0, 100, 50, 60, 70, 80); },
         [](CAudioData &d) { return d.BuildVolumeLimitFrame(); },
         "A5 0D F9 2C 2C A0 00 64 32 3C 46 50 66", BT_NORMAL, 1},
        {"scene number query", NOTHING,
         [](CAudioData &d) { return d.BuildQuerySceneNumberFrame(); }, "A5 06 F9 AA FF A8",
         BT_LINK_STATUS, N},
        {"identify", NOTHING, [](CAudioData &d) { return d.BuildIdentifyFrame(); },
         "A5 06 F9 B9 00 B8", BT_NORMAL, N},
        {"MCU version", NOTHING, [](CAudioData &d) { return d.BuildMcuQueryFrame(MCU_VERSION); },
         "A5 06 F9 B2 00 B1", BT_LINK_STATUS, N},
        {"input source", [](CAudioData &d) { d.SetMusicSource(9); },
         [](CAudioData &d) { return d.BuildInputSourceFrame(); }, "A5 06 F9 55 09 5D", BT_NORMAL,
         1},
        {"password waits for a reply", [](CAudioData &d) { d.SetPassword(0x12, 0x34, 0xAB, 0xCD); },
         [](CAudioData &d) { return d.BuildPasswordFrame(); }, "A5 09 F9 B1 12 34 AB CD 71",
         BT_NORMAL, N},
        {"loudness absent", [](CAudioData &d) { d.SetLoudness(255); },
         [](CAudioData &d) { return d.BuildLoudnessFrame(); }, "A5 06 F9 B6 FF B4", BT_NORMAL, 1},
        {"bass enhance", [](CAudioData &d) { d.SetBassEnhance(1); },
         [](CAudioData &d) { return d.BuildBassEnhanceFrame(); }, "A5 06 F9 B4 01 B4", BT_NORMAL,
         1},
        {"bass-enhance query", NOTHING,
         [](CAudioData &d) { return d.BuildQueryBassEnhanceFrame(); }, "A5 06 F9 B3 00 B2",
         BT_LINK_STATUS, N},
        {"loudness query", NOTHING, [](CAudioData &d) { return d.BuildQueryLoudnessFrame(); },
         "A5 06 F9 B5 00 B4", BT_LINK_STATUS, N},
        {"delay-lock query", NOTHING, [](CAudioData &d) { return d.BuildQueryDelayLockFrame(); },
         "A5 06 F9 AB FF A9", BT_LINK_STATUS, N},
        {"33", NOTHING, [](CAudioData &d) { return d.BuildMcu33Frame(); }, "A5 06 F9 33 FF 31",
         BT_NORMAL, 1},
        {"35", NOTHING, [](CAudioData &d) { return d.BuildMcu35Frame(); }, "A5 06 F9 35 FF 33",
         BT_NORMAL, 1},
        {"BTL mode 1", [](CAudioData &d) { d.SetBtlMode(1); },
         [](CAudioData &d) { return d.BuildBtlModeFrame(); }, "A5 06 F9 34 06 39", BT_NORMAL, 1},
        {"temperature index 0", [](CAudioData &d) { d.SetTempThreshold(0); },
         [](CAudioData &d) { return d.BuildTemperatureFrame(); }, "A5 06 F9 36 54 89", BT_NORMAL,
         1},
        {"temperature index 9 is 78 degrees", [](CAudioData &d) { d.SetTempThreshold(9); },
         [](CAudioData &d) { return d.BuildTemperatureFrame(); }, "A5 06 F9 36 4E 83", BT_NORMAL,
         1},
        {"D2", NOTHING, [](CAudioData &d) { return d.BuildD2Frame(); }, "A5 05 F1 D2 C8", BT_NORMAL,
         N},
        {"D3", NOTHING, [](CAudioData &d) { return d.BuildD3Frame(); }, "A5 05 F1 D3 C9", BT_NORMAL,
         N},
    });
}

TEST_F(FrameBuilders, ChannelWrites)
{
    // In the EQ frames, the channel byte follows the channel code and the band byte is band + 1
    // (band 6 goes out as 07). Frequency is little-endian: 1000 = E8 03. The model's gain index
    // 240 becomes 00 64 (0x6400 = 25600) and its Q index 10 becomes 64 00 (100). The type byte
    // comes last.
    Check({
        {"mic 1 band 0",
         [](CAudioData &d) { SetBand(*In(d, 2).GetBand(0), 1, FILTER_PEQ, 1000, 240, 10); },
         [](CAudioData &d) { return d.BuildInputEqFrame(2, 0); },
         "A5 10 F1 0A 00 01 01 01 00 64 E8 03 64 00 00 C1"},
        {"notch type goes out as its own number",
         [](CAudioData &d) { SetBand(*In(d, 2).GetBand(0), 1, FILTER_NOTCH, 1000, 240, 10); },
         [](CAudioData &d) { return d.BuildInputEqFrame(2, 0); },
         "A5 10 F1 0A 00 01 01 01 00 64 E8 03 64 00 03 C4"},
        {"music band 6 disabled, from the model",
         [](CAudioData &d) { SetBand(*In(d, 0).GetBand(6), 0, FILTER_LOW_SHELF, 5000, 300, 20); },
         [](CAudioData &d) { return d.BuildInputEqFrame(0, 6); },
         "A5 10 F1 0A 06 01 00 07 58 66 88 13 C8 00 06 40"},
        {"music band 7 disabled in the model goes out enabled from the image",
         [](CAudioData &d) {
             // The model band is disabled, but the frame carries enable 01 and the image record's
             // values unchanged: 26000 = 90 65 and 8000 = 40 1F.
             In(d, 0).GetBand(7)->SetEnable(0);
             SetImageBand(g_sceneImage.in[0].bands[8], 26000, 8000, 200, 7);
         },
         [](CAudioData &d) { return d.BuildInputEqFrame(0, 7); },
         "A5 10 F1 0A 06 01 01 08 90 65 40 1F C8 00 07 3E"},
        // Where the model's bands end and the image's begin, on both sides of each limit.
        {"mic 1 band 11 disabled, from the model",
         [](CAudioData &d) { SetBand(*In(d, 2).GetBand(11), 0, FILTER_PEQ, 2000, 200, 30); },
         [](CAudioData &d) { return d.BuildInputEqFrame(2, 11); },
         "A5 10 F1 0A 00 01 00 0C 70 62 D0 07 2C 01 00 EE"},
        {"mic 2 band 12 disabled in the model goes out enabled from the image",
         [](CAudioData &d) {
             // Same rule on the second microphone: band 12 comes from the image. The mic 1 band 11
             // case before it still comes from the model.
             In(d, 3).GetBand(12)->SetEnable(0);
             SetImageBand(g_sceneImage.in[3].bands[13], 24000, 10000, 150, 6);
         },
         [](CAudioData &d) { return d.BuildInputEqFrame(3, 12); },
         "A5 10 F1 0A 01 01 01 0D C0 5D 10 27 96 00 06 0B"},
        {"main right band 9 disabled, from the model",
         [](CAudioData &d) { SetBand(*Out(d, 1).GetBand(9), 0, FILTER_PEQ, 16000, 240, 10); },
         [](CAudioData &d) { return d.BuildOutputEqFrame(1, 9); },
         "A5 10 F1 0A 0A 01 00 0A 00 64 80 3E 64 00 00 A6"},
        {"sub band 4 disabled, from the model",
         [](CAudioData &d) { SetBand(*Out(d, 2).GetBand(4), 0, FILTER_LOW_SHELF, 400, 260, 20); },
         [](CAudioData &d) { return d.BuildOutputEqFrame(2, 4); },
         "A5 10 F1 0A 0B 01 00 05 C8 64 90 01 C8 00 06 A7"},
        {"sub band 5 from the image, never its crossover section",
         [](CAudioData &) { SetImageBand(g_sceneImage.out[2].bands[6], 25000, 150, 70, 7); },
         [](CAudioData &d) { return d.BuildOutputEqFrame(2, 5); },
         "A5 10 F1 0A 0B 01 01 06 A8 61 96 00 46 00 07 0A"},
        {"main left band 10 from the image",
         [](CAudioData &) { SetImageBand(g_sceneImage.out[0].bands[11], 24600, 12000, 300, 0); },
         [](CAudioData &d) { return d.BuildOutputEqFrame(0, 10); },
         "A5 10 F1 0A 09 01 01 0B 18 60 E0 2E 2C 01 00 D4"},
        {"OTG right band 6 from the model, code 17",
         [](CAudioData &d) { SetBand(*Out(d, 4).GetBand(6), 1, FILTER_PEQ, 3000, 240, 10); },
         [](CAudioData &d) { return d.BuildOutputEqFrame(4, 6); },
         "A5 10 F1 0A 11 01 01 07 00 64 B8 0B 64 00 00 B0"},
        {"main left compressor",
         [](CAudioData &d) { SetOutputComp(Out(d, 0), 1, 10, 100, -20, 1, 0); },
         [](CAudioData &d) { return d.BuildOutputDrcFrame(0); },
         "A5 10 F1 29 09 01 0A 00 64 00 36 01 0A 00 00 E3"},
        {"music compressor threshold 0 dB",
         [](CAudioData &d) { SetInputComp(In(d, 0), 1, 5, 50, 0, 4, 3); },
         [](CAudioData &d) { return d.BuildInputDrcFrame(0); },
         "A5 10 F1 29 06 01 05 00 32 00 6E 00 28 00 03 01"},
        {"sub compressor threshold -96 dB",
         [](CAudioData &d) { SetOutputComp(Out(d, 2), 0, 1, 1, -96, 100, 30); },
         [](CAudioData &d) { return d.BuildOutputDrcFrame(2); },
         "A5 10 F1 29 0B 00 01 00 01 00 2E 04 E8 03 1E 72"},
        {"music noise gate",
         [](CAudioData &d) {
             // Hold 200 goes out as C8 00, and attack 10 and release 20 as 0A 00 and 14 00. Both
             // levels of -40 go out as 28.
             CAudioInData &ch = In(d, 0);
             ch.SetGateOn(1);
             ch.SetGateHold(200);
             ch.SetGateAttack(10);
             ch.SetGateRelease(20);
             ch.SetGateStartLevel(-40);
             ch.SetGateEndLevel(-40);
         },
         [](CAudioData &d) { return d.BuildNoiseGateFrame(0); },
         "A5 0F F1 12 06 01 C8 00 0A 00 14 00 28 28 4F"},
        {"main left at 0 dB",
         [](CAudioData &d) {
             // Output level 900 goes out as D0 07 = 2000 and 1000 as 34 08 = 2100. Both are the
             // level + 1100, like the masters in 0.1 dB mode.
             Out(d, 0).SetMute(0);
             Out(d, 0).SetVolume(900);
         },
         [](CAudioData &d) { return d.BuildOutputVolumeFrame(0); },
         "A5 0B F1 0F 09 01 00 01 D0 07 ED"},
        {"main left at volume 1000",
         [](CAudioData &d) {
             Out(d, 0).SetMute(0);
             Out(d, 0).SetVolume(1000);
         },
         [](CAudioData &d) { return d.BuildOutputVolumeFrame(0); },
         "A5 0B F1 0F 09 01 00 01 34 08 52"},
        {"OTG right muted, in 0.1 dB whatever the output mode",
         [](CAudioData &d) {
             // Output 4 is set to step mode here, yet its frame still carries D0 07. The output
             // volume builder does not switch on g_outputDbMode. The mute byte is 01.
             Out(d, 4).SetMute(1);
             Out(d, 4).SetVolume(900);
             g_outputDbMode[4] = 0;
         },
         [](CAudioData &d) { return d.BuildOutputVolumeFrame(4); },
         "A5 0B F1 0F 11 01 01 01 D0 07 F6"},
        {"main right delay", [](CAudioData &d) { Out(d, 1).SetDelay(300); },
         [](CAudioData &d) { return d.BuildOutputDelayFrame(1); }, "A5 09 F1 10 0A 01 2C 01 42"},
        {"sub phase set", [](CAudioData &d) { Out(d, 2).SetPhase(1); },
         [](CAudioData &d) { return d.BuildOutputPhaseFrame(2); }, "A5 08 F1 1A 0B 01 B4 D3"},
        {"main left phase clear", [](CAudioData &d) { Out(d, 0).SetPhase(0); },
         [](CAudioData &d) { return d.BuildOutputPhaseFrame(0); }, "A5 08 F1 1A 09 00 00 1C"},
        {"main left high-pass, Butterworth slope 3",
         [](CAudioData &d) {
             // Family and slope go out as one byte (17 here), and the frequency as a little-endian
             // pair: 80 = 50 00.
             CFilter &hp = *Out(d, 0).GetCrossoverHp();
             hp.SetXoverEnable(1);
             hp.SetXoverFamily(XOVER_BUTTERWORTH);
             hp.SetXoverSlope(3);
             hp.SetXoverFreq(80);
         },
         [](CAudioData &d) { return d.BuildOutputHighPassFrame(0); },
         "A5 0A F1 1B 09 01 17 50 00 87"},
        {"sub low-pass, Linkwitz-Riley slope 1",
         [](CAudioData &d) {
             // Linkwitz-Riley slope 1 gives 22, and 120 Hz goes out as 78 00.
             CFilter &lp = *Out(d, 2).GetCrossoverLp();
             lp.SetXoverEnable(1);
             lp.SetXoverFamily(XOVER_LINKWITZ_RILEY);
             lp.SetXoverSlope(1);
             lp.SetXoverFreq(120);
         },
         [](CAudioData &d) { return d.BuildOutputLowPassFrame(2); },
         "A5 0A F1 1C 0B 01 22 78 00 BD"},
        {"a family and slope the encoder rejects go out as code 0",
         [](CAudioData &d) {
             // The encoder rejects this pair, so its byte is 00, while enable and frequency (100 =
             // 64 00) still go out.
             CFilter &hp = *Out(d, 0).GetCrossoverHp();
             hp.SetXoverEnable(1);
             hp.SetXoverFamily(XOVER_LINKWITZ_RILEY);
             hp.SetXoverSlope(5);
             hp.SetXoverFreq(100);
         },
         [](CAudioData &d) { return d.BuildOutputHighPassFrame(0); },
         "A5 0A F1 1B 09 01 00 64 00 84"},
        {"OTG left route levels go out in row 4",
         [](CAudioData &d) {
             // The frame carries output 3's levels as row 04, in the order mic 1, mic 2, effect L,
             // effect R, music L, music R: 64 64 32 32 00 00.
             CAudioOutData &ch = Out(d, 3);
             ch.SetRouteMic1(100);
             ch.SetRouteMic2(100);
             ch.SetRouteEffectL(50);
             ch.SetRouteEffectR(50);
             ch.SetRouteMusicL(0);
             ch.SetRouteMusicR(0);
         },
         [](CAudioData &d) { return d.BuildOutputMixFrame(3); },
         "A5 14 F1 60 08 04 06 64 64 32 32 00 00 64 64 64 64 64 64 FB"},
        {"direct mix, selector 3 is row 1",
         [](CAudioData &d) {
             // Selector 3 writes row 01 with only mic 2's level (70 = 0x46) and 00 in mic 1's
             // slot. Selector 2 below writes row 00 with mic 1's 30 = 0x1E.
             In(d, 2).SetDirectVolume(30);
             In(d, 3).SetDirectVolume(70);
         },
         [](CAudioData &d) { return d.BuildMicDirectMixFrame(3); },
         "A5 14 F1 60 04 01 03 00 46 64 64 64 64 64 64 64 64 64 64 9B"},
        {"direct mix, selector 2 is row 0",
         [](CAudioData &d) {
             In(d, 2).SetDirectVolume(30);
             In(d, 3).SetDirectVolume(70);
         },
         [](CAudioData &d) { return d.BuildMicDirectMixFrame(2); },
         "A5 14 F1 60 04 00 03 1E 00 64 64 64 64 64 64 64 64 64 64 72"},
        {"effect mix, both microphones in row 2",
         [](CAudioData &d) {
             // One frame, row 02, carries both microphones' effect levels: 20 = 0x14 and 40 =
             // 0x28.
             In(d, 2).SetEffectVolume(20);
             In(d, 3).SetEffectVolume(40);
         },
         [](CAudioData &d) { return d.BuildMicEffectMixFrame(); },
         "A5 14 F1 60 04 02 03 14 28 64 64 64 64 64 64 64 64 64 64 92"},
    });
}

TEST_F(FrameBuilders, EffectAndDeviceWrites)
{
    // Returns a setup for echo band 0 with only the enable flag varied. The two frames differ only
    // in the enable byte and the checksum (66 against 65).
    const auto echoBand0 = [](int enable) {
        return [enable](CAudioData &d) {
            SetBand(*d.GetEcho()->GetBand(0), enable, FILTER_PEQ, 400, 240, 10);
        };
    };
    // Sets the music-left master and its own g_volumeDbMode entry: 0 for step mode, 1 for 0.1 dB
    // mode.
    const auto masters = [](int volume, int dbMode) {
        return [volume, dbMode](CAudioData &d) {
            d.SetMusicVolumeL(volume);
            g_volumeDbMode[0] = dbMode;
        };
    };
    // FBC setup: the image header's gain of 100 goes out as 64. The mode-2 frames show that the
    // base flag changes only the byte after it (8C with base 0, 28 with base set). Mode 0 sends C8
    // either way, and mode 5 goes out as 05 in both of its bytes.
    const auto fbc = [](int mode, int base) {
        return [mode, base](CAudioData &d) {
            d.SetFbcMode(mode);
            g_sceneImage.header.ffs_gain = 100;
            g_sceneImage.header.ffs_phase = 0;
            g_fbcBaseFlag = base;
        };
    };
    const auto buildMaster = [](int code) {
        return [code](CAudioData &d) { return d.BuildMasterVolumeFrame(code); };
    };
    Check({
        {"echo band 0", echoBand0(1), [](CAudioData &d) { return d.BuildEchoEqFrame(0); },
         "A5 10 F1 05 05 01 01 00 90 01 00 64 64 00 00 66"},
        {"echo band 0 disabled", echoBand0(0), [](CAudioData &d) { return d.BuildEchoEqFrame(0); },
         "A5 10 F1 05 05 00 01 00 90 01 00 64 64 00 00 65"},
        {"reverb band 2, high shelf",
         [](CAudioData &d) {
             // 2700 Hz = 0x0A8C goes out as 8C 0A. The last byte is 07 for the high shelf, where
             // PEQ gives 00.
             SetBand(*d.GetReverb()->GetBand(2), 1, FILTER_HIGH_SHELF, 2700, 180, 5);
         },
         [](CAudioData &d) { return d.BuildReverbEqFrame(2); },
         "A5 10 F1 05 05 01 03 01 8C 0A A8 61 32 00 07 E8"},
        {"reverb high-pass", [](CAudioData &d) { d.GetReverb()->SetHpFreq(100); },
         [](CAudioData &d) { return d.BuildReverbHighPassFrame(); },
         "A5 10 F1 05 05 01 00 01 64 00 00 64 64 00 05 3E"},
        {"echo low-pass", [](CAudioData &d) { d.GetEcho()->SetLpFreq(20000); },
         [](CAudioData &d) { return d.BuildEchoLowPassFrame(); },
         "A5 10 F1 05 05 01 04 00 20 4E 00 64 64 00 04 4A"},
        {"echo high-pass", [](CAudioData &d) { d.GetEcho()->SetHpFreq(300); },
         [](CAudioData &d) { return d.BuildEchoHighPassFrame(); },
         "A5 10 F1 05 05 01 00 00 2C 01 00 64 64 00 05 06"},
        {"reverb low-pass", [](CAudioData &d) { d.GetReverb()->SetLpFreq(8000); },
         [](CAudioData &d) { return d.BuildReverbLowPassFrame(); },
         "A5 10 F1 05 05 01 04 01 40 1F 00 64 64 00 04 3C"},
        {"echo volume", [](CAudioData &d) { d.GetEcho()->SetVolume(80); },
         [](CAudioData &d) { return d.BuildEchoVolumeFrame(); },
         "A5 13 F1 06 05 00 50 00 50 00 00 00 00 00 00 00 00 00 AF"},
        {"reverb volume", [](CAudioData &d) { d.GetReverb()->SetVolume(30); },
         [](CAudioData &d) { return d.BuildReverbVolumeFrame(); },
         "A5 13 F1 06 05 01 1E 00 1E 00 00 00 00 00 00 00 00 00 4C"},
        {"effect parameters",
         [](CAudioData &d) {
             // The bytes follow the setter values in frame order, for example room size 80 = 50
             // and width 100 = 64. Echo dry 62 and wet 13 go out as 3E 0D, and reverb pre-delay 40
             // as 28.
             CAudioEchoData &echo = *d.GetEcho();
             CAudioReverbData &reverb = *d.GetReverb();
             echo.SetExtra(0);
             reverb.SetDryWetRatio(0);
             reverb.SetRoomSize(80);
             reverb.SetWidth(100);
             echo.SetDelay(50);
             echo.SetDecay(75);
             echo.SetDry(62);
             echo.SetWet(13);
             reverb.SetDry(76);
             reverb.SetWet(79);
             reverb.SetPreDelay(40);
         },
         [](CAudioData &d) { return d.BuildEffectParamsFrame(); },
         "A5 17 F1 04 05 00 00 50 64 00 00 32 00 00 0A 4B 3E 0D 4C 4F 28 00 5A"},
        {"virtual bass",
         [](CAudioData &d) {
             // Low-pass 100 goes out as 64 00, high-pass 150 as 96 00 and intensity 50 as 32.
             d.SetVBassSwitch(1);
             d.SetVBassLowPassFreq(100);
             d.SetVBassHighPassFreq(150);
             d.SetVBassIntensity(50);
             d.SetVBassPreGain(-72);
         },
         [](CAudioData &d) { return d.BuildVBassFrame(); },
         "A5 0D F1 01 18 01 64 00 96 00 32 1C 60"},
        {"feedback mode 2, base 0", fbc(2, 0), [](CAudioData &d) { return d.BuildFbcFrame(); },
         "A5 0B F1 21 03 01 64 8C 00 02 13"},
        {"feedback mode 2, base set", fbc(2, 1), [](CAudioData &d) { return d.BuildFbcFrame(); },
         "A5 0B F1 21 03 01 64 28 00 02 AF"},
        {"feedback mode outside 0..3 goes out as its own code", fbc(5, 0),
         [](CAudioData &d) { return d.BuildFbcFrame(); }, "A5 0B F1 21 03 01 64 05 00 05 8F"},
        {"feedback off, base 0", fbc(0, 0), [](CAudioData &d) { return d.BuildFbcFrame(); },
         "A5 0B F1 21 03 00 64 C8 00 00 4C"},
        {"feedback off, base set", fbc(0, 1), [](CAudioData &d) { return d.BuildFbcFrame(); },
         "A5 0B F1 21 03 00 64 C8 00 00 4C"},
        {"music master step 64", masters(64, 0), buildMaster(6),
         "A5 0B F1 0F 06 01 00 00 A0 00 B2"},
        {"music master step 70 clamps to 64", masters(70, 0), buildMaster(6),
         "A5 0B F1 0F 06 01 00 00 A0 00 B2"},
        {"music master level 900 in dB mode", masters(900, 1), buildMaster(6),
         "A5 0B F1 0F 06 01 00 01 D0 07 EA"},
        {"music master step 11 follows the music table", masters(11, 0), buildMaster(6),
         "A5 0B F1 0F 06 01 00 00 11 00 23"},
        {"microphone 1 step 40", [](CAudioData &d) { d.SetMic1Volume(40); }, buildMaster(0),
         "A5 0B F1 0F 00 01 00 00 64 00 70"},
        {"direct step 40", [](CAudioData &d) { d.SetDirectVolume(40); }, buildMaster(4),
         "A5 0B F1 0F 04 01 00 00 64 00 74"},
        {"effect master from the image",
         [](CAudioData &d) {
             // The effect master takes its level from the image header: 100 goes out as 64 00.
             d.GetEcho()->SetExtra(0);
             g_sceneImage.header.eff_volume = 100;
         },
         [](CAudioData &d) { return d.BuildEffectMasterFrame(); },
         "A5 0B F1 0F 05 01 01 00 64 00 76"},
        {"source select", [](CAudioData &d) { d.SetMusicSource(2); },
         [](CAudioData &d) { return d.BuildSourceSelectFrame(); }, "A5 05 F1 DB D1"},
        {"device mode", [](CAudioData &d) { d.SetDeviceMode(1); },
         [](CAudioData &d) { return d.BuildD4Frame(); }, "A5 06 F1 D4 01 CC"},
    });
}

TEST_F(FrameBuilders, EarlierLayoutWrites)
{
    // Shared setup for the matrix and routing cases, using eight outputs: rising volumes, outputs
    // 1 and 6 muted, mix source 3 taken by outputs 0, 2 and 5, and device mode 3.
    const auto outputs = [](CAudioData &d) {
        const int volumes[] = {0, 50, 100, 150, 200, 250, 300, 999};
        for (int a = 0; a < 8; ++a) {
            Out(d, a).SetVolume(volumes[a]);
            Out(d, a).SetMute(a == 1 || a == 6 ? 1 : 0);
            Out(d, a).SetMixSource3(a == 0 || a == 2 || a == 5 ? 1 : 0);
        }
        d.SetDeviceMode(3);
    };
    // EQ bypass carries a single byte, the channel's EQ enable flag: mic 1 gives 00 and output 1
    // (code 05) gives 01. The two routing cases differ only in whether output 2 or output 1 takes
    // source 3: 64 00 per slot against all zeros.
    Check({
        {"EQ bypass of mic 1", [](CAudioData &d) { In(d, 2).SetEqEnable(0); },
         [](CAudioData &d) { return d.BuildEqBypassFrame(2); }, "A5 07 F1 E0 02 00 DA"},
        {"EQ bypass of output 1", [](CAudioData &d) { Out(d, 1).SetEqEnable(1); },
         [](CAudioData &d) { return d.BuildEqBypassFrame(5); }, "A5 07 F1 E0 05 01 DE"},
        {"old input band",
         [](CAudioData &d) {
             In(d, 1).SetEqEnable(1);
             SetBand(*In(d, 1).GetBand(2), 1, FILTER_PEQ, 1000, 240, 10);
         },
         [](CAudioData &d) { return d.BuildInputEqFrameOld(1, 2); },
         "A5 11 F1 0A 03 02 01 B0 68 E8 03 64 00 01 00 00 7A"},
        {"old output band",
         [](CAudioData &d) {
             Out(d, 3).SetEqEnable(1);
             SetBand(*Out(d, 3).GetBand(1), 1, FILTER_HIGH_SHELF, 500, 200, 20);
         },
         [](CAudioData &d) { return d.BuildOutputEqFrameOld(3, 1); },
         "A5 11 F1 0A 15 01 01 20 67 F4 01 C8 00 08 00 07 76"},
        {"input phase", [](CAudioData &d) { In(d, 2).SetPhase(1); },
         [](CAudioData &d) { return d.BuildInputPhaseFrame(2); },
         "A5 0F F1 1A 01 02 B4 00 00 00 00 00 00 00 D1"},
        {"input volume of channel 2",
         [](CAudioData &d) {
             In(d, 2).SetMute(1);
             In(d, 2).SetVolume(900);
         },
         [](CAudioData &d) { return d.BuildInputVolumeFrame(2); },
         "A5 0B F1 0F 01 01 01 01 FC 08 13"},
        {"input volume of channel 3 has code 0",
         [](CAudioData &d) {
             // Input channel 3's code is 00. The mute byte follows SetMute, so this frame carries
             // 00 where the muted channel above carried 01.
             In(d, 3).SetMute(0);
             In(d, 3).SetVolume(0);
         },
         [](CAudioData &d) { return d.BuildInputVolumeFrame(3); },
         "A5 0B F1 0F 00 01 00 01 78 05 8A"},
        {"input matrix, the longest frame", [](CAudioData &d) { In(d, 0).SetMute(0); },
         [](CAudioData &d) { return d.BuildInputMatrixFrame(0, 40); },
         "A5 1A F1 0F 00 00 01 78 05 78 05 78 05 78 05 78 05 78 05 78 05 78 05 04 00 07"},
        {"matrix volumes scaled by the device mode", outputs,
         [](CAudioData &d) { return d.BuildMatrixVolumeFrame(); },
         "A5 1A F1 0F 0A 00 01 50 05 51 05 53 05 54 05 56 05 57 05 59 05 6D 05 04 00 0C"},
        {"matrix mute with a level", outputs,
         [](CAudioData &d) { return d.BuildMatrixMuteFrame(7, 100, 0); },
         "A5 1A F1 0F 0A 42 01 B4 05 B4 05 B4 05 B4 05 B4 05 B4 05 B4 05 B4 05 04 00 33"},
        {"matrix mute with the model's volumes", outputs,
         [](CAudioData &d) { return d.BuildMatrixMuteFrame(0, 100, 1); },
         "A5 1A F1 0F 0A 42 01 50 05 82 05 B4 05 E6 05 18 06 4A 06 7C 06 37 09 04 00 1B"},
        {"routing of a source the output takes", outputs,
         [](CAudioData &d) { return d.BuildOutputRoutingFrame(2, 3); },
         "A5 1A F1 0F 03 DA 80 64 00 64 00 64 00 64 00 64 00 64 00 64 00 64 00 04 00 9B"},
        {"routing of a source the output does not take", outputs,
         [](CAudioData &d) { return d.BuildOutputRoutingFrame(1, 3); },
         "A5 1A F1 0F 03 DA 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 04 00 7B"},
    });
}

// Codes that do not name a master return nullptr instead of a frame.
TEST_F(FrameBuilders, MasterVolumeWithoutCodeBuildsNothing)
{
    for (const int code : {2, 3, 8, 17, -1}) {
        EXPECT_EQ(m_data->BuildMasterVolumeFrame(code), nullptr) << code;
    }
}

// Each master in step mode sends its own table's device value for the clamped step, and in
// 0.1 dB mode the level + 1100; the mode comes from the master's own g_volumeDbMode entry.
TEST_F(FrameBuilders, MasterVolumeThroughItsTableAndItsModeEntry)
{
    // Mic, effect and direct table: (5 * step + 1) / 2. Step 40 gives 201 / 2 = 100 = 0x64, the
    // "microphone 1 step 40" frame.
    const auto micTable = [](int step) { return (5 * step + 1) / 2; };
    // Music table: 0 at step 0, step + 5 up to 10, a short list for 11..14, 3 more per step from
    // 31 at step 15 up to 29, then the mic table. Step 11 gives 17 = 0x11 and step 64 gives 321 /
    // 2 = 160 = 0xA0, as in the expected frames.
    const auto musicTable = [micTable](int step) {
        static constexpr int STEPS_11_TO_14[] = {17, 20, 23, 28};
        if (step == 0)
            return 0;
        if (step <= 10)
            return step + 5;
        if (step <= 14)
            return STEPS_11_TO_14[step - 11];
        if (step <= 29)
            return 31 + 3 * (step - 15);
        return micTable(step);
    };
    struct
    {
        const char *name;
        int code;
        int dbModeEntry;
        // The master's own setter, reached through a member pointer, so each row sets just its
        // master.
        void (CAudioData::*set)(int);
        std::function<int(int)> table;
    } const masters[] = {
        {"music", DEV_CH_MUSIC_L, 0, &CAudioData::SetMusicVolumeL, musicTable},
        {"music, second", DEV_CH_MUSIC_R, 1, &CAudioData::SetMusicVolumeR, musicTable},
        {"microphone 1", DEV_CH_MIC1, 2, &CAudioData::SetMic1Volume, micTable},
        {"microphone 2", DEV_CH_MIC2, 3, &CAudioData::SetMic2Volume, micTable},
        {"effect", DEV_CH_EFFECT, 4, &CAudioData::SetEffectVolume, micTable},
        {"direct", DEV_CH_DIRECT, 5, &CAudioData::SetDirectVolume, micTable},
    };
    for (const auto &master : masters) {
        SCOPED_TRACE(master.name);
        std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 0);
        // Steps -2..66 go past both clamp limits: -2 must send step 0's value, and 65 and 66 must
        // send step 64's.
        for (int step = -2; step <= 66; ++step) {
            (m_data.get()->*master.set)(step);
            const std::unique_ptr<CSendData> frame(m_data->BuildMasterVolumeFrame(master.code));
            ASSERT_NE(frame, nullptr);
            const std::uint8_t *b = frame->GetData();
            const int expected = master.table(std::clamp(step, 0, 64));
            // Payload bytes 4..9 are the code, 01, the mode byte 0 and the table value as a
            // little-endian pair. Its high byte is 0 because the largest table value is 160.
            EXPECT_EQ(std::vector<int>({b[4], b[5], b[6], b[7], b[8], b[9]}),
                      std::vector<int>({master.code, 1, 0, 0, expected, 0}))
                << "step " << step;
        }
        for (const int level : {0, 900, 1000}) {
            (m_data.get()->*master.set)(level);
            // Another master's mode entry must not switch this one.
            std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 1);
            // Only this master's entry is 0, so a builder that read any other entry would send a
            // 0.1 dB frame here.
            g_volumeDbMode[master.dbModeEntry] = 0;
            const std::unique_ptr<CSendData> stepFrame(m_data->BuildMasterVolumeFrame(master.code));
            EXPECT_EQ(stepFrame->GetData()[7], 0) << "level " << level;
            g_volumeDbMode[master.dbModeEntry] = 1;
            const std::unique_ptr<CSendData> dbFrame(m_data->BuildMasterVolumeFrame(master.code));
            const std::uint8_t *b = dbFrame->GetData();
            EXPECT_EQ(b[7], 1) << "level " << level;
            // 0.1 dB mode sends the level + 1100 as a little-endian pair: 900 gives 2000 = D0 07.
            EXPECT_EQ(b[8] | b[9] << 8, level + 1100) << "level " << level;
        }
    }
}

TEST_F(FrameBuilders, OutOfRangeChannelsAndBandsBuildNothing)
{
    // Each builder checks its channel or band against that block's own limits: output 3 has 7
    // bands, so band 7 is out of range. Output 3 has no DRC, phase or high-pass frame here at all.
    const std::function<std::unique_ptr<CSendData>(CAudioData &)> builders[] = {
        [](CAudioData &d) { return d.BuildInputEqFrame(4, 0); },
        [](CAudioData &d) { return d.BuildInputEqFrame(-1, 0); },
        [](CAudioData &d) { return d.BuildInputEqFrame(2, 32); },
        [](CAudioData &d) { return d.BuildOutputEqFrame(5, 0); },
        [](CAudioData &d) { return d.BuildOutputEqFrame(3, 7); }, // OTG has 7 bands
        [](CAudioData &d) { return d.BuildOutputDrcFrame(3); },
        [](CAudioData &d) { return d.BuildOutputPhaseFrame(3); },
        [](CAudioData &d) { return d.BuildOutputDelayFrame(-1); },
        [](CAudioData &d) { return d.BuildOutputHighPassFrame(3); },
        [](CAudioData &d) { return d.BuildOutputMixFrame(5); },
        [](CAudioData &d) { return d.BuildNoiseGateFrame(4); },
        [](CAudioData &d) { return d.BuildMicDirectMixFrame(4); },
        [](CAudioData &d) { return d.BuildEchoEqFrame(3); },
        [](CAudioData &d) { return d.BuildReverbEqFrame(-1); },
        [](CAudioData &d) { return d.BuildEqBypassFrame(12); },
        [](CAudioData &d) { return d.BuildOutputEqFrameOld(8, 0); },
        [](CAudioData &d) { return d.BuildOutputRoutingFrame(0, 8); },
    };
    // The index in the message names the builder that returned a frame.
    for (std::size_t i = 0; i < std::size(builders); ++i)
        EXPECT_EQ(builders[i](*m_data), nullptr) << "builder " << i;
}

// The frame carries the four bytes, and building it clears the model's copy to zeros.
TEST_F(FrameBuilders, PasswordFrameLeavesNoCopyInTheModel)
{
    m_data->SetPassword(0x12, 0x34, 0xAB, 0xCD);
    const std::unique_ptr<CSendData> frame(m_data->BuildPasswordFrame());
    EXPECT_EQ(Hex(*frame), "A5 09 F9 B1 12 34 AB CD 71");
    for (const int value : m_data->GetPassword())
        EXPECT_EQ(value, 0);
}

// A frame holds the bytes as they were when it was built: changing the model afterwards leaves the
// first frame as it was.
TEST_F(FrameBuilders, FrameCarriesTheValuesOfTheMomentItWasBuilt)
{
    m_data->GetEcho()->SetVolume(80);
    const std::unique_ptr<CSendData> first(m_data->BuildEchoVolumeFrame());
    m_data->GetEcho()->SetVolume(10);
    const std::unique_ptr<CSendData> second(m_data->BuildEchoVolumeFrame());
    EXPECT_EQ(Hex(*first), "A5 13 F1 06 05 00 50 00 50 00 00 00 00 00 00 00 00 00 AF");
    EXPECT_NE(Hex(*first), Hex(*second));
}

// The frames the tool sends among the golden vectors that the simulator's author wrote on his
// own: "request_*" and "write_*" lines, bytes normalised to upper-case pairs.
std::map<std::string, std::string> SentFrameVectors()
{
    // Name to hex string. A name that appears twice keeps its last line.
    std::map<std::string, std::string> vectors;
    std::ifstream file(std::string(LUMO_FIXTURES_DIR) + "/protocol_vectors.txt");
    // Only EXPECT, so a file that cannot be opened gives an empty map. Each case then stops at its
    // own find below.
    EXPECT_TRUE(file.is_open()) << "protocol_vectors.txt missing";
    std::string line;
    while (std::getline(file, line)) {
        const auto colon = line.find(':');
        // Skips blank lines, '#' comment lines and lines without a colon.
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            continue;
        const std::string name = line.substr(0, colon);
        // rfind at position 0 is a prefix test: only names starting with request_ or write_ are
        // kept.
        if (name.rfind("request_", 0) != 0 && name.rfind("write_", 0) != 0)
            continue;
        std::istringstream bytes(line.substr(colon + 1));
        std::string text;
        // Reads whitespace-separated pairs, upper-cases them and joins them with single spaces,
        // the same form that Hex produces, so the strings can be compared directly.
        for (std::string pair; bytes >> pair;) {
            std::transform(pair.begin(), pair.end(), pair.begin(),
                           [](unsigned char c) { return char(std::toupper(c)); });
            text += text.empty() ? pair : " " + pair;
        }
        vectors[name] = text;
    }
    return vectors;
}

// Both directions are checked: each case must match its named fixture line, and each request_ or
// write_ line must be claimed by a case.
TEST_F(FrameBuilders, EverySentFrameOfTheGoldenVectorsComesFromABuilder)
{
    struct SVectorCase
    {
        const char *vector;
        std::function<void(CAudioData &)> setUp;
        std::function<std::unique_ptr<CSendData>(CAudioData &)> build;
    };
    const SVectorCase cases[] = {
        {"request_poll", NOTHING, [](CAudioData &d) { return d.BuildPollFrame(); }},
        {"request_usage", NOTHING, [](CAudioData &d) { return d.BuildQueryUsageFrame(); }},
        {"request_factory", NOTHING, [](CAudioData &d) { return d.BuildLoadSceneFrame(0); }},
        {"request_load_scene_1", NOTHING, [](CAudioData &d) { return d.BuildLoadSceneFrame(1); }},
        {"request_load_scene_16", NOTHING, [](CAudioData &d) { return d.BuildLoadSceneFrame(16); }},
        {"request_save_scene_3", NOTHING, [](CAudioData &d) { return d.BuildSaveSceneFrame(3); }},
        {"request_volume_limits", NOTHING,
         [](CAudioData &d) { return d.BuildQueryVolumeLimitFrame(); }},
        {"request_mcu_version", NOTHING,
         [](CAudioData &d) { return d.BuildMcuQueryFrame(MCU_VERSION); }},
        {"request_write_d2", NOTHING, [](CAudioData &d) { return d.BuildD2Frame(); }},
        {"request_write_d3", NOTHING, [](CAudioData &d) { return d.BuildD3Frame(); }},
        {"request_read_vbass", NOTHING, [](CAudioData &d) { return d.BuildReadVBassFrame(); }},
        {"request_read_music_master", NOTHING,
         [](CAudioData &d) { return d.BuildReadMasterVolumeFrame(DEV_CH_MUSIC_L); }},
        {"request_read_output_mix", NOTHING,
         [](CAudioData &d) { return d.BuildReadOutputMixFrame(); }},
        {"request_read_main_out_drc", NOTHING,
         [](CAudioData &d) { return d.BuildReadOutputDrcFrame(DEV_CH_OUT_L); }},
        {"write_mic1_band0",
         [](CAudioData &d) { SetBand(*In(d, 2).GetBand(0), 1, FILTER_PEQ, 1000, 240, 10); },
         [](CAudioData &d) { return d.BuildInputEqFrame(2, 0); }},
        {"write_main_out_drc",
         [](CAudioData &d) { SetOutputComp(Out(d, 0), 1, 10, 100, -20, 1, 0); },
         [](CAudioData &d) { return d.BuildOutputDrcFrame(0); }},
        {"write_music_gate",
         [](CAudioData &d) {
             CAudioInData &ch = In(d, 0);
             ch.SetGateOn(1);
             ch.SetGateHold(200);
             ch.SetGateAttack(10);
             ch.SetGateRelease(20);
             ch.SetGateStartLevel(-40);
             ch.SetGateEndLevel(-40);
         },
         [](CAudioData &d) { return d.BuildNoiseGateFrame(0); }},
        {"write_main_out_volume_0db",
         [](CAudioData &d) {
             Out(d, 0).SetMute(0);
             Out(d, 0).SetVolume(900);
         },
         [](CAudioData &d) { return d.BuildOutputVolumeFrame(0); }},
        {"write_otg_route_levels",
         [](CAudioData &d) {
             CAudioOutData &ch = Out(d, 3);
             ch.SetRouteMic1(100);
             ch.SetRouteMic2(100);
             ch.SetRouteEffectL(50);
             ch.SetRouteEffectR(50);
             ch.SetRouteMusicL(0);
             ch.SetRouteMusicR(0);
         },
         [](CAudioData &d) { return d.BuildOutputMixFrame(3); }},
        {"write_echo_band0",
         [](CAudioData &d) { SetBand(*d.GetEcho()->GetBand(0), 1, FILTER_PEQ, 400, 240, 10); },
         [](CAudioData &d) { return d.BuildEchoEqFrame(0); }},
        {"write_echo_band0_disabled",
         [](CAudioData &d) { SetBand(*d.GetEcho()->GetBand(0), 0, FILTER_PEQ, 400, 240, 10); },
         [](CAudioData &d) { return d.BuildEchoEqFrame(0); }},
        {"write_reverb_high_pass_100", [](CAudioData &d) { d.GetReverb()->SetHpFreq(100); },
         [](CAudioData &d) { return d.BuildReverbHighPassFrame(); }},
        {"write_echo_low_pass_20000", [](CAudioData &d) { d.GetEcho()->SetLpFreq(20000); },
         [](CAudioData &d) { return d.BuildEchoLowPassFrame(); }},
        {"write_echo_volume_80", [](CAudioData &d) { d.GetEcho()->SetVolume(80); },
         [](CAudioData &d) { return d.BuildEchoVolumeFrame(); }},
        {"write_effect_params",
         [](CAudioData &d) {
             CAudioEchoData &echo = *d.GetEcho();
             CAudioReverbData &reverb = *d.GetReverb();
             echo.SetExtra(0);
             reverb.SetDryWetRatio(0);
             reverb.SetRoomSize(80);
             reverb.SetWidth(100);
             echo.SetDelay(50);
             echo.SetDecay(75);
             echo.SetDry(62);
             echo.SetWet(13);
             reverb.SetDry(76);
             reverb.SetWet(79);
             reverb.SetPreDelay(40);
         },
         [](CAudioData &d) { return d.BuildEffectParamsFrame(); }},
        {"write_vbass",
         [](CAudioData &d) {
             d.SetVBassSwitch(1);
             d.SetVBassLowPassFreq(100);
             d.SetVBassHighPassFreq(150);
             d.SetVBassIntensity(50);
             d.SetVBassPreGain(-72);
         },
         [](CAudioData &d) { return d.BuildVBassFrame(); }},
        {"write_fbc_mode2",
         [](CAudioData &d) {
             d.SetFbcMode(2);
             g_sceneImage.header.ffs_gain = 100;
             g_sceneImage.header.ffs_phase = 0;
             g_fbcBaseFlag = 0;
         },
         [](CAudioData &d) { return d.BuildFbcFrame(); }},
        {"write_fbc_mode2_base",
         [](CAudioData &d) {
             d.SetFbcMode(2);
             g_sceneImage.header.ffs_gain = 100;
             g_sceneImage.header.ffs_phase = 0;
             g_fbcBaseFlag = 1;
         },
         [](CAudioData &d) { return d.BuildFbcFrame(); }},
        {"write_music_master_step64", [](CAudioData &d) { d.SetMusicVolumeL(64); },
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(DEV_CH_MUSIC_L); }},
        {"write_music_master_900",
         [](CAudioData &d) {
             d.SetMusicVolumeL(900);
             g_volumeDbMode[0] = 1;
         },
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(DEV_CH_MUSIC_L); }},
        {"write_mic1_master_step40", [](CAudioData &d) { d.SetMic1Volume(40); },
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(DEV_CH_MIC1); }},
    };

    const std::map<std::string, std::string> vectors = SentFrameVectors();
    std::set<std::string> covered;
    for (const SVectorCase &c : cases) {
        SCOPED_TRACE(c.vector);
        Reset();
        c.setUp(*m_data);
        const std::unique_ptr<CSendData> frame(c.build(*m_data));
        ASSERT_NE(frame, nullptr);
        const auto vector = vectors.find(c.vector);
        // A name with no fixture line ends the test here. The coverage check after the loop is not
        // reached.
        ASSERT_NE(vector, vectors.end()) << "no such vector in the fixture";
        EXPECT_EQ(Hex(*frame), vector->second);
        covered.insert(c.vector);
    }
    // A sent frame added to the fixture later needs its builder case here.
    for (const auto &vector : vectors)
        EXPECT_TRUE(covered.count(vector.first) != 0) << vector.first << " has no builder case";
}

// The full read-all sequence in the order it is sent. The trailing numbers are the 1-based row
// numbers that ReadAllRows skips by.
const char *const READ_ALL[] = {
    "A5 06 F5 01 18 14",                      // 1 virtual bass
    "A5 06 F5 07 14 16",                      // 2 voice
    "A5 06 F5 21 03 1F",                      // 3 feedback control
    "A5 0D F9 2C FF FF 09 09 09 09 09 09 66", // 4 volume limits
    "A5 06 F9 AA FF A8",                      // 5 scene number
    "A5 06 F9 B9 00 B8",                      // 6 identify
    "A5 06 F5 0F 06 10",                      // 7..10 masters
    "A5 06 F5 0F 00 0A",
    "A5 06 F5 0F 01 0B",
    "A5 06 F5 0F 05 0F",
    "A5 06 F5 0A 06 0B", // 11..19 inputs
    "A5 06 F5 29 06 2A",
    "A5 06 F5 12 06 13",
    "A5 06 F5 0A 00 05",
    "A5 06 F5 29 00 24",
    "A5 06 F5 12 00 0D",
    "A5 06 F5 0A 01 06",
    "A5 06 F5 29 01 25",
    "A5 06 F5 12 01 0E",
    "A5 06 F5 05 05 05", // 20..22 effects
    "A5 06 F5 04 05 04",
    "A5 06 F5 06 05 06",
    "A5 06 F5 0A 09 0E", // 23..43 outputs
    "A5 06 F5 1A 09 1E",
    "A5 06 F5 0F 09 13",
    "A5 06 F5 10 09 14",
    "A5 06 F5 29 09 2D",
    "A5 06 F5 1B 09 1F",
    "A5 06 F5 1C 09 20",
    "A5 06 F5 0A 0A 0F",
    "A5 06 F5 1A 0A 1F",
    "A5 06 F5 0F 0A 14",
    "A5 06 F5 10 0A 15",
    "A5 06 F5 29 0A 2E",
    "A5 06 F5 1B 0A 20",
    "A5 06 F5 1C 0A 21",
    "A5 06 F5 0A 0B 10",
    "A5 06 F5 1A 0B 20",
    "A5 06 F5 0F 0B 15",
    "A5 06 F5 10 0B 16",
    "A5 06 F5 29 0B 2F",
    "A5 06 F5 1B 0B 21",
    "A5 06 F5 1C 0B 22",
    "A5 06 F5 0A 10 15", // 44 OTG EQ
    "A5 06 F5 60 04 5F", // 45 input mix
    "A5 06 F9 B2 00 B1", // 46 MCU version
    "A5 06 F5 60 08 63", // 47 output mix, completes the read
};

// Keeps READ_ALL in order, minus the given 1-based rows. Skipped numbers may be in any order, and
// numbers outside 1..47 remove nothing.
std::vector<std::string> ReadAllRows(std::initializer_list<int> skipped)
{
    std::vector<std::string> rows;
    for (int row = 1; row <= int(std::size(READ_ALL)); ++row) {
        if (std::find(skipped.begin(), skipped.end(), row) == skipped.end())
            rows.emplace_back(READ_ALL[row - 1]);
    }
    return rows;
}

// Short leaves out rows 5 and 6 (scene number, identify). SceneRead also leaves out row 4 (volume
// limits) and row 46 (MCU version). Every kind ends with the output-mix request.
TEST_F(FrameBuilders, ReadAllRequestLists)
{
    struct
    {
        EReadAllKind kind;
        std::vector<std::string> rows;
    } const cases[] = {
        {EReadAllKind::Full, ReadAllRows({})},
        {EReadAllKind::Short, ReadAllRows({5, 6})},
        {EReadAllKind::SceneRead, ReadAllRows({4, 5, 6, 46})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        const auto requests = BuildReadAllRequests(*m_data, c.kind);
        std::vector<std::string> bytes;
        for (const auto &request : requests)
            bytes.push_back(Hex(*request));
        EXPECT_EQ(bytes, c.rows);
    }
    // The counts follow from the skips: 47 rows, 47 - 2 = 45 and 47 - 4 = 43.
    EXPECT_EQ(BuildReadAllRequests(*m_data, EReadAllKind::Full).size(), 47u);
    EXPECT_EQ(BuildReadAllRequests(*m_data, EReadAllKind::Short).size(), 45u);
    EXPECT_EQ(BuildReadAllRequests(*m_data, EReadAllKind::SceneRead).size(), 43u);
}

} // namespace
