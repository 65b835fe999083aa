/*
 * Checks the echo and reverb effect models against the shared scene image. Each setter must raise
 * its one changed flag and write its value into one field of g_sceneImage.echo or .reverb. The EQ
 * switch must drive only the three peaking bands. LoadFromScene must read a stored scene into
 * values, crossover sections and PEQ bands. The curve must follow the sections. Every test starts
 * from the zeroed image and default globals that CleanImage sets up.
 */
#include "model/audioechodata.h"
#include "model/audioreverbdata.h"
#include "model/sceneimage.h"
#include "tests/model/cleanimage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

class EffectDataTest : public CleanImage
{
};

TEST_F(EffectDataTest, SettersMirrorTheValueIntoTheEffectRecord)
{
    // One setter under test: apply calls it with 37, flag reads its changed flag, and field points
    // at the record field it must write.
    struct Case
    {
        const char *name;
        std::function<void()> apply;
        std::function<int()> flag;
        std::int32_t *field;
    };
    CAudioEchoData echo;
    CAudioReverbData reverb;
    // Flags start cleared, so a raised flag after apply can only come from that setter.
    echo.SetAllChangedFlags(0);
    reverb.SetAllChangedFlags(0);
    SEchoRecord &e = g_sceneImage.echo;
    SReverbRecord &r = g_sceneImage.reverb;
    // Record fields do not all share the setter's name: the reverb dry level lands in dir_volume
    // and the dry/wet ratio in damp.
    const Case cases[] = {
        {"echo volume", [&] { echo.SetVolume(37); }, [&] { return echo.GetVolumeChanged(); },
         &e.lr_volume},
        {"echo delay", [&] { echo.SetDelay(37); }, [&] { return echo.GetDelayChanged(); },
         &e.delay},
        {"echo decay", [&] { echo.SetDecay(37); }, [&] { return echo.GetDecayChanged(); },
         &e.decay_repeat},
        {"echo high-pass", [&] { echo.SetHpFreq(37); }, [&] { return echo.GetHpFreqChanged(); },
         &e.hp_freq},
        {"echo low-pass", [&] { echo.SetLpFreq(37); }, [&] { return echo.GetLpFreqChanged(); },
         &e.lp_freq},
        {"echo wet", [&] { echo.SetWet(37); }, [&] { return echo.GetWetChanged(); }, &e.wet_volume},
        {"echo dry", [&] { echo.SetDry(37); }, [&] { return echo.GetDryChanged(); }, &e.dry_volume},
        {"echo extra", [&] { echo.SetExtra(37); }, [&] { return echo.GetExtraChanged(); },
         &e.extra},
        {"reverb volume", [&] { reverb.SetVolume(37); }, [&] { return reverb.GetVolumeChanged(); },
         &r.lr_volume},
        {"reverb room size", [&] { reverb.SetRoomSize(37); },
         [&] { return reverb.GetRoomSizeChanged(); }, &r.roomsize},
        {"reverb width", [&] { reverb.SetWidth(37); }, [&] { return reverb.GetWidthChanged(); },
         &r.width},
        {"reverb pre-delay", [&] { reverb.SetPreDelay(37); },
         [&] { return reverb.GetPreDelayChanged(); }, &r.predelay},
        {"reverb dry", [&] { reverb.SetDry(37); }, [&] { return reverb.GetDryChanged(); },
         &r.dir_volume},
        {"reverb ratio", [&] { reverb.SetDryWetRatio(37); },
         [&] { return reverb.GetDryWetRatioChanged(); }, &r.damp},
        {"reverb high-pass", [&] { reverb.SetHpFreq(37); },
         [&] { return reverb.GetHpFreqChanged(); }, &r.hp_freq},
        {"reverb low-pass", [&] { reverb.SetLpFreq(37); },
         [&] { return reverb.GetLpFreqChanged(); }, &r.lp_freq},
        {"reverb wet", [&] { reverb.SetWet(37); }, [&] { return reverb.GetWetChanged(); },
         &r.wet_volume},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each earlier case put its field back to 0, so this snapshot equals the zeroed start.
        // Resetting the field to 0 after the call lets ImageEquals fail only if the setter touched
        // some other byte.
        SSceneImage before;
        std::memcpy(&before, &g_sceneImage, sizeof before);
        c.apply();
        EXPECT_EQ(c.flag(), 1);
        EXPECT_EQ(*c.field, 37);
        *c.field = 0;
        EXPECT_TRUE(ImageEquals(before)) << "a field other than the setter's changed";
        // Clearing all flags clears this one: exactly one flag was raised.
        echo.SetAllChangedFlags(0);
        reverb.SetAllChangedFlags(0);
        EXPECT_EQ(c.flag(), 0);
    }
}

