// The link end to end: the processor simulator on a pseudo-terminal, the serial port, the
// reader thread and the reply parser, with the test standing in for the send pump.

#include "link/command.h"
#include "link/comthreads.h"
#include "link/readrequests.h"
#include "link/senddata.h"
#include "link/serialport.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/messages.h"
#include "sim/processorsimulator.h"
#include "tests/sim/testsupport.h"
#include "tests/support/portlink.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The main window's stand-in: records what the parser posts.
class MessageRecorder : public QObject, public MessageTarget
{
public:
    // Keeps only the message id, in arrival order, and returns 0 for every message. PostedCount
    // pumps Qt events before it reads Count, so posted messages are delivered here by then.
    LRESULT OnMessage(UINT msg, WPARAM, LPARAM) override
    {
        m_messages.push_back(msg);
        return 0;
    }
    // Linear count over every recorded id. Duplicates are kept on purpose, so a second
    // WM_DEVICE_SYNCED would show up as 2.
    int Count(UINT msg) const { return int(std::count(m_messages.begin(), m_messages.end(), msg)); }

private:
    // Every id received since construction, never cleared; each test gets a fresh recorder through
    // its fixture.
    std::vector<UINT> m_messages;
};

/// What the test's pump saw of one run through the queue.
struct SPumpResult
{
    int written = 0;   // frames written, resends included
    int resent = 0;    // writes of a frame that had been written before
    int abandoned = 0; // frames dropped unanswered
    // Set when a write comes back short. Run returns at once then and leaves whatever is still
    // queued in place.
    bool lineLost = false;
};

// A send pump for tests: writes the head frame, waits for its reply to be handled (the
// parser removes the head) and goes on with the next. A head the parser marks for sending
// again is written again; one left unanswered is resent up to twice, then dropped.
class TestPump
{
public:
    // Holds references only, so the port and queue must outlive the pump; RunReadAll uses a
    // temporary that lives just for one Run.
    TestPump(CSerialPort &port, CCommand &command)
        : m_port(port)
        , m_command(command)
    {
    }

    /// Frames are told apart by their sequence index, which the batch made unique.
    SPumpResult Run(std::chrono::milliseconds replyWait = 2s)
    {
        SPumpResult result;
        // -1 matches no sequence, because QueueReadAll numbers from 0, so the first write is never
        // counted as a resend.
        int lastWritten = -1;
        // Writes of the frame now at the head; reset whenever a new sequence reaches the head.
        int tries = 0;
        // Ends only when the queue is empty. Each pass either sees the parser pop the head, drops
        // it after the third failed wait, or returns on a failed write.
        while (m_command.GetQueueCount() > 0) {
            std::vector<std::uint8_t> frame;
            int sequence = 0;
            {
                // The bytes are copied under the lock so that the port write itself happens after
                // the lock is released.
                CSceneImageLock lock;
                CSendData *head = m_command.GetHead();
                frame.assign(head->GetData(), head->GetData() + head->GetLength());
                // Cleared before writing so that a later nonzero value can only mean the parser
                // wants this frame again. WaitForAnswer then returns false and the next pass
                // writes the same sequence, which counts as a resend.
                head->SetSendPending(0);
                sequence = head->GetSequence();
            }
            // The same sequence at the head as the last write means a rewrite, either asked for by
            // the parser or after a timed-out wait.
            if (sequence == lastWritten) {
                ++result.resent;
            } else {
                lastWritten = sequence;
                tries = 0;
            }
            // A dead line makes the write short; the hang-up test relies on this path ending Run
            // without waiting on replies.
            if (m_port.Write(frame.data(), int(frame.size())) != int(frame.size())) {
                result.lineLost = true;
                return result;
            }
            ++result.written;
            ++tries;
            // The frame is dropped only when the third write's wait also fails. With the default 2
            // s wait, a request that is never answered costs three writes and about 6 s before
            // abandoned goes up.
            if (!WaitForAnswer(sequence, replyWait) && tries >= 3) {
                CSceneImageLock lock;
                const CSendData *head = m_command.GetHead();
                // Checked again under the lock, because the reply may have been handled just after
                // the wait gave up. If the head already moved on, nothing is dropped.
                if (head != nullptr && head->GetSequence() == sequence) {
                    m_command.PopHead();
                    ++result.abandoned;
                }
            }
        }
        return result;
    }

private:
    /// True when the frame left the head; false on time-out or when the parser wants it
    /// written again.
    bool WaitForAnswer(int sequence, std::chrono::milliseconds wait)
    {
        // Polls rather than blocks: the parser runs on the reader thread and only changes the
        // head, so the head is the one signal to watch.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            {
                CSceneImageLock lock;
                const CSendData *head = m_command.GetHead();
                // An empty queue or a different head means the parser handled the reply and
                // removed this frame.
                if (head == nullptr || head->GetSequence() != sequence)
                    return true;
                // The flag that Run cleared before writing has been raised again, so the reply was
                // rejected and the frame must be written once more.
                if (head->GetSendPending() != 0)
                    return false;
            }
            // Pumps the test thread's Qt events on every poll, so posted messages are not left
            // waiting while the pump runs.
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(200us);
        }
        return false;
    }

    // Not owned; the fixture holds the port and the queue.
    CSerialPort &m_port;
    CCommand &m_command;
};

