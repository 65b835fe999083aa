/*
 * Unit tests for the reply side of CCommand, fed bytes directly instead of over a line. They build
 * frames (start byte, length, class, command, payload, checksum) or 36-byte bulk records and pass
 * them to ParseReceived, whole or in chunks. Each test then checks the shared scene image, the
 * global flags, the send queue and the messages posted to a test window. SetUp zeroes every global
 * the parser writes, so each test, and each case that calls SetUp again, starts from the same
 * state. Later groups replay the simulator firmware's replies and shared golden vectors, and run
 * the parser against queue operations on two threads.
 */
#include "link/command.h"

#include "link/frame.h"
#include "link/senddata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/messages.h"
#include "sim/firmware.h"
#include "testpaths.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One message as the window received it; the defaulted equality lets a whole expected list be
// compared with one EXPECT_EQ.
struct SPosted
{
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const SPosted &) const = default;
};

// Records every message in arrival order, without filtering, so tests can assert both what was
// posted and that nothing was.
class TestWindow : public QObject, public MessageTarget
{
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        posted.push_back({msg, wParam, lParam});
        return 0;
    }
    std::vector<SPosted> posted;
};

/// A single frame with its checksum: the low byte of the sum of every byte but the start.
Bytes Frame(int frameClass, int command, std::initializer_list<int> payload)
{
    // Byte 1 is the whole frame length: four header bytes, the payload and the checksum, so a
    // one-byte payload gives 6.
    Bytes f{FRAME_START, std::uint8_t(payload.size() + 5), std::uint8_t(frameClass),
            std::uint8_t(command)};
    for (int v : payload)
        f.push_back(std::uint8_t(v));
    // Worked through for POLL, which is Frame(0xF9, 0x03, {6}): 0x06 + 0xF9 + 0x03 + 0x06 = 0x108,
    // whose low byte 0x08 is its last byte.
    unsigned sum = 0;
    for (std::size_t i = 1; i < f.size(); ++i)
        sum += f[i];
    f.push_back(std::uint8_t(sum));
    return f;
}

Bytes Corrupt(Bytes f)
{
    // XOR with a nonzero constant always changes the byte, so the checksum is certainly wrong
    // while every other byte stays intact.
    f.back() ^= 0x5A;
    return f;
}

// Concatenates frames and junk into one chunk, to test what the parser does with several things
// arriving in a single read.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Little-endian 16-bit write: 25600 becomes 0x00 0x64 and 300 becomes 0x2C 0x01, the order the
// reply fields are read in.
void Put16(std::uint8_t *p, int v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

/// A bulk reply of 36-byte records, each starting A5 24 F6 command selector; `fill` writes
/// the fields of record r.
Bytes Bulk(int command, int selector, int records,
           const std::function<void(int r, std::uint8_t *rec)> &fill = {})
{
    // Zero-filled, so any field the callback leaves alone reads as 0; 33 records make 1188 bytes,
    // as LargestBulkIsRecognisedOnItsFirstChunkAndDecodedOnItsLast asserts.
    Bytes b(std::size_t(records) * BULK_RECORD_SIZE, 0);
    for (int r = 0; r < records; ++r) {
        std::uint8_t *rec = b.data() + r * BULK_RECORD_SIZE;
        rec[0] = FRAME_START;
        // Byte 1 holds the record size, not a frame length; two tests overwrite it to show the
        // parser does not rely on it.
        rec[1] = BULK_RECORD_SIZE;
        rec[2] = FRAME_DSP_REPLY;
        rec[3] = std::uint8_t(command);
        rec[4] = std::uint8_t(selector);
        // Without a callback each record carries only its header, which is enough for the parser
        // to recognise and route it.
        if (fill)
            fill(r, rec);
    }
    return b;
}

/// A queued request as a builder makes it and a batch tags it.
std::unique_ptr<CSendData> Request(const Bytes &bytes, int tag, int noReply = 0)
{
    // Sets the fields the queue and the reply matcher read: the bytes, their length, the batch tag
    // and whether a reply is expected.
    auto data = std::make_unique<CSendData>();
    data->SetData(CFrameBytes(bytes));
    data->SetLength(int(bytes.size()));
    data->SetCommandTag(tag);
    data->SetNoReply(noReply);
    return data;
}

// The link poll, Frame(0xF9, 0x03, {6}) written out; the Acks cases show it is removed by any
// handled reply.
const Bytes POLL = {0xA5, 0x06, 0xF9, 0x03, 0x06, 0x08};

class CommandTest : public ::testing::Test
{
protected:
    // Zeroes the live image, its backup and every stored scene, and puts each global the parser
    // touches at a known value; several tests call SetUp again between cases to get the same clean
    // start.
    void SetUp() override
    {
        static const SSceneImage zero{};
        CopySceneImage(g_sceneImage, zero);
        CopySceneImage(g_sceneBackup, zero);
        for (SSceneImage &scene : g_scenes)
            CopySceneImage(scene, zero);
        // A nonzero retry count lets tests see a handled reply reset it to 0; it stays 3 when
        // nothing was taken.
        g_retryCount = 3;
        // Mode -1 is the read-all: a completed output mixer bulk then posts the synced message, as
        // OutputMixerCompletesAReadAllOrAScene shows.
        g_exportAllMode = -1;
        g_exportSceneSlot = 0;
        g_routeLock = 0;
        g_delayLock = 0;
        g_devicePasswordValid = 0;
        // 5 is neither value the feedback reply writes (0 or 1), so a flag left unwritten would
        // show.
        g_fbcBaseFlag = 5;
        std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 0);
        std::fill(std::begin(g_outputDbMode), std::end(g_outputDbMode), 0);
        SetMainWnd(&m_window);
    }
    void TearDown() override
    {
        // Delivers messages still waiting in the event loop while the window is registered, so
        // none is left over for a later test.
        QCoreApplication::processEvents();
        SetMainWnd(nullptr);
    }

    /// Queues the frame and returns it, for a test that changes it while it waits.
    CSendData *Queue(std::unique_ptr<CSendData> frame)
    {
        // The queue owns the frame after the move; the raw pointer is usable only while the frame
        // is still queued.
        CSendData *queued = frame.get();
        m_command.AddSendData(std::move(frame));
        return queued;
    }
    void Feed(const Bytes &bytes) { m_command.ParseReceived(bytes.data(), int(bytes.size())); }
    // Splits the bytes as the reader thread's fixed-size reads do: 1188 bytes with a chunk of 1024
    // go in as 1024 and then 164.
    void FeedInChunks(const Bytes &bytes, std::size_t chunk)
    {
        for (std::size_t at = 0; at < bytes.size(); at += chunk)
            m_command.ParseReceived(bytes.data() + at, int(std::min(chunk, bytes.size() - at)));
    }
    std::vector<SPosted> Posted()
    {
        // Posted messages arrive through the Qt event loop, so it must run before the list is
        // copied.
        QCoreApplication::processEvents();
        return m_window.posted;
    }

    CCommand m_command;
    TestWindow m_window;
};

// ---- CSendData ----

TEST(SendDataTest, PasswordFramesAreKnownForRedaction)
{
    // Only class F9 with command B1 and class FA with command B0 carry a password. A neighbouring
    // class or command does not, and neither does a frame cut off before its command byte.
    const struct
    {
        Bytes frame;
        bool carries;
    } cases[] = {
        {Frame(0xF9, 0xB1, {1, 2, 3, 4}), true},  {Frame(0xFA, 0xB0, {1, 2, 3, 4}), true},
        {Frame(0xF9, 0xB2, {0}), false},          {Frame(0xF1, 0xB1, {1, 2, 3, 4}), false},
        {Frame(0xFA, 0xB1, {1, 2, 3, 4}), false}, {{0xA5, 0x09, 0xF9}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.frame.size()));
        EXPECT_EQ(FrameCarriesPassword(c.frame.data(), int(c.frame.size())), c.carries);
    }
    // A null pointer gives false whatever length is passed.
    EXPECT_FALSE(FrameCarriesPassword(nullptr, 9));
}

