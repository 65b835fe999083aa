/*
 * Builds the writes of one scene from CAudioData's builders in a fixed order: the optional virtual
 * bass, the masters and mixes, the input EQ with gates and compressors, the effect blocks, the
 * output EQ with each output's tail, then the OTG EQ and mixes. The two helpers supply the opening
 * group and the tail of each output.
 */
#include "link/sceneframes.h"

#include "link/frame.h"
#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/mastervolume.h"

namespace {

/// Channel band counts as the scene list sends them.
constexpr int MUSIC_SCENE_BANDS = 7;
constexpr int MIC_SCENE_BANDS = 12;
constexpr int MAIN_OUT_SCENE_BANDS = 10;
constexpr int SUB_SCENE_BANDS = 5;
constexpr int OTG_SCENE_BANDS = 7;
constexpr int EFFECT_SCENE_BANDS = 3;

} // namespace

std::vector<std::unique_ptr<CSendData>> BuildSceneFrames(CAudioData &data, bool withVBass)
{
    std::vector<std::unique_ptr<CSendData>> frames;
    // Generic, so it takes each builder's result as it is; a null frame is dropped, so the list
    // can be shorter than SCENE_FRAME_COUNT.
    const auto add = [&frames](auto frame) {
        if (frame)
            frames.emplace_back(std::move(frame));
    };

    if (withVBass)
        add(data.BuildVBassFrame());
    for (std::unique_ptr<CSendData> &frame : BuildMasterAndMixFrames(data))
        add(std::move(frame));

    // Both music channels send 7 bands, but only the left channel's gate and compressor follow: 16
    // frames.
    for (const int channel : {IN_CH_MUSIC_L, IN_CH_MUSIC_R}) {
        for (int b = 0; b < MUSIC_SCENE_BANDS; ++b)
            add(data.BuildInputEqFrame(channel, b));
    }
    add(data.BuildNoiseGateFrame(IN_CH_MUSIC_L));
    add(data.BuildInputDrcFrame(IN_CH_MUSIC_L));
    // Each microphone sends 12 bands, then its gate and compressor: 14 frames each.
    for (const int channel : {IN_CH_MIC1, IN_CH_MIC2}) {
        for (int b = 0; b < MIC_SCENE_BANDS; ++b)
            add(data.BuildInputEqFrame(channel, b));
        add(data.BuildNoiseGateFrame(channel));
        add(data.BuildInputDrcFrame(channel));
    }

    // Echo bands 0..2 and reverb bands 0..2, then the four effect filters, the parameters and the
    // two volumes: 13 frames.
    for (int b = 0; b < EFFECT_SCENE_BANDS; ++b)
        add(data.BuildEchoEqFrame(b));
    for (int b = 0; b < EFFECT_SCENE_BANDS; ++b)
        add(data.BuildReverbEqFrame(b));
    add(data.BuildEchoHighPassFrame());
    add(data.BuildEchoLowPassFrame());
    add(data.BuildReverbHighPassFrame());
    add(data.BuildReverbLowPassFrame());
    add(data.BuildEffectParamsFrame());
    add(data.BuildEchoVolumeFrame());
    add(data.BuildReverbVolumeFrame());

    // The main outputs send 10 bands and the sub sends 5, each followed by its seven tail frames:
    // 17, 17 and 12 frames.
    const std::pair<int, int> outputs[] = {{OUT_CH_MAIN_L, MAIN_OUT_SCENE_BANDS},
                                           {OUT_CH_MAIN_R, MAIN_OUT_SCENE_BANDS},
                                           {OUT_CH_SUB, SUB_SCENE_BANDS}};
    for (const auto &[channel, bands] : outputs) {
        for (int b = 0; b < bands; ++b)
            add(data.BuildOutputEqFrame(channel, b));
        for (std::unique_ptr<CSendData> &frame : BuildOutputTailFrames(data, channel))
            add(std::move(frame));
    }
    // The OTG channels get only EQ here; their two mixes come last, after both EQ runs.
    for (const int channel : {OUT_CH_OTG_L, OUT_CH_OTG_R}) {
        for (int b = 0; b < OTG_SCENE_BANDS; ++b)
            add(data.BuildOutputEqFrame(channel, b));
    }
    add(data.BuildOutputMixFrame(OUT_CH_OTG_L));
    add(data.BuildOutputMixFrame(OUT_CH_OTG_R));
    return frames;
}

std::vector<std::unique_ptr<CSendData>> BuildMasterAndMixFrames(CAudioData &data)
{
    std::vector<std::unique_ptr<CSendData>> frames;
    // Stops before MASTER_DIRECT, taking each entry's wire code.
    for (int master = 0; master < MASTER_DIRECT; ++master)
        frames.push_back(data.BuildMasterVolumeFrame(MASTER_VOLUMES[master].code));
    // There is no null check here; the add in BuildSceneFrames drops null entries as it moves
    // them.
    frames.push_back(data.BuildFbcFrame());
    frames.push_back(data.BuildMicEffectMixFrame());
    frames.push_back(data.BuildMicDirectMixFrame(IN_CH_MIC1));
    frames.push_back(data.BuildMicDirectMixFrame(IN_CH_MIC2));
    return frames;
}

std::vector<std::unique_ptr<CSendData>> BuildOutputTailFrames(CAudioData &data, int channel)
{
    std::vector<std::unique_ptr<CSendData>> frames;
    frames.push_back(data.BuildOutputPhaseFrame(channel));
    frames.push_back(data.BuildOutputVolumeFrame(channel));
    frames.push_back(data.BuildOutputDelayFrame(channel));
    frames.push_back(data.BuildOutputDrcFrame(channel));
    frames.push_back(data.BuildOutputMixFrame(channel));
    frames.push_back(data.BuildOutputHighPassFrame(channel));
    frames.push_back(data.BuildOutputLowPassFrame(channel));
    return frames;
}