/// Distinct values for every field the read-all brings back, so that a field read from the
/// wrong place cannot match by chance.
class ValueSource
{
public:
    // (n % 250) + 1 gives 1..250, never 0, so a field the read-all leaves zeroed cannot match. For
    // example, draws 0, 1 and 250 give 1, 2 and 1.
    std::uint8_t Byte() { return std::uint8_t(1 + m_next++ % 250); }
    // 300 + (n·37 mod 30000) lies in 300..30299. Since 37 and 30000 share no factor, 30000 draws
    // in a row give distinct words; draw 0 gives 300 and draw 1 gives 337.
    std::uint16_t Word() { return std::uint16_t(300 + (m_next++ * 37) % 30000); }

private:
    // One counter shared by Byte and Word, so every draw of either kind moves it. Values then
    // depend only on the order of draws, and the tests compare against the state they produced,
    // not fixed numbers.
    unsigned m_next = 0;
};

// One draw per field in a fixed order; the same order is used for input, output and effect bands.
void Scramble(sim::EqBand &band, ValueSource &v)
{
    band.lead = v.Byte();
    band.enable = v.Byte();
    band.gain = v.Word();
    band.freq = v.Word();
    band.q = v.Word();
    band.type = v.Byte();
}

// Fills both input and output compressors, which ExpectDrc checks with one template.
void Scramble(sim::Compressor &drc, ValueSource &v)
{
    drc.on = v.Byte();
    drc.attack = v.Word();
    drc.release = v.Word();
    drc.threshold = v.Word();
    drc.ratio = v.Word();
    drc.knee = v.Byte();
}

// Fills each output's high-pass and low-pass, compared through the record's xover fields.
void Scramble(sim::Crossover &xover, ValueSource &v)
{
    xover.enable = v.Byte();
    xover.code = v.Byte();
    xover.freq = v.Word();
}

