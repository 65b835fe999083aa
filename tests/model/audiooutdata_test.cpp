/*
 * Tests the output-channel model in the same way as the input tests: each setter raises only its
 * own flag and writes its encoded value into `g_sceneImage`, and `LoadFromScene` decodes a record
 * without raising any flag. Output channels also carry mix sources, routing levels and, except on
 * `OUT_CH_OTG_L`, two crossover sections after the EQ bands. Volume encoding depends on the
 * per-channel `g_outputDbMode`, which each case sets after building its channel. `OutputChannel`
 * builds channels with every flag cleared, and whole-image snapshots show that nothing else was
 * written.
 */
#include "model/audiooutdata.h"

#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "tests/model/cleanimage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr int FLAG_COUNT = 28;
// `MIX0` to `MIX7` reserve eight consecutive slots, one per mix source, so `ROUTE_MIC1` is index
// 14 and `FREQ_LOCKED` is 27, which is why the count is 28.
enum OutFlag {
    NAME,
    SPARE,
    MUTE,
    VOLUME,
    DELAY,
    PHASE,
    MIX0,
    MIX3 = MIX0 + 3,
    MIX7 = MIX0 + 7,
    ROUTE_MIC1,
    ROUTE_MIC2,
    ROUTE_EFFECT_L,
    ROUTE_EFFECT_R,
    ROUTE_MUSIC_L,
    ROUTE_MUSIC_R,
    COMP_THRESHOLD,
    COMP_RATIO,
    COMP_ATTACK,
    COMP_RELEASE,
    COMP_ON,
    COMP_KNEE,
    EQ_ENABLE,
    FREQ_LOCKED,
};

// Collects every output-channel changed flag in `OutFlag` order. The eight mix-source getters fill
// the slots from `MIX0` up.
std::array<int, FLAG_COUNT> Flags(const CAudioOutData &c)
{
    return {c.GetNameChanged(),        c.GetSpareChanged(),        c.GetMuteChanged(),
            c.GetVolumeChanged(),      c.GetDelayChanged(),        c.GetPhaseChanged(),
            c.GetMixSource0Changed(),  c.GetMixSource1Changed(),   c.GetMixSource2Changed(),
            c.GetMixSource3Changed(),  c.GetMixSource4Changed(),   c.GetMixSource5Changed(),
            c.GetMixSource6Changed(),  c.GetMixSource7Changed(),   c.GetRouteMic1Changed(),
            c.GetRouteMic2Changed(),   c.GetRouteEffectLChanged(), c.GetRouteEffectRChanged(),
            c.GetRouteMusicLChanged(), c.GetRouteMusicRChanged(),  c.GetCompThresholdChanged(),
            c.GetCompRatioChanged(),   c.GetCompAttackChanged(),   c.GetCompReleaseChanged(),
            c.GetCompOnChanged(),      c.GetCompKneeChanged(),     c.GetEqEnableChanged(),
            c.GetFreqLockedChanged()};
}

std::array<int, FLAG_COUNT> OnlyFlag(int index)
{
    std::array<int, FLAG_COUNT> flags{};
    if (index >= 0)
        flags[index] = 1;
    return flags;
}

// Checks the EQ flags as well as the four crossover flags of every band, and stops at the first
// one raised.
bool AnyFilterFlagRaised(const CAudioOutData &c)
{
    for (int b = 0; b < c.GetBandCount(); ++b) {
        const CFilter *f = c.GetBand(b);
        if (f->GetTypeChanged() || f->GetFreqChanged() || f->GetGainChanged() || f->GetQChanged()
            || f->GetEnableChanged() || f->GetXoverFamilyChanged() || f->GetXoverFreqChanged()
            || f->GetXoverGainChanged() || f->GetXoverEnableChanged())
            return true;
    }
    return false;
}