// ---- Queue ----

TEST_F(CommandTest, QueueHandsOutFramesOldestFirst)
{
    // An empty queue gives a null head and a count of 0.
    EXPECT_EQ(m_command.GetHead(), nullptr);
    EXPECT_EQ(m_command.GetQueueCount(), 0);
    std::unique_ptr<CSendData> requests[] = {Request(POLL, BT_LINK_STATUS),
                                             Request(POLL, BT_NORMAL, 1),
                                             Request(POLL, BT_CONNECT_DEVICE)};
    CSendData *frames[3];
    for (int i = 0; i < 3; ++i) {
        frames[i] = requests[i].get();
        // AddSendData returns the frame's position: 0, 1 and 2 for three frames added to an empty
        // queue.
        EXPECT_EQ(m_command.AddSendData(std::move(requests[i])), i);
    }
    EXPECT_EQ(m_command.GetQueueCount(), 3);
    EXPECT_EQ(m_command.GetHead(), frames[0]);
    // AckHead and PopHead both remove the head here; they differ in what they do to the held
    // receive bytes, as the next test shows.
    m_command.AckHead();
    EXPECT_EQ(m_command.GetHead(), frames[1]);
    m_command.PopHead();
    EXPECT_EQ(m_command.GetHead(), frames[2]);
    m_command.ClearQueue();
    EXPECT_EQ(m_command.GetQueueCount(), 0);
    EXPECT_EQ(m_command.GetHead(), nullptr);
    // Removing from an empty queue is harmless.
    m_command.AckHead();
    m_command.PopHead();
    EXPECT_EQ(m_command.GetQueueCount(), 0);
}

