/*
 * Checks the four volume step tables against rules written out apart from the tables, and checks
 * the lookups that map a volume value back to a step. Each lookup returns the step whose value is
 * nearest, taking the upper step on a tie. Values at or below 0 clamp to step 0 and values at or
 * above 160 to step 64. Each step's own table value gives that step back.
 */
#include "globaldefinelib/volumesteps.h"

#include <gtest/gtest.h>

namespace {

using Lookup = int (*)(int);

struct STableCase
{
    const char *name;
    const VolStepTable &table;
    Lookup lookup;
};

const STableCase TABLES[] = {
    {"music", g_musicVolSteps, MusicVolToStep},
    {"mic", g_micVolSteps, MicVolToStep},
    {"effect", g_effectVolSteps, EffectVolToStep},
    {"direct", g_directVolSteps, DirectVolToStep},
};

// The music table's rule, written out independently of the literal table.
int MusicStepValue(int step)
{
    if (step == 0)
        return 0;
    if (step <= 10)
        return step + 5;
    if (step <= 14) {
        const int low[] = {17, 20, 23, 28};
        return low[step - 11];
    }
    if (step <= 29)
        return 31 + 3 * (step - 15);
    return (5 * step + 1) / 2;
}

TEST(VolumeStepTables, HoldTheirRules)
{
    for (int step = 0; step < VOL_STEP_COUNT; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(g_musicVolSteps[step], MusicStepValue(step));
        EXPECT_EQ(g_micVolSteps[step], (5 * step + 1) / 2);
        EXPECT_EQ(g_effectVolSteps[step], (5 * step + 1) / 2);
        EXPECT_EQ(g_directVolSteps[step], (5 * step + 1) / 2);
    }
    EXPECT_EQ(g_micVolSteps[1], 3);
    EXPECT_EQ(g_micVolSteps[64], 160);
}

// Mic steps 1 and 2 are 3 and 5, so 4 ties and goes up to 2, while 2 is nearer 3 than 0 and gives
// 1. Music steps 10 and 11 are 15 and 17, so 16 ties and goes to 11.
TEST(VolumeStepLookup, NearestStepWithTiesUp)
{
    struct SCase
    {
        Lookup lookup;
        int value;
        int step;
    } const cases[] = {
        {MusicVolToStep, 3, 1}, // 0 and 6 are both 3 away: the upper step
        {MusicVolToStep, 2, 0},     {MicVolToStep, 4, 2},       {MicVolToStep, 2, 1},
        {MusicVolToStep, 100, 40},  {MicVolToStep, 100, 40},    {MusicVolToStep, 40, 18},
        {MicVolToStep, 40, 16},     {MusicVolToStep, 16, 11},   {MusicVolToStep, 15, 10},
        {EffectVolToStep, 159, 64}, {DirectVolToStep, 157, 63},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.lookup(c.value), c.step);
    }
}

TEST(VolumeStepLookup, EdgesAndRoundTrip)
{
    for (const STableCase &t : TABLES) {
        SCOPED_TRACE(t.name);
        for (int v : {0, -1, -1000})
            EXPECT_EQ(t.lookup(v), 0);
        for (int v : {160, 161, 1000})
            EXPECT_EQ(t.lookup(v), 64);
        for (int step = 0; step < VOL_STEP_COUNT; ++step)
            EXPECT_EQ(t.lookup(t.table[step]), step);
    }
}

} // namespace
