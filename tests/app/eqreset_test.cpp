/*
 * Checks the EQ reset and bypass commands per tab against the model, then checks the frame batches
 * built from the result. Each test starts from a fixture in which every band of every input,
 * output and effect channel is moved to gain 300 and frequency 33 with the EQ switch off, so a
 * value of 240 or a default frequency can only come from the command under test. Reset and bypass
 * act on `m_model` and the link-group globals. BuildEqBatch then reads that state, and the tests
 * read each frame's channel code from byte 4.
 */
#include "app/eqreset.h"

#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Device channel codes of the band frames' payload byte 0.
constexpr int CODE_MUSIC_L = 6, CODE_MUSIC_R = 7, CODE_MIC1 = 0, CODE_MIC2 = 1;
constexpr int CODE_OUT_L = 9, CODE_OUT_R = 10, CODE_SUB = 11, CODE_OTG_L = 16, CODE_OTG_R = 17;

class EqResetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default frequency tables run first. The checks below compare reset bands with
        // g_outputEqFreqs and g_effectEqFreqs.
        FillDefaultEqFreqs();
        m_model.LoadFactoryDefaults();
        // The model loads from the shared global scene image, which a reset writes as well (see
        // the bands[10] checks later).
        m_model.LoadFromScene(&g_sceneImage);
        m_model.InitLinkGroups();
        // Every band of every channel away from flat, and every EQ switch off.
        for (int ch = 0; ch < 4; ++ch)
            Detune(m_model.GetInData(ch));
        for (int ch = 0; ch < 5; ++ch)
            Detune(m_model.GetOutData(ch));
        Detune(m_model.GetEcho());
        Detune(m_model.GetReverb());
        // Clears every changed flag after detuning. Any changed flag the tests later see is then
        // set by the reset or bypass alone.
        m_model.SetAllChangedFlags(0);
    }

    // Touches every band the owner reports, including sections that a reset leaves alone. Their
    // frequency of 33 then shows that they were not reset.
    template <class T> static void Detune(T *owner)
    {
        for (int b = 0; b < owner->GetBandCount(); ++b) {
            owner->GetBand(b)->SetGain(300);
            owner->GetBand(b)->SetFreq(33);
        }
        owner->SetEqEnable(0);
    }

    // Puts channel 1 in channel 0's group when linked. Otherwise it gives channel 1 a different
    // group: with groups[0] = 4, linked gives groups[1] = 4 and apart gives 5. Only the first two
    // entries change.
    static void Link(int *groups, bool linked) { groups[1] = linked ? groups[0] : groups[0] + 1; }

    static bool IsFlatAt(const CFilter *band, int freq)
    {
        // What a reset band must hold: gain index 240, the expected frequency, Q index 10, type 0,
        // enabled and frequency unlocked.
        return band->GetGainIndex() == 240 && band->GetFreq() == freq && band->GetQIndex() == 10
               && band->GetType() == 0 && band->GetEnable() == 1 && band->GetFreqLocked() == 0;
    }

    /// The reset leaves no value flag of the band for the change scan.
    static bool ValueFlagsClear(const CFilter *band)
    {
        // The enable flag is left out on purpose. A reset that also switches the EQ on marks the
        // enables, and the tests check that flag on its own.
        return band->GetGainChanged() == 0 && band->GetFreqChanged() == 0
               && band->GetQChanged() == 0 && band->GetTypeChanged() == 0;
    }

    /// Channel codes of a batch's frames, in queue order.
    static std::vector<int> Codes(const SEqBatch &batch)
    {
        std::vector<int> codes;
        // Byte 4 of each frame is the channel code, which the constants above call payload byte 0.
        for (const auto &f : batch.frames)
            codes.push_back(f->GetData()[4]);
        return codes;
    }

    static std::vector<int> Repeat(int code, int n)
    {
        return std::vector<int>(std::size_t(n), code);
    }
    static std::vector<int> Concat(std::vector<int> a, const std::vector<int> &b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    CAudioData m_model;
};