// Half a reply is held when each operation runs; the rest arrives afterwards.
TEST_F(CommandTest, QueueOperationsForgetOrKeepTheBytesHeld)
{
    // Fed as its first 4 bytes, held as an incomplete frame while the operation runs, and its last
    // 2 bytes afterwards.
    const Bytes reply = Frame(0xFA, 0xAA, {7});
    const struct
    {
        const char *name;
        bool queueFrame;
        std::function<void(CCommand &)> op;
        bool keepsHeldBytes;
    } cases[] = {
        {"AckHead on a queued frame", true, &CCommand::AckHead, false},
        {"AckHead on an empty queue", false, &CCommand::AckHead, false},
        {"PopHead on a queued frame", true, &CCommand::PopHead, true},
        {"PopHead on an empty queue", false, &CCommand::PopHead, false},
        {"ClearQueue", true, &CCommand::ClearQueue, false},
        {"ResetReceive", false, &CCommand::ResetReceive, false},
        {"ResetChunkBuffer", false, &CCommand::ResetChunkBuffer, false},
        {"GetQueueCount", true, [](CCommand &c) { c.GetQueueCount(); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        g_sceneImage.header.device_scene = 0;
        // Clearing at the top of each case also drops whatever the previous case left held.
        m_command.ClearQueue();
        if (c.queueFrame)
            m_command.AddSendData(Request(POLL, BT_LINK_STATUS));
        Feed(Bytes(reply.begin(), reply.begin() + 4));
        c.op(m_command);
        Feed(Bytes(reply.begin() + 4, reply.end()));
        // Scene 7 appears only when the held half survived the operation. Of the listed
        // operations, just PopHead with a frame queued and GetQueueCount keep it. All others start
        // reception over, PopHead on an empty queue included.
        EXPECT_EQ(g_sceneImage.header.device_scene, c.keepsHeldBytes ? 7 : 0);
    }
}

TEST_F(CommandTest, ChecksumOfTheLastFrameSkipsStartAndChecksumBytes)
{
    Feed(POLL); // a poll is no reply kind: it stays held, but it is the last frame taken
    // 0x08 is POLL's own checksum byte, recomputed from its length, class, command and payload.
    EXPECT_EQ(m_command.ComputeChecksum(), 0x08);
    m_command.ResetReceive();
    // A frame with no payload: 0x05 + 0xF9 + 0x07 = 0x105, low byte 0x05.
    Feed({0xA5, 0x05, 0xF9, 0x07, 0x05});
    EXPECT_EQ(m_command.ComputeChecksum(), 0x05);
    m_command.ResetReceive();
    Feed({0xA6, 0x05, 0xF9, 0x07, 0x05}); // never taken: does not start a frame
    // Still 0x05: ResetReceive leaves the copy of the last frame in place, and the A6 bytes never
    // replace it.
    EXPECT_EQ(m_command.ComputeChecksum(), 0x05);
}

TEST_F(CommandTest, MarkHeadForResendSetsSendPending)
{
    m_command.MarkHeadForResend(); // empty queue: nothing to mark
    CSendData *head = Queue(Request(POLL, BT_LINK_STATUS));
    // Pending is cleared on both frames to stand for frames already written, so a 1 afterwards can
    // come only from MarkHeadForResend.
    head->SetSendPending(0);
    m_command.AddSendData(Request(POLL, BT_LINK_STATUS));
    m_command.GetHead()->SetSendPending(0);
    m_command.MarkHeadForResend();
    EXPECT_EQ(head->GetSendPending(), 1);
}

// ---- Reassembly ----

// The probe is FA AA 07 (scene number 7): device_scene shows whether it was decoded.
TEST_F(CommandTest, ReassemblyFindsTheFrameInWhateverChunksItComes)
{
    // Only good carries 7 and other decodes to 9, so a 7, a 9 or a 0 tells which frame, if any,
    // was taken.
    const Bytes good = Frame(0xFA, 0xAA, {7});
    const Bytes other = Frame(0xFA, 0xAA, {9});
    Bytes junk(5000, 0x00);
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = std::uint8_t(i * 37 % 251); // no 0xA5 in it
    // The formula yields every value from 0 to 250, 0xA5 among them, so each 0xA5 is rewritten to
    // keep the junk from ever looking like a frame start.
    std::replace(junk.begin(), junk.end(), std::uint8_t(0xA5), std::uint8_t(0x11));
    const struct
    {
        const char *name;
        std::vector<Bytes> chunks;
        int deviceScene; // 0: nothing decoded
    } cases[] = {
        {"whole", {good}, 7},
        {"split 2 + 4", {{good.begin(), good.begin() + 2}, {good.begin() + 2, good.end()}}, 7},
        {"split 4 + 2", {{good.begin(), good.begin() + 4}, {good.begin() + 4, good.end()}}, 7},
        {"junk in front", {Join({{0x00, 0x11, 0xF6, 0x22}, good})}, 7},
        {"a long run of junk, then the frame", {junk, junk, good}, 7},
        {"length byte 0", {Join({{0xA5, 0x00, 0xFA, 0xAA, 0x09}, good})}, 7},
        {"length byte 4", {Join({{0xA5, 0x04, 0xFA, 0xAA}, good})}, 7},
        {"length byte 4 on its own", {{0xA5, 0x04, 0xFA, 0xAA}, {0x09, 0x11, 0x12}}, 0},
        {"corrupt frame, then a good one", {Corrupt(other), good}, 7},
        {"two frames glued: the second goes with the first", {Join({good, other})}, 7},
        {"a damaged frame ends the chunk", {Join({Corrupt(other), good})}, 0},
        {"a reply of no known kind stays held", {Frame(0xF6, 0x0A, {0x11, 1, 2}), good}, 0},
        // The checksum is tested before the kind: a damaged frame of any kind is let go.
        {"a damaged reply of no known kind is dropped",
         {Corrupt(Frame(0xF6, 0x0A, {0x11, 1, 2})), good},
         7},
        {"nothing but the start of a frame", {{good.begin(), good.end() - 1}}, 0},
    };
    // Each case starts with an empty receive buffer and scene 0, then feeds its chunks in order. A
    // length byte of 0 or 4 is skipped and the scan goes on within the chunk. Bytes after a
    // complete frame in the same chunk are not decoded. A damaged frame takes the rest of its
    // chunk with it. A well-formed reply of no known kind stays held and blocks the frames behind
    // it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_command.ResetReceive();
        g_sceneImage.header.device_scene = 0;
        for (const Bytes &chunk : c.chunks)
            Feed(chunk);
        EXPECT_EQ(g_sceneImage.header.device_scene, c.deviceScene);
    }
}

TEST_F(CommandTest, SplitReplyIsDecodedWhenItsLastChunkArrives)
{
    const Bytes usage = Frame(0xFA, 0x08, {23, 0, 41}); // 8 bytes
    Feed({usage.begin(), usage.begin() + 3});
    // With only 3 of the 8 bytes held, nothing is posted and the retry count keeps its SetUp
    // value.
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(int(g_retryCount), 3);
    // The last 5 bytes complete the frame: the usage message carries 23 and 41, and the retry
    // count drops to 0.
    Feed({usage.begin() + 3, usage.end()});
    EXPECT_EQ(Posted(), (std::vector<SPosted>{{WM_DEVICE_USAGE, 23, 41}}));
    EXPECT_EQ(int(g_retryCount), 0);
}

TEST_F(CommandTest, HeldUnknownReplyGivesWayToTheNextReset)
{
    // A well-formed F6 0A frame with a short payload is no kind the parser takes, so it stays in
    // the buffer and the scene reply behind it is never reached.
    Feed(Frame(0xF6, 0x0A, {0x11, 1, 2}));
    Feed(Frame(0xFA, 0xAA, {7}));
    EXPECT_EQ(g_sceneImage.header.device_scene, 0);
    m_command.ResetReceive(); // as the pump does on a resend
    Feed(Frame(0xFA, 0xAA, {7}));
    EXPECT_EQ(g_sceneImage.header.device_scene, 7);
}

TEST_F(CommandTest, JunkNeverOverrunsTheBufferAndAFrameStillGetsThrough)
{
    // A reply of no known kind pins the buffer; chunks keep coming behind it.
    Feed(Frame(0xF6, 0x0A, {0x11, 1, 2}));
    // 10240 bytes with no frame start queue up behind the pinned frame; the buffer must make room
    // rather than overrun its fixed size.
    const Bytes chunk(1024, 0x42);
    for (int i = 0; i < 10; ++i)
        Feed(chunk);
    Feed(Frame(0xFA, 0xAA, {7}));
    EXPECT_EQ(g_sceneImage.header.device_scene, 7);
    // One oversized call is taken in pieces.
    Bytes huge(3 * CCommand::RECEIVE_BUFFER_SIZE, 0x42);
    // The huge call carries three buffers' worth of bytes with a complete frame in its last 6, and
    // scene 8 shows the tail was still parsed after the call was taken in pieces.
    const Bytes tail = Frame(0xFA, 0xAA, {8});
    std::copy(tail.begin(), tail.end(), huge.end() - std::ptrdiff_t(tail.size()));
    Feed(huge);
    EXPECT_EQ(g_sceneImage.header.device_scene, 8);
}

TEST_F(CommandTest, ChecksumFailureMarksTheHeadForResendAndDecodesNothing)
{
    CSendData *head = Queue(Request(Frame(0xF5, 0x0F, {6}), BT_CONNECT_DEVICE));
    head->SetSendPending(0);
    // A corrupted music-master reply that matches the head's command and channel.
    Feed(Corrupt(Frame(0xF6, 0x0F, {6, 1, 0, 0, 100, 0})));
    EXPECT_EQ(m_command.GetQueueCount(), 1);
    EXPECT_EQ(head->GetSendPending(), 1);
    EXPECT_EQ(g_sceneImage.header.music_volume, 0);
    // Nothing was handled, so the retry count keeps its SetUp value.
    EXPECT_EQ(int(g_retryCount), 3);
}

TEST_F(CommandTest, ReplyTooShortForItsKindIsRejectedLikeADamagedOne)
{
    CSendData *head = Queue(Request(Frame(0xF5, 0x29, {9}), BT_CONNECT_DEVICE));
    head->SetSendPending(0);
    // A compressor reply that stops after its attack time: the rest would be stale bytes.
    Feed(Frame(0xF6, 0x29, {9, 1, 0x10, 0x00}));
    // A short reply is treated as damaged: the head keeps waiting and is marked for resend, and no
    // compressor field changes.
    EXPECT_EQ(m_command.GetQueueCount(), 1);
    EXPECT_EQ(head->GetSendPending(), 1);
    EXPECT_EQ(g_sceneImage.out[0].drc_switch, 0);
    EXPECT_EQ(int(g_retryCount), 3);
}

// ---- Single replies ----

TEST_F(CommandTest, SingleRepliesLandInTheirFields)
{
    const SSceneImage &im = g_sceneImage;
    // Multi-byte fields are little-endian: 0x50 0x00 is 80, 0x2C 0x01 is 300, 0xD0 0x07 is 2000,
    // 0x20 0x4E is 20000, 0x7B 0x01 is 379, and 0xFF 0xFF is read signed as -1. The same channel
    // code can select different records in different blocks: code 0 is in[0] for a delay but in[2]
    // for a noise gate.
    const struct
    {
        const char *name;
        Bytes frame;
        std::function<void()> check;
    } cases[] = {
        {"virtual bass", Frame(0xF6, 0x01, {0x18, 1, 0x50, 0x00, 0x2C, 0x01, 150, 118}),
         [&] {
             EXPECT_EQ(im.header.vbass_flag, 1);
             EXPECT_EQ(im.header.vbass_sw, 1);
             EXPECT_EQ(im.header.vbass_lowcutoff_freq, 80);
             EXPECT_EQ(im.header.vbass_highcutoff_freq, 300);
             EXPECT_EQ(im.header.vbass_intensity, 150);
             EXPECT_EQ(im.header.vbass_pregain, 118);
         }},
        {"effect parameters",
         Frame(0xF6, 0x04,
               {5, 1, 2, 3, 4, 0x10, 0x00, 0x2C, 0x01, 13, 14, 15, 16, 17, 18, 19, 0x32, 0x00}),
         [&] {
             EXPECT_EQ(im.echo.extra, 1);
             EXPECT_EQ(im.reverb.damp, 2);
             EXPECT_EQ(im.reverb.roomsize, 3);
             EXPECT_EQ(im.reverb.width, 4);
             EXPECT_EQ(im.echo.predelay, 16);
             EXPECT_EQ(im.echo.delay, 300);
             EXPECT_EQ(im.echo.predelay_r_pct, 13);
             EXPECT_EQ(im.echo.delay_r_pct, 14);
             EXPECT_EQ(im.echo.decay_repeat, 15);
             EXPECT_EQ(im.echo.dry_volume, 16);
             EXPECT_EQ(im.echo.wet_volume, 17);
             EXPECT_EQ(im.reverb.dir_volume, 18);
             EXPECT_EQ(im.reverb.wet_volume, 19);
             EXPECT_EQ(im.reverb.predelay, 50);
         }},
        {"voice", Frame(0xF6, 0x07, {0x14, 1, 33}),
         [&] {
             EXPECT_EQ(im.header.voc_switch, 1);
             EXPECT_EQ(im.header.voc_val, 33);
         }},
        {"music master in dB mode", Frame(0xF6, 0x0F, {6, 1, 0, 1, 0xD0, 0x07}),
         [&] {
             EXPECT_EQ(im.header.music_volume, 2000);
             // The music master sets dB-mode flags 0 and 1 together but leaves flag 2 alone.
             EXPECT_EQ(g_volumeDbMode[0], 1);
             EXPECT_EQ(g_volumeDbMode[1], 1);
             EXPECT_EQ(g_volumeDbMode[2], 0);
         }},
        {"microphone 2 master", Frame(0xF6, 0x0F, {1, 1, 0, 1, 120, 0}),
         [&] {
             EXPECT_EQ(im.header.mic2_volume, 120);
             EXPECT_EQ(g_volumeDbMode[3], 1);
         }},
        {"direct master", Frame(0xF6, 0x0F, {4, 1, 0, 0, 90, 0}),
         [&] { EXPECT_EQ(im.header.dir_volume, 90); }},
        {"effect master", Frame(0xF6, 0x0F, {5, 1, 0, 0, 80, 0}),
         [&] { EXPECT_EQ(im.header.eff_volume, 80); }},
        {"output volume, code 16 clamps to the sub output",
         Frame(0xF6, 0x0F, {16, 1, 1, 1, 0xFF, 0xFF}),
         [&] {
             // Code 16 is past the outputs the volume block covers and lands on out[2]; out[3]
             // stays untouched.
             EXPECT_EQ(im.out[2].mute, 1);
             EXPECT_EQ(im.out[2].volume, -1);
             EXPECT_EQ(g_outputDbMode[2], 1);
             EXPECT_EQ(im.out[3].volume, 0);
         }},
        {"output delay", Frame(0xF6, 0x10, {10, 1, 0x2C, 0x01}),
         [&] {
             EXPECT_EQ(im.out[1].delay_switch, 1);
             EXPECT_EQ(im.out[1].delay_time, 300);
         }},
        {"delay with code 0 goes to the music input", Frame(0xF6, 0x10, {0, 1, 5, 0}),
         [&] {
             EXPECT_EQ(im.in[0].delay_time, 5);
             EXPECT_EQ(im.in[2].delay_time, 0);
         }},
        {"noise gate of microphone 1", Frame(0xF6, 0x12, {0, 1, 100, 0, 11, 0, 20, 0, 40, 50}),
         [&] {
             EXPECT_EQ(im.in[2].noise_switch, 1);
             EXPECT_EQ(im.in[2].noise_hold_time, 100);
             EXPECT_EQ(im.in[2].noise_attack_time, 11);
             EXPECT_EQ(im.in[2].noise_release_time, 20);
             EXPECT_EQ(im.in[2].start_gate, 40);
             EXPECT_EQ(im.in[2].end_gate, 50);
         }},
        {"noise gate of an unknown code goes to the music input",
         Frame(0xF6, 0x12, {9, 1, 7, 0, 0, 0, 0, 0, 0, 0}),
         [&] { EXPECT_EQ(im.in[0].noise_hold_time, 7); }},
        {"energy of microphone 2", Frame(0xF6, 0x16, {1, 1, 0x20, 0x4E}),
         [&] {
             EXPECT_EQ(im.in[3].energy_switch, 1);
             EXPECT_EQ(im.in[3].energy_time, 20000);
         }},
        {"energy of main output right", Frame(0xF6, 0x16, {10, 1, 9, 0}),
         [&] { EXPECT_EQ(im.out[1].energy_time, 9); }},
        {"output phase", Frame(0xF6, 0x1A, {11, 1, 180}),
         [&] {
             EXPECT_EQ(im.out[2].phase_switch, 1);
             EXPECT_EQ(im.out[2].phase_param, 180);
         }},
        {"high-pass crossover", Frame(0xF6, 0x1B, {9, 1, 0x13, 0x50, 0x00}),
         [&] {
             EXPECT_EQ(im.out[0].xover.hp_switch, 1);
             EXPECT_EQ(im.out[0].xover.hp_code, 0x13);
             EXPECT_EQ(im.out[0].xover.hp_freq, 80);
             // The high-pass reply resets the retry count to 0.
             EXPECT_EQ(int(g_retryCount), 0);
         }},
        {"low-pass crossover", Frame(0xF6, 0x1C, {10, 1, 0x12, 0x20, 0x4E}),
         [&] {
             EXPECT_EQ(im.out[1].xover.lp_switch, 1);
             EXPECT_EQ(im.out[1].xover.lp_code, 0x12);
             EXPECT_EQ(im.out[1].xover.lp_freq, 20000);
             // Unlike high-pass, a handled low-pass reply leaves the retry count at its SetUp
             // value.
             EXPECT_EQ(int(g_retryCount), 3);
         }},
        {"compressor of the music input",
         Frame(0xF6, 0x29, {6, 1, 10, 0, 0xE8, 0x03, 0x6E, 0x00, 0x14, 0x00, 5}),
         [&] {
             EXPECT_EQ(im.in[0].drc_switch, 1);
             EXPECT_EQ(im.in[0].drc_attack_time, 10);
             EXPECT_EQ(im.in[0].drc_release_time, 1000);
             EXPECT_EQ(im.in[0].drc_threshold, 110);
             EXPECT_EQ(im.in[0].drc_ratio, 20);
             EXPECT_EQ(im.in[0].drc_knee, 5);
             EXPECT_EQ(int(g_retryCount), 0);
         }},
        {"compressor of code 20 clamps to the sub output",
         Frame(0xF6, 0x29, {20, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0}),
         [&] { EXPECT_EQ(im.out[2].drc_attack_time, 3); }},
        {"volume limits", Frame(0xFA, 0x2C, {1, 2, 3, 4, 5, 6, 7, 160}),
         [&] {
             for (int i = 0; i < 7; ++i)
                 EXPECT_EQ(im.header.volume_limit[i], i + 1);
             // The eighth limit is the last payload byte, 160, so a decoder off by one byte would
             // show.
             EXPECT_EQ(im.header.volume_limit[7], 160);
         }},
        {"scene number", Frame(0xFA, 0xAA, {12}), [&] { EXPECT_EQ(im.header.device_scene, 12); }},
        {"delay lock", Frame(0xFA, 0xAB, {1}), [&] { EXPECT_EQ(int(g_delayLock), 1); }},
        {"firmware version", Frame(0xFA, 0xB2, {0x7B, 0x01}),
         [&] { EXPECT_EQ(im.header.mcu_version, 379); }},
        {"bass enhance", Frame(0xFA, 0xB3, {255}), [&] { EXPECT_EQ(im.header.bass_enhance, 255); }},
        {"loudness", Frame(0xFA, 0xB5, {3}), [&] { EXPECT_EQ(im.header.loudness, 3); }},
        {"route-locked identity", Frame(0xF9, 0xB9, {0x22, 0x35}),
         [&] { EXPECT_EQ(int(g_routeLock), 1); }},
        {"other identity", Frame(0xF9, 0xB9, {0x22, 0x36}),
         [&] { EXPECT_EQ(int(g_routeLock), 0); }},
    };
    // SetUp before each case zeroes the image and the globals, so each check sees only the fields
    // its own frame wrote.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Feed(c.frame);
        c.check();
    }
}

