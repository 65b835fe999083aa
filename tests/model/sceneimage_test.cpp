/*
 * Checks the table that ArchivedFields returns, which gives each archived scene field its byte
 * offset in SSceneImage and the min and max a load accepts. The table is checked three ways: at
 * chosen indices, in full against an order rebuilt from the record layouts, and for uniqueness,
 * alignment and bounds. The file also checks that CopySceneImage writes exactly one image and that
 * the scene lock nests and shuts out other threads. These tests write the globals g_scenes and
 * g_sceneImage, which other tests in the program also see.
 */
#include "model/sceneimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <set>
#include <thread>
#include <vector>

namespace {

// Byte offset inside SSceneImage of one field of one EQ band of input channel `channel`. It adds
// the channel record, then the band array inside it, then the band, then the field. For example
// InBand(1, 0, lead) is the offset of in, plus one SInChannelRecord, plus the offset of bands,
// plus lead: the first field of channel 1's EQ.
constexpr std::size_t InBand(int channel, int band, std::size_t field)
{
    return offsetof(SSceneImage, in) + std::size_t(channel) * sizeof(SInChannelRecord)
           + offsetof(SInChannelRecord, bands) + std::size_t(band) * sizeof(SEqBandRecord) + field;
}

// Byte offset inside SSceneImage of a field of output channel `channel`; field may itself be a sum
// of nested offsets, as for bands or xover.
constexpr std::size_t OutField(int channel, std::size_t field)
{
    return offsetof(SSceneImage, out) + std::size_t(channel) * sizeof(SOutChannelRecord) + field;
}

} // namespace

TEST(ArchivedFields, FileOrderAtTheLandmarks)
{
    const SArchivedField *f = ArchivedFields();
    struct Case
    {
        int index;
        std::size_t offset;
    };
    // Header entries use offsets within SSceneHeader alone, which equal image offsets only while
    // the header starts SSceneImage; EveryFieldInFileOrder's index 0 needs the same. The indices
    // follow from the group sizes. There are 14 header fields, then channel 0 has 12 bands of six
    // fields, 12 dynamics fields and eq_enable. So index 86 is noise_switch, 98 is eq_enable, and
    // channel 1's first band starts at 99.
    const Case cases[] = {
        {0, offsetof(SSceneHeader, music_volume)},
        {4, offsetof(SSceneHeader, dir_volume)},
        {11, offsetof(SSceneHeader, device_mode)},
        {13, offsetof(SSceneHeader, voc_val)},
        {14, InBand(0, 0, offsetof(SEqBandRecord, lead))},
        {19, InBand(0, 0, offsetof(SEqBandRecord, type))},
        {86, offsetof(SSceneImage, in) + offsetof(SInChannelRecord, noise_switch)},
        {98, offsetof(SSceneImage, in) + offsetof(SInChannelRecord, eq_enable)},
        {99, InBand(1, 0, offsetof(SEqBandRecord, lead))},
        {184, InBand(2, 0, offsetof(SEqBandRecord, lead))},
        {298, offsetof(SSceneImage, in) + 2 * sizeof(SInChannelRecord)
                  + offsetof(SInChannelRecord, mic_eff_volume)},
        {301, InBand(3, 0, offsetof(SEqBandRecord, lead))},
        {418, offsetof(SSceneImage, echo) + offsetof(SEchoRecord, bands)
                  + offsetof(SEqBandRecord, lead)},
        {448, offsetof(SSceneImage, reverb) + offsetof(SReverbRecord, bands)
                  + offsetof(SEqBandRecord, lead)},
        {478, offsetof(SSceneImage, reverb) + offsetof(SReverbRecord, damp)},
        {491, offsetof(SSceneImage, echo) + offsetof(SEchoRecord, lr_volume)},
        {492, offsetof(SSceneImage, reverb) + offsetof(SReverbRecord, lr_volume)},
        {493, OutField(0, offsetof(SOutChannelRecord, bands) + offsetof(SEqBandRecord, lead))},
        {691, OutField(0, offsetof(SOutChannelRecord, delay_time))},
        {698, OutField(0, offsetof(SOutChannelRecord, xover) + offsetof(SXoverRecord, lp_code))},
        {708, OutField(0, offsetof(SOutChannelRecord, volume))},
        {715, OutField(0, offsetof(SOutChannelRecord, routel_dir2_volume))},
        {939, OutField(2, offsetof(SOutChannelRecord, bands) + offsetof(SEqBandRecord, lead))},
        {1060, OutField(3, offsetof(SOutChannelRecord, routel_dir_volume))},
        {1125, OutField(4, offsetof(SOutChannelRecord, routel_dir2_volume))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(f[c.index].offset, c.offset);
    }
}

// Every entry must be four-byte aligned, lie inside one image, have min not above max and have an
// offset no other entry has. The set also shows that lead_copy, music_volume_r and loudness are
// never archived.
TEST(ArchivedFields, DistinctAlignedAndNeverLeadCopy)
{
    const SArchivedField *f = ArchivedFields();
    std::set<std::size_t> seen;
    for (int i = 0; i < ARCHIVE_FIELDS_PER_SCENE; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f[i].offset % 4, 0u);
        EXPECT_LT(f[i].offset, sizeof(SSceneImage));
        EXPECT_LE(f[i].min, f[i].max);
        // insert returns false in second when the offset is already present, so any duplicate
        // entry fails here.
        EXPECT_TRUE(seen.insert(f[i].offset).second);
    }
    EXPECT_EQ(seen.count(InBand(0, 0, offsetof(SEqBandRecord, lead_copy))), 0u);
    EXPECT_EQ(seen.count(offsetof(SSceneHeader, music_volume_r)), 0u);
    EXPECT_EQ(seen.count(offsetof(SSceneHeader, loudness)), 0u);
    EXPECT_EQ(ARCHIVE_BYTES, 72064);
}

