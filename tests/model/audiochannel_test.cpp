/*
 * Checks the input and output channel models through one typed test suite. SChannelType gives, per
 * channel type, the owner kind passed to InitEq, the default name and curve colour, the start
 * values of the spare and compressor fields, and member pointers to the changed-flag getters. The
 * first test compares a fresh channel against these values and against the defaults both types
 * share. The second raises and clears all flags through SetAllChangedFlags and reads each one
 * back, band flags included.
 */
#include "model/audiochannel.h"

#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "tests/model/cleanimage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The start values and the flag list of each channel type: the parts they share are set up by
// one constructor from per-type arguments, so a swapped argument shows here.
template <class TChannel> struct SChannelType;

// Input channel: its start values are all 0. Its flag list holds the getters that
// SetAllChangedFlags must reach, and the band test reports a failure as "flag i" by position in
// this list.
template <> struct SChannelType<CAudioInData>
{
    using Flag = int (CAudioInData::*)() const;
    // Owner kind handed to InitEq, so the band test builds the EQ bands that belong to this
    // channel type.
    static constexpr int OWNER_KIND = EQ_OWNER_INPUT;
    static constexpr const char *NAME = "INA";
    static constexpr COLORREF CURVE_COLOR = 0xE3D045;
    // Spare, then compressor on, threshold, ratio, knee, attack and release.
    static std::vector<int> StartValues() { return {0, 0, 0, 0, 0, 0, 0}; }
    static std::vector<Flag> Flags()
    {
        return {&CAudioInData::GetNameChanged,           &CAudioInData::GetSpareChanged,
                &CAudioInData::GetPhaseChanged,          &CAudioInData::GetMuteChanged,
                &CAudioInData::GetVolumeChanged,         &CAudioInData::GetCompOnChanged,
                &CAudioInData::GetCompThresholdChanged,  &CAudioInData::GetCompRatioChanged,
                &CAudioInData::GetCompKneeChanged,       &CAudioInData::GetCompAttackChanged,
                &CAudioInData::GetCompReleaseChanged,    &CAudioInData::GetGateOnChanged,
                &CAudioInData::GetGateStartLevelChanged, &CAudioInData::GetGateEndLevelChanged,
                &CAudioInData::GetGateHoldChanged,       &CAudioInData::GetGateAttackChanged,
                &CAudioInData::GetGateReleaseChanged,    &CAudioInData::GetEffectVolumeChanged,
                &CAudioInData::GetDirectVolumeChanged,   &CAudioInData::GetEqEnableChanged,
                &CAudioInData::GetFreqLockedChanged};
    }
};

// Output channel: same shape, with non-zero start values read in the order the input comment gives
// (spare 5, compressor on 1, threshold 85, ratio 1, knee 1, attack 1000, release 16).
template <> struct SChannelType<CAudioOutData>
{
    using Flag = int (CAudioOutData::*)() const;
    static constexpr int OWNER_KIND = EQ_OWNER_OUTPUT;
    static constexpr const char *NAME = "OUT1";
    static constexpr COLORREF CURVE_COLOR = 0x07DBAC;
    static std::vector<int> StartValues() { return {5, 1, 85, 1, 1, 1000, 16}; }
    static std::vector<Flag> Flags()
    {
        return {&CAudioOutData::GetNameChanged,          &CAudioOutData::GetSpareChanged,
                &CAudioOutData::GetMuteChanged,          &CAudioOutData::GetVolumeChanged,
                &CAudioOutData::GetDelayChanged,         &CAudioOutData::GetPhaseChanged,
                &CAudioOutData::GetMixSource0Changed,    &CAudioOutData::GetMixSource1Changed,
                &CAudioOutData::GetMixSource2Changed,    &CAudioOutData::GetMixSource3Changed,
                &CAudioOutData::GetMixSource4Changed,    &CAudioOutData::GetMixSource5Changed,
                &CAudioOutData::GetMixSource6Changed,    &CAudioOutData::GetMixSource7Changed,
                &CAudioOutData::GetRouteMic1Changed,     &CAudioOutData::GetRouteMic2Changed,
                &CAudioOutData::GetRouteEffectLChanged,  &CAudioOutData::GetRouteEffectRChanged,
                &CAudioOutData::GetRouteMusicLChanged,   &CAudioOutData::GetRouteMusicRChanged,
                &CAudioOutData::GetCompThresholdChanged, &CAudioOutData::GetCompRatioChanged,
                &CAudioOutData::GetCompAttackChanged,    &CAudioOutData::GetCompReleaseChanged,
                &CAudioOutData::GetCompOnChanged,        &CAudioOutData::GetCompKneeChanged,
                &CAudioOutData::GetEqEnableChanged,      &CAudioOutData::GetFreqLockedChanged};
    }
};

// Empty fixture; each typed test only inherits what CleanImage provides.
template <class TChannel> class AudioChannelTest : public CleanImage
{
};

using ChannelTypes = ::testing::Types<CAudioInData, CAudioOutData>;
// Runs every TYPED_TEST below once for CAudioInData and once for CAudioOutData.
TYPED_TEST_SUITE(AudioChannelTest, ChannelTypes);

TYPED_TEST(AudioChannelTest, FreshChannelHoldsItsStartValues)
{
    using Type = SChannelType<TypeParam>;
    TypeParam ch;
    EXPECT_EQ(ch.GetName(), QString::fromLatin1(Type::NAME));
    EXPECT_EQ(ch.GetCurveColor(), Type::CURVE_COLOR);
    // Gathered into one vector in the StartValues order, so a single comparison prints every
    // mismatched position at once.
    const std::vector<int> values = {ch.GetSpare(),      ch.GetCompOn(),   ch.GetCompThreshold(),
                                     ch.GetCompRatio(),  ch.GetCompKnee(), ch.GetCompAttack(),
                                     ch.GetCompRelease()};
    EXPECT_EQ(values, Type::StartValues());
    EXPECT_EQ(ch.GetVolume(), 900);
    EXPECT_EQ(ch.GetPhase(), 0);
    EXPECT_EQ(ch.GetMute(), 0);
    EXPECT_EQ(ch.GetEqEnable(), 1);
    EXPECT_EQ(ch.GetFreqLocked(), 1) << "no bands: the channel's own lock";
    EXPECT_EQ(ch.GetChannel(), 0);
    // Calls each getter through its member pointer; a fresh channel must report every listed flag
    // as 0.
    for (auto flag : Type::Flags())
        EXPECT_EQ((ch.*flag)(), 0);
}

TYPED_TEST(AudioChannelTest, SetAllChangedFlagsReachesEveryFlagAndBand)
{
    TypeParam ch;
    // A fresh channel has no bands (see the lock message above). Building the EQ first gives the
    // band loop something to check, so the band check cannot pass with zero bands.
    ch.InitEq(SChannelType<TypeParam>::OWNER_KIND, 0, 4, 1);
    // 1, then 0, then 1 again proves the call both raises and clears each flag and band, and that
    // raising still works after a clear.
    for (int value : {1, 0, 1}) {
        SCOPED_TRACE(value);
        ch.SetAllChangedFlags(value);
        const auto flags = SChannelType<TypeParam>::Flags();
        for (std::size_t i = 0; i < flags.size(); ++i)
            EXPECT_EQ((ch.*flags[i])(), value) << "flag " << i;
        for (int b = 0; b < ch.GetBandCount(); ++b)
            EXPECT_EQ(ch.GetBand(b)->GetFreqChanged(), value) << "band " << b;
    }
}

} // namespace