// Nearly every field is a fresh draw, so no two compared fields share a value by chance.
sim::ProcessorState ScrambledProcessor()
{
    ValueSource v;
    sim::ProcessorState state;
    sim::Device &device = state.device;
    for (std::uint8_t &limit : device.volumeLimits)
        limit = v.Byte();
    // Fixed rather than drawn; ExpectImageHolds still reads it back from the state.
    device.mcuVersion = 0x0234;
    device.currentScene = 9;

    sim::Scene &scene = state.current;
    // The brace lists fill members in declaration order, so the order of draws follows the struct
    // layout.
    scene.vbass = {v.Byte(), v.Word(), v.Word(), v.Byte(), v.Byte()};
    scene.voice = {v.Byte(), v.Byte()};
    // Code 140 with the switch on: level 2 of the second code set.
    scene.fbc = {1, v.Byte(), 140, v.Byte(), 0};
    for (sim::Master &master : scene.masters)
        master = {std::uint8_t(v.Byte() & 1), v.Word()};
    for (sim::InputChannel &in : scene.inputs) {
        for (sim::EqBand &band : in.bands)
            Scramble(band, v);
        Scramble(in.drc, v);
        in.gate = {v.Byte(), v.Word(), v.Word(), v.Word(), v.Byte(), v.Byte()};
    }
    for (sim::Effect &effect : scene.effects) {
        for (sim::EqBand &band : effect.eq)
            Scramble(band, v);
        effect.volumeLeft = v.Byte();
        effect.volumeRight = v.Byte();
    }
    sim::EffectParams &p = scene.effectParams;
    // Fourteen values in member order; only the fifth, sixth and last take Word draws.
    p = {v.Byte(), v.Byte(), v.Byte(), v.Byte(), v.Word(), v.Word(), v.Byte(),
         v.Byte(), v.Byte(), v.Byte(), v.Byte(), v.Byte(), v.Byte(), v.Word()};
    for (sim::OutputChannel &out : scene.outputs) {
        for (sim::EqBand &band : out.bands)
            Scramble(band, v);
        out.mute = v.Byte();
        // Also 0 or 1, checked against g_outputDbMode.
        out.dbMode = v.Byte() & 1;
        out.volume = v.Word();
        out.delaySwitch = v.Byte();
        out.delay = v.Word();
        out.phaseSwitch = v.Byte();
        out.phase = v.Byte();
        Scramble(out.highPass, v);
        Scramble(out.lowPass, v);
        Scramble(out.drc, v);
    }
    // Two mix matrices filled row by row; only some rows and cells are compared later.
    for (auto &row : scene.micMix)
        for (std::uint8_t &level : row)
            level = v.Byte();
    for (auto &row : scene.routeMix)
        for (std::uint8_t &level : row)
            level = v.Byte();
    return state;
}

// For channel bands, lead is checked twice, against both lead and lead_copy. Effect bands pass
// false and have no lead check.
void ExpectBand(const SEqBandRecord &got, const sim::EqBand &band, bool channelBand)
{
    if (channelBand) {
        EXPECT_EQ(got.lead_copy, band.lead);
        EXPECT_EQ(got.lead, band.lead);
    }
    EXPECT_EQ(got.enable, band.enable);
    EXPECT_EQ(got.gain, band.gain);
    EXPECT_EQ(got.freq, band.freq);
    EXPECT_EQ(got.q, band.q);
    EXPECT_EQ(got.type, band.type);
}

// A template because input and output records both carry the same drc_ field names.
template <typename Record> void ExpectDrc(const Record &got, const sim::Compressor &drc)
{
    EXPECT_EQ(got.drc_switch, drc.on);
    EXPECT_EQ(got.drc_attack_time, drc.attack);
    EXPECT_EQ(got.drc_release_time, drc.release);
    EXPECT_EQ(got.drc_threshold, drc.threshold);
    EXPECT_EQ(got.drc_ratio, drc.ratio);
    EXPECT_EQ(got.drc_knee, drc.knee);
}

