#pragma once

// The scene frame list: every write that puts one whole scene from the model into the
// processor, in the order the processor takes them. The current-scene batch and each scene of
// the all-scenes import send it.

#include <memory>
#include <vector>

class CAudioData;
class CSendData;

/// Frames in a whole scene without the virtual-bass frame; with it, one more.
constexpr int SCENE_FRAME_COUNT = 128;

/// Builds the list from the model's current values, untagged as the builders mark them.
/// `withVBass` puts the virtual-bass frame first.
std::vector<std::unique_ptr<CSendData>> BuildSceneFrames(CAudioData &data, bool withVBass);

/// The frames that open a scene after the virtual-bass frame: every master but the direct one,
/// the feedback canceller, the microphones' effect mix and their two direct mixes.
std::vector<std::unique_ptr<CSendData>> BuildMasterAndMixFrames(CAudioData &data);

/// The seven frames that follow an output channel's EQ bands: phase, volume, delay,
/// compressor, mix, high-pass, low-pass.
std::vector<std::unique_ptr<CSendData>> BuildOutputTailFrames(CAudioData &data, int channel);
