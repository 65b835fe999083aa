// tests/sim/firmware_test.cpp
#include "sim/firmware.h"

#include "sim/protocol.h"
#include "tests/sim/testsupport.h"

#include <gtest/gtest.h>

using sim::Bytes;
using sim::Firmware;
using simtest::Vector;

namespace {

// Wraps the encoder so each test can state a frame as class, command and payload; the encoder adds
// the start byte, length and checksum.
Bytes Frame(uint8_t frameClass, uint8_t command, Bytes payload)
{
    return sim::EncodeFrame(frameClass, command, payload);
}

Bytes Read(uint8_t command, uint8_t selector)
{
    // A read request carries exactly one payload byte, the selector, which the reply echoes in its
    // byte 4.
    return Frame(sim::CLASS_DSP_READ, command, {selector});
}

Bytes Mcu(uint8_t command, Bytes payload)
{
    return Frame(sim::CLASS_MCU, command, std::move(payload));
}

Bytes PayloadOf(const Bytes &frame)
{
    // Drops the four header bytes (start, length, class, command) and the trailing checksum, so
    // "A5 06 FA 55 03 58" gives the payload {03}. The frame must hold at least five bytes.
    return Bytes(frame.begin() + 4, frame.end() - 1);
}

Bytes Record(const Bytes &bulk, std::size_t index)
{
    // Bulk replies are runs of 36-byte frames, so record 2 is bytes 72 to 107. There is no bounds
    // check: the index must stay below size / 36.
    return Bytes(bulk.begin() + 36 * index, bulk.begin() + 36 * (index + 1));
}

} // namespace

// Each request gets the exact reply bytes of the fixture while the processor is in its
// factory state.
TEST(Firmware, SingleRepliesMatchGoldenVectors)
{
    struct Case
    {
        Bytes request;
        const char *reply;
    };
    // All cases are reads sent to one shared Firmware, so every reply is checked against the
    // factory state only if reads leave the state unchanged.
    const Case cases[] = {
        {Vector("request_poll"), "reply_poll"},
        {Vector("request_usage"), "reply_usage"},
        {Vector("request_volume_limits"), "reply_volume_limits"},
        {Vector("request_mcu_version"), "reply_version"},
        {Mcu(sim::MCU_IDENTIFY, {0x00}), "reply_identify"},
        {Mcu(sim::MCU_SCENE_NUMBER, {0xFF}), "reply_scene_number"},
        {Vector("request_read_vbass"), "reply_vbass"},
        {Read(sim::BLOCK_VOICE, 0x14), "reply_voice"},
        {Read(sim::BLOCK_FBC, 3), "reply_fbc"},
        {Vector("request_read_music_master"), "reply_music_master"},
        {Read(sim::BLOCK_DRC, 6), "reply_music_drc"},
        {Read(sim::BLOCK_NOISE_GATE, 6), "reply_music_gate"},
        {Read(sim::BLOCK_EFFECT_PARAMS, 5), "reply_effect_params"},
        {Read(sim::BLOCK_VOLUME, 9), "reply_main_out_volume"},
        {Vector("request_read_main_out_drc"), "reply_main_out_drc"},
        {Read(sim::BLOCK_PHASE, 9), "reply_main_out_phase"},
        {Read(sim::BLOCK_DELAY, 9), "reply_main_out_delay"},
        {Read(sim::BLOCK_HIGH_PASS, 9), "reply_main_out_high_pass"},
        {Read(sim::BLOCK_LOW_PASS, 9), "reply_main_out_low_pass"},
    };
    Firmware firmware;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        // Comparing hex text rather than raw bytes makes a failure print both frames readably;
        // SCOPED_TRACE names the fixture reply that differed.
        EXPECT_EQ(sim::ToHex(firmware.Handle(c.request)), sim::ToHex(Vector(c.reply)));
    }
}

