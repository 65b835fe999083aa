// tests/sim/processorsimulator_test.cpp
#include "sim/processorsimulator.h"

#include "sim/protocol.h"
#include "testpaths.h"
#include "tests/sim/testsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;
using sim::Bytes;
using simtest::PtyClient;
using simtest::Vector;

namespace {

Bytes Read(uint8_t command, uint8_t selector)
{
    return sim::EncodeFrame(sim::CLASS_DSP_READ, command, Bytes{selector});
}

Bytes Mcu(uint8_t command, Bytes payload)
{
    return sim::EncodeFrame(sim::CLASS_MCU, command, payload);
}

struct Request
{
    Bytes frame;
    std::size_t replySize;
};

// The tool's full read-all, in its order, with the size of each answer.
std::vector<Request> ReadAll()
{
    std::vector<Request> requests = {
        {Read(0x01, 0x18), 13},
        {Read(0x07, 0x14), 8},
        {Read(0x21, 3), 11},
        {Vector("request_volume_limits"), 13},
        {Mcu(sim::MCU_SCENE_NUMBER, {0xFF}), 6},
        {Mcu(sim::MCU_IDENTIFY, {0x00}), 7},
    };
    for (uint8_t code : {6, 0, 1, 5})
        requests.push_back({Read(0x0F, code), 11});
    const std::pair<uint8_t, std::size_t> inputs[] = {{6, 432}, {0, 612}, {1, 612}};
    for (const auto &[code, eqSize] : inputs) {
        requests.push_back({Read(0x0A, code), eqSize});
        requests.push_back({Read(0x29, code), 16});
        requests.push_back({Read(0x12, code), 15});
    }
    requests.push_back({Read(0x05, 5), 360});
    requests.push_back({Read(0x04, 5), 23});
    requests.push_back({Read(0x06, 5), 72});
    const std::pair<uint8_t, std::size_t> outputs[] = {{9, 1188}, {10, 1188}, {11, 252}};
    for (const auto &[code, eqSize] : outputs) {
        requests.push_back({Read(0x0A, code), eqSize});
        requests.push_back({Read(0x1A, code), 8});
        requests.push_back({Read(0x0F, code), 11});
        requests.push_back({Read(0x10, code), 9});
        requests.push_back({Read(0x29, code), 16});
        requests.push_back({Read(0x1B, code), 10});
        requests.push_back({Read(0x1C, code), 10});
    }
    requests.push_back({Read(0x0A, 16), 324});
    requests.push_back({Read(0x60, 4), 108});
    requests.push_back({Vector("request_mcu_version"), 7});
    requests.push_back({Read(0x60, 8), 216});
    return requests;
}

class ProcessorSimulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Byte-paced requests must not be cut by a machine that holds the writer up.
        m_sim.SetPartialFrameTimeout(simtest::PARTIAL_FRAME_TIMEOUT);
        std::string error;
        ASSERT_TRUE(m_sim.Start(&error)) << error;
        m_client = std::make_unique<PtyClient>(m_sim.SlavePath());
        ASSERT_TRUE(m_client->IsOpen());
    }

    void SetMisbehaviour(const std::function<void(sim::Misbehaviour &)> &change)
    {
        sim::Misbehaviour mis = m_sim.GetMisbehaviour();
        change(mis);
        m_sim.SetMisbehaviour(mis);
    }

    sim::ProcessorSimulator m_sim;
    std::unique_ptr<PtyClient> m_client;
};

/// A forked child, killed and reaped when the object goes unless Wait reaped it. lumo-sim keeps
/// SIGINT and SIGTERM blocked for its sigwait and ends only when it is sent one: an assertion
/// that returned before the test's own SIGTERM would leave it running, with the test's standard
/// error open.
class ForkedChild
{
public:
    explicit ForkedChild(pid_t pid)
        : m_pid(pid)
    {
    }
    ~ForkedChild()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ForkedChild(const ForkedChild &) = delete;
    ForkedChild &operator=(const ForkedChild &) = delete;

