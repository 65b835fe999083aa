/*
 * Tests CEQ, the list of CFilter bands held by an input or output channel, echo or reverb. It
 * covers how CreateBands lays out frequencies and crossover sections. It covers how LoadBand,
 * LoadCrossovers and the effect loaders decode scene records, write the values back into
 * g_sceneImage and leave flags cleared. It covers how CalcSumCurve and CalcBandCurve turn filter
 * responses into plot points, and how CopyFrom, the frequency lock and flag clearing reach each
 * filter. The helpers read a list's frequencies, test a filter's ten changed flags and build band
 * records.
 */
#include "model/eq.h"

#include "model/sceneimage.h"
#include "tests/model/cleanimage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Crossover sections report through GetXoverFreq and other bands through GetFreq, so each entry is
// the frequency that filter actually uses.
std::vector<int> Frequencies(const CEQ &eq)
{
    std::vector<int> freqs;
    for (int i = 0; i < eq.GetSize(); ++i) {
        const CFilter *f = eq.GetAt(i);
        const bool section = f->GetType() == FILTER_XOVER_HP || f->GetType() == FILTER_XOVER_LP;
        freqs.push_back(section ? f->GetXoverFreq() : f->GetFreq());
    }
    return freqs;
}

// True if any of the ten changed flags is set. Used to show that loading or copying leaves no flag
// raised.
bool AnyFlagRaised(const CFilter &f)
{
    return f.GetTypeChanged() || f.GetFreqChanged() || f.GetGainChanged() || f.GetQChanged()
           || f.GetEnableChanged() || f.GetXoverFamilyChanged() || f.GetXoverFreqChanged()
           || f.GetXoverGainChanged() || f.GetXoverSlopeChanged() || f.GetXoverEnableChanged();
}

// Builds a zero-filled record with lead 1. Gain is in device units: index 240 is 25600, 10 per
// index step. Q is ten times the Q index, and type is the device type code.
SEqBandRecord BandRecord(int gain, int freq, int q, int type, int enable)
{
    SEqBandRecord r{};
    r.lead = 1;
    r.gain = gain;
    r.freq = freq;
    r.q = q;
    r.type = type;
    r.enable = enable;
    return r;
}

class EqTest : public CleanImage
{
};