// Bulk replies have the size the tool expects for their kind; every record is a 36-byte frame
// of class F6 with the command and selector, numbered in its index or row byte.
TEST(Firmware, BulkRepliesHaveTheExpectedSizeAndRecords)
{
    struct Case
    {
        uint8_t command;
        uint8_t selector;
        std::size_t size;
        std::size_t goldenIndex;
        const char *golden; // nullptr: no golden record for this kind
    };
    // A size divided by 36 gives the record count; for example, 612 bytes for command 0x0A,
    // selector 0 means 17 records, and record 1 is compared with the golden band record.
    const Case cases[] = {
        {0x06, 5, 72, 1, "record_effect_volume_reverb"},
        {0x05, 5, 360, 9, "record_effect_eq_reverb_lp"},
        {0x0A, 6, 432, 0, nullptr},
        {0x0A, 0, 612, 1, "record_mic1_eq_band1"},
        {0x0A, 1, 612, 0, nullptr},
        {0x0A, 9, 1188, 0, nullptr},
        {0x0A, 10, 1188, 0, nullptr},
        {0x0A, 11, 252, 0, nullptr},
        {0x0A, 16, 324, 0, nullptr},
        {0x60, 4, 108, 2, "record_input_mix_row2"},
        {0x60, 8, 216, 0, "record_output_mix_row0"},
    };
    Firmware firmware;
    for (const Case &c : cases) {
        SCOPED_TRACE(sim::ToHex(Read(c.command, c.selector)));
        const Bytes reply = firmware.Handle(Read(c.command, c.selector));
        // ASSERT stops this test on a wrong size, because the record loop below would otherwise
        // slice past the end of the reply.
        ASSERT_EQ(reply.size(), c.size);
        for (std::size_t r = 0; r < c.size / 36; ++r) {
            const Bytes record = Record(reply, r);
            EXPECT_EQ(record[0], 0xA5);
            EXPECT_EQ(record[2], 0xF6);
            EXPECT_EQ(record[3], c.command);
            EXPECT_EQ(record[4], c.selector);
            // The checksum is recomputed over each record alone, so every record must be a
            // complete frame by itself.
            EXPECT_EQ(sim::FrameChecksum(record), record.back());
            // The record number sits at a different offset per command: byte 7 for 0x0A, byte 6
            // for 0x05, byte 5 for 0x06 and 0x60.
            const std::size_t numberAt = c.command == 0x0A ? 7 : c.command == 0x05 ? 6 : 5;
            // Records of command 0x05 count 0 to 4 and then start again, so its ten records read
            // 0,1,2,3,4,0,1,2,3,4, and record 9 carries 4.
            EXPECT_EQ(record[numberAt], c.command == 0x05 ? r % 5 : r) << "record " << r;
        }
        if (c.golden) {
            EXPECT_EQ(sim::ToHex(Record(reply, c.goldenIndex)), sim::ToHex(Vector(c.golden)));
        }
    }
}

// Writes are never answered, and a read of the same block returns the written payload: the
// processor keeps every field at the position where the write carries it.
TEST(Firmware, SingleBlockWriteIsReadBackUnchanged)
{
    const Bytes writes[] = {
        Vector("write_main_out_drc"),
        Vector("write_music_gate"),
        Vector("write_main_out_volume_0db"),
        Vector("write_effect_params"),
        Vector("write_vbass"),
        Vector("write_fbc_mode2"),
        Vector("write_fbc_mode2_base"),
        Vector("write_music_master_step64"),
        Vector("write_music_master_900"),
        Vector("write_mic1_master_step40"),
        Frame(0xF1, sim::BLOCK_PHASE, {11, 1, 0xB4}),
        Frame(0xF1, sim::BLOCK_DELAY, {10, 1, 0x2C, 0x01}),
        Frame(0xF1, sim::BLOCK_HIGH_PASS, {9, 1, 0x23, 0x50, 0x00}),
        Frame(0xF1, sim::BLOCK_LOW_PASS, {10, 1, 0x22, 0x88, 0x13}),
        Frame(0xF1, sim::BLOCK_VOLUME, {17, 1, 1, 1, 0x34, 0x08}),
        Frame(0xF1, sim::BLOCK_DRC, {1, 0, 5, 0, 50, 0, 0x2E, 0x04, 0xE8, 0x03, 30}),
    };
    for (const Bytes &write : writes) {
        SCOPED_TRACE(sim::ToHex(write));
        // A fresh Firmware for each write keeps an earlier write from showing up in a later
        // read-back.
        Firmware firmware;
        EXPECT_TRUE(firmware.Handle(write).empty());
        // The read uses the write's command byte and its first payload byte as the selector, so a
        // write and a read of the same block share both.
        const Bytes reply = firmware.Handle(Read(write[3], write[4]));
        ASSERT_FALSE(reply.empty());
        EXPECT_EQ(reply[2], 0xF6);
        // The whole payload, selector included, must come back byte for byte; only the class
        // changes, from F1 to F6.
        EXPECT_EQ(sim::ToHex(PayloadOf(reply)), sim::ToHex(PayloadOf(write)));
        EXPECT_EQ(sim::FrameChecksum(reply), reply.back());
    }
}