    /// waitpid(2) for the child's end.
    pid_t Wait(int *status)
    {
        const pid_t ended = waitpid(m_pid, status, 0);
        if (ended == m_pid)
            m_pid = -1;
        return ended;
    }

private:
    pid_t m_pid;
};

} // namespace

// The whole read-all over the line: every request gets exactly one reply of its kind and size,
// nothing more, and the log holds the requests in order.
TEST_F(ProcessorSimulatorTest, AnswersTheWholeReadAll)
{
    const std::vector<Request> requests = ReadAll();
    ASSERT_EQ(requests.size(), 47u);
    for (const Request &request : requests) {
        SCOPED_TRACE(sim::ToHex(request.frame));
        const Bytes reply = m_client->Exchange(request.frame, request.replySize);
        ASSERT_EQ(reply.size(), request.replySize);
        const bool dsp = request.frame[2] == sim::CLASS_DSP_READ;
        const bool identify = request.frame[3] == sim::MCU_IDENTIFY;
        EXPECT_EQ(reply[2], dsp ? 0xF6 : identify ? 0xF9 : 0xFA);
        EXPECT_EQ(reply[3], request.frame[3]);
        if (dsp) {
            EXPECT_EQ(reply[4], request.frame[4]);
        }
        if (reply.size() == reply[1]) {
            EXPECT_EQ(sim::FrameChecksum(reply), reply.back());
        }
    }

    const auto log = m_sim.ReceivedFrames();
    ASSERT_EQ(log.size(), requests.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].bytes, requests[i].frame) << "frame " << i;
        EXPECT_FALSE(log[i].redacted);
        if (i > 0) {
            EXPECT_LE(log[i - 1].time, log[i].time);
        }
    }
    // Nothing more came: the next bytes on the line answer the next request.
    EXPECT_EQ(m_client->Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
}

// The slave is raw at 115200 before the tool touches it: a cooked line would echo the probe.
TEST_F(ProcessorSimulatorTest, LineIsRawBeforeTheToolConfiguresIt)
{
    const int fd = ::open(m_sim.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B115200));
    ::close(fd);
}