// For each tab and link state, which channels end up flat, which single channel has its EQ
// switched on, and which frames the batch holds. The frame counts per channel are 7 for music, 12
// for mic, 10 for the main outputs, 5 for the sub and 7 for OTG.
TEST_F(EqResetTest, ResetActsOnTheTabsChannelsAndTheirPartnersWhenLinked)
{
    struct SCase
    {
        int tab;
        bool linked;
        std::vector<int> resetIn;  // input channels whose bands are flat afterwards
        std::vector<int> resetOut; // output channels
        bool inputSwitch;
        int switchOn;           // channel whose EQ switch is on
        std::vector<int> codes; // batch frames
    };
    const std::vector<SCase> cases = {
        {0, false, {0, 1}, {}, true, 1, Concat(Repeat(CODE_MUSIC_L, 7), Repeat(CODE_MUSIC_R, 7))},
        {1, true, {2, 3}, {}, true, 2, Concat(Repeat(CODE_MIC1, 12), Repeat(CODE_MIC2, 12))},
        {1, false, {2}, {}, true, 2, Repeat(CODE_MIC1, 12)},
        {2, true, {3, 2}, {}, true, 3, Concat(Repeat(CODE_MIC2, 12), Repeat(CODE_MIC1, 12))},
        {2, false, {3}, {}, true, 3, Repeat(CODE_MIC2, 12)},
        {4, true, {}, {0, 1}, false, 0, Concat(Repeat(CODE_OUT_L, 10), Repeat(CODE_OUT_R, 10))},
        {4, false, {}, {0}, false, 0, Repeat(CODE_OUT_L, 10)},
        {5, true, {}, {1, 0}, false, 1, Concat(Repeat(CODE_OUT_R, 10), Repeat(CODE_OUT_L, 10))},
        {6, true, {}, {2}, false, 2, Repeat(CODE_SUB, 5)},
        // The OTG pair goes together whatever the link groups say.
        {7, false, {}, {3, 4}, false, 4, Concat(Repeat(CODE_OTG_L, 7), Repeat(CODE_OTG_R, 7))},
    };
    // Each case re-runs SetUp, so it starts detuned with its flags clear. SetUp leaves the
    // link-group globals alone, so every case sets them itself.
    for (const SCase &c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab) + (c.linked ? " linked" : " apart"));
        SetUp();
        Link(g_micLinkGroup, c.linked);
        Link(g_outLinkGroup, c.linked);
        // Puts the OTG channels in different groups. The tab 7 case therefore proves that the pair
        // resets together regardless of grouping.
        g_outLinkGroup[3] = 1;
        g_outLinkGroup[4] = 2;

        // Effect index 0 is passed. Only tab 3 uses it.
        ResetTabEq(m_model, c.tab, 0);

        for (int ch = 0; ch < 4; ++ch) {
            const bool reset = std::count(c.resetIn.begin(), c.resetIn.end(), ch) > 0;
            // Only band 0 is sampled. A gain index of 240 means reset, and 300 means left detuned.
            EXPECT_EQ(m_model.GetInData(ch)->GetBand(0)->GetGainIndex() == 240, reset) << ch;
            // The switch turns on only for the tab's own channel, never for the linked partner. On
            // tab 0 that is channel 1: both music channels reset, but only music right is
            // switched.
            EXPECT_EQ(m_model.GetInData(ch)->GetEqEnable(), c.inputSwitch && ch == c.switchOn)
                << ch;
        }
        for (int ch = 0; ch < 5; ++ch) {
            const bool reset = std::count(c.resetOut.begin(), c.resetOut.end(), ch) > 0;
            EXPECT_EQ(m_model.GetOutData(ch)->GetBand(0)->GetGainIndex() == 240, reset) << ch;
            EXPECT_EQ(m_model.GetOutData(ch)->GetEqEnable(), !c.inputSwitch && ch == c.switchOn)
                << ch;
        }
        const EEqBatch kind = c.inputSwitch ? EEqBatch::InputReset : EEqBatch::OutputReset;
        // The batch order follows the tab: its own channel's frames come first, then the
        // partner's. Tab 2 linked sends mic 2 before mic 1.
        const SEqBatch batch = BuildEqBatch(m_model, kind, c.tab);
        EXPECT_EQ(batch.tag, c.inputSwitch ? BT_EQBYPASS_INCH : BT_EQRESET_OUTCH);
        EXPECT_EQ(Codes(batch), c.codes);
        for (const auto &f : batch.frames)
            EXPECT_EQ(f->GetCommandTag(), batch.tag);
    }
}

