/*
 * Tests the input-channel model: each setter raises only its own changed flag and writes its
 * encoded value into the matching field of `g_sceneImage`, and `LoadFromScene` decodes a scene
 * record back without raising any flag. Every test builds channels through `InputChannel`, so each
 * one starts with all flags cleared. `Flags`, `OnlyFlag` and `AnyBandFlagRaised` turn the flag
 * getters into values gtest can compare. Tests that check the rest of the image take a byte
 * snapshot first and compare the whole image against it afterwards. The fixture adds nothing to
 * `CleanImage`.
 */
#include "model/audioindata.h"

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

// Must equal the number of enumerators in `InFlag` and the number of getters listed in `Flags`, or
// the arrays will not line up.
constexpr int FLAG_COUNT = 21;
// Each enumerator is an index into the array that `Flags` returns, so the order here must match
// the getter order there.
enum InFlag {
    NAME,
    SPARE,
    PHASE,
    MUTE,
    VOLUME,
    COMP_ON,
    COMP_THRESHOLD,
    COMP_RATIO,
    COMP_KNEE,
    COMP_ATTACK,
    COMP_RELEASE,
    GATE_ON,
    GATE_START,
    GATE_END,
    GATE_HOLD,
    GATE_ATTACK,
    GATE_RELEASE,
    EFFECT_VOLUME,
    DIRECT_VOLUME,
    EQ_ENABLE,
    FREQ_LOCKED,
};

// Gathers every channel-level changed flag into one array, in `InFlag` order, so one `EXPECT_EQ`
// checks all of them and a failure prints the whole set. Per-band flags are left to
// `AnyBandFlagRaised`.
std::array<int, FLAG_COUNT> Flags(const CAudioInData &c)
{
    return {c.GetNameChanged(),           c.GetSpareChanged(),        c.GetPhaseChanged(),
            c.GetMuteChanged(),           c.GetVolumeChanged(),       c.GetCompOnChanged(),
            c.GetCompThresholdChanged(),  c.GetCompRatioChanged(),    c.GetCompKneeChanged(),
            c.GetCompAttackChanged(),     c.GetCompReleaseChanged(),  c.GetGateOnChanged(),
            c.GetGateStartLevelChanged(), c.GetGateEndLevelChanged(), c.GetGateHoldChanged(),
            c.GetGateAttackChanged(),     c.GetGateReleaseChanged(),  c.GetEffectVolumeChanged(),
            c.GetDirectVolumeChanged(),   c.GetEqEnableChanged(),     c.GetFreqLockedChanged()};
}

// Builds the expected flag array with a 1 only at `index`. A negative index, as in `OnlyFlag(-1)`,
// gives all zeros, meaning no flag is raised.
std::array<int, FLAG_COUNT> OnlyFlag(int index)
{
    std::array<int, FLAG_COUNT> flags{};
    if (index >= 0)
        flags[index] = 1;
    return flags;
}

// Returns true as soon as any band has one of its five changed flags set. A channel with no bands
// gives false.
bool AnyBandFlagRaised(const CAudioInData &c)
{
    for (int b = 0; b < c.GetBandCount(); ++b) {
        const CFilter *f = c.GetBand(b);
        if (f->GetTypeChanged() || f->GetFreqChanged() || f->GetGainChanged() || f->GetQChanged()
            || f->GetEnableChanged())
            return true;
    }
    return false;
}

/// A channel as the input route builds it.
class InputChannel
{
public:
    // Mirrors how the input route builds a channel: it sets up the EQ for the channel, sets the
    // channel number, then clears every flag.
    explicit InputChannel(int channel)
    {
        // Channels 0 and 1 get 10 bands, channels 2 and 3 get 15, and every later channel gets
        // none, so `InitEq` is skipped for them.
        const int bands = channel < 2 ? 10 : channel < 4 ? 15 : 0;
        if (bands > 0)
            m_data.InitEq(EQ_OWNER_INPUT, channel, bands, 0);
        m_data.SetChannel(channel);
        // Clears any flags raised while the channel was being set up, so a test sees only the
        // flags its own calls raise.
        m_data.SetAllChangedFlags(0);
    }
    CAudioInData *operator->() { return &m_data; }
    CAudioInData &operator*() { return m_data; }

private:
    CAudioInData m_data;
};