TEST_F(EffectDataTest, EqEnableSwitchesThePeqBandsOnly)
{
    CAudioEchoData echo;
    echo.SetEqEnable(0);
    EXPECT_EQ(echo.GetEqEnable(), 0);
    EXPECT_EQ(echo.GetEqEnableChanged(), 0);
    // Switching the EQ off clears the enable of bands 0..2 only. The crossover sections at indices
    // 3 and 4 keep theirs, and the EqEnable changed flag stays 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(echo.GetBand(i)->GetEnable(), 0);
    EXPECT_EQ(echo.GetCrossoverHp()->GetEnable(), 1);
    EXPECT_EQ(echo.GetCrossoverLp()->GetEnable(), 1);
    EXPECT_EQ(echo.GetCrossoverHpIndex(), 3);
    EXPECT_EQ(echo.GetCrossoverLpIndex(), 4);
}

// Writes the PEQ enables into record bands 1..3 of scene 0, then loads that scene. Record bands 0
// and 4 carry the high- and low-pass section frequencies, as the load test below shows.
template <typename Effect, typename Record>
void LoadEnables(Effect &effect, Record &record, int e1, int e2, int e3)
{
    record.bands[1].enable = e1;
    record.bands[2].enable = e2;
    record.bands[3].enable = e3;
    effect.LoadFromScene(&g_scenes[0]);
}

TEST_F(EffectDataTest, LoadDerivesTheEqEnableFromThePeqRecords)
{
    struct Case
    {
        int e1, e2, e3;
        int eqEnable;
    };
    // The expected EqEnable is 0 only when all three enables are 0. With {2, 0, 3} it is 3, so the
    // value is read from the records and not set to a fixed 1.
    for (const Case &c : {Case{0, 1, 0, 1}, Case{0, 0, 0, 0}, Case{2, 0, 3, 3}}) {
        SCOPED_TRACE(c.e1 * 100 + c.e2 * 10 + c.e3);
        CAudioEchoData echo;
        LoadEnables(echo, g_scenes[0].echo, c.e1, c.e2, c.e3);
        EXPECT_EQ(echo.GetEqEnable(), c.eqEnable);
        CAudioReverbData reverb;
        LoadEnables(reverb, g_scenes[0].reverb, c.e1, c.e2, c.e3);
        EXPECT_EQ(reverb.GetEqEnable(), c.eqEnable);
    }
}