/// Every field that the full read-all fills, against the processor's state. With
/// `vbassAnswered` false the virtual-bass request went unanswered.
void ExpectImageHolds(const sim::ProcessorState &state, const SSceneImage &img, bool vbassAnswered)
{
    const sim::Scene &scene = state.current;
    const SSceneHeader &h = img.header;
    {
        SCOPED_TRACE("header");
        // The flag is 1 only when the virtual-bass reply arrived. Without it the other vbass
        // fields are left unchecked, since they stay as SetUp zeroed them.
        EXPECT_EQ(h.vbass_flag, vbassAnswered ? 1 : 0);
        if (vbassAnswered) {
            EXPECT_EQ(h.vbass_sw, scene.vbass.on);
            EXPECT_EQ(h.vbass_lowcutoff_freq, scene.vbass.lowCutoff);
            EXPECT_EQ(h.vbass_highcutoff_freq, scene.vbass.highCutoff);
            EXPECT_EQ(h.vbass_intensity, scene.vbass.intensity);
            EXPECT_EQ(h.vbass_pregain, scene.vbass.preGain);
        }
        EXPECT_EQ(h.voc_switch, scene.voice.on);
        EXPECT_EQ(h.voc_val, scene.voice.value);
        // Switch 1 and code 140 are the fixed FBC values from ScrambledProcessor; that code is
        // expected to come out as level 2.
        EXPECT_EQ(h.ffs_switch, 1);
        EXPECT_EQ(h.ffs_gain, scene.fbc.gain);
        EXPECT_EQ(h.ffs_fc, 140);
        EXPECT_EQ(h.ffs_phase, scene.fbc.phase);
        EXPECT_EQ(h.ffs_level, 2);
        // SetUp sets this to 1, so seeing 0 proves the read-all wrote it.
        EXPECT_EQ(g_fbcBaseFlag, 0);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(h.volume_limit[i], state.device.volumeLimits[std::size_t(i)]) << i;
        EXPECT_EQ(h.device_scene, state.device.currentScene);
        EXPECT_EQ(h.mcu_version, state.device.mcuVersion);
        EXPECT_EQ(h.music_volume, scene.masters[sim::MASTER_MUSIC_L].value);
        EXPECT_EQ(h.mic1_volume, scene.masters[sim::MASTER_MIC1].value);
        EXPECT_EQ(h.mic2_volume, scene.masters[sim::MASTER_MIC2].value);
        EXPECT_EQ(h.eff_volume, scene.masters[sim::MASTER_EFFECT].value);
        // Five db-mode entries; entries 0 and 1 both come from the music-left master.
        EXPECT_EQ(g_volumeDbMode[0], scene.masters[sim::MASTER_MUSIC_L].dbMode);
        EXPECT_EQ(g_volumeDbMode[1], scene.masters[sim::MASTER_MUSIC_L].dbMode);
        EXPECT_EQ(g_volumeDbMode[2], scene.masters[sim::MASTER_MIC1].dbMode);
        EXPECT_EQ(g_volumeDbMode[3], scene.masters[sim::MASTER_MIC2].dbMode);
        EXPECT_EQ(g_volumeDbMode[4], scene.masters[sim::MASTER_EFFECT].dbMode);
    }

    // Image records 0, 2 and 3 map to the named simulator inputs; record 1 is not compared.
    const std::pair<int, int> inputs[] = {
        {0, sim::INPUT_MUSIC_L}, {2, sim::INPUT_MIC1}, {3, sim::INPUT_MIC2}};
    for (const auto &[record, input] : inputs) {
        SCOPED_TRACE("input record " + std::to_string(record));
        const SInChannelRecord &got = img.in[record];
        const sim::InputChannel &in = scene.inputs[std::size_t(input)];
        for (std::size_t b = 0; b < in.bands.size(); ++b) {
            SCOPED_TRACE("band record " + std::to_string(b));
            ExpectBand(got.bands[b], in.bands[b], true);
        }
        ExpectDrc(got, in.drc);
        EXPECT_EQ(got.noise_switch, in.gate.on);
        EXPECT_EQ(got.noise_hold_time, in.gate.hold);
        EXPECT_EQ(got.noise_attack_time, in.gate.attack);
        EXPECT_EQ(got.noise_release_time, in.gate.release);
        EXPECT_EQ(got.start_gate, in.gate.startLevel);
        EXPECT_EQ(got.end_gate, in.gate.endLevel);
    }
    // Direct and effect levels of the two mics come from the first three micMix rows.
    EXPECT_EQ(img.in[2].mic_dir_volume, scene.micMix[0][0]);
    EXPECT_EQ(img.in[3].mic_dir_volume, scene.micMix[1][1]);
    EXPECT_EQ(img.in[2].mic_eff_volume, scene.micMix[2][0]);
    EXPECT_EQ(img.in[3].mic_eff_volume, scene.micMix[2][1]);

    // Only the first three output records are checked for mute, volume, delay, phase, crossover
    // and DRC, while band checks below cover four.
    for (int o = 0; o < 3; ++o) {
        SCOPED_TRACE("output record " + std::to_string(o));
        const SOutChannelRecord &got = img.out[o];
        const sim::OutputChannel &out = scene.outputs[std::size_t(o)];
        EXPECT_EQ(got.mute, out.mute);
        EXPECT_EQ(got.volume, out.volume);
        EXPECT_EQ(g_outputDbMode[o], out.dbMode);
        EXPECT_EQ(got.delay_switch, out.delaySwitch);
        EXPECT_EQ(got.delay_time, out.delay);
        EXPECT_EQ(got.phase_switch, out.phaseSwitch);
        EXPECT_EQ(got.phase_param, out.phase);
        EXPECT_EQ(got.xover.hp_switch, out.highPass.enable);
        EXPECT_EQ(got.xover.hp_code, out.highPass.code);
        EXPECT_EQ(got.xover.hp_freq, out.highPass.freq);
        EXPECT_EQ(got.xover.lp_switch, out.lowPass.enable);
        EXPECT_EQ(got.xover.lp_code, out.lowPass.code);
        EXPECT_EQ(got.xover.lp_freq, out.lowPass.freq);
        ExpectDrc(got, out.drc);
    }
    // All four outputs' EQ bands, each with its lead.
    for (int o = 0; o < 4; ++o) {
        SCOPED_TRACE("output bands " + std::to_string(o));
        const sim::OutputChannel &out = scene.outputs[std::size_t(o)];
        for (std::size_t b = 0; b < out.bands.size(); ++b) {
            SCOPED_TRACE("band record " + std::to_string(b));
            ExpectBand(img.out[o].bands[b], out.bands[b], true);
        }
    }
    // Mixer row 3 feeds no output of ours; rows 4 and 5 are the OTG pair.
    const std::pair<int, int> mixRows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 5}};
    for (const auto &[record, row] : mixRows) {
        SCOPED_TRACE("mix of output record " + std::to_string(record));
        const SOutChannelRecord &got = img.out[record];
        const auto &levels = scene.routeMix[std::size_t(row)];
        // The six columns of a routeMix row map in order onto the record's six mix fields.
        EXPECT_EQ(got.routel_dir_volume, levels[0]);
        EXPECT_EQ(got.routel_dir2_volume, levels[1]);
        EXPECT_EQ(got.effl_volume, levels[2]);
        EXPECT_EQ(got.effr_volume, levels[3]);
        EXPECT_EQ(got.musicl_volume, levels[4]);
        EXPECT_EQ(got.musicr_volume, levels[5]);
    }

    {
        SCOPED_TRACE("effects");
        const sim::Effect &echo = scene.effects[sim::EFFECT_ECHO];
        const sim::Effect &reverb = scene.effects[sim::EFFECT_REVERB];
        // Five bands each for echo and reverb, compared without the lead.
        for (std::size_t b = 0; b < 5; ++b) {
            SCOPED_TRACE("band record " + std::to_string(b));
            ExpectBand(img.echo.bands[b], echo.eq[b], false);
            ExpectBand(img.reverb.bands[b], reverb.eq[b], false);
        }
        // Only the left volume is compared; volumeRight is drawn but not read back.
        EXPECT_EQ(img.echo.lr_volume, echo.volumeLeft);
        EXPECT_EQ(img.reverb.lr_volume, reverb.volumeLeft);
        const sim::EffectParams &p = scene.effectParams;
        EXPECT_EQ(img.echo.extra, p.echoExtra);
        EXPECT_EQ(img.reverb.damp, p.reverbDamp);
        EXPECT_EQ(img.reverb.roomsize, p.roomSize);
        EXPECT_EQ(img.reverb.width, p.width);
        EXPECT_EQ(img.echo.predelay, p.echoPreDelay);
        EXPECT_EQ(img.echo.delay, p.echoDelay);
        EXPECT_EQ(img.echo.predelay_r_pct, p.echoPreDelayRightPct);
        EXPECT_EQ(img.echo.delay_r_pct, p.echoDelayRightPct);
        EXPECT_EQ(img.echo.decay_repeat, p.echoDecay);
        EXPECT_EQ(img.echo.dry_volume, p.echoDry);
        EXPECT_EQ(img.echo.wet_volume, p.echoWet);
        EXPECT_EQ(img.reverb.dir_volume, p.reverbDry);
        EXPECT_EQ(img.reverb.wet_volume, p.reverbWet);
        EXPECT_EQ(img.reverb.predelay, p.reverbPreDelay);
    }
}