TEST_F(CommandTest, FeedbackControlLevelFollowsSwitchAndFrequencyCode)
{
    // With the switch off, the base flag is 1 and the level 0. With it on, codes 170, 140 and 110
    // give base flag 0 and levels 1 to 3. Codes 200, 70, 40 and 10 give base flag 1 and levels 0
    // to 3. Code 30 is stored as 40 and treated like it, and an unlisted code such as 99 gives
    // flag 0 and level 0.
    const struct
    {
        int on, code;
        int baseFlag, level, storedCode;
    } cases[] = {
        {0, 170, 1, 0, 170}, {0, 10, 1, 0, 10},   {1, 170, 0, 1, 170}, {1, 140, 0, 2, 140},
        {1, 110, 0, 3, 110}, {1, 200, 1, 0, 200}, {1, 70, 1, 1, 70},   {1, 40, 1, 2, 40},
        {1, 30, 1, 2, 40},   {1, 10, 1, 3, 10},   {1, 99, 0, 0, 99},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.on) + "/" + std::to_string(c.code));
        // Payload: block code 3, switch, gain 100, frequency code, phase 1, then 0.
        Feed(Frame(0xF6, 0x21, {3, c.on, 100, c.code, 1, 0}));
        // The base flag is rewritten by every case, so leftovers from the previous case cannot
        // pass for a result.
        EXPECT_EQ(g_fbcBaseFlag, c.baseFlag);
        EXPECT_EQ(g_sceneImage.header.ffs_level, c.level);
        EXPECT_EQ(g_sceneImage.header.ffs_fc, c.storedCode);
        EXPECT_EQ(g_sceneImage.header.ffs_switch, c.on);
        EXPECT_EQ(g_sceneImage.header.ffs_gain, 100);
        EXPECT_EQ(g_sceneImage.header.ffs_phase, 1);
    }
}

