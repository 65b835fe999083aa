#include "model/sceneimage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <set>
#include <thread>

namespace {

constexpr std::size_t InBand(int channel, int band, std::size_t field)
{
    return offsetof(SSceneImage, in) + std::size_t(channel) * sizeof(SInChannelRecord)
           + offsetof(SInChannelRecord, bands) + std::size_t(band) * sizeof(SEqBandRecord) + field;
}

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

TEST(ArchivedFields, DistinctAlignedAndNeverLeadCopy)
{
    const SArchivedField *f = ArchivedFields();
    std::set<std::size_t> seen;
    for (int i = 0; i < ARCHIVE_FIELDS_PER_SCENE; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f[i].offset % 4, 0u);
        EXPECT_LT(f[i].offset, sizeof(SSceneImage));
        EXPECT_LE(f[i].min, f[i].max);
        EXPECT_TRUE(seen.insert(f[i].offset).second);
    }
    EXPECT_EQ(seen.count(InBand(0, 0, offsetof(SEqBandRecord, lead_copy))), 0u);
    EXPECT_EQ(seen.count(offsetof(SSceneHeader, music_volume_r)), 0u);
    EXPECT_EQ(seen.count(offsetof(SSceneHeader, loudness)), 0u);
    EXPECT_EQ(ARCHIVE_BYTES, 72064);
}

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

TEST(SceneImageLock, HeldWriteBlocksOtherThreadsAndNests)
{
    std::promise<void> locked;
    std::promise<void> release;
    std::thread holder([&] {
        CSceneImageWrite lock;
        CSceneImageWrite nested; // a whole-scene load calls setters that lock again
        WriteSceneField(g_sceneImage.header.device_scene, 7);
        locked.set_value();
        release.get_future().wait();
    });
    locked.get_future().wait();
    EXPECT_FALSE(SceneImageMutex().try_lock());
    release.set_value();
    holder.join();
    ASSERT_TRUE(SceneImageMutex().try_lock());
    SceneImageMutex().unlock();
    EXPECT_EQ(g_sceneImage.header.device_scene, 7);
}