// Each test gets a fresh simulator, pseudo-terminal link, serial port, reader thread and queue.
class ReadAllTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The parser writes into process-wide globals, so each test resets them to known values
        // first.
        std::memset(&g_sceneImage, 0, sizeof g_sceneImage);
        std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 0);
        std::fill(std::begin(g_outputDbMode), std::end(g_outputDbMode), 0);
        g_fbcBaseFlag = 1;
        g_exportAllMode = -1;
        g_retryCount = 0;
        // Model defaults are loaded before BuildReadAllRequests reads the model in QueueReadAll.
        FillDefaultEqFreqs();
        m_model = std::make_unique<CAudioData>();
        m_model->InitLinkGroups();
        m_model->LoadFactoryDefaults();
        // Routes the parser's posts to the recorder; TearDown unsets it once the threads are gone.
        SetMainWnd(&m_mainWindow);

        // A sanitizer starts its own helper thread with the first thread of the process.
        std::thread([] {}).join();
        // Taken after that helper exists, so TearDown's count compares like with like.
        m_baseThreads = ThreadCount();

        // m_state is a member initializer, so it is filled before SetUp runs.
        m_sim = std::make_unique<sim::ProcessorSimulator>(m_state);
        m_sim->SetPartialFrameTimeout(simtest::PARTIAL_FRAME_TIMEOUT);
        std::string error;
        ASSERT_TRUE(m_sim->Start(&error)) << error;
        // The reader thread is bound to the same port and queue that TestPump drives.
        m_threads = std::make_unique<CComThreads>(m_port, m_command);
        ASSERT_TRUE(m_simPort.PointAt(m_sim->SlavePath()));
        // Opens the port through the link path and starts the reader that HasReaderThread checks
        // later.
        ASSERT_TRUE(m_threads->OpenComPort(m_simPort.Path()));
    }

    void TearDown() override
    {
        // The disconnect's order: port, queue, reader.
        m_port.Close();
        m_command.ClearQueue();
        // Destroying the threads after the port is closed and the queue emptied stops the reader.
        m_threads.reset();
        m_sim.reset();
        SetMainWnd(nullptr);
        // Any reader or simulator thread still alive would leave the count above the baseline.
        EXPECT_EQ(ThreadCountSettledAt(m_baseThreads), m_baseThreads);
    }

    void QueueReadAll()
    {
        // Sequences 0..46 are unique within the batch, which TestPump relies on to tell frames
        // apart.
        int sequence = 0;
        for (std::unique_ptr<CSendData> &request :
             BuildReadAllRequests(*m_model, EReadAllKind::Full)) {
            request->SetCommandTag(BT_CONNECT_DEVICE);
            request->SetSequence(sequence++);
            m_command.AddSendData(std::move(request));
        }
        // The full read-all builds 47 requests; the tests' written counts rest on this number.
        ASSERT_EQ(sequence, 47);
    }

    SPumpResult RunReadAll()
    {
        QueueReadAll();
        // A temporary pump, so Run must finish before RunReadAll returns.
        return TestPump(m_port, m_command).Run();
    }

    /// How often the parser posted `msg`, once it has or `wait` has passed: the reader thread
    /// posts only after it has released the queue the pump watches.
    int PostedCount(UINT msg, std::chrono::milliseconds wait = 5s)
    {
        // Returns as soon as one message is seen. When none is expected, it waits out the whole
        // period, hence the short wait in the hang-up test.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        do {
            QCoreApplication::processEvents();
            if (m_mainWindow.Count(msg) > 0)
                break;
            std::this_thread::sleep_for(1ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return m_mainWindow.Count(msg);
    }

    // Read, modify, write, so settings from earlier calls are kept.
    void SetMisbehaviour(const std::function<void(sim::Misbehaviour &)> &change)
    {
        sim::Misbehaviour misbehaviour = m_sim->GetMisbehaviour();
        change(misbehaviour);
        m_sim->SetMisbehaviour(misbehaviour);
    }

    SSceneImage Image()
    {
        // A copy taken under the lock, so the comparison sees one consistent image.
        CSceneImageLock lock;
        return g_sceneImage;
    }

    sim::ProcessorState m_state = ScrambledProcessor();
    std::unique_ptr<CAudioData> m_model;
    MessageRecorder m_mainWindow;
    CSerialPort m_port;
    CCommand m_command;
    std::unique_ptr<sim::ProcessorSimulator> m_sim;
    PortLink m_simPort;
    std::unique_ptr<CComThreads> m_threads;
    // Thread count at SetUp; TearDown expects to settle back to it.
    int m_baseThreads = 0;
};

