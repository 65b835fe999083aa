#pragma once

// A model in the state start-up leaves it in: default frequency tables, link groups, the
// factory image loaded, no flag raised. Every global the model reads is reset first.

#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

class ModelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGlobals();
        m_model = std::make_unique<CAudioData>();
        m_model->InitLinkGroups();
        m_model->LoadFactoryDefaults();
        m_model->LoadFromScene(&g_sceneImage);
        m_model->SetAllChangedFlags(0);
    }

    static void ResetGlobals()
    {
        std::memset(&g_sceneImage, 0, sizeof g_sceneImage);
        std::memset(&g_sceneBackup, 0, sizeof g_sceneBackup);
        for (SSceneImage &slot : g_scenes)
            std::memset(&slot, 0, sizeof slot);
        std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 0);
        std::fill(std::begin(g_outputDbMode), std::end(g_outputDbMode), 1);
        g_fbcBaseFlag = 1;
        g_importingPreset = 0;
        g_savedEffectVolume = 0;
        FillDefaultEqFreqs();
    }

    std::unique_ptr<CAudioData> m_model;
};