TEST_F(CommandTest, VolumeLimitAnswerIsTakenDespiteABadChecksum)
{
    // A volume-limit query: its payload starts with two 0xFF bytes.
    m_command.AddSendData(
        Request(Frame(0xF9, 0x2C, {0xFF, 0xFF, 9, 9, 9, 9, 9, 9}), BT_CONNECT_DEVICE));
    // The checksum is corrupt, yet the limits are stored and the query leaves the queue, unlike
    // the music-master reply in the checksum-failure test.
    Feed(Corrupt(Frame(0xFA, 0x2C, {10, 20, 30, 40, 50, 60, 70, 80})));
    EXPECT_EQ(g_sceneImage.header.volume_limit[0], 10);
    EXPECT_EQ(g_sceneImage.header.volume_limit[7], 80);
    EXPECT_EQ(m_command.GetQueueCount(), 0);
}

// ---- Bulk replies ----

TEST_F(CommandTest, ChannelEqBulkFillsTheBandRecordsInOrder)
{
    // Selector to channel and record count: 6 is the music input with 12, 0 and 1 are the
    // microphones with 17, 9 and 10 are the main outputs with 33, 11 is out[2] with 7, and 16 is
    // out[3] with 9.
    const struct
    {
        int selector, records;
        SEqBandRecord *bands;
    } cases[] = {
        {6, 12, g_sceneImage.in[0].bands},   {0, 17, g_sceneImage.in[2].bands},
        {1, 17, g_sceneImage.in[3].bands},   {9, 33, g_sceneImage.out[0].bands},
        {10, 33, g_sceneImage.out[1].bands}, {11, 7, g_sceneImage.out[2].bands},
        {16, 9, g_sceneImage.out[3].bands},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selector);
        // Byte 5 goes to both lead and lead_copy, byte 6 to enable, bytes 8-9 to gain, 10-11 to
        // frequency, 12-13 to q and byte 14 to type; 25600 + r makes every record's gain distinct.
        const Bytes reply = Bulk(0x0A, c.selector, c.records, [](int r, std::uint8_t *rec) {
            rec[5] = 1;
            rec[6] = std::uint8_t(r & 1);
            rec[7] = 0x77; // the record index: not read
            Put16(rec + 8, 25600 + r);
            Put16(rec + 10, 100 * (r + 1));
            Put16(rec + 12, 141);
            rec[14] = 6;
        });
        // Set to 2 so the 0 checked at the end shows that the bulk was handled.
        g_retryCount = 2;
        FeedInChunks(reply, 1024);
        for (int r = 0; r < c.records; ++r) {
            SCOPED_TRACE(r);
            const SEqBandRecord &band = c.bands[r];
            EXPECT_EQ(band.lead_copy, 1);
            EXPECT_EQ(band.lead, 1);
            EXPECT_EQ(band.enable, r & 1);
            EXPECT_EQ(band.gain, 25600 + r);
            EXPECT_EQ(band.freq, 100 * (r + 1));
            EXPECT_EQ(band.q, 141);
            EXPECT_EQ(band.type, 6);
        }
        // The record after the last must stay zero, showing the parser stops at the count for that
        // selector.
        if (c.records < SCENE_BAND_RECORDS) {
            EXPECT_EQ(c.bands[c.records].freq, 0) << "one record too many";
        }
        EXPECT_EQ(int(g_retryCount), 0);
    }
}

TEST_F(CommandTest, LargestBulkIsRecognisedOnItsFirstChunkAndDecodedOnItsLast)
{
    m_command.AddSendData(Request(Frame(0xF5, 0x0A, {9}), BT_CONNECT_DEVICE));
    // Record r gets frequency r, so bands 1 and 32 show the second and last records; band 0 would
    // read 0 either way.
    const Bytes reply = Bulk(0x0A, 9, 33, [](int r, std::uint8_t *rec) { Put16(rec + 10, r); });
    ASSERT_EQ(reply.size(), 1188u);
    // After the first 1024 bytes the bulk is recognised and the retry count is reset, but nothing
    // is stored and the read still waits.
    Feed({reply.begin(), reply.begin() + 1024});
    EXPECT_EQ(int(g_retryCount), 0);
    EXPECT_EQ(g_sceneImage.out[0].bands[1].freq, 0);
    EXPECT_EQ(m_command.GetQueueCount(), 1);
    // The remaining 164 bytes complete 1188 = 33 × 36; only then are the records stored and the
    // head removed.
    Feed({reply.begin() + 1024, reply.end()});
    EXPECT_EQ(g_sceneImage.out[0].bands[1].freq, 1);
    EXPECT_EQ(g_sceneImage.out[0].bands[32].freq, 32);
    EXPECT_EQ(m_command.GetQueueCount(), 0);
}

// A bulk reply's byte 1 says nothing, here a length that holds no frame: read as one before
// byte 4 is there, it would end the "frame" at once or throw the reply away as junk.
TEST_F(CommandTest, BulkIsToldFromASingleFrameOnlyOnceByteFourIsHeld)
{
    Bytes reply = Bulk(0x60, 4, 3, [](int r, std::uint8_t *rec) {
        rec[7] = std::uint8_t(10 + r);
        rec[8] = std::uint8_t(20 + r);
    });
    // A length of 4, which a single frame would reject; bytes 2 to 4 (F6, 0x60, 4) are what mark
    // the bytes as a bulk.
    reply[1] = 4;
    // Splits after 1 to 5 bytes, so byte 4 arrives in the first feed or only in the second.
    for (std::size_t split = 1; split <= 5; ++split) {
        SCOPED_TRACE(split);
        // Each split starts from zeroed globals, an empty queue and a read that has already been
        // written.
        SetUp();
        m_command.ClearQueue();
        CSendData *head = Queue(Request(Frame(0xF5, 0x60, {4}), BT_CONNECT_DEVICE));
        head->SetSendPending(0);
        Feed({reply.begin(), reply.begin() + std::ptrdiff_t(split)});
        Feed({reply.begin() + std::ptrdiff_t(split), reply.end()});
        // 10 is record 0's byte 7 and 22 is record 2's byte 8, the same layout as in the mixer
        // test below.
        EXPECT_EQ(g_sceneImage.in[2].mic_dir_volume, 10);
        EXPECT_EQ(g_sceneImage.in[3].mic_eff_volume, 22);
        EXPECT_EQ(m_command.GetQueueCount(), 0);
        EXPECT_EQ(int(g_retryCount), 0);
    }
}