// The source is filled with a nonzero pattern and the neighbours on both sides of the target are
// zeroed. A copy that writes more or less than one SSceneImage, or lands on the wrong index, then
// fails one of the three comparisons.
TEST(SceneImage, CopyMovesExactlyOneImage)
{
    SSceneImage source{};
    std::memset(&source, 0x5A, sizeof source);
    std::memset(&g_scenes[2], 0, sizeof(SSceneImage));
    std::memset(&g_scenes[4], 0, sizeof(SSceneImage));
    CopySceneImage(g_scenes[3], source);
    EXPECT_EQ(std::memcmp(&g_scenes[3], &source, sizeof source), 0);
    const SSceneImage zero{};
    EXPECT_EQ(std::memcmp(&g_scenes[2], &zero, sizeof zero), 0);
    EXPECT_EQ(std::memcmp(&g_scenes[4], &zero, sizeof zero), 0);
}

// The holder thread takes the lock twice and writes through WriteSceneField. The promises order
// the steps: the main thread checks only after the write and the second lock, and the holder
// leaves only after that check.
TEST(SceneImageLock, HeldWriteBlocksOtherThreadsAndNests)
{
    std::promise<void> locked;
    std::promise<void> release;
    std::thread holder([&] {
        CSceneImageLock lock;
        CSceneImageLock nested; // a whole-scene load calls setters that lock again
        WriteSceneField(g_sceneImage.header.device_scene, 7);
        locked.set_value();
        release.get_future().wait();
    });
    locked.get_future().wait();
    // try_lock from this thread must fail while the holder owns the mutex, however deeply it has
    // nested.
    EXPECT_FALSE(SceneImageMutex().try_lock());
    release.set_value();
    holder.join();
    // After join both nested locks must be released; a lock count left above zero would make this
    // try_lock fail. The mutex is unlocked again so later tests find it free.
    ASSERT_TRUE(SceneImageMutex().try_lock());
    SceneImageMutex().unlock();
    // join orders the holder's write before this read.
    EXPECT_EQ(g_sceneImage.header.device_scene, 7);
}