TEST_F(EffectDataTest, LoadTakesValuesAndSectionsAndLeavesOnlyEarlierFlags)
{
    // Scene 1 holds values that hit the limits: an echo wet level of 150 and section frequencies
    // outside their ranges.
    SEchoRecord &e = g_scenes[1].echo;
    e.lr_volume = 80;
    e.delay = 200;
    e.decay_repeat = 60;
    e.wet_volume = 150;
    e.dry_volume = 40;
    e.extra = 3;
    // Record band 0 carries the high-pass frequency and band 4 the low-pass. Record band 2 feeds
    // PEQ band 1 with device gain 26200, gain index 300.
    e.bands[0].freq = 5;
    e.bands[4].freq = 9000;
    e.bands[2] = {0, 1, 1, 26200, 1000, 100, 0};
    SReverbRecord &r = g_scenes[1].reverb;
    r.wet_volume = 150;
    r.roomsize = 70;
    r.damp = 12;
    r.bands[0].freq = 5000;
    r.bands[4].freq = 1000;

    CAudioEchoData echo;
    CAudioReverbData reverb;
    echo.SetAllChangedFlags(0);
    reverb.SetAllChangedFlags(0);
    echo.SetDryChanged(1); // raised before the load: stays raised
    echo.LoadFromScene(&g_scenes[1]);
    reverb.LoadFromScene(&g_scenes[1]);

    EXPECT_EQ(echo.GetVolume(), 80);
    EXPECT_EQ(echo.GetDelay(), 200);
    EXPECT_EQ(echo.GetDecay(), 60);
    EXPECT_EQ(echo.GetExtra(), 3);
    // The echo wet level is limited to 100, while reverb keeps 150.
    EXPECT_EQ(echo.GetWet(), 100);
    EXPECT_EQ(e.wet_volume, 100) << "the limited wet level is written back";
    EXPECT_EQ(reverb.GetWet(), 150);
    EXPECT_EQ(r.wet_volume, 150);
    EXPECT_EQ(reverb.GetRoomSize(), 70);
    EXPECT_EQ(reverb.GetDryWetRatio(), 12);

    // Model frequencies as stored, EQ sections limited to their ranges.
    EXPECT_EQ(echo.GetHpFreq(), 5);
    // GetHpFreq keeps the stored 5 while the section is limited to 20. Reverb's stored 5000
    // high-pass becomes 1000, and its 1000 low-pass becomes 5000.
    EXPECT_EQ(echo.GetCrossoverHp()->GetXoverFreq(), 20);
    EXPECT_EQ(echo.GetLpFreq(), 9000);
    EXPECT_EQ(echo.GetCrossoverLp()->GetXoverFreq(), 9000);
    EXPECT_EQ(reverb.GetHpFreq(), 5000);
    EXPECT_EQ(reverb.GetCrossoverHp()->GetXoverFreq(), 1000);
    EXPECT_EQ(reverb.GetCrossoverLp()->GetXoverFreq(), 5000);
    // The image mirrors the stored frequencies, not the limited section values.
    EXPECT_EQ(g_sceneImage.echo.hp_freq, 5);
    EXPECT_EQ(g_sceneImage.reverb.lp_freq, 1000);

    EXPECT_EQ(echo.GetBand(1)->GetGainIndex(), 300) << "PEQ band 1 from record 2";
    // Loading raises no frequency flags and no volume flag.
    EXPECT_EQ(echo.GetHpFreqChanged(), 0);
    EXPECT_EQ(echo.GetLpFreqChanged(), 0);
    EXPECT_EQ(reverb.GetHpFreqChanged(), 0);
    EXPECT_EQ(reverb.GetLpFreqChanged(), 0);
    EXPECT_EQ(echo.GetDryChanged(), 1);
    EXPECT_EQ(echo.GetVolumeChanged(), 0);
}

TEST_F(EffectDataTest, CurveAndColours)
{
    CAudioEchoData echo;
    CAudioReverbData reverb;
    // These are the default curve colours of each effect.
    EXPECT_EQ(echo.GetCurveColor(), 0x00FF00u);
    EXPECT_EQ(reverb.GetCurveColor(), 0x00FFFFu);
    echo.SetPlotRect(PLOT_700X360);
    // A fresh curve lies flat on the 0 dB row, y 130 on a 360 px plot: 12 dB above it at 10 px per
    // dB, plus the 10 px top margin.
    EXPECT_EQ(echo.GetCurveBase(), 130);
    for (const QPointF &p : echo.GetCurve())
        ASSERT_EQ(p.y(), 130.0);
    // A 5 kHz low-pass at slope 3 is set by hand. OnLpFreqChanged recomputes its response, and
    // UpdateCurve rebuilds the effect curve. Point 235 lies more than 5 dB (50 px) below the row,
    // and point 100 stays on it.
    CFilter *lp = echo.GetCrossoverLp();
    lp->SetXoverFreq(5000);
    lp->SetXoverFreqValue(5000);
    lp->SetXoverGridIndex(FindGridIndex(5000));
    lp->SetXoverSlope(3);
    lp->OnLpFreqChanged();
    echo.UpdateCurve();
    EXPECT_GT(echo.GetCurve()[235].y(), 130.0 + 50.0) << "the low-pass cuts the top";
    EXPECT_NEAR(echo.GetCurve()[100].y(), 130.0, 0.5);
}

} // namespace