TEST_F(CommandTest, BulkNeedsNeitherStartByteNorChecksum)
{
    Bytes reply = Bulk(0x06, 5, 2, [](int r, std::uint8_t *rec) { rec[6] = std::uint8_t(60 + r); });
    // Start byte, length byte and last byte are all damaged, yet the records decode: bytes 2 to 4
    // alone identify the bulk.
    reply[0] = 0x00;
    reply[1] = 0x03; // a length byte that would mean nothing
    reply.back() ^= 0xFF;
    Feed(reply);
    // Record 0's byte 6 (60) goes to echo and record 1's (61) to reverb.
    EXPECT_EQ(g_sceneImage.echo.lr_volume, 60);
    EXPECT_EQ(g_sceneImage.reverb.lr_volume, 61);
}

TEST_F(CommandTest, EffectEqBulkFillsEchoThenReverbBands)
{
    // Ten records are split five for echo and five for reverb.
    Feed(Bulk(0x05, 5, 10, [](int r, std::uint8_t *rec) {
        // In the effect layout byte 5 is the enable flag, not lead, and frequency comes before
        // gain, unlike the channel layout.
        rec[5] = std::uint8_t(r % 2);
        Put16(rec + 8, 1000 + r); // frequency first in the effect band layout
        Put16(rec + 10, 25000 + r);
        Put16(rec + 12, 70);
        rec[14] = std::uint8_t(r);
    }));
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        const SEqBandRecord &band =
            r < 5 ? g_sceneImage.echo.bands[r] : g_sceneImage.reverb.bands[r - 5];
        EXPECT_EQ(band.enable, r % 2);
        EXPECT_EQ(band.freq, 1000 + r);
        EXPECT_EQ(band.gain, 25000 + r);
        EXPECT_EQ(band.q, 70);
        EXPECT_EQ(band.type, r);
        EXPECT_EQ(band.lead, 0);
    }
}

TEST_F(CommandTest, MixerBulksFillTheMicrophoneAndRouteLevels)
{
    // Microphone mixer: record 0 byte 7 gives in[2] direct, record 1 byte 7 gives in[3] direct,
    // and record 2 bytes 7 and 8 give the effect volumes of in[2] and in[3].
    Feed(Bulk(0x60, 4, 3, [](int r, std::uint8_t *rec) {
        rec[7] = std::uint8_t(10 + r);
        rec[8] = std::uint8_t(20 + r);
    }));
    EXPECT_EQ(g_sceneImage.in[2].mic_dir_volume, 10);
    EXPECT_EQ(g_sceneImage.in[3].mic_dir_volume, 21);
    EXPECT_EQ(g_sceneImage.in[2].mic_eff_volume, 12);
    EXPECT_EQ(g_sceneImage.in[3].mic_eff_volume, 22);

    g_exportAllMode = 1; // neither a read-all nor an all-scenes read: no completion
    Feed(Bulk(0x60, 8, 6, [](int r, std::uint8_t *rec) {
        for (int k = 7; k <= 12; ++k)
            rec[k] = std::uint8_t(10 * r + k);
    }));
    // Outputs 0 to 4 take records 0, 1, 2, 4 and 5; record 3 is checked against none of them.
    // Worked: out[3].routel_dir_volume = 10 × 4 + 7 = 47.
    const int rowOfOutput[] = {0, 1, 2, 4, 5};
    for (int out = 0; out < 5; ++out) {
        SCOPED_TRACE(out);
        const SOutChannelRecord &r = g_sceneImage.out[out];
        const int base = 10 * rowOfOutput[out];
        EXPECT_EQ(r.routel_dir_volume, base + 7);
        EXPECT_EQ(r.routel_dir2_volume, base + 8);
        EXPECT_EQ(r.effl_volume, base + 9);
        EXPECT_EQ(r.effr_volume, base + 10);
        EXPECT_EQ(r.musicl_volume, base + 11);
        EXPECT_EQ(r.musicr_volume, base + 12);
    }
    // Mode 1 stores no scene and posts no completion message.
    EXPECT_TRUE(Posted().empty());
}

TEST_F(CommandTest, OutputMixerCompletesAReadAllOrAScene)
{
    // Header-only records are enough to complete a read.
    const Bytes mixer = Bulk(0x60, 8, 6);
    const struct
    {
        const char *name;
        int exportAllMode, exportSceneSlot;
        int storedSlot; // -1: none
        bool restoresBackup;
        std::vector<SPosted> posted;
    } cases[] = {
        {"read-all", -1, 0, -1, false, {{WM_DEVICE_SYNCED, 0, 0}}},
        {"scene 3 of an all-scenes read", 0, 3, 2, false, {}},
        {"scene 0 clamps to slot 1", 0, 0, 0, false, {}},
        {"last scene", 0, 16, 15, true, {{WM_ALL_SCENES_READ, 0, 0}}},
        {"scene 40 clamps to slot 16", 0, 40, 15, false, {}},
    };
    // Mode 0 copies the image into the slot one below exportSceneSlot, clamped so 0 uses index 0
    // and anything past 16 uses index 15. Exactly 16 also restores the backup into the image and
    // posts the all-scenes message. mcu_version 111 marks the live image and 222 the backup.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_window.posted.clear();
        g_exportAllMode = c.exportAllMode;
        g_exportSceneSlot = c.exportSceneSlot;
        g_sceneImage.header.mcu_version = 111;
        g_sceneBackup.header.mcu_version = 222;
        Feed(mixer);
        // Every slot but the stored one must stay zeroed.
        for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot)
            EXPECT_EQ(g_scenes[slot].header.mcu_version, slot == c.storedSlot ? 111 : 0) << slot;
        EXPECT_EQ(g_sceneImage.header.mcu_version, c.restoresBackup ? 222 : 111);
        EXPECT_EQ(Posted(), c.posted);
    }
}

// ---- Acks ----

