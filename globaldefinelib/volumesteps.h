#pragma once

// Master volume step tables: the sliders and the model work in 65 steps 0..64, the
// processor in device values 0..160; one table per kind of master and its reverse lookup.

#include <array>
#include <cstdint>

inline constexpr int VOL_STEP_COUNT = 65;
inline constexpr int VOL_STEP_MAX = VOL_STEP_COUNT - 1;

/// Step 0..64 to device value 0..160.
using VolStepTable = std::array<std::uint8_t, VOL_STEP_COUNT>;
extern const VolStepTable g_musicVolSteps;
extern const VolStepTable g_micVolSteps;
extern const VolStepTable g_effectVolSteps;
extern const VolStepTable g_directVolSteps;

/// Device value to the nearest step 0..64 of the table: a tie takes the upper step; 0 or
/// below gives 0, above 160 gives 64.
int MusicVolToStep(int v);
int MicVolToStep(int v);
int EffectVolToStep(int v);
int DirectVolToStep(int v);

/// The table's device value of a step; a step outside 0..64 takes the nearest end.
int VolStepToDevice(const VolStepTable &table, int step);