namespace {

// The file order of one block, written out group by group from the archive's layout, apart
// from the table in sceneimage.cpp: a swap inside a group (effl/effr, hold/attack) shows here.
std::vector<std::size_t> ExpectedArchiveOrder()
{
    std::vector<std::size_t> order;
    // Appends the six fields of each of count consecutive bands in file order: lead, enable, gain,
    // freq, q, type. lead_copy is never among them.
    auto bands = [&order](std::size_t first, int count) {
        for (int b = 0; b < count; ++b) {
            const std::size_t band = first + std::size_t(b) * sizeof(SEqBandRecord);
            for (std::size_t field :
                 {offsetof(SEqBandRecord, lead), offsetof(SEqBandRecord, enable),
                  offsetof(SEqBandRecord, gain), offsetof(SEqBandRecord, freq),
                  offsetof(SEqBandRecord, q), offsetof(SEqBandRecord, type)})
                order.push_back(band + field);
        }
    };
    auto fields = [&order](std::size_t base, std::initializer_list<std::size_t> list) {
        for (std::size_t field : list)
            order.push_back(base + field);
    };

    using H = SSceneHeader;
    fields(offsetof(SSceneImage, header),
           {offsetof(H, music_volume), offsetof(H, mic1_volume), offsetof(H, mic2_volume),
            offsetof(H, eff_volume), offsetof(H, dir_volume), offsetof(H, ffs_switch),
            offsetof(H, ffs_gain), offsetof(H, ffs_fc), offsetof(H, ffs_phase),
            offsetof(H, ffs_level), offsetof(H, music_source), offsetof(H, device_mode),
            offsetof(H, voc_switch), offsetof(H, voc_val)});

    using I = SInChannelRecord;
    // Channels 0 and 1 have 12 bands and channels 2 and 3 have 17. Only the last two add
    // mic_eff_volume and mic_dir_volume, just before the eq_enable that closes each channel.
    for (int n = 0; n < 4; ++n) {
        const std::size_t in = offsetof(SSceneImage, in) + std::size_t(n) * sizeof(I);
        bands(in + offsetof(I, bands), n < 2 ? 12 : 17);
        fields(in, {offsetof(I, noise_switch), offsetof(I, noise_hold_time),
                    offsetof(I, noise_attack_time), offsetof(I, noise_release_time),
                    offsetof(I, start_gate), offsetof(I, end_gate), offsetof(I, drc_switch),
                    offsetof(I, drc_attack_time), offsetof(I, drc_release_time),
                    offsetof(I, drc_threshold), offsetof(I, drc_ratio), offsetof(I, drc_knee)});
        if (n >= 2)
            fields(in, {offsetof(I, mic_eff_volume), offsetof(I, mic_dir_volume)});
        fields(in, {offsetof(I, eq_enable)});
    }

    using E = SEchoRecord;
    using V = SReverbRecord;
    const std::size_t echo = offsetof(SSceneImage, echo);
    const std::size_t reverb = offsetof(SSceneImage, reverb);
    // Both 5-band EQs come first, echo before reverb. Then come the reverb fields and the echo
    // fields, and the reverb's lr_volume comes after the echo's.
    bands(echo + offsetof(E, bands), 5);
    bands(reverb + offsetof(V, bands), 5);
    fields(reverb, {offsetof(V, damp), offsetof(V, roomsize), offsetof(V, width),
                    offsetof(V, dir_volume), offsetof(V, wet_volume), offsetof(V, predelay)});
    fields(echo, {offsetof(E, predelay), offsetof(E, delay), offsetof(E, predelay_r_pct),
                  offsetof(E, delay_r_pct), offsetof(E, decay_repeat), offsetof(E, dry_volume),
                  offsetof(E, wet_volume), offsetof(E, lr_volume)});
    fields(reverb, {offsetof(V, lr_volume)});

    using O = SOutChannelRecord;
    using X = SXoverRecord;
    // Outputs 0 to 2 carry delay, energy, crossover, phase, compressor, volume and mute after
    // their EQ. Outputs 3 and 4 have only the EQ and the six routes. Output 0 thus spans 198 + 3 +
    // 6 + 10 + 6 = 223 fields, indices 493 to 715.
    const int outBands[] = {33, 33, 7, 9, 9};
    for (int n = 0; n < 5; ++n) {
        const std::size_t out = offsetof(SSceneImage, out) + std::size_t(n) * sizeof(O);
        const std::size_t xover = out + offsetof(O, xover);
        bands(out + offsetof(O, bands), outBands[n]);
        if (n < 3) {
            fields(out,
                   {offsetof(O, delay_time), offsetof(O, energy_switch), offsetof(O, energy_time)});
            fields(xover, {offsetof(X, hp_switch), offsetof(X, hp_code), offsetof(X, hp_freq),
                           offsetof(X, lp_switch), offsetof(X, lp_code), offsetof(X, lp_freq)});
            fields(out,
                   {offsetof(O, phase_switch), offsetof(O, phase_param), offsetof(O, drc_switch),
                    offsetof(O, drc_attack_time), offsetof(O, drc_release_time),
                    offsetof(O, drc_threshold), offsetof(O, drc_ratio), offsetof(O, drc_knee),
                    offsetof(O, volume), offsetof(O, mute)});
        }
        fields(out, {offsetof(O, routel_dir_volume), offsetof(O, effl_volume),
                     offsetof(O, effr_volume), offsetof(O, musicl_volume),
                     offsetof(O, musicr_volume), offsetof(O, routel_dir2_volume)});
    }
    // With these counts the order holds 1126 offsets.
    return order;
}

} // namespace

