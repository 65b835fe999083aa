#pragma once

// Scene images for the preset tests: the factory scene, and a scene as a processor reports
// it, with every archived field at a value of its own inside its range.

#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

class PresetImages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillDefaultEqFreqs();
        std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 0);
        g_importingPreset = 0;
        std::memset(&g_sceneImage, 0, sizeof g_sceneImage);
    }

    /// The factory scene image.
    static SSceneImage Factory()
    {
        CAudioData model;
        model.LoadFactoryDefaults();
        SSceneImage image;
        CopySceneImage(image, g_sceneImage);
        return image;
    }

    /// A processor's image: archived fields spread over their ranges (masters as device
    /// volumes that lie between two table values), everything else as the factory has it.
    static SSceneImage ProcessorLike()
    {
        SSceneImage image = Factory();
        const SArchivedField *fields = ArchivedFields();
        for (int i = 0; i < ARCHIVE_FIELDS_PER_SCENE; ++i) {
            const std::int64_t span = std::int64_t{fields[i].max} - fields[i].min + 1;
            SetSceneField(image, fields[i].offset,
                          std::int32_t(fields[i].min + (std::int64_t{i} * 7919) % span));
        }
        image.header.music_volume = 37;
        image.header.mic1_volume = 159;
        image.header.mic2_volume = 1;
        image.header.eff_volume = 100;
        image.header.dir_volume = 0;
        // The reader derives the feedback frequency code from the level.
        constexpr std::int32_t FC_BY_LEVEL[] = {200, 70, 30, 10};
        image.header.ffs_fc = FC_BY_LEVEL[image.header.ffs_level];
        return image;
    }
};
