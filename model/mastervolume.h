#pragma once

// The masters: one row per master value of the processor with everything that differs between
// them, so that the model's setters, the frame builder, the reply decoder, the preset text, the
// volume limits and the main window's master strip all loop over one table.

#include "globaldefinelib/volumesteps.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <cstdint>

/// The faders of the main window's master strip: music (both music values), microphone 1,
/// microphone 2, effect, direct sound (hidden).
enum MasterStrip : int {
    STRIP_MUSIC = 0,
    STRIP_MIC1 = 1,
    STRIP_MIC2 = 2,
    STRIP_EFFECT = 3,
    STRIP_DIRECT = 4,
};
constexpr int MASTER_STRIP_COUNT = 5;

/// The volume limits in steps (CV6DialogLink::m_volLimits) and device codes (the processor's):
/// music, microphone, effect, direct; start and maximum each.
constexpr int VOLUME_LIMIT_COUNT = 8;

struct SMasterVolume
{
    std::uint8_t code;                 // channel code of the master's volume frame and reply
    MasterStrip strip;                 // the fader that sets it
    std::int32_t SSceneHeader::*field; // the header field, in the processor's encoding
    const VolStepTable *steps;         // step 0..64 to device value
    int (*toStep)(int);                // device value to the nearest step
    int limitStart;                    // its volume limits: start here, maximum at + 1
};

/// Row i is master EMasterVolume i, whose dB mode is g_volumeDbMode[i]; the change scan sends
/// them in this order.
inline constexpr SMasterVolume MASTER_VOLUMES[MASTER_VOLUME_COUNT] = {
    {6, STRIP_MUSIC, &SSceneHeader::music_volume, &g_musicVolSteps, MusicVolToStep, 0},
    {7, STRIP_MUSIC, &SSceneHeader::music_volume_r, &g_musicVolSteps, MusicVolToStep, 0},
    {0, STRIP_MIC1, &SSceneHeader::mic1_volume, &g_micVolSteps, MicVolToStep, 2},
    {1, STRIP_MIC2, &SSceneHeader::mic2_volume, &g_micVolSteps, MicVolToStep, 2},
    {5, STRIP_EFFECT, &SSceneHeader::eff_volume, &g_effectVolSteps, EffectVolToStep, 4},
    {4, STRIP_DIRECT, &SSceneHeader::dir_volume, &g_directVolSteps, DirectVolToStep, 6},
};

/// The master a fader shows and the processor reports for it: the first of the strip's rows;
/// -1 for no strip.
constexpr int StripMaster(int strip)
{
    for (int master = 0; master < MASTER_VOLUME_COUNT; ++master) {
        if (MASTER_VOLUMES[master].strip == strip)
            return master;
    }
    return -1;
}

/// The master whose volume frame and reply carry channel `code`; -1 for a code of none.
constexpr int CodeMaster(int code)
{
    for (int master = 0; master < MASTER_VOLUME_COUNT; ++master) {
        if (MASTER_VOLUMES[master].code == code)
            return master;
    }
    return -1;
}

/// The master whose step table converts volume limit 0..7; -1 for another number.
constexpr int LimitMaster(int limit)
{
    if (limit < 0 || limit >= VOLUME_LIMIT_COUNT)
        return -1;
    for (int master = 0; master < MASTER_VOLUME_COUNT; ++master) {
        if (MASTER_VOLUMES[master].limitStart == limit - limit % 2)
            return master;
    }
    return -1;
}

/// g_volumeDbMode[master], read under the image lock: the reply decoder sets it on the reader
/// thread.
bool VolumeInDbMode(int master);
/// The processor's value of a master: the step's table value, or the level + 1100 while its
/// fader's master (StripMaster) is in dB mode.
int MasterDeviceValue(int master, int volume);
/// The model's value of a master from the processor's value: the nearest step, or the level
/// (value - 1100) while the master is in dB mode.
int MasterModelValue(int master, int device);