TEST_F(EqTest, CreateBandsBuildsEachOwnersList)
{
    struct Case
    {
        const char *name;
        int kind, channel, count, allPeq;
        std::vector<int> freqs;
        bool crossovers;
    };
    // With crossovers, the last two bands are the high- and low-pass sections at 20 Hz and 20 kHz.
    // allPeq 1 replaces them with PEQ bands at 10 and 15 kHz. A count of 0, or the unknown owner
    // kind 4 even with count 5, gives an empty list.
    const Case cases[] = {
        {"sub output", EQ_OWNER_OUTPUT, 2, 7, 0, {100, 500, 800, 2000, 5000, 20, 20000}, true},
        {"OTG output", EQ_OWNER_OUTPUT, 3, 7, 1, {100, 500, 800, 2000, 5000, 10000, 15000}, false},
        {"main output",
         EQ_OWNER_OUTPUT,
         0,
         12,
         0,
         {50, 100, 300, 630, 1000, 2500, 4000, 6300, 12500, 16000, 20, 20000},
         true},
        {"music", EQ_OWNER_INPUT, 0, 10, 0, {20, 28, 42, 62, 91, 135, 198, 292, 520, 926}, false},
        {"idle input", EQ_OWNER_INPUT, 5, 0, 0, {}, false},
        {"echo", EQ_OWNER_ECHO, 0, 5, 0, {400, 900, 2700, 20, 20000}, true},
        {"reverb", EQ_OWNER_REVERB, 0, 5, 0, {400, 900, 2700, 20, 20000}, true},
        {"unknown owner", 4, 0, 5, 0, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CEQ eq;
        eq.CreateBands(c.kind, c.channel, c.count, c.allPeq);
        EXPECT_EQ(Frequencies(eq), c.freqs);
        for (int i = 0; i < eq.GetSize(); ++i) {
            const CFilter *f = eq.GetAt(i);
            EXPECT_EQ(f->GetBandIndex(), i);
            EXPECT_EQ(f->GetOwnerKind(), c.kind);
            EXPECT_EQ(f->GetChannel(), c.channel);
            EXPECT_EQ(f->GetEnable(), 1);
            // Only non-section bands are checked for the flat PEQ defaults: gain index 240 (0 dB)
            // and Q 1.0.
            const bool section = c.crossovers && i >= eq.GetSize() - 2;
            if (!section) {
                EXPECT_EQ(f->GetType(), FILTER_PEQ);
                EXPECT_EQ(f->GetGainIndex(), 240);
                EXPECT_EQ(f->GetQValue(), 1.0);
            }
        }
        if (c.crossovers) {
            EXPECT_EQ(eq.GetCrossoverHp()->GetType(), FILTER_XOVER_HP);
            EXPECT_EQ(eq.GetCrossoverLp()->GetType(), FILTER_XOVER_LP);
            EXPECT_EQ(eq.GetCrossoverHp()->GetXoverFamily(), XOVER_BESSEL);
            EXPECT_EQ(eq.GetCrossoverHp()->GetXoverEnable(), 1);
        }
    }
}

TEST_F(EqTest, LoadBandDecodesTheRecordAndClearsItsFlags)
{
    struct Case
    {
        const char *name;
        SEqBandRecord record;
        int gainIndex, freq, qIndex, type, enable;
    };
    // Decoding examples: device gain 25550 gives index 235 and 23200 gives index 0. Record q 100
    // gives Q index 10, while q 5 and 20000 are limited to 4 and 1280. A frequency outside
    // 20..20000 is limited. Type codes 6, 7 and 3 give low shelf, high shelf and notch.
    const Case cases[] = {
        {"-0.5 dB", BandRecord(25550, 1000, 100, 0, 1), 235, 1000, 10, FILTER_PEQ, 1},
        {"-24 dB", BandRecord(23200, 1000, 100, 0, 1), 0, 1000, 10, FILTER_PEQ, 1},
        {"below range kept", BandRecord(23150, 1000, 100, 0, 1), -4, 1000, 10, FILTER_PEQ, 1},
        {"+12 dB", BandRecord(26800, 1000, 100, 0, 1), 360, 1000, 10, FILTER_PEQ, 1},
        {"Q too small", BandRecord(25600, 1000, 5, 0, 1), 240, 1000, 4, FILTER_PEQ, 1},
        {"Q too large", BandRecord(25600, 1000, 20000, 0, 1), 240, 1000, 1280, FILTER_PEQ, 1},
        {"low shelf code", BandRecord(25600, 100, 70, 6, 1), 240, 100, 7, FILTER_LOW_SHELF, 1},
        {"high shelf code", BandRecord(25600, 100, 70, 7, 0), 240, 100, 7, FILTER_HIGH_SHELF, 0},
        {"notch code", BandRecord(25600, 100, 70, 3, 1), 240, 100, 7, FILTER_NOTCH, 1},
        {"frequency below range", BandRecord(25600, 5, 100, 0, 1), 240, 20, 10, FILTER_PEQ, 1},
        {"frequency above range", BandRecord(25600, 99999, 100, 0, 1), 240, 20000, 10, FILTER_PEQ,
         1},
        {"extreme gain", BandRecord(INT32_MIN, 1000, 100, 0, 1), -214750684, 1000, 10, FILTER_PEQ,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CEQ eq;
        // Band 3 of input 2 maps to record bands[4] of g_sceneImage.in[2], so the setters' mirror
        // writes can be checked there.
        eq.CreateBands(EQ_OWNER_INPUT, 2, 15, 0);
        eq.SetPlotRect(PLOT_700X360);
        eq.LoadBand(c.record, 3);
        const CFilter *f = eq.GetAt(3);
        EXPECT_EQ(f->GetGainIndex(), c.gainIndex);
        EXPECT_EQ(f->GetFreq(), c.freq);
        EXPECT_EQ(f->GetQIndex(), c.qIndex);
        EXPECT_EQ(f->GetType(), c.type);
        EXPECT_EQ(f->GetEnable(), c.enable);
        EXPECT_FALSE(AnyFlagRaised(*f));
        // The setters wrote the same band back into its record of the current image.
        const SEqBandRecord &image = g_sceneImage.in[2].bands[4];
        EXPECT_EQ(image.freq, c.freq);
        EXPECT_EQ(image.enable, c.enable);
    }
}

TEST_F(EqTest, LoadedBandRespondsAtOnce)
{
    CEQ eq;
    eq.CreateBands(EQ_OWNER_OUTPUT, 3, 7, 1);
    eq.SetPlotRect(PLOT_700X360);
    eq.LoadBand(BandRecord(26200, 1000, 100, 0, 1), 0); // +6 dB at 1 kHz
    // LoadBand recomputes the response and handle with no further call. The result is +6 dB at
    // grid 136 (1 kHz), with the handle centre at y 70, 60 px above the 0 dB row.
    EXPECT_NEAR(eq.GetAt(0)->GetResponse()[136], 6.0, 0.01);
    EXPECT_EQ(eq.GetAt(0)->GetHandleRect(), QRect(422, 62, 16, 16));
}

TEST_F(EqTest, LoadCrossoversDecodesCodesAndLeavesOnlyTheSlopeFlag)
{
    CEQ eq;
    eq.CreateBands(EQ_OWNER_OUTPUT, 0, 12, 0);
    eq.SetPlotRect(PLOT_700X360);
    // All flags are cleared, then the high-pass slope flag is raised by hand, to show which flags
    // the loader clears.
    for (int i = 0; i < eq.GetSize(); ++i)
        eq.SetBandChangedFlags(0, i);
    eq.GetCrossoverHp()->SetXoverSlopeChanged(1);
    SXoverRecord x{};
    x.hp_switch = 1;
    // Code 37 is 1 + 16*2 + 2*2 and decodes to family 2 (Linkwitz-Riley) slope 2. Low-pass code 16
    // decodes to Butterworth slope 0. Frequency 5 is limited to 20, grid index 1, and the low-pass
    // gain -9999 becomes 0.
    x.hp_code = 37;
    x.hp_freq = 5;
    x.hp_gain = 5;
    x.lp_switch = 1;
    x.lp_code = 16;
    x.lp_freq = 3000;
    x.lp_gain = -9999;
    eq.LoadCrossovers(x);

    const CFilter *hp = eq.GetCrossoverHp();
    EXPECT_EQ(hp->GetXoverFamily(), XOVER_LINKWITZ_RILEY);
    EXPECT_EQ(hp->GetXoverSlope(), 2);
    EXPECT_EQ(hp->GetXoverFreq(), 20);
    EXPECT_EQ(hp->GetXoverGridIndex(), 1);
    EXPECT_EQ(hp->GetXoverGain(), 151);
    EXPECT_EQ(hp->GetXoverSlopeChanged(), 1) << "the loader leaves the slope flag alone";
    const CFilter *lp = eq.GetCrossoverLp();
    EXPECT_EQ(lp->GetXoverFamily(), XOVER_BUTTERWORTH);
    EXPECT_EQ(lp->GetXoverSlope(), 0);
    EXPECT_EQ(lp->GetXoverFreq(), 3000);
    EXPECT_EQ(lp->GetXoverGain(), 0);
    EXPECT_EQ(lp->GetXoverEnable(), 1);
    EXPECT_FALSE(AnyFlagRaised(*lp));
    // The loaded low-pass section cuts above 3 kHz; the high-pass at 20 Hz is off.
    EXPECT_LT(lp->GetResponse()[216], -10.0);
    for (double v : hp->GetResponse())
        ASSERT_EQ(v, 0.0);
    // Frequencies and switches were mirrored; codes are not.
    EXPECT_EQ(g_sceneImage.out[0].xover.lp_freq, 3000);
    EXPECT_EQ(g_sceneImage.out[0].xover.lp_switch, 1);
    EXPECT_EQ(g_sceneImage.out[0].xover.lp_code, 0);
}

TEST_F(EqTest, EffectSectionFrequenciesAreLimitedToTheirRanges)
{
    struct Case
    {
        int recordFreq;
        int hpFreq;
        int lpFreq;
    };
    // The high-pass section is limited to 20..1000 Hz and the low-pass to 5000..20000 Hz. The same
    // record feeds both sections, so each row shows both limits.
    const Case cases[] = {{5000, 1000, 5000},
                          {1000, 1000, 5000},
                          {5, 20, 5000},
                          {12000, 1000, 12000},
                          {99999, 1000, 20000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recordFreq);
        CEQ eq;
        eq.CreateBands(EQ_OWNER_ECHO, 0, 5, 0);
        for (int i = 0; i < eq.GetSize(); ++i)
            eq.SetBandChangedFlags(0, i);
        const SEqBandRecord r = BandRecord(25600, c.recordFreq, 100, 6, 1);
        eq.LoadEffectHpFreq(r);
        eq.LoadEffectLpFreq(r);
        EXPECT_EQ(eq.GetCrossoverHp()->GetXoverFreq(), c.hpFreq);
        EXPECT_EQ(eq.GetCrossoverHp()->GetXoverFreqValue(), c.hpFreq);
        EXPECT_EQ(eq.GetCrossoverLp()->GetXoverFreq(), c.lpFreq);
        // The effect loaders raise no flag on either section.
        EXPECT_FALSE(AnyFlagRaised(*eq.GetCrossoverHp()));
        EXPECT_FALSE(AnyFlagRaised(*eq.GetCrossoverLp()));
    }
}

TEST_F(EqTest, SumCurveAddsTheFilters)
{
    CEQ eq;
    eq.CreateBands(EQ_OWNER_OUTPUT, 0, 12, 0);
    eq.SetPlotRect(PLOT_700X360);
    eq.CalcSumCurve();
    for (const QPointF &p : eq.GetCurve())
        ASSERT_EQ(p.y(), 130.0) << "flat filters lie on the 0 dB row";
    // Sum-curve point i sits on grid point i: its x is that grid frequency's plot x plus the 35 px
    // left margin.
    EXPECT_EQ(eq.GetCurve()[136].x(), static_cast<double>(FreqToPlotX(1000, 700) + 35.0f));

    // Two +6 dB bands at 1 kHz plus a 1 kHz high-pass. The expected y at point 136 is the dB sum
    // of the three responses mapped to the plot, plus the 10 px top margin.
    for (int b : {3, 4}) {
        eq.GetAt(b)->SetFreq(1000);
        eq.GetAt(b)->SetGain(300);
        eq.GetAt(b)->OnFreqChanged();
    }
    CFilter *hp = eq.GetCrossoverHp();
    hp->SetXoverFreq(1000);
    hp->SetXoverFreqValue(1000);
    hp->SetXoverGridIndex(136);
    hp->SetXoverSlope(3);
    hp->OnHpFreqChanged();
    eq.CalcSumCurve();
    const double sum136 =
        eq.GetAt(3)->GetResponse()[136] + eq.GetAt(4)->GetResponse()[136] + hp->GetResponse()[136];
    EXPECT_EQ(eq.GetCurve()[136].y(), static_cast<double>(DbToPlotY(sum136, 360) + 10.0f));
    EXPECT_GT(eq.GetCurve()[20].y(), 130.0 + 100.0) << "the high-pass pulls the low end down";

    // CalcBandCurve fills the same curve with band 3 alone: +6 dB maps to 130 - 60 = 70.
    eq.CalcBandCurve(3);
    EXPECT_NEAR(eq.GetCurve()[136].y(), 70.0, 0.1);
}

TEST_F(EqTest, CopyFromCopiesOnlyTheFiltersBothListsHold)
{
    CEQ music;
    music.CreateBands(EQ_OWNER_INPUT, 0, 10, 0);
    CEQ mic;
    mic.CreateBands(EQ_OWNER_INPUT, 2, 15, 0);
    for (int i = 0; i < mic.GetSize(); ++i)
        mic.GetAt(i)->SetGain(100 + i);
    for (int i = 0; i < music.GetSize(); ++i)
        music.SetBandChangedFlags(0, i);
    SSceneImage before;
    std::memcpy(&before, &g_sceneImage, sizeof before);

    music.CopyFrom(mic); // a longer source: ten filters copied, no read past the target
    for (int i = 0; i < music.GetSize(); ++i) {
        EXPECT_EQ(music.GetAt(i)->GetGainIndex(), 100 + i);
        // The target keeps its own band indices and raises no flags, and the image stays
        // untouched.
        EXPECT_EQ(music.GetAt(i)->GetBandIndex(), i);
        EXPECT_FALSE(AnyFlagRaised(*music.GetAt(i)));
    }
    EXPECT_TRUE(ImageEquals(before));

    mic.CopyFrom(music); // a shorter source leaves the rest as they were
    // Mic bands 0..9 get back music's copy of their own gains. Bands 10..14 keep their gain and
    // frequency.
    EXPECT_EQ(mic.GetAt(9)->GetGainIndex(), 109);
    EXPECT_EQ(mic.GetAt(14)->GetGainIndex(), 114);
    EXPECT_EQ(mic.GetAt(14)->GetFreq(), 16600);
}

TEST_F(EqTest, FreqLockAndFlagsReachEveryFilter)
{
    CEQ eq;
    eq.CreateBands(EQ_OWNER_OUTPUT, 2, 7, 0);
    // SetFreqLockedAll sets the lock on every filter in the list, sections included.
    eq.SetFreqLockedAll(1);
    for (int i = 0; i < eq.GetSize(); ++i)
        EXPECT_EQ(eq.GetAt(i)->GetFreqLocked(), 1);
    eq.SetBandChangedFlags(0, 5);
    EXPECT_FALSE(AnyFlagRaised(*eq.GetAt(5)));
    EXPECT_TRUE(AnyFlagRaised(*eq.GetAt(0))) << "creation raised flags; only band 5 was cleared";
}

} // namespace