TEST_F(CommandTest, ReplyRemovesTheHeadOnlyWhenItAnswersIt)
{
    const Bytes musicVolume = Frame(0xF6, 0x0F, {6, 1, 0, 0, 50, 0});
    const Bytes sceneNumber = Frame(0xFA, 0xAA, {4});
    // A read (F5) is answered by F6 with the same command and channel byte, and a query (F9) by FA
    // with the same command. A poll or a password frame takes any handled reply, while identify F9
    // B9 takes only F9 B9. A volume-limit frame counts as a query only when its payload starts FF
    // FF. Writes (F1), a source setting met by a report, and BT_LINK_INCH frames are not removed
    // by these replies.
    const struct
    {
        const char *name;
        Bytes head;
        int tag, noReply;
        Bytes reply;
        bool removed;
    } cases[] = {
        {"read answered", Frame(0xF5, 0x0F, {6}), BT_CONNECT_DEVICE, 0, musicVolume, true},
        {"read of another channel", Frame(0xF5, 0x0F, {0}), BT_CONNECT_DEVICE, 0, musicVolume,
         false},
        {"read of another block", Frame(0xF5, 0x29, {6}), BT_CONNECT_DEVICE, 0, musicVolume, false},
        {"read in an all-scenes read", Frame(0xF5, 0x0F, {6}), BT_SAVE_SCENE_FILE_ALL, 0,
         musicVolume, true},
        {"bulk read answered", Frame(0xF5, 0x60, {4}), BT_CONNECT_DEVICE, 0, Bulk(0x60, 4, 3),
         true},
        {"query answered", Frame(0xF9, 0xAA, {0xFF}), BT_LINK_STATUS, 0, sceneNumber, true},
        {"query answered by another", Frame(0xF9, 0xB2, {0}), BT_LINK_STATUS, 0, sceneNumber,
         false},
        {"poll takes any reply", POLL, BT_LINK_STATUS, 0, musicVolume, true},
        {"password frame takes any reply", Frame(0xF9, 0xB1, {1, 2, 3, 4}), BT_NORMAL, 0,
         sceneNumber, true},
        {"identify answered", Frame(0xF9, 0xB9, {0}), BT_CONNECT_DEVICE, 0,
         Frame(0xF9, 0xB9, {0x22, 0x30}), true},
        {"identify is no answer to a query", Frame(0xF9, 0xAA, {0xFF}), BT_LINK_STATUS, 0,
         Frame(0xF9, 0xB9, {0x22, 0x30}), false},
        {"volume-limit query answered", Frame(0xF9, 0x2C, {0xFF, 0xFF, 9, 9, 9, 9, 9, 9}),
         BT_CONNECT_DEVICE, 1, Frame(0xFA, 0x2C, {1, 2, 3, 4, 5, 6, 7, 8}), true},
        {"volume-limit setting waits for nothing", Frame(0xF9, 0x2C, {1, 2, 3, 4, 5, 6, 7, 8}),
         BT_NORMAL, 1, Frame(0xFA, 0x2C, {1, 2, 3, 4, 5, 6, 7, 8}), false},
        {"unsent write is not an answer's", Frame(0xF1, 0x0F, {6, 1, 0, 0, 50, 0}), BT_NORMAL, 1,
         musicVolume, false},
        {"source setting and an unsolicited report", Frame(0xF9, 0x55, {2}), BT_NORMAL, 1,
         Frame(0xFA, 0x55, {3}), false},
        {"channel copy frame waits for nothing", Frame(0xF5, 0x0F, {6}), BT_LINK_INCH, 0,
         musicVolume, false},
    };
    // The poll queued behind the head makes the count show whether the head alone went: 1 if the
    // reply answered it, 2 if not.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_command.ClearQueue();
        m_command.AddSendData(Request(c.head, c.tag, c.noReply));
        m_command.AddSendData(Request(POLL, BT_LINK_STATUS));
        Feed(c.reply);
        EXPECT_EQ(m_command.GetQueueCount(), c.removed ? 1 : 2);
        if (!c.removed) {
            // Byte 3 is the command, so this shows the same head is still the one waiting.
            EXPECT_EQ(m_command.GetHead()->GetData()[3], c.head[3]);
        }
    }
}

TEST_F(CommandTest, LateDuplicateIsDecodedButLeavesTheNextRequestWaiting)
{
    // The head reads channel 0, but the first reply is for channel 6.
    m_command.AddSendData(Request(Frame(0xF5, 0x0F, {0}), BT_CONNECT_DEVICE));
    // The answer to the previous request, resent once and so answered twice.
    Feed(Frame(0xF6, 0x0F, {6, 1, 0, 0, 77, 0}));
    EXPECT_EQ(g_sceneImage.header.music_volume, 77);
    EXPECT_EQ(m_command.GetQueueCount(), 1);
    // Only the reply for channel 0 removes the head; for the master block code 0 lands in
    // mic1_volume.
    Feed(Frame(0xF6, 0x0F, {0, 1, 0, 0, 88, 0}));
    EXPECT_EQ(g_sceneImage.header.mic1_volume, 88);
    EXPECT_EQ(m_command.GetQueueCount(), 0);
}

// ---- Messages ----

TEST_F(CommandTest, MusicSourceReportsArePostedWhenInRange)
{
    // Sources 0 to 9 are posted with the source as wParam; 10 and above post nothing, yet the
    // frame still counts as handled.
    const struct
    {
        int source;
        std::vector<SPosted> posted;
    } cases[] = {
        {0, {{WM_MUSIC_SOURCE, 0, 0}}},
        {9, {{WM_MUSIC_SOURCE, 9, 0}}},
        {10, {}},
        {255, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        m_window.posted.clear();
        // Set nonzero so the reset to 0 shows each report was taken, whether posted or not.
        g_retryCount = 2;
        m_command.ClearQueue();
        m_command.AddSendData(Request(POLL, BT_LINK_STATUS));
        Feed(Frame(0xFA, 0x55, {c.source}));
        EXPECT_EQ(Posted(), c.posted);
        EXPECT_EQ(int(g_retryCount), 0);
        EXPECT_EQ(m_command.GetQueueCount(), 0) << "handled, so the poll is answered";
    }
}

TEST_F(CommandTest, MessagesWithoutAMainWindowAreDropped)
{
    // Messages made with no window are discarded, not kept: registering the window afterwards
    // delivers none.
    SetMainWnd(nullptr);
    Feed(Frame(0xFA, 0x08, {1, 0, 2}));
    Feed(Bulk(0x60, 8, 6));
    SetMainWnd(&m_window);
    EXPECT_TRUE(Posted().empty());
}

// ---- Password ----

TEST_F(CommandTest, PasswordReportIsKeptUntilTheConnectionEnds)
{
    // The four payload bytes go to g_devicePassword and the valid flag is set. Worked: the kept
    // copy's checksum is 0x09 + 0xFA + 0xB0 = 0x1B3, low byte 0xB3, so the payload bytes count as
    // zero in it.
    Feed(Frame(0xFA, 0xB0, {0x12, 0x34, 0xAB, 0xCD}));
    EXPECT_EQ(int(g_devicePasswordValid), 1);
    EXPECT_EQ(Bytes(g_devicePassword, g_devicePassword + 4), (Bytes{0x12, 0x34, 0xAB, 0xCD}));
    // The copy of the last frame keeps no password bytes once the reply is handled.
    EXPECT_EQ(m_command.ComputeChecksum(), std::uint8_t(0x09 + 0xFA + 0xB0));

    // ResetAll, unlike ResetReceive, also clears the password and its valid flag.
    m_command.ResetAll();
    EXPECT_EQ(int(g_devicePasswordValid), 0);
    EXPECT_EQ(Bytes(g_devicePassword, g_devicePassword + 4), Bytes(4, 0));
}

// ---- Against the processor simulator ----

// Every read of a read-all goes to the simulator's firmware; its replies, in the reader's
// 1024-byte chunks, must rebuild the simulator's own values in the image.
TEST_F(CommandTest, ReadAllOfTheSimulatorFillsTheImageWithItsValues)
{
    // The simulator's firmware answers a request by returning the reply bytes, with no line in
    // between.
    sim::Firmware firmware;
    sim::ProcessorState &state = firmware.State();
    // Each value is nonzero and differs from its neighbours, so a value landing in the wrong
    // record or field shows up.
    state.current.masters[sim::MASTER_MIC1] = {0, 140};
    state.current.inputs[sim::INPUT_MIC2].drc.ratio = 55;
    state.current.inputs[sim::INPUT_MIC2].bands[3].freq = 2500;
    state.current.outputs[sim::OUTPUT_SUB].highPass = {1, 0x13, 90};
    state.current.outputs[sim::OUTPUT_MAIN_R].bands[32].gain = 26000;
    state.current.effects[sim::EFFECT_REVERB].eq[4].freq = 12000;
    state.current.effectParams.echoDelay = 321;
    // Row 4, column 5 is expected to end up in out[3].musicr_volume: mixer row 4 feeds output 3,
    // and the sixth field is musicr.
    state.current.routeMix[4][5] = 66;
    state.device.mcuVersion = 456;

    // The read-all's requests in order; the last one, the output mixer read F5 60 8, completes it
    // and posts the synced message.
    const std::vector<Bytes> reads = {
        Frame(0xF5, 0x01, {0x18}), Frame(0xF5, 0x07, {0x14}), Frame(0xF5, 0x21, {3}),
        Frame(0xF5, 0x0F, {6}),    Frame(0xF5, 0x0F, {0}),    Frame(0xF5, 0x0F, {1}),
        Frame(0xF5, 0x0F, {5}),    Frame(0xF5, 0x0A, {6}),    Frame(0xF5, 0x0A, {0}),
        Frame(0xF5, 0x0A, {1}),    Frame(0xF5, 0x29, {6}),    Frame(0xF5, 0x29, {0}),
        Frame(0xF5, 0x29, {1}),    Frame(0xF5, 0x12, {0}),    Frame(0xF5, 0x05, {5}),
        Frame(0xF5, 0x04, {5}),    Frame(0xF5, 0x06, {5}),    Frame(0xF5, 0x0A, {9}),
        Frame(0xF5, 0x0A, {10}),   Frame(0xF5, 0x0A, {11}),   Frame(0xF5, 0x0A, {16}),
        Frame(0xF5, 0x1B, {11}),   Frame(0xF5, 0x0F, {9}),    Frame(0xF9, 0xB2, {0}),
        Frame(0xF5, 0x60, {4}),    Frame(0xF5, 0x60, {8}),
    };
    for (const Bytes &read : reads) {
        SCOPED_TRACE(int(read[3]));
        m_command.AddSendData(Request(read, BT_CONNECT_DEVICE));
        const sim::Bytes reply = firmware.Handle(read);
        // The firmware must answer every read, or there is nothing to feed.
        ASSERT_FALSE(reply.empty());
        // Chunked as the reader thread reads, so the 33-record bulks of the main outputs arrive in
        // two parts.
        FeedInChunks(Bytes(reply.begin(), reply.end()), 1024);
        EXPECT_EQ(m_command.GetQueueCount(), 0) << "the reply answers its read";
    }
    const SSceneImage &im = g_sceneImage;
    EXPECT_EQ(im.header.mic1_volume, 140);
    EXPECT_EQ(im.in[3].drc_ratio, 55);
    EXPECT_EQ(im.in[3].bands[3].freq, 2500);
    EXPECT_EQ(im.out[2].xover.hp_switch, 1);
    EXPECT_EQ(im.out[2].xover.hp_code, 0x13);
    EXPECT_EQ(im.out[2].xover.hp_freq, 90);
    EXPECT_EQ(im.out[1].bands[32].gain, 26000);
    EXPECT_EQ(im.reverb.bands[4].freq, 12000);
    EXPECT_EQ(im.echo.delay, 321);
    EXPECT_EQ(im.out[3].musicr_volume, 66);
    EXPECT_EQ(im.header.mcu_version, 456);
    // Exactly one synced message for the whole read-all.
    EXPECT_EQ(Posted(), (std::vector<SPosted>{{WM_DEVICE_SYNCED, 0, 0}}));
}

// ---- Golden vectors ----

std::map<std::string, Bytes> ReadVectors(const std::string &prefix)
{
    // Reads "name: hex bytes" lines from the fixtures file, keeping those whose name starts with
    // prefix. rfind(prefix, 0) matches only at position 0, so it is a starts-with test. A missing
    // file gives an empty map, which the caller's size check catches. A repeated name keeps its
    // last bytes.
    std::map<std::string, Bytes> vectors;
    std::ifstream file(std::string(LUMO_FIXTURES_DIR) + "/protocol_vectors.txt");
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t colon = line.find(':');
        if (line.rfind(prefix, 0) != 0 || colon == std::string::npos)
            continue;
        std::istringstream hex(line.substr(colon + 1));
        Bytes bytes;
        unsigned value = 0;
        // Tokens are read as hexadecimal; the first token that is not hex ends the line's bytes.
        while (hex >> std::hex >> value)
            bytes.push_back(std::uint8_t(value));
        vectors[line.substr(0, colon)] = bytes;
    }
    return vectors;
}