TEST_F(ReadAllTest, SceneImageHoldsTheProcessorsSceneFieldForField)
{
    // Clean run: each of the 47 requests written once, with none dropped.
    const SPumpResult result = RunReadAll();
    EXPECT_EQ(result.written, 47);
    EXPECT_EQ(result.abandoned, 0);
    ExpectImageHolds(m_state, Image(), true);
    EXPECT_EQ(PostedCount(WM_DEVICE_SYNCED), 1);
    // 47 frames arrived and no bytes were thrown away, so no frame was sent partly or twice.
    EXPECT_EQ(m_sim->ReceivedCount(), 47u);
    EXPECT_EQ(m_sim->DiscardedBytes(), 0u);
}

TEST_F(ReadAllTest, RepliesSplitIntoSmallPiecesArriveWhole)
{
    SetMisbehaviour([](sim::Misbehaviour &m) {
        // Every reply arrives in 7-byte pieces with 1 ms between them, so the reader must join the
        // pieces.
        m.chunkSize = 7;
        m.chunkPauseMs = 1;
    });
    const SPumpResult result = RunReadAll();
    EXPECT_EQ(result.abandoned, 0);
    ExpectImageHolds(m_state, Image(), true);
    EXPECT_EQ(PostedCount(WM_DEVICE_SYNCED), 1);
}

