#pragma once

// The masters: one row per master value of the processor with everything that differs between
// them, so that the model's setters, the frame builder, the reply decoder, the preset text, the
// volume limits and the main window's master strip all loop over one table.

#include "globaldefinelib/volumesteps.h"
#include "model/audiodata.h"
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

// Control ids of the master strip: caption, fader and value label of strip s are 518 + 3s,
// 519 + 3s and 520 + 3s.
constexpr int IDC_MUSIC_CAPTION = 518;
constexpr int IDC_MUSIC_SLIDER = 519;
constexpr int IDC_MUSIC_VALUE = 520;
constexpr int StripCaptionId(int strip)
{
    return IDC_MUSIC_CAPTION + 3 * strip;
}
constexpr int StripSliderId(int strip)
{
    return IDC_MUSIC_SLIDER + 3 * strip;
}
constexpr int StripValueId(int strip)
{
    return IDC_MUSIC_VALUE + 3 * strip;
}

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
    int (CAudioData::*get)() const;
    void (CAudioData::*set)(int);
    int (CAudioData::*getChanged)() const;
    void (CAudioData::*setChanged)(int);
};

/// Row i is master EMasterVolume i, whose dB mode is g_volumeDbMode[i]; the change scan sends
/// them in this order.
inline constexpr SMasterVolume MASTER_VOLUMES[MASTER_VOLUME_COUNT] = {
    {6, STRIP_MUSIC, &SSceneHeader::music_volume, &g_musicVolSteps, MusicVolToStep, 0,
     &CAudioData::GetMusicVolumeL, &CAudioData::SetMusicVolumeL,
     &CAudioData::GetMusicVolumeLChanged, &CAudioData::SetMusicVolumeLChanged},
    {7, STRIP_MUSIC, &SSceneHeader::music_volume_r, &g_musicVolSteps, MusicVolToStep, 0,
     &CAudioData::GetMusicVolumeR, &CAudioData::SetMusicVolumeR,
     &CAudioData::GetMusicVolumeRChanged, &CAudioData::SetMusicVolumeRChanged},
    {0, STRIP_MIC1, &SSceneHeader::mic1_volume, &g_micVolSteps, MicVolToStep, 2,
     &CAudioData::GetMic1Volume, &CAudioData::SetMic1Volume, &CAudioData::GetMic1VolumeChanged,
     &CAudioData::SetMic1VolumeChanged},
    {1, STRIP_MIC2, &SSceneHeader::mic2_volume, &g_micVolSteps, MicVolToStep, 2,
     &CAudioData::GetMic2Volume, &CAudioData::SetMic2Volume, &CAudioData::GetMic2VolumeChanged,
     &CAudioData::SetMic2VolumeChanged},
    {5, STRIP_EFFECT, &SSceneHeader::eff_volume, &g_effectVolSteps, EffectVolToStep, 4,
     &CAudioData::GetEffectVolume, &CAudioData::SetEffectVolume,
     &CAudioData::GetEffectVolumeChanged, &CAudioData::SetEffectVolumeChanged},
    {4, STRIP_DIRECT, &SSceneHeader::dir_volume, &g_directVolSteps, DirectVolToStep, 6,
     &CAudioData::GetDirectVolume, &CAudioData::SetDirectVolume,
     &CAudioData::GetDirectVolumeChanged, &CAudioData::SetDirectVolumeChanged},
};

/// The master a fader shows and the processor reports for it: the first of the strip's rows.
constexpr int StripMaster(int strip)
{
    int master = 0;
    while (MASTER_VOLUMES[master].strip != strip)
        ++master;
    return master;
}

/// The master whose step table converts volume limit 0..7.
constexpr int LimitMaster(int limit)
{
    int master = 0;
    while (MASTER_VOLUMES[master].limitStart != limit - limit % 2)
        ++master;
    return master;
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