// Every single answer of the shared vectors is a kind the parser handles, with a good
// checksum: each one answers a waiting poll.
TEST_F(CommandTest, EveryGoldenReplyIsHandled)
{
    const std::map<std::string, Bytes> replies = ReadVectors("reply_");
    // Requiring at least ten vectors keeps a missing or misnamed fixtures file from passing with
    // nothing checked.
    ASSERT_GE(replies.size(), 10u);
    for (const auto &[name, bytes] : replies) {
        SCOPED_TRACE(name);
        m_command.ClearQueue();
        // A poll takes any handled reply, so an empty queue afterwards shows the parser accepted
        // the vector with a good checksum.
        m_command.AddSendData(Request(POLL, BT_LINK_STATUS));
        Feed(bytes);
        EXPECT_EQ(m_command.GetQueueCount(), 0);
    }
    // These values must be in the vectors' payloads; the checks tie the decoders' field layout to
    // the shared vectors.
    const SSceneImage &im = g_sceneImage;
    EXPECT_EQ(im.header.mcu_version, 123);
    EXPECT_EQ(im.in[0].drc_attack_time, 0x77);
    EXPECT_EQ(im.in[0].drc_release_time, 0x8C);
    EXPECT_EQ(im.in[0].noise_hold_time, 100);
    EXPECT_EQ(im.in[0].start_gate, 40);
    EXPECT_EQ(im.echo.delay, 50);
    EXPECT_EQ(im.reverb.predelay, 40);
    EXPECT_EQ(im.out[0].volume, 2000);
    EXPECT_EQ(im.out[0].xover.lp_freq, 20000);
    EXPECT_EQ(im.out[0].xover.hp_freq, 20);
    EXPECT_EQ(im.header.volume_limit[1], 160);
    EXPECT_EQ(im.header.ffs_fc, 200);
    EXPECT_EQ(im.header.ffs_level, 0);
}

// ---- Threads ----

// The reader thread parses replies while the user-interface thread queues, inspects and
// removes frames: every frame is removed exactly once, by one side or the other.
TEST_F(CommandTest, ParserAndQueueOperationsShareTheQueueSafely)
{
    // Two thousand rounds on this thread against four thousand replies on the reader.
    constexpr int ROUNDS = 2000;
    // Mode 1 keeps the mixer bulk from storing scenes or posting completion messages during the
    // run.
    g_exportAllMode = 1;
    std::thread reader([&] {
        // The four kinds: a scene reply, a six-record mixer bulk, a corrupted firmware-version
        // reply that marks the head for resend, and a usage report that posts a message.
        const Bytes replies[] = {Frame(0xFA, 0xAA, {3}), Bulk(0x60, 8, 6),
                                 Corrupt(Frame(0xFA, 0xB2, {1, 1})), Frame(0xFA, 0x08, {1, 0, 2})};
        for (int i = 0; i < 2 * ROUNDS; ++i) {
            const Bytes &r = replies[i % 4];
            m_command.ParseReceived(r.data(), int(r.size()));
        }
    });
    int removedHere = 0;
    for (int i = 0; i < ROUNDS; ++i) {
        m_command.AddSendData(Request(POLL, BT_LINK_STATUS));
        if (i % 3 == 0) {
            // The same lock the pump holds; the head pointer is used only inside it.
            CSceneImageLock lock; // the pump's use of the head
            if (CSendData *head = m_command.GetHead()) {
                // Reads and writes the head while the reader may be removing it.
                head->SetWaitTicks(head->GetWaitTicks() + 1);
                m_command.AckHead();
                ++removedHere;
            }
        }
        // Every 500 rounds the receive state is reset while the reader may be mid-frame.
        if (i % 500 == 0)
            m_command.ResetReceive();
        // A concurrent write to the image, which the reader's decoders also write.
        WriteSceneField(g_sceneImage.header.music_source, i);
    }
    reader.join();
    // Removals by the reader plus removedHere cannot exceed the frames added, so the count left is
    // at most ROUNDS - removedHere.
    EXPECT_LE(m_command.GetQueueCount(), ROUNDS - removedHere);
    m_command.ClearQueue();
    EXPECT_EQ(m_command.GetQueueCount(), 0);
}

} // namespace