/// A channel as the output route builds it.
class OutputChannel
{
public:
    explicit OutputChannel(int channel)
    {
        const bool main = channel == OUT_CH_MAIN_L || channel == OUT_CH_MAIN_R;
        // The two main channels get 12 bands and the rest get 7. The final `InitEq` argument is 1
        // only from `OUT_CH_OTG_L` onward.
        m_data.InitEq(EQ_OWNER_OUTPUT, channel, main ? 12 : 7, channel >= OUT_CH_OTG_L ? 1 : 0);
        m_data.SetChannel(channel);
        // Clears the flags raised while the EQ was being set up, so each test starts with none
        // raised.
        m_data.SetAllChangedFlags(0);
    }
    CAudioOutData *operator->() { return &m_data; }
    CAudioOutData &operator*() { return m_data; }

private:
    CAudioOutData m_data;
};

using Field = std::int32_t SOutChannelRecord::*;

class AudioOutDataTest : public CleanImage
{
};

// Each case also gives the dB mode to use, since the volume encoding depends on it.
TEST_F(AudioOutDataTest, SettersRaiseOnlyTheirFlagAndMirrorTheDeviceValue)
{
    struct Case
    {
        const char *name;
        int dbMode;
        std::function<void(CAudioOutData &)> apply;
        int flag;
        std::vector<std::pair<Field, std::int32_t>> writes;
    };
    // In dB mode, volume is written as control + 1100: 900 becomes 2000 and 0 becomes 1100. In
    // percent mode the value is written unchanged. A ratio given as a double is multiplied by 10,
    // so 2.5 becomes 25. `SetSpare2` writes its field without raising any flag, hence flag -1.
    const Case cases[] = {
        {"volume 0 dB",
         1,
         [](CAudioOutData &c) { c.SetVolume(900); },
         VOLUME,
         {{&SOutChannelRecord::volume, 2000}}},
        {"volume -90 dB",
         1,
         [](CAudioOutData &c) { c.SetVolume(0); },
         VOLUME,
         {{&SOutChannelRecord::volume, 1100}}},
        {"volume in percent",
         0,
         [](CAudioOutData &c) { c.SetVolume(75); },
         VOLUME,
         {{&SOutChannelRecord::volume, 75}}},
        {"mute", 1, [](CAudioOutData &c) { c.SetMute(2); }, MUTE, {{&SOutChannelRecord::mute, 1}}},
        {"phase inverted",
         1,
         [](CAudioOutData &c) { c.SetPhase(1); },
         PHASE,
         {{&SOutChannelRecord::phase_switch, 1}, {&SOutChannelRecord::phase_param, 180}}},
        {"phase normal",
         1,
         [](CAudioOutData &c) { c.SetPhase(0); },
         PHASE,
         {{&SOutChannelRecord::phase_switch, 0}, {&SOutChannelRecord::phase_param, 0}}},
        {"delay",
         1,
         [](CAudioOutData &c) { c.SetDelay(300); },
         DELAY,
         {{&SOutChannelRecord::delay_time, 300}}},
        {"compressor on",
         1,
         [](CAudioOutData &c) { c.SetCompOn(0); },
         COMP_ON,
         {{&SOutChannelRecord::drc_switch, 0}}},
        {"attack",
         1,
         [](CAudioOutData &c) { c.SetCompAttack(145); },
         COMP_ATTACK,
         {{&SOutChannelRecord::drc_attack_time, 145}}},
        {"release",
         1,
         [](CAudioOutData &c) { c.SetCompRelease(139); },
         COMP_RELEASE,
         {{&SOutChannelRecord::drc_release_time, 139}}},
        {"threshold -20 dB",
         1,
         [](CAudioOutData &c) { c.SetCompThreshold(-20); },
         COMP_THRESHOLD,
         {{&SOutChannelRecord::drc_threshold, 310}}},
        {"threshold -96 dB",
         1,
         [](CAudioOutData &c) { c.SetCompThreshold(-96); },
         COMP_THRESHOLD,
         {{&SOutChannelRecord::drc_threshold, 1070}}},
        {"ratio 2.5",
         1,
         [](CAudioOutData &c) { c.SetCompRatio(2.5); },
         COMP_RATIO,
         {{&SOutChannelRecord::drc_ratio, 25}}},
        {"ratio 4.0",
         1,
         [](CAudioOutData &c) { c.SetCompRatio(4.0); },
         COMP_RATIO,
         {{&SOutChannelRecord::drc_ratio, 40}}},
        {"knee",
         1,
         [](CAudioOutData &c) { c.SetCompKnee(9); },
         COMP_KNEE,
         {{&SOutChannelRecord::drc_knee, 9}}},
        {"route mic 1",
         1,
         [](CAudioOutData &c) { c.SetRouteMic1(11); },
         ROUTE_MIC1,
         {{&SOutChannelRecord::routel_dir_volume, 11}}},
        {"route mic 2",
         1,
         [](CAudioOutData &c) { c.SetRouteMic2(12); },
         ROUTE_MIC2,
         {{&SOutChannelRecord::routel_dir2_volume, 12}}},
        {"route effect L",
         1,
         [](CAudioOutData &c) { c.SetRouteEffectL(13); },
         ROUTE_EFFECT_L,
         {{&SOutChannelRecord::effl_volume, 13}}},
        {"route effect R",
         1,
         [](CAudioOutData &c) { c.SetRouteEffectR(14); },
         ROUTE_EFFECT_R,
         {{&SOutChannelRecord::effr_volume, 14}}},
        {"route music L",
         1,
         [](CAudioOutData &c) { c.SetRouteMusicL(15); },
         ROUTE_MUSIC_L,
         {{&SOutChannelRecord::musicl_volume, 15}}},
        {"route music R",
         1,
         [](CAudioOutData &c) { c.SetRouteMusicR(100); },
         ROUTE_MUSIC_R,
         {{&SOutChannelRecord::musicr_volume, 100}}},
        {"mix source 3 on",
         1,
         [](CAudioOutData &c) { c.SetMixSource3(1); },
         MIX3,
         {}}, // an array field, checked below
        {"spare",
         1,
         [](CAudioOutData &c) { c.SetSpare(9); },
         SPARE,
         {{&SOutChannelRecord::spare, 9}}},
        {"spare 2 has no flag",
         1,
         [](CAudioOutData &c) { c.SetSpare2(4); },
         -1,
         {{&SOutChannelRecord::spare2, 4}}},
        {"frequency lock", 1, [](CAudioOutData &c) { c.SetFreqLocked(0); }, FREQ_LOCKED, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OutputChannel ch(OUT_CH_MAIN_R);
        // The mode is set after the channel is built and before the setter runs, which is when the
        // volume encoding reads it.
        g_outputDbMode[OUT_CH_MAIN_R] = c.dbMode;
        SOutChannelRecord &rec = g_sceneImage.out[OUT_CH_MAIN_R];
        // A non-zero fill, so a write of 0, as in "phase normal", is still visible.
        std::memset(&rec, 0x11, sizeof rec);
        SSceneImage before;
        std::memcpy(&before, &g_sceneImage, sizeof before);
        c.apply(*ch);
        EXPECT_EQ(Flags(*ch), OnlyFlag(c.flag));
        EXPECT_FALSE(AnyFilterFlagRaised(*ch));
        // The mix source sits in an array, which a `Field` pointer cannot name, so it is checked
        // and restored here by index. Turning it on writes 100.
        if (c.flag == MIX3) {
            EXPECT_EQ(rec.mix_source[3], 100);
            rec.mix_source[3] = before.out[OUT_CH_MAIN_R].mix_source[3];
        } else {
            for (const auto &[field, device] : c.writes) {
                EXPECT_EQ(rec.*field, device);
                rec.*field = before.out[OUT_CH_MAIN_R].*field;
            }
        }
        EXPECT_TRUE(ImageEquals(before)) << "a field other than the setter's changed";
    }
}

// Getters return the values the controls hold, not the device values: ratio 2.5 reads back as 2,
// and mix source 7 reads back as 1 while the image holds 100.
TEST_F(AudioOutDataTest, ValuesAreStoredAsTheControlsGiveThem)
{
    OutputChannel ch(OUT_CH_SUB);
    ch->SetCompRatio(2.5);
    EXPECT_EQ(ch->GetCompRatio(), 2);
    ch->SetCompThreshold(-20);
    EXPECT_EQ(ch->GetCompThreshold(), -20);
    ch->SetMixSource7(1);
    EXPECT_EQ(ch->GetMixSource7(), 1);
    EXPECT_EQ(g_sceneImage.out[OUT_CH_SUB].mix_source[7], 100);
}

// `SetEqEnable(0)` switches only the EQ bands; the crossover bands keep their enable. The main
// channels switch 10 of 12 bands, `OUT_CH_SUB` 5 of 7, and `OUT_CH_OTG_L` all 7. Channel 6 keeps
// every band enabled.
TEST_F(AudioOutDataTest, EqEnableLeavesTheCrossoverSectionsAlone)
{
    struct Case
    {
        int channel;
        int switched;
    };
    for (const Case &c :
         {Case{OUT_CH_MAIN_L, 10}, Case{OUT_CH_SUB, 5}, Case{OUT_CH_OTG_L, 7}, Case{6, 0}}) {
        SCOPED_TRACE(c.channel);
        OutputChannel ch(c.channel);
        ch->SetEqEnable(0);
        for (int b = 0; b < ch->GetBandCount(); ++b)
            EXPECT_EQ(ch->GetBand(b)->GetEnable(), b < c.switched ? 0 : 1) << b;
        EXPECT_EQ(g_sceneImage.out[c.channel].eq_enable, 0);
        EXPECT_EQ(Flags(*ch), OnlyFlag(EQ_ENABLE));
    }
}

// Import decoding. In dB mode, volume subtracts 1100 and clamps to 0..1000, so 2000 gives 900 and
// 2500 gives 1000. In percent mode, 2000 is kept as 2000. Phase 90 decodes to 1. Ratio 25
// truncates to 2. Enabling band record 20 turns EQ on, and an empty record leaves it off.
TEST_F(AudioOutDataTest, ImportDecodesTheRecordAndLeavesNoFlagRaised)
{
    struct Case
    {
        const char *name;
        int dbMode;
        std::function<void(SOutChannelRecord &)> fill;
        std::function<int(const CAudioOutData &)> get;
        int expected;
    };
    const auto volume = [](const CAudioOutData &c) { return c.GetVolume(); };
    const Case cases[] = {
        {"dB volume 2000", 1, [](SOutChannelRecord &r) { r.volume = 2000; }, volume, 900},
        {"dB volume 1000", 1, [](SOutChannelRecord &r) { r.volume = 1000; }, volume, 0},
        {"dB volume 2500", 1, [](SOutChannelRecord &r) { r.volume = 2500; }, volume, 1000},
        {"percent volume 2000", 0, [](SOutChannelRecord &r) { r.volume = 2000; }, volume, 2000},
        {"phase 90", 1, [](SOutChannelRecord &r) { r.phase_param = 90; },
         [](const CAudioOutData &c) { return c.GetPhase(); }, 1},
        {"threshold 310", 1, [](SOutChannelRecord &r) { r.drc_threshold = 310; },
         [](const CAudioOutData &c) { return c.GetCompThreshold(); }, -20},
        {"ratio 25", 1, [](SOutChannelRecord &r) { r.drc_ratio = 25; },
         [](const CAudioOutData &c) { return c.GetCompRatio(); }, 2},
        {"delay", 1, [](SOutChannelRecord &r) { r.delay_time = 250; },
         [](const CAudioOutData &c) { return c.GetDelay(); }, 250},
        {"route music R", 1, [](SOutChannelRecord &r) { r.musicr_volume = 42; },
         [](const CAudioOutData &c) { return c.GetRouteMusicR(); }, 42},
        {"EQ on from band record 20", 1, [](SOutChannelRecord &r) { r.bands[20].enable = 1; },
         [](const CAudioOutData &c) { return c.GetEqEnable(); }, 1},
        {"EQ off", 1, [](SOutChannelRecord &) {},
         [](const CAudioOutData &c) { return c.GetEqEnable(); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OutputChannel ch(OUT_CH_MAIN_L);
        g_outputDbMode[OUT_CH_MAIN_L] = c.dbMode;
        // The whole slot is cleared at the start of each case, so only the field this case sets is
        // non-zero.
        std::memset(&g_scenes[0], 0, sizeof g_scenes[0]);
        c.fill(g_scenes[0].out[OUT_CH_MAIN_L]);
        ch->LoadFromScene(&g_scenes[0]);
        EXPECT_EQ(c.get(*ch), c.expected);
        EXPECT_EQ(Flags(*ch), OnlyFlag(-1));
        EXPECT_FALSE(AnyFilterFlagRaised(*ch));
    }
}

// Every band record gets a distinct frequency, so the test can tell which record each band was
// read from. Crossovers are checked only on channels that have them.
TEST_F(AudioOutDataTest, ImportTakesBandsAndCrossoversFromTheirRecords)
{
    for (int channel : {OUT_CH_MAIN_R, OUT_CH_SUB, OUT_CH_OTG_L}) {
        SCOPED_TRACE(channel);
        OutputChannel ch(channel);
        SOutChannelRecord &r = g_scenes[3].out[channel];
        std::memset(&r, 0, sizeof r);
        for (int rec = 0; rec < SCENE_BAND_RECORDS; ++rec) {
            r.bands[rec].freq = 100 * (rec + 1);
            r.bands[rec].gain = 25600;
            r.bands[rec].q = 100;
            r.bands[rec].enable = 1;
        }
        // The crossover record is filled positionally. The expectations below give the values it
        // must decode to for the high-pass and low-pass sections.
        r.xover = {1, 19, 150, 0, 1, 2, 8000, 0};
        ch->LoadFromScene(&g_scenes[3]);
        const bool crossovers = channel != OUT_CH_OTG_L;
        // On channels with crossovers, the last two bands are the crossover sections, so only the
        // bands before them are EQ bands.
        const int peq = crossovers ? ch->GetBandCount() - 2 : ch->GetBandCount();
        for (int b = 0; b < peq; ++b)
            EXPECT_EQ(ch->GetBand(b)->GetFreq(), 100 * (b + 2)) << "band b from record b + 1";
        if (crossovers) {
            EXPECT_EQ(ch->GetCrossoverHp()->GetXoverFreq(), 150);
            EXPECT_EQ(ch->GetCrossoverHp()->GetXoverFamily(), XOVER_BUTTERWORTH);
            EXPECT_EQ(ch->GetCrossoverHp()->GetXoverSlope(), 1);
            EXPECT_EQ(ch->GetCrossoverLp()->GetXoverFreq(), 8000);
            EXPECT_EQ(ch->GetCrossoverLp()->GetXoverSlope(), 1);
        }
        EXPECT_FALSE(AnyFilterFlagRaised(*ch));
    }
}

TEST_F(AudioOutDataTest, SettersAndImportAgreeOnEveryEncoding)
{
    // Building a channel writes its default bands into the image: build both first.
    OutputChannel source(OUT_CH_SUB);
    // Both channels are built before any setter runs, so the defaults written by building `loaded`
    // cannot overwrite `source`'s values.
    OutputChannel loaded(OUT_CH_SUB);
    source->SetVolume(850);
    source->SetPhase(1);
    source->SetDelay(120);
    source->SetCompOn(1);
    source->SetCompThreshold(-12);
    source->SetCompRatio(6.0);
    source->SetCompKnee(4);
    source->SetCompAttack(60);
    source->SetCompRelease(600);
    source->SetRouteMic1(10);
    source->SetRouteMusicL(90);
    source->GetCrossoverLp()->SetXoverFreq(150);
    source->GetBand(1)->SetQ(25);

    // Reads back the image the setters wrote. Each getter, the low-pass frequency and the band Q
    // index must then match.
    loaded->LoadFromScene(&g_sceneImage);
    using Getter = int (CAudioOutData::*)() const;
    for (Getter get : std::initializer_list<Getter>{
             &CAudioOutData::GetVolume, &CAudioOutData::GetPhase, &CAudioOutData::GetDelay,
             &CAudioOutData::GetCompOn, &CAudioOutData::GetCompThreshold,
             &CAudioOutData::GetCompRatio, &CAudioOutData::GetCompKnee,
             &CAudioOutData::GetCompAttack, &CAudioOutData::GetCompRelease,
             &CAudioOutData::GetRouteMic1, &CAudioOutData::GetRouteMusicL})
        EXPECT_EQ(((*loaded).*get)(), ((*source).*get)());
    EXPECT_EQ(loaded->GetCrossoverLp()->GetXoverFreq(), 150);
    EXPECT_EQ(loaded->GetBand(1)->GetQIndex(), 25);
}

// The base row follows the same rule as the input curve: a height of 360 gives 360 / 3 + 10 = 130.
TEST_F(AudioOutDataTest, CurveAddsBandsAndCrossovers)
{
    OutputChannel ch(OUT_CH_MAIN_L);
    ch->SetPlotRect(PLOT_700X360);
    EXPECT_EQ(ch->GetCurveBase(), 130);
    for (const QPointF &p : ch->GetCurve())
        ASSERT_EQ(p.y(), 130.0);

    CFilter *hp = ch->GetCrossoverHp();
    hp->SetXoverFreq(1000);
    hp->SetXoverFreqValue(1000);
    // The frequency, its value and its grid index are each set directly, then `OnHpFreqChanged`
    // and `UpdateCurve` run, before the curve is read.
    hp->SetXoverGridIndex(136);
    hp->SetXoverFamily(XOVER_LINKWITZ_RILEY);
    hp->SetXoverSlope(1);
    hp->OnHpFreqChanged();
    ch->UpdateCurve();
    // Point 56 lies more than 200 rows below the flat base, showing the high-pass cut.
    EXPECT_GT(ch->GetCurve()[56].y(), 130.0 + 200.0) << "100 Hz is cut";
    EXPECT_NEAR(ch->GetCurve()[216].y(), 130.0, 1.0) << "10 kHz passes";

    // The curve then reflects band 0 alone, so the crossover's cut no longer shows and the curve
    // is flat.
    ch->UpdateCurveForBand(0);
    for (const QPointF &p : ch->GetCurve())
        ASSERT_EQ(p.y(), 130.0) << "band 0 alone is flat";
}

// Copying between linked output channels covers crossovers and bands too. It must raise no flag
// and leave the image unchanged.
TEST_F(AudioOutDataTest, LinkCopyTakesSettingsWithoutFlagsOrImageWrites)
{
    OutputChannel left(OUT_CH_MAIN_L);
    OutputChannel right(OUT_CH_MAIN_R);
    left->SetVolume(700);
    left->SetDelay(33);
    left->SetRouteEffectR(5);
    left->SetCompKnee(7);
    left->GetCrossoverHp()->SetXoverFreq(80);
    left->GetBand(0)->SetGain(100);
    // The snapshot is taken after `left`'s setters have written, so any change found afterwards
    // comes from the copy.
    SSceneImage before;
    std::memcpy(&before, &g_sceneImage, sizeof before);
    right->CopySettingsFrom(&*left);
    EXPECT_EQ(right->GetVolume(), 700);
    EXPECT_EQ(right->GetDelay(), 33);
    EXPECT_EQ(right->GetRouteEffectR(), 5);
    EXPECT_EQ(right->GetCompKnee(), 7);
    EXPECT_EQ(right->GetCrossoverHp()->GetXoverFreq(), 80);
    EXPECT_EQ(right->GetBand(0)->GetGainIndex(), 100);
    EXPECT_EQ(Flags(*right), OnlyFlag(-1));
    EXPECT_FALSE(AnyFilterFlagRaised(*right));
    EXPECT_TRUE(ImageEquals(before));
}

} // namespace