TEST_F(ReadAllTest, ReportGluedBehindAReplyLosesNoField)
{
    // The processor's unasked music-source report, in the same write as a reply.
    SetMisbehaviour(
        [](sim::Misbehaviour &m) { m.glueToNextReply = {0xA5, 0x06, 0xFA, 0x55, 0x03, 0x58}; });
    const SPumpResult result = RunReadAll();
    EXPECT_EQ(result.abandoned, 0);
    ExpectImageHolds(m_state, Image(), true);
    EXPECT_EQ(PostedCount(WM_DEVICE_SYNCED), 1);
}

TEST_F(ReadAllTest, CorruptChecksumIsAskedForAgain)
{
    // The first two replies carry bad checksums; the parser raises the pending flag, so at least
    // one resend is expected.
    SetMisbehaviour([](sim::Misbehaviour &m) { m.corruptChecksums = 2; });
    const SPumpResult result = RunReadAll();
    EXPECT_GE(result.resent, 1);
    EXPECT_EQ(result.abandoned, 0);
    ExpectImageHolds(m_state, Image(), true);
    EXPECT_EQ(PostedCount(WM_DEVICE_SYNCED), 1);
}

TEST_F(ReadAllTest, SilentRequestKindIsGivenUpAndTheRestStillArrives)
{
    // A processor without virtual bass never answers its read.
    SetMisbehaviour([](sim::Misbehaviour &m) { m.omitVirtualBass = true; });
    const SPumpResult result = RunReadAll();
    // Only the virtual-bass request is dropped, after three writes; every other field still
    // arrives.
    EXPECT_EQ(result.abandoned, 1);
    ExpectImageHolds(m_state, Image(), false);
    EXPECT_EQ(PostedCount(WM_DEVICE_SYNCED), 1);
}

TEST_F(ReadAllTest, HangUpMidReadEndsTheExchangeWithoutAHang)
{
    // The simulator drops the line after 12 frames, so a later write fails and Run stops with
    // fewer than 47 written.
    SetMisbehaviour([](sim::Misbehaviour &m) { m.hangUpAfterFrames = 12; });
    const SPumpResult result = RunReadAll();
    EXPECT_TRUE(result.lineLost);
    EXPECT_LT(result.written, 47);
    // No sync message is expected, so a short wait is enough.
    EXPECT_EQ(PostedCount(WM_DEVICE_SYNCED, 100ms), 0);
    // The reader keeps polling the dead line harmlessly until the disconnect stops it.
    EXPECT_TRUE(m_threads->HasReaderThread());
}

} // namespace