TEST(ArchivedFields, EveryFieldInFileOrder)
{
    const std::vector<std::size_t> expected = ExpectedArchiveOrder();
    // ASSERT stops the test on a count mismatch, before the loop could index past the end of
    // expected.
    ASSERT_EQ(expected.size(), std::size_t(ARCHIVE_FIELDS_PER_SCENE));
    const SArchivedField *f = ArchivedFields();
    for (int i = 0; i < ARCHIVE_FIELDS_PER_SCENE; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f[i].offset, expected[std::size_t(i)]);
    }
}

// Each case names a field by its offset, finds the table entry by linear search and compares min
// and max. mic is input channel 2 and main is output channel 0.
TEST(ArchivedFields, LoadRangesAreThoseOfTheModelAndPages)
{
    // Ranges in the processor's encoding of what the channel, effect and band members accept.
    using I = SInChannelRecord;
    using O = SOutChannelRecord;
    const std::size_t mic = offsetof(SSceneImage, in) + 2 * sizeof(I);
    const std::size_t main = offsetof(SSceneImage, out);
    const std::size_t echo = offsetof(SSceneImage, echo);
    const std::size_t reverb = offsetof(SSceneImage, reverb);
    const struct
    {
        const char *name;
        std::size_t offset;
        std::int32_t min;
        std::int32_t max;
    } cases[] = {
        {"band gain", InBand(2, 3, offsetof(SEqBandRecord, gain)), 23200, 26800},
        {"band freq", InBand(2, 3, offsetof(SEqBandRecord, freq)), 20, 20000},
        {"band q", InBand(2, 3, offsetof(SEqBandRecord, q)), 40, 12800},
        {"band enable", InBand(2, 3, offsetof(SEqBandRecord, enable)), 0, 1},
        {"feedback mode", offsetof(SSceneHeader, ffs_level), 0, 3},
        {"music source", offsetof(SSceneHeader, music_source), 0, 9},
        {"gate hold", mic + offsetof(I, noise_hold_time), 0, 5000},
        {"gate attack", mic + offsetof(I, noise_attack_time), 0, 100},
        {"gate release", mic + offsetof(I, noise_release_time), 0, 100},
        {"gate start", mic + offsetof(I, start_gate), 0, 80},
        {"gate end", mic + offsetof(I, end_gate), 0, 80},
        {"comp attack", mic + offsetof(I, drc_attack_time), 1, 3000},
        {"comp release", mic + offsetof(I, drc_release_time), 1, 5000},
        {"comp threshold", mic + offsetof(I, drc_threshold), 110, 1070},
        {"comp ratio", mic + offsetof(I, drc_ratio), 10, 1000},
        {"comp knee", mic + offsetof(I, drc_knee), 0, 30},
        {"mic effect send", mic + offsetof(I, mic_eff_volume), 0, 100},
        {"out delay", main + offsetof(O, delay_time), 0, 300},
        {"out phase", main + offsetof(O, phase_param), 0, 180},
        {"out threshold", main + offsetof(O, drc_threshold), 110, 1070},
        {"out route", main + offsetof(O, effr_volume), 0, 100},
        {"hp freq", main + offsetof(O, xover) + offsetof(SXoverRecord, hp_freq), 20, 20000},
        {"echo delay", echo + offsetof(SEchoRecord, delay), 0, 500},
        {"echo repeat", echo + offsetof(SEchoRecord, decay_repeat), 0, 90},
        {"reverb predelay", reverb + offsetof(SReverbRecord, predelay), 0, 50},
        {"reverb room", reverb + offsetof(SReverbRecord, roomsize), 0, 100},
    };
    const SArchivedField *f = ArchivedFields();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SArchivedField *field =
            std::find_if(f, f + ARCHIVE_FIELDS_PER_SCENE,
                         [&](const SArchivedField &a) { return a.offset == c.offset; });
        // ASSERT rather than EXPECT, because a missing offset leaves field at the end pointer,
        // which must not be dereferenced.
        ASSERT_NE(field, f + ARCHIVE_FIELDS_PER_SCENE);
        EXPECT_EQ(field->min, c.min);
        EXPECT_EQ(field->max, c.max);
    }
}