// The tool may close its end and open it again (the probe does): the line stays up.
TEST_F(ProcessorSimulatorTest, SurvivesTheToolReopeningItsEnd)
{
    EXPECT_EQ(m_client->Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
    m_client.reset();
    std::this_thread::sleep_for(50ms);
    m_client = std::make_unique<PtyClient>(m_sim.SlavePath());
    ASSERT_TRUE(m_client->IsOpen());
    EXPECT_EQ(m_client->Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
}

TEST_F(ProcessorSimulatorTest, WritesOverTheLineChangeStateSilently)
{
    ASSERT_TRUE(m_client->Write(Vector("write_vbass")));
    ASSERT_TRUE(m_client->Write(Mcu(sim::MCU_SAVE_SCENE, {9})));
    ASSERT_TRUE(m_sim.WaitForFrames(2, 2s));
    // No answer to either: the next bytes on the line answer the next request.
    EXPECT_EQ(m_client->Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
    const sim::ProcessorState state = m_sim.State();
    EXPECT_EQ(state.current.vbass, (sim::VirtualBass{1, 100, 150, 50, 28}));
    EXPECT_EQ(state.scenes[8].vbass, state.current.vbass);
}

// Requests cut into single bytes, with noise and a damaged frame in between, are answered
// once each.
TEST_F(ProcessorSimulatorTest, ResynchronisesOnSplitAndDamagedInput)
{
    Bytes damaged = Vector("request_read_vbass");
    damaged[4] ^= 0x40;
    Bytes stream = {0x00, 0xFF, 0x13};
    for (const Bytes &part : {Vector("request_poll"), damaged, Vector("request_usage")})
        stream.insert(stream.end(), part.begin(), part.end());
    for (uint8_t byte : stream) {
        ASSERT_TRUE(m_client->Write(Bytes{byte}));
        std::this_thread::sleep_for(1ms);
    }
    Bytes expected = Vector("reply_poll");
    expected.insert(expected.end(), Vector("reply_usage").begin(), Vector("reply_usage").end());
    EXPECT_EQ(sim::ToHex(m_client->ReadExactly(expected.size(), 3s)), sim::ToHex(expected));
    EXPECT_EQ(m_sim.ReceivedCount(), 2u);
    EXPECT_EQ(m_sim.DiscardedBytes(), 3 + damaged.size());
    // The damaged frame got no answer: the next bytes on the line answer the next request.
    EXPECT_EQ(m_client->Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
}

TEST_F(ProcessorSimulatorTest, PasswordNeverEntersTheLogInTheClear)
{
    const Bytes password = Mcu(sim::MCU_SET_PASSWORD, {0x12, 0x34, 0x56, 0x78});
    EXPECT_EQ(m_client->Exchange(password, 6), Vector("reply_poll"));
    const auto log = m_sim.ReceivedFrames();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].redacted);
    EXPECT_EQ(sim::ToHex(log[0].bytes), "A5 09 F9 B1 00 00 00 00 00");
    EXPECT_EQ(m_sim.State().device.password, (std::array<uint8_t, 4>{0x12, 0x34, 0x56, 0x78}));
}

// A silent rule with a count swallows that many requests of its kind and no others.
TEST_F(ProcessorSimulatorTest, StaysSilentForAKindAsOftenAsTold)
{
    SetMisbehaviour([](sim::Misbehaviour &mis) {
        mis.silent.push_back({{sim::CLASS_DSP_READ, sim::BLOCK_VOLUME, 9}, 2});
    });
    const Bytes volume9 = Read(sim::BLOCK_VOLUME, 9);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(m_client->Write(volume9));
        // Unanswered: the next reply on the line is the one for output 10.
        const Bytes next = m_client->Exchange(Read(sim::BLOCK_VOLUME, 10), 11);
        ASSERT_EQ(next.size(), 11u);
        EXPECT_EQ(next[4], 10);
    }
    EXPECT_EQ(m_client->Exchange(volume9, 11), Vector("reply_main_out_volume"));
    EXPECT_EQ(m_sim.ReceivedCount(), 5u);
}

TEST_F(ProcessorSimulatorTest, OmitsTheVirtualBassAnswer)
{
    SetMisbehaviour([](sim::Misbehaviour &mis) { mis.omitVirtualBass = true; });
    ASSERT_TRUE(m_client->Write(Vector("request_read_vbass")));
    // Unanswered: the next bytes on the line answer the next request.
    EXPECT_EQ(m_client->Exchange(Read(sim::BLOCK_VOICE, 0x14), 8), Vector("reply_voice"));
}

TEST_F(ProcessorSimulatorTest, ReportsTheRouteLockIdentity)
{
    const Bytes identify = Mcu(sim::MCU_IDENTIFY, {0x00});
    EXPECT_EQ(m_client->Exchange(identify, 7), Vector("reply_identify"));
    SetMisbehaviour([](sim::Misbehaviour &mis) { mis.routeLockIdentity = true; });
    EXPECT_EQ(m_client->Exchange(identify, 7), Vector("reply_identify_route_lock"));
}

TEST_F(ProcessorSimulatorTest, CorruptsTheChecksumOfTheNextReplies)
{
    SetMisbehaviour([](sim::Misbehaviour &mis) { mis.corruptChecksums = 1; });
    Bytes corrupt = Vector("reply_poll");
    corrupt.back() ^= 0xFF;
    EXPECT_EQ(m_client->Exchange(Vector("request_poll"), 6), corrupt);
    EXPECT_EQ(m_client->Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
}

// Chunked replies arrive in pieces no larger than the chunk, and complete.
TEST_F(ProcessorSimulatorTest, SplitsRepliesIntoChunks)
{
    SetMisbehaviour([](sim::Misbehaviour &mis) {
        mis.chunkSize = 4;
        mis.chunkPauseMs = 40;
    });
    ASSERT_TRUE(m_client->Write(Read(sim::BLOCK_EFFECT_PARAMS, 5)));
    // A busy machine may let several pieces gather before the first read, but never the
    // whole reply: it takes five pauses.
    const Bytes first = m_client->ReadOnce(2s);
    EXPECT_EQ(first.size() % 4, 0u);
    EXPECT_GE(first.size(), 4u);
    EXPECT_LT(first.size(), 23u);
    Bytes all = first;
    const Bytes rest = m_client->ReadExactly(23 - first.size(), 3s);
    all.insert(all.end(), rest.begin(), rest.end());
    EXPECT_EQ(sim::ToHex(all), sim::ToHex(Vector("reply_effect_params")));
}

// Glued bytes follow the next reply in the same write, and only that one.
TEST_F(ProcessorSimulatorTest, GluesAFrameBehindTheNextReply)
{
    SetMisbehaviour([](sim::Misbehaviour &mis) { mis.glueToNextReply = Vector("reply_usage"); });
    Bytes glued = Vector("reply_poll");
    glued.insert(glued.end(), Vector("reply_usage").begin(), Vector("reply_usage").end());
    ASSERT_TRUE(m_client->Write(Vector("request_poll")));
    EXPECT_EQ(sim::ToHex(m_client->ReadOnce(2s)), sim::ToHex(glued));
    EXPECT_EQ(m_client->Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
    EXPECT_EQ(m_client->Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
}

TEST_F(ProcessorSimulatorTest, SendsAnUnsolicitedSourceReport)
{
    m_sim.UpdateState([](sim::ProcessorState &state) { state.device.musicSource = 4; });
    m_sim.SendMusicSourceReport();
    EXPECT_EQ(sim::ToHex(m_client->ReadExactly(6, 2s)), "A5 06 FA 55 04 59");
    EXPECT_EQ(m_sim.ReceivedCount(), 0u);
}

TEST_F(ProcessorSimulatorTest, DelaysReplies)
{
    SetMisbehaviour([](sim::Misbehaviour &mis) { mis.replyDelayMs = 600; });
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_client->Write(Vector("request_poll")));
    EXPECT_EQ(m_client->ReadExactly(6, 3s), Vector("reply_poll"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 600ms);
}

// Hanging up on the Nth frame leaves that frame unanswered and the tool's end sees the line go.
TEST_F(ProcessorSimulatorTest, HangsUpOnTheNthFrame)
{
    SetMisbehaviour([](sim::Misbehaviour &mis) { mis.hangUpAfterFrames = 2; });
    EXPECT_EQ(m_client->Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
    ASSERT_TRUE(m_client->Write(Vector("request_usage")));
    EXPECT_TRUE(m_client->SeesHangUp(2s));
    EXPECT_FALSE(m_sim.IsRunning());
    EXPECT_EQ(m_sim.ReceivedCount(), 2u);
    m_sim.Stop();
}

TEST_F(ProcessorSimulatorTest, HangUpEndsTheLineAndStartOpensAFreshOne)
{
    m_sim.HangUp();
    EXPECT_TRUE(m_client->SeesHangUp(2s));
    std::string error;
    ASSERT_TRUE(m_sim.Start(&error)) << error;
    PtyClient again(m_sim.SlavePath());
    ASSERT_TRUE(again.IsOpen());
    EXPECT_EQ(again.Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
}

// The program prints the path, answers there and ends cleanly on SIGTERM.
TEST(LumoSimProgram, PrintsPathAnswersAndStopsOnSigterm)
{
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(LUMO_SIM_EXE, LUMO_SIM_EXE, static_cast<char *>(nullptr));
        _exit(127);
    }
    ForkedChild child(pid);
    close(out[1]);
    FILE *pathStream = fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof(line), pathStream), nullptr);
    std::string path(line);
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    EXPECT_TRUE(path.starts_with("/dev/pts/")) << path;
    {
        PtyClient client(path);
        ASSERT_TRUE(client.IsOpen());
        EXPECT_EQ(client.Exchange(Vector("request_poll"), 6), Vector("reply_poll"));
    }
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(child.Wait(&status), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fclose(pathStream);
}

TEST(LumoSimProgram, HelpAndBadArguments)
{
    const std::string exe = LUMO_SIM_EXE;
    EXPECT_EQ(std::system((exe + " --help > /dev/null").c_str()), 0);
    const int bad = std::system((exe + " --bogus > /dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(bad));
    EXPECT_EQ(WEXITSTATUS(bad), 2);
}