// Band, effect and mixer writes land in the matching record of their bulk answer.
TEST(Firmware, BulkBlockWriteLandsInItsRecord)
{
    struct Case
    {
        const char *write;
        uint8_t command;
        uint8_t selector;
        std::size_t record;
    };
    const Case cases[] = {
        {"write_mic1_band0", 0x0A, 0, 1},          {"write_echo_band0", 0x05, 5, 1},
        {"write_echo_band0_disabled", 0x05, 5, 1}, {"write_reverb_high_pass_100", 0x05, 5, 5},
        {"write_echo_low_pass_20000", 0x05, 5, 4}, {"write_echo_volume_80", 0x06, 5, 0},
        {"write_otg_route_levels", 0x60, 8, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.write);
        Firmware firmware;
        const Bytes &write = Vector(c.write);
        EXPECT_TRUE(firmware.Handle(write).empty());
        // Records are longer than a write's payload, so only the bytes from offset 4 up to the
        // payload's length are compared; the rest of the record is not checked.
        const Bytes record = Record(firmware.Handle(Read(c.command, c.selector)), c.record);
        const Bytes payload = PayloadOf(write);
        EXPECT_EQ(sim::ToHex(Bytes(record.begin() + 4, record.begin() + 4 + payload.size())),
                  sim::ToHex(payload));
    }
}

// A few writes checked field by field, so the state accessors mean what they say.
TEST(Firmware, WritesReachTheNamedStateFields)
{
    // All five writes go to one Firmware, so the checks below also show that these writes do not
    // overwrite each other's fields.
    Firmware firmware;
    for (const char *name : {"write_vbass", "write_main_out_drc", "write_music_gate",
                             "write_mic1_band0", "write_otg_route_levels"})
        firmware.Handle(Vector(name));
    const sim::Scene &scene = firmware.State().current;
    EXPECT_EQ(scene.vbass, (sim::VirtualBass{1, 100, 150, 50, 28}));
    EXPECT_EQ(scene.outputs[sim::OUTPUT_MAIN_L].drc, (sim::Compressor{1, 10, 100, 310, 10, 0}));
    EXPECT_EQ(scene.inputs[sim::INPUT_MUSIC_L].gate, (sim::NoiseGate{1, 200, 10, 20, 40, 40}));
    EXPECT_EQ(scene.inputs[sim::INPUT_MIC1].bands[1], (sim::EqBand{1, 1, 25600, 1000, 100, 0}));
    EXPECT_EQ(scene.routeMix[4], (std::array<uint8_t, 6>{100, 100, 50, 50, 0, 0}));
    // Row 3 keeps all 100s while row 4 changes, so the mixer write touches only its own row.
    EXPECT_EQ(scene.routeMix[3], (std::array<uint8_t, 6>{100, 100, 100, 100, 100, 100}));
}

