#include "globaldefinelib/volumesteps.h"

#include <algorithm>
#include <cstddef>

namespace {

// (5 x step + 1) / 2: 2.5 per step, rounded half up.
constexpr VolStepTable MakeHalfSteps()
{
    VolStepTable table{};
    for (int step = 0; step < VOL_STEP_COUNT; ++step)
        table[step] = static_cast<std::uint8_t>((5 * step + 1) / 2);
    return table;
}

constexpr VolStepTable HALF_STEPS = MakeHalfSteps();

// First step whose value is at least v, or the step below when that is strictly nearer (a
// tie takes the upper step); above the last value, the last step.
int VolToStep(const VolStepTable &table, int v)
{
    for (int i = 0; i < VOL_STEP_COUNT; ++i) {
        if (table[i] >= v) {
            if (i == 0)
                return 0;
            return table[i] - v > v - table[i - 1] ? i - 1 : i;
        }
    }
    return VOL_STEP_MAX;
}

} // namespace

// Music is finer near the bottom of its range; from step 28 on it equals the others.
const VolStepTable g_musicVolSteps = {
    0,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  17,  20,  23,  28,  31,  34,
    37,  40,  43,  46,  49,  52,  55,  58,  61,  64,  67,  70,  73,  75,  78,  80,  83,
    85,  88,  90,  93,  95,  98,  100, 103, 105, 108, 110, 113, 115, 118, 120, 123, 125,
    128, 130, 133, 135, 138, 140, 143, 145, 148, 150, 153, 155, 158, 160,
};
const VolStepTable g_micVolSteps = HALF_STEPS;
const VolStepTable g_effectVolSteps = HALF_STEPS;
const VolStepTable g_directVolSteps = HALF_STEPS;

int MusicVolToStep(int v)
{
    return VolToStep(g_musicVolSteps, v);
}

int MicVolToStep(int v)
{
    return VolToStep(g_micVolSteps, v);
}

int EffectVolToStep(int v)
{
    return VolToStep(g_effectVolSteps, v);
}

int DirectVolToStep(int v)
{
    return VolToStep(g_directVolSteps, v);
}

int VolStepToDevice(const VolStepTable &table, int step)
{
    return table[std::size_t(std::clamp(step, 0, VOL_STEP_MAX))];
}
