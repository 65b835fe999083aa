#pragma once

// A zero scene image, the default frequency tables and the start values of the globals that
// the channel classes read, so each test sees exactly the image writes it caused.

#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

class CleanImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::memset(&g_sceneImage, 0, sizeof g_sceneImage);
        std::fill(std::begin(g_outputDbMode), std::end(g_outputDbMode), 1);
        g_importingPreset = 0;
        FillDefaultEqFreqs();
    }

    /// True when no byte of the image differs from the snapshot.
    static bool ImageEquals(const SSceneImage &snapshot)
    {
        return std::memcmp(&snapshot, &g_sceneImage, sizeof snapshot) == 0;
    }
};

/// Plot rectangle of the EQ graph used throughout: 700 x 360 px.
inline const QRect PLOT_700X360(0, 0, 700, 360);