// Resetting tab 0 resets both music channels, so left and right are compared band by band.
TEST_F(EqResetTest, ResetBandsTakeTheirDefaultsAndLeaveCrossoversAlone)
{
    ResetTabEq(m_model, 0, 0);
    const CAudioInData *music = m_model.GetInData(IN_CH_MUSIC_L);
    ASSERT_EQ(music->GetBandCount(), 10);
    // Default frequencies of the ten music bands, by band index.
    const int expected[] = {100, 500, 800, 2000, 5000, 10000, 15000, 1000, 1300, 2000};
    const CAudioInData *musicR = m_model.GetInData(IN_CH_MUSIC_R);
    for (int b = 0; b < 10; ++b) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(IsFlatAt(music->GetBand(b), expected[b]));
        EXPECT_TRUE(IsFlatAt(musicR->GetBand(b), expected[b]));
        EXPECT_TRUE(ValueFlagsClear(music->GetBand(b)));
        EXPECT_TRUE(ValueFlagsClear(musicR->GetBand(b)));
        // Left was only reset; right had its EQ switch turned on, which marks the enables.
        EXPECT_EQ(music->GetBand(b)->GetEnableChanged(), 0);
        EXPECT_EQ(musicR->GetBand(b)->GetEnableChanged(), 1);
    }
    EXPECT_EQ(musicR->GetEqEnableChanged(), 1);
    // The scene image holds the reset values of the bands the batch does not send, too.
    EXPECT_EQ(g_sceneImage.in[IN_CH_MUSIC_L].bands[10].freq, 2000);
    EXPECT_EQ(g_sceneImage.in[IN_CH_MUSIC_L].bands[10].gain, 25600);

    // The output tab is reset after the music checks on the same fixture. Resetting tab 4 leaves
    // the input results untouched.
    ResetTabEq(m_model, 4, 0);
    const CAudioOutData *out = m_model.GetOutData(OUT_CH_MAIN_L);
    for (int b = 0; b < 10; ++b)
        EXPECT_TRUE(IsFlatAt(out->GetBand(b), int(g_outputEqFreqs[b]))) << b;
    // Sections 10 and 11 still hold the 33 that Detune gave them.
    EXPECT_EQ(out->GetBand(10)->GetFreq(), 33); // the crossover sections keep their values
    EXPECT_EQ(out->GetBand(11)->GetFreq(), 33);
}

TEST_F(EqResetTest, EffectTabActsOnTheEffectLastWorked)
{
    // curEffect chooses which effect tab 3 resets: 0 is echo and 1 is reverb. The other effect
    // must keep its gain of 300.
    for (int curEffect : {0, 1}) {
        SCOPED_TRACE(curEffect);
        SetUp();
        ResetTabEq(m_model, 3, curEffect);
        CEqChannel *worked =
            curEffect == 0 ? static_cast<CEqChannel *>(m_model.GetEcho()) : m_model.GetReverb();
        CEqChannel *other =
            curEffect == 0 ? static_cast<CEqChannel *>(m_model.GetReverb()) : m_model.GetEcho();
        for (int b = 0; b < 3; ++b)
            EXPECT_TRUE(IsFlatAt(worked->GetBand(b), int(g_effectEqFreqs[b]))) << b;
        // Only bands 0 to 2 take the effect defaults. Band 3 keeps the detuned 33.
        EXPECT_EQ(worked->GetBand(3)->GetFreq(), 33);
        EXPECT_EQ(worked->GetEqEnable(), 1);
        EXPECT_EQ(other->GetBand(0)->GetGainIndex(), 300);
        // The reset switched the worked effect on, so the first bypass returns the new state, 0.
        // The other effect was never switched on.
        EXPECT_EQ(BypassTabEq(m_model, 3, curEffect), 0);
        EXPECT_EQ(worked->GetEqEnable(), 0);
        EXPECT_EQ(other->GetEqEnable(), 0);

        const SEqBatch batch = BuildEqBatch(
            m_model, curEffect == 0 ? EEqBatch::EchoBypass : EEqBatch::ReverbBypass, 3);
        EXPECT_EQ(batch.tag, BT_EQBYPASS_INCH);
        ASSERT_EQ(batch.frames.size(), 3u);
        EXPECT_EQ(batch.frames[0]->GetData()[3], 0x05); // the effect EQ block
    }
}