using Field = std::int32_t SInChannelRecord::*;

// The fixture adds no members; all shared setup and teardown come from `CleanImage`.
class AudioInDataTest : public CleanImage
{
};

// The table drives one setter per case. Each case gives the flag it must raise and every record
// field it must write, with the encoded value expected there.
TEST_F(AudioInDataTest, SettersRaiseOnlyTheirFlagAndMirrorTheDeviceValue)
{
    struct Case
    {
        const char *name;
        std::function<void(CAudioInData &)> apply;
        int flag;
        // Each entry is a pointer to a field of `SInChannelRecord` and the device value expected
        // there. An empty list means the setter writes nothing to the record.
        std::vector<std::pair<Field, std::int32_t>> writes;
    };
    // The cases show the encodings. Threshold becomes 110 - 10*dB, so -20 gives 310 and -96 gives
    // 1070. Ratio is multiplied by 10. Gate levels drop their sign. Mute and gate-on store any
    // non-zero value as 1. Phase 1 writes both 180 and a switch of 1. Volume 900 becomes 2000.
    const Case cases[] = {
        {"compressor on",
         [](CAudioInData &c) { c.SetCompOn(1); },
         COMP_ON,
         {{&SInChannelRecord::drc_switch, 1}}},
        {"threshold -20 dB",
         [](CAudioInData &c) { c.SetCompThreshold(-20); },
         COMP_THRESHOLD,
         {{&SInChannelRecord::drc_threshold, 310}}},
        {"threshold 0 dB",
         [](CAudioInData &c) { c.SetCompThreshold(0); },
         COMP_THRESHOLD,
         {{&SInChannelRecord::drc_threshold, 110}}},
        {"threshold -96 dB",
         [](CAudioInData &c) { c.SetCompThreshold(-96); },
         COMP_THRESHOLD,
         {{&SInChannelRecord::drc_threshold, 1070}}},
        {"ratio 4:1",
         [](CAudioInData &c) { c.SetCompRatio(4); },
         COMP_RATIO,
         {{&SInChannelRecord::drc_ratio, 40}}},
        {"knee",
         [](CAudioInData &c) { c.SetCompKnee(30); },
         COMP_KNEE,
         {{&SInChannelRecord::drc_knee, 30}}},
        {"attack",
         [](CAudioInData &c) { c.SetCompAttack(3000); },
         COMP_ATTACK,
         {{&SInChannelRecord::drc_attack_time, 3000}}},
        {"release",
         [](CAudioInData &c) { c.SetCompRelease(1); },
         COMP_RELEASE,
         {{&SInChannelRecord::drc_release_time, 1}}},
        {"gate on (any non-zero)",
         [](CAudioInData &c) { c.SetGateOn(5); },
         GATE_ON,
         {{&SInChannelRecord::noise_switch, 1}}},
        {"gate off",
         [](CAudioInData &c) { c.SetGateOn(0); },
         GATE_ON,
         {{&SInChannelRecord::noise_switch, 0}}},
        {"gate start -45 dB",
         [](CAudioInData &c) { c.SetGateStartLevel(-45); },
         GATE_START,
         {{&SInChannelRecord::start_gate, 45}}},
        {"gate end -80 dB",
         [](CAudioInData &c) { c.SetGateEndLevel(-80); },
         GATE_END,
         {{&SInChannelRecord::end_gate, 80}}},
        {"gate hold",
         [](CAudioInData &c) { c.SetGateHold(5000); },
         GATE_HOLD,
         {{&SInChannelRecord::noise_hold_time, 5000}}},
        {"gate attack",
         [](CAudioInData &c) { c.SetGateAttack(0); },
         GATE_ATTACK,
         {{&SInChannelRecord::noise_attack_time, 0}}},
        {"gate release",
         [](CAudioInData &c) { c.SetGateRelease(100); },
         GATE_RELEASE,
         {{&SInChannelRecord::noise_release_time, 100}}},
        {"effect send",
         [](CAudioInData &c) { c.SetEffectVolume(100); },
         EFFECT_VOLUME,
         {{&SInChannelRecord::mic_eff_volume, 100}}},
        {"direct level",
         [](CAudioInData &c) { c.SetDirectVolume(0); },
         DIRECT_VOLUME,
         {{&SInChannelRecord::mic_dir_volume, 0}}},
        {"mute", [](CAudioInData &c) { c.SetMute(3); }, MUTE, {{&SInChannelRecord::mute, 1}}},
        {"phase",
         [](CAudioInData &c) { c.SetPhase(1); },
         PHASE,
         {{&SInChannelRecord::phase_param, 180}, {&SInChannelRecord::phase_switch, 1}}},
        {"volume 0 dB",
         [](CAudioInData &c) { c.SetVolume(900); },
         VOLUME,
         {{&SInChannelRecord::volume, 2000}}},
        {"spare", [](CAudioInData &c) { c.SetSpare(7); }, SPARE, {{&SInChannelRecord::spare, 7}}},
        {"frequency lock", [](CAudioInData &c) { c.SetFreqLocked(1); }, FREQ_LOCKED, {}},
        {"name", [](CAudioInData &c) { c.SetName(QStringLiteral("Vox")); }, NAME, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh channel for every case, so flags from one case never carry over into the next.
        InputChannel ch(IN_CH_MIC1);
        SInChannelRecord &rec = g_sceneImage.in[IN_CH_MIC1];
        // Fills the record with a non-zero byte pattern, so a write of any value, zero included,
        // differs from what was there before.
        std::memset(&rec, 0x11, sizeof rec);
        SSceneImage before;
        // The snapshot is taken after the fill. Restoring the fields a setter is expected to write
        // then leaves a byte-for-byte match only if nothing else changed.
        std::memcpy(&before, &g_sceneImage, sizeof before);
        c.apply(*ch);
        // The setter must raise exactly its own flag and no other.
        EXPECT_EQ(Flags(*ch), OnlyFlag(c.flag));
        EXPECT_FALSE(AnyBandFlagRaised(*ch));
        for (const auto &[field, device] : c.writes) {
            EXPECT_EQ(rec.*field, device);
            // Puts the checked field back to its snapshot value, so the whole-image comparison
            // below sees only unexpected writes.
            rec.*field = before.in[IN_CH_MIC1].*field;
        }
        EXPECT_TRUE(ImageEquals(before)) << "a field other than the setter's changed";
    }
}

// `IN_CH_MUSIC_L` lives at `in[0]` and gets 10 bands. Switching EQ off goes through each band's
// own enable setter, so each band raises its own flag.
TEST_F(AudioInDataTest, EqEnableSwitchesEveryBandThroughItsSetter)
{
    InputChannel ch(IN_CH_MUSIC_L);
    ch->SetEqEnable(0);
    EXPECT_EQ(Flags(*ch), OnlyFlag(EQ_ENABLE));
    EXPECT_EQ(g_sceneImage.in[0].eq_enable, 0);
    for (int b = 0; b < ch->GetBandCount(); ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(ch->GetBand(b)->GetEnable(), 0);
        EXPECT_EQ(ch->GetBand(b)->GetEnableChanged(), 1);
    }
    // Switching EQ back on writes band records 1 through 10, because band b is stored in record b
    // + 1.
    ch->SetEqEnable(1);
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(g_sceneImage.in[0].bands[r].enable, 1);
    EXPECT_EQ(g_sceneImage.in[0].bands[11].enable, 0) << "no band lives in record 11";
}

// Each case fills one field of a scene slot, loads the slot, and reads back the decoded value. No
// flag on the channel or its bands may be raised afterwards.
TEST_F(AudioInDataTest, ImportDecodesTheRecordAndLeavesNoFlagRaised)
{
    struct Case
    {
        const char *name;
        std::function<void(SInChannelRecord &)> fill;
        int preset;
        std::function<int(const CAudioInData &)> get;
        int expected;
    };
    // Volume import subtracts 1100 and clamps the result to 0..1000: 2100 gives 1000, 1000 gives
    // 0, and `INT32_MIN` also gives 0. Ratio 25 truncates to 2. The preset case shows that
    // `g_importingPreset` does not change how the threshold is decoded.
    const Case cases[] = {
        {"volume 1000", [](SInChannelRecord &r) { r.volume = 1000; }, 0,
         [](const CAudioInData &c) { return c.GetVolume(); }, 0},
        {"volume 2100", [](SInChannelRecord &r) { r.volume = 2100; }, 0,
         [](const CAudioInData &c) { return c.GetVolume(); }, 1000},
        {"volume 3000", [](SInChannelRecord &r) { r.volume = 3000; }, 0,
         [](const CAudioInData &c) { return c.GetVolume(); }, 1000},
        {"volume far below", [](SInChannelRecord &r) { r.volume = INT32_MIN; }, 0,
         [](const CAudioInData &c) { return c.GetVolume(); }, 0},
        {"threshold 310", [](SInChannelRecord &r) { r.drc_threshold = 310; }, 0,
         [](const CAudioInData &c) { return c.GetCompThreshold(); }, -20},
        {"threshold 110", [](SInChannelRecord &r) { r.drc_threshold = 110; }, 0,
         [](const CAudioInData &c) { return c.GetCompThreshold(); }, 0},
        {"threshold 1070", [](SInChannelRecord &r) { r.drc_threshold = 1070; }, 0,
         [](const CAudioInData &c) { return c.GetCompThreshold(); }, -96},
        {"preset threshold 310", [](SInChannelRecord &r) { r.drc_threshold = 310; }, 1,
         [](const CAudioInData &c) { return c.GetCompThreshold(); }, -20},
        {"ratio 25", [](SInChannelRecord &r) { r.drc_ratio = 25; }, 0,
         [](const CAudioInData &c) { return c.GetCompRatio(); }, 2},
        {"gate start 40", [](SInChannelRecord &r) { r.start_gate = 40; }, 0,
         [](const CAudioInData &c) { return c.GetGateStartLevel(); }, -40},
        {"gate end 80", [](SInChannelRecord &r) { r.end_gate = 80; }, 0,
         [](const CAudioInData &c) { return c.GetGateEndLevel(); }, -80},
        {"phase 180", [](SInChannelRecord &r) { r.phase_param = 180; }, 0,
         [](const CAudioInData &c) { return c.GetPhase(); }, 1},
        {"hold", [](SInChannelRecord &r) { r.noise_hold_time = 321; }, 0,
         [](const CAudioInData &c) { return c.GetGateHold(); }, 321},
        {"effect send", [](SInChannelRecord &r) { r.mic_eff_volume = 55; }, 0,
         [](const CAudioInData &c) { return c.GetEffectVolume(); }, 55},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InputChannel ch(IN_CH_MIC2);
        // Only the one field under test is set; the rest of the slot stays as the previous case's
        // `memset` left it.
        c.fill(g_scenes[0].in[IN_CH_MIC2]);
        g_importingPreset = c.preset;
        ch->LoadFromScene(&g_scenes[0]);
        // Resets the global right after the load, so a preset case cannot affect the cases that
        // follow.
        g_importingPreset = 0;
        EXPECT_EQ(c.get(*ch), c.expected);
        EXPECT_EQ(Flags(*ch), OnlyFlag(-1));
        EXPECT_FALSE(AnyBandFlagRaised(*ch));
        // Zeroes the whole slot so the field this case set does not leak into the next case.
        std::memset(&g_scenes[0], 0, sizeof g_scenes[0]);
    }
}

// A round trip: setters on `source` write the image, then `loaded` reads that same image back.
// Every getter must agree, which shows that encoding and decoding are inverses for these values.
TEST_F(AudioInDataTest, SettersAndImportAgreeOnEveryEncoding)
{
    InputChannel source(IN_CH_MIC1);
    // Both channels are built before any setter runs, so building `loaded` cannot overwrite the
    // values `source` writes.
    InputChannel loaded(IN_CH_MIC1);
    source->SetCompOn(1);
    source->SetCompThreshold(-37);
    source->SetCompRatio(8);
    source->SetCompKnee(12);
    source->SetCompAttack(250);
    source->SetCompRelease(900);
    source->SetGateOn(1);
    source->SetGateStartLevel(-55);
    source->SetGateEndLevel(-60);
    source->SetGateHold(400);
    source->SetGateAttack(5);
    source->SetGateRelease(50);
    source->SetEffectVolume(33);
    source->SetDirectVolume(66);
    source->SetPhase(1);
    source->SetVolume(850);
    source->GetBand(4)->SetGain(300);

    // Reads `g_sceneImage` itself, the image the setters just wrote, rather than a saved scene
    // slot.
    loaded->LoadFromScene(&g_sceneImage);
    using Getter = int (CAudioInData::*)() const;
    // Each pointer-to-member getter is called on both channels, covering every encoded field in
    // one loop.
    for (Getter get : std::initializer_list<Getter>{
             &CAudioInData::GetCompOn, &CAudioInData::GetCompThreshold, &CAudioInData::GetCompRatio,
             &CAudioInData::GetCompKnee, &CAudioInData::GetCompAttack,
             &CAudioInData::GetCompRelease, &CAudioInData::GetGateOn,
             &CAudioInData::GetGateStartLevel, &CAudioInData::GetGateEndLevel,
             &CAudioInData::GetGateHold, &CAudioInData::GetGateAttack,
             &CAudioInData::GetGateRelease, &CAudioInData::GetEffectVolume,
             &CAudioInData::GetDirectVolume, &CAudioInData::GetPhase, &CAudioInData::GetVolume})
        EXPECT_EQ(((*loaded).*get)(), ((*source).*get)());
    // The band gain is compared by its stored index, which `SetGain(300)` wrote through band 4.
    EXPECT_EQ(loaded->GetBand(4)->GetGainIndex(), 300);
}

// An imported phase value that is neither 0 nor 180 leaves the phase the channel already has. Here
// 90 keeps phase 1, then 0 sets it back to 0.
TEST_F(AudioInDataTest, PhaseOutsideZeroAnd180KeepsTheChannelsPhase)
{
    InputChannel ch(IN_CH_MUSIC_L);
    ch->SetPhase(1);
    g_scenes[1].in[0].phase_param = 90;
    ch->LoadFromScene(&g_scenes[1]);
    EXPECT_EQ(ch->GetPhase(), 1);
    g_scenes[1].in[0].phase_param = 0;
    ch->LoadFromScene(&g_scenes[1]);
    EXPECT_EQ(ch->GetPhase(), 0);
}

// On import, EQ enable is 1 only if some non-speaker band record is enabled. For music, records 8
// to 10 are speaker bands; for microphones, records 13 to 15 are.
TEST_F(AudioInDataTest, EqEnableComesFromTheNonSpeakerBands)
{
    struct Case
    {
        const char *name;
        int channel;
        std::vector<int> enabledRecords;
        int eqEnable;
    };
    const Case cases[] = {
        {"music: only a speaker band on", IN_CH_MUSIC_L, {8, 9, 10}, 0},
        {"music: one EQ band on", IN_CH_MUSIC_L, {7}, 1},
        {"microphone: last EQ band on", IN_CH_MIC2, {12}, 1},
        {"microphone: only speaker bands on", IN_CH_MIC2, {13, 14, 15}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InputChannel ch(c.channel);
        // The slot is zeroed first, so only the listed band records are enabled.
        SInChannelRecord &slot = g_scenes[2].in[c.channel];
        std::memset(&slot, 0, sizeof slot);
        for (int r : c.enabledRecords)
            slot.bands[r].enable = 1;
        // Loading also writes the derived `eq_enable` into `g_sceneImage`, which the next
        // expectation checks.
        ch->LoadFromScene(&g_scenes[2]);
        EXPECT_EQ(ch->GetEqEnable(), c.eqEnable);
        EXPECT_EQ(g_sceneImage.in[c.channel].eq_enable, c.eqEnable);
        // From a slot each band keeps its own record's enable.
        for (int b = 0; b < ch->GetBandCount(); ++b)
            EXPECT_EQ(ch->GetBand(b)->GetEnable(), slot.bands[b + 1].enable);
    }

    // From the current image the derived enable reaches every band, speaker bands included.
    InputChannel music(IN_CH_MUSIC_L);
    // Loading from the live image applies the derived enable to every band. Enabling record 3
    // alone therefore turns on all ten bands, unlike a load from a scene slot.
    g_sceneImage.in[0].bands[3].enable = 1;
    music->LoadFromScene(&g_sceneImage);
    for (int b = 0; b < music->GetBandCount(); ++b)
        EXPECT_EQ(music->GetBand(b)->GetEnable(), 1);
}

// The flat curve must sit on a whole pixel row. The cases fit base = floor(height / 3 + 10): a
// height of 270 gives 100, and 275 gives 101.67, which floors to 101.
TEST_F(AudioInDataTest, CurveSitsOnTheIntegerZeroRow)
{
    InputChannel ch(IN_CH_MIC1);
    ch->SetPlotRect(QRect(0, 0, 700, 270));
    EXPECT_EQ(ch->GetCurveBase(), 100);
    for (const QPointF &p : ch->GetCurve())
        ASSERT_EQ(p.y(), 100.0);

    ch->SetPlotRect(QRect(0, 0, 700, 275)); // 0 dB at 101.67 + 10: fractional row
    EXPECT_EQ(ch->GetCurveBase(), 101);
    for (const QPointF &p : ch->GetCurve())
        ASSERT_NEAR(p.y(), 101.0, 1e-4) << "single-precision sum";

    // After the frequency and gain change, `OnFreqChanged` and then `UpdateCurve` must run before
    // the curve is read.
    CFilter *band = ch->GetBand(9); // 926 Hz
    band->SetFreq(1000);
    band->SetGain(300); // +6 dB
    band->OnFreqChanged();
    ch->UpdateCurve();
    // The expected value assumes the 275-pixel height spans 36 dB, so +6 dB lifts the point by 275
    // * 6 / 36 ≈ 45.8 rows, from 101 to about 55.2.
    EXPECT_NEAR(ch->GetCurve()[136].y(), 101.0 - 275.0 * 6.0 / 36.0, 0.05);
    EXPECT_NEAR(ch->GetCurve()[136].x(), 395.86 + 35.0, 0.01);
}

// `CopySettingsFrom` must copy values only: the target raises no flags and the image stays
// unchanged.
TEST_F(AudioInDataTest, LinkCopyTakesSettingsWithoutFlagsOrImageWrites)
{
    InputChannel mic1(IN_CH_MIC1);
    InputChannel mic2(IN_CH_MIC2);
    mic1->SetCompThreshold(-30);
    mic1->SetGateStartLevel(-50);
    mic1->SetDirectVolume(70);
    mic1->SetEqEnable(0);
    mic1->GetBand(2)->SetGain(120);
    // The snapshot is taken after `mic1`'s setters have written, so it measures only what the copy
    // does.
    SSceneImage before;
    std::memcpy(&before, &g_sceneImage, sizeof before);
    mic2->CopySettingsFrom(&*mic1);
    EXPECT_EQ(mic2->GetCompThreshold(), -30);
    EXPECT_EQ(mic2->GetGateStartLevel(), -50);
    EXPECT_EQ(mic2->GetDirectVolume(), 70);
    EXPECT_EQ(mic2->GetEqEnable(), 0);
    EXPECT_EQ(mic2->GetBand(2)->GetGainIndex(), 120);
    EXPECT_EQ(Flags(*mic2), OnlyFlag(-1));
    EXPECT_FALSE(AnyBandFlagRaised(*mic2));
    EXPECT_TRUE(ImageEquals(before));
}

// Channel 6 is built with no bands. It reports frequency lock 1, and all-bands-enabled is 1 since
// there are no bands to check.
TEST_F(AudioInDataTest, IdleChannelsHaveNoBands)
{
    InputChannel idle(6);
    EXPECT_EQ(idle->GetBandCount(), 0);
    EXPECT_EQ(idle->GetFreqLocked(), 1);
    EXPECT_EQ(idle->AreAllBandsEnabled(), 1);
    // With no bands, `SetEqEnable` still writes the channel's `eq_enable` field in the image.
    idle->SetEqEnable(0);
    EXPECT_EQ(g_sceneImage.in[6].eq_enable, 0);
}

} // namespace