TEST(Firmware, DeviceSettingsAreStoredSilentlyAndReported)
{
    Firmware firmware;
    const Bytes silent[] = {
        Mcu(sim::MCU_VOLUME_LIMIT, {1, 2, 3, 4, 5, 6, 7, 8}),
        Mcu(sim::MCU_INPUT_SOURCE, {3}),
        Mcu(sim::MCU_SET_LOUDNESS, {5}),
        Mcu(sim::MCU_SET_BASS_ENHANCE, {1}),
        Mcu(sim::MCU_SET_BTL_MODE, {6}),
        Mcu(sim::MCU_SET_TEMPERATURE, {0x4E}),
        Frame(0xF1, sim::BLOCK_DEVICE_MODE, {2}),
    };
    // An empty reply means nothing is sent back; each frame is printed if it is answered anyway.
    for (const Bytes &frame : silent)
        EXPECT_TRUE(firmware.Handle(frame).empty()) << sim::ToHex(frame);

    const sim::Device &device = firmware.State().device;
    EXPECT_EQ(device.volumeLimits, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(device.btlMode, 6);
    // 0x4E is 78 in decimal.
    EXPECT_EQ(device.temperature, 78);
    EXPECT_EQ(device.deviceMode, 2);

    struct Query
    {
        Bytes request;
        const char *reply;
    };
    // Each report reflects the silent settings above: the limits reply echoes the eight stored
    // bytes, the poll carries source 03, loudness reports 05 and bass enhance 01. The last byte is
    // the sum of bytes 1 onward, kept to one byte.
    const Query queries[] = {
        {Vector("request_volume_limits"), "A5 0D FA 2C 01 02 03 04 05 06 07 08 57"},
        {Vector("request_poll"), "A5 06 FA 55 03 58"},
        {Mcu(sim::MCU_LOUDNESS_STATE, {0}), "A5 06 FA B5 05 BA"},
        {Mcu(sim::MCU_BASS_ENHANCE_STATE, {0}), "A5 06 FA B3 01 B4"},
    };
    for (const Query &q : queries)
        EXPECT_EQ(sim::ToHex(firmware.Handle(q.request)), q.reply);
}

TEST(Firmware, ScenesAreStoredLoadedAndResetToFactory)
{
    Firmware firmware;
    firmware.Handle(Vector("write_vbass"));
    const sim::Scene edited = firmware.State().current;
    // If the edit left the scene at factory, the load below could pass without restoring anything.
    ASSERT_NE(edited, sim::Scene::Factory());

    EXPECT_TRUE(firmware.Handle(Mcu(sim::MCU_SAVE_SCENE, {7})).empty());
    // Scene numbers count from 1 while the array counts from 0, so scene 7 lands in scenes[6] and
    // its neighbour stays factory.
    EXPECT_EQ(firmware.State().scenes[6], edited);
    EXPECT_EQ(firmware.State().scenes[5], sim::Scene::Factory());

    // The factory request resets only the current scene; the stored scene 7 survives, which the
    // load below depends on.
    EXPECT_TRUE(firmware.Handle(Vector("request_factory")).empty());
    EXPECT_EQ(firmware.State().current, sim::Scene::Factory());

    EXPECT_TRUE(firmware.Handle(Mcu(sim::MCU_LOAD_SCENE, {7})).empty());
    EXPECT_EQ(firmware.State().current, edited);
    // The reply carries the loaded number 07; its checksum is 06 + FA + AA + 07 = 0x1B1, which
    // keeps only B1.
    EXPECT_EQ(sim::ToHex(firmware.Handle(Mcu(sim::MCU_SCENE_NUMBER, {0xFF}))), "A5 06 FA AA 07 B1");

    // Scene numbers outside 1..16 change nothing.
    const sim::ProcessorState before = firmware.State();
    for (const Bytes &frame : {Mcu(sim::MCU_LOAD_SCENE, {0}), Mcu(sim::MCU_LOAD_SCENE, {17}),
                               Mcu(sim::MCU_SAVE_SCENE, {0}), Mcu(sim::MCU_SAVE_SCENE, {17})})
        firmware.Handle(frame);
    // The whole ProcessorState is compared, device settings included, so no field may change for
    // an out-of-range number.
    EXPECT_EQ(firmware.State(), before);
}

// The password is kept, and the frame is confirmed with the source report, which the tool
// accepts as an answer and which carries nothing of the password.
TEST(Firmware, PasswordIsStoredAndConfirmedWithoutEchoingIt)
{
    Firmware firmware;
    const Bytes reply = firmware.Handle(Mcu(sim::MCU_SET_PASSWORD, {0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(firmware.State().device.password, (std::array<uint8_t, 4>{0x12, 0x34, 0x56, 0x78}));
    // A fresh Firmware reports its factory source, so the confirmation is byte-identical to the
    // fixture poll reply.
    EXPECT_EQ(sim::ToHex(reply), sim::ToHex(Vector("reply_poll")));
}

// Frames that are damaged, too short, too long or aimed at nothing change no state and get no
// answer.
TEST(Firmware, RejectsBadFramesWithoutSideEffects)
{
    Bytes badChecksum = Vector("write_vbass");
    // Flipping one bit of the checksum byte leaves the rest of the frame intact, so only the
    // checksum test can reject it.
    badChecksum.back() ^= 0x10;
    Bytes badLength = Vector("write_vbass");
    // The length byte no longer matches the frame's real size, so the frame must be rejected on
    // length alone.
    badLength[1] = 0x0C;
    const Bytes cases[] = {
        badChecksum,
        badLength,
        Frame(0xF1, sim::BLOCK_VBASS, {0x18, 1, 100, 0, 150, 0, 50}),              // one byte short
        Frame(0xF1, sim::BLOCK_VBASS, {0x18, 1, 100, 0, 150, 0, 50, 28, 0}),       // one byte long
        Frame(0xF1, sim::BLOCK_VBASS, {0x19, 1, 100, 0, 150, 0, 50, 28}),          // wrong selector
        Frame(0xF1, sim::BLOCK_EQ, {2, 1, 1, 1, 0, 0x64, 0xE8, 0x03, 0x64, 0, 0}), // no channel 2
        Frame(0xF1, sim::BLOCK_EQ, {0, 1, 1, 17, 0, 0x64, 0xE8, 0x03, 0x64, 0, 0}), // record 17
        Frame(0xF1, sim::BLOCK_EFFECT_EQ, {5, 1, 5, 0, 0x90, 1, 0, 0x64, 0x64, 0, 0}),
        Frame(0xF1, sim::BLOCK_EFFECT_VOLUME, {5, 2, 80, 0, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        Frame(0xF1, sim::BLOCK_MIXER, {8, 6, 6, 1, 1, 1, 1, 1, 1, 100, 100, 100, 100, 100, 100}),
        Frame(0xF1, sim::BLOCK_NOISE_GATE, {9, 1, 0xC8, 0, 10, 0, 20, 0, 40, 40}), // an output
        Frame(0xF1, sim::BLOCK_VOICE, {0x14, 1, 1}),
        Mcu(sim::MCU_INPUT_SOURCE, {10}),
        Mcu(sim::MCU_VOLUME_LIMIT, {1, 2, 3}),
        Mcu(sim::MCU_SET_PASSWORD, {1, 2, 3}),
        Read(sim::BLOCK_EQ, 7), // music right has no bulk form the tool could take
        Frame(0xF5, sim::BLOCK_VBASS, {0x18, 0}),
        Mcu(sim::MCU_POLL, {0x07}),
        Frame(0xF6, sim::BLOCK_VBASS, {0x18, 1, 100, 0, 150, 0, 50, 28}),
    };
    Firmware firmware;
    // A single snapshot is taken before any bad frame. A frame that changed state would fail at
    // its own iteration, and so would every case after it.
    const sim::ProcessorState before = firmware.State();
    for (const Bytes &frame : cases) {
        SCOPED_TRACE(sim::ToHex(frame));
        // None of these frames may be answered, not even with an error reply.
        EXPECT_TRUE(firmware.Handle(frame).empty());
        EXPECT_EQ(firmware.State(), before);
    }
}