// BypassTabEq toggles and returns the new state: 1, then 0. A partner follows the own channel. For
// tabs 0 and 7 it follows even when unlinked. Partner -1 marks tab 1 or 5 when apart, and tab 6,
// which has no partner.
TEST_F(EqResetTest, BypassTogglesAndTheLinkedPartnerFollows)
{
    struct SCase
    {
        int tab;
        bool linked;
        bool input;
        int own;
        int partner; // -1: stays off throughout
    };
    const SCase cases[] = {
        {0, false, true, 0, 1},  {1, true, true, 2, 3},   {1, false, true, 2, -1},
        {2, true, true, 3, 2},   {4, true, false, 0, 1},  {5, false, false, 1, -1},
        {6, true, false, 2, -1}, {7, false, false, 3, 4},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab));
        SetUp();
        Link(g_micLinkGroup, c.linked);
        Link(g_outLinkGroup, c.linked);
        const auto enable = [&](int ch) {
            return c.input ? m_model.GetInData(ch)->GetEqEnable()
                           : m_model.GetOutData(ch)->GetEqEnable();
        };
        EXPECT_EQ(BypassTabEq(m_model, c.tab, 0), 1);
        EXPECT_EQ(enable(c.own), 1);
        if (c.partner >= 0) {
            EXPECT_EQ(enable(c.partner), 1);
        }
        // The codes of the switch-on batch, kept so the switch-off batch can be compared with
        // them.
        const std::vector<int> firstCodes = Codes(
            BuildEqBatch(m_model, c.input ? EEqBatch::InputBypass : EEqBatch::OutputBypass, c.tab));

        EXPECT_EQ(BypassTabEq(m_model, c.tab, 0), 0);
        EXPECT_EQ(enable(c.own), 0);
        if (c.partner >= 0) {
            EXPECT_EQ(enable(c.partner), 0);
        }
        const SEqBatch second =
            BuildEqBatch(m_model, c.input ? EEqBatch::InputBypass : EEqBatch::OutputBypass, c.tab);
        EXPECT_EQ(second.tag, c.input ? BT_EQBYPASS_INCH : BT_EQBYPASS_OUTCH);
        EXPECT_EQ(Codes(second), firstCodes);
        // The frames carry the switched band enables (payload byte 2).
        for (const auto &f : second.frames)
            EXPECT_EQ(f->GetData()[6], 0);
    }
}

// A batch kind asked for a tab of another group yields no frames: an input reset for output tab 4,
// an output bypass for mic tab 1, an output reset for effect tab 3.
TEST_F(EqResetTest, BatchOfAnotherKindsTabIsEmpty)
{
    EXPECT_TRUE(BuildEqBatch(m_model, EEqBatch::InputReset, 4).frames.empty());
    EXPECT_TRUE(BuildEqBatch(m_model, EEqBatch::OutputBypass, 1).frames.empty());
    EXPECT_TRUE(BuildEqBatch(m_model, EEqBatch::OutputReset, 3).frames.empty());
}

} // namespace
