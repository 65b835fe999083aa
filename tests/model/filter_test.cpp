/*
 * Tests CFilter, one EQ band or crossover section. Setters keep a device value and a limited value
 * for the maths, raise exactly one changed flag, and mirror into the scene-image record chosen by
 * owner kind, channel and band index. The response over the frequency grid, the curve polygon, the
 * handle and label boxes on a 700 x 360 plot, mouse drags and text labels all derive from those
 * values. Static helpers pack crossover family and slope into the processor's codes and unpack
 * them. Each test on CleanImage starts from the zeroed image, so any stray write shows in a byte
 * compare.
 */
#include "model/filter.h"

#include "globaldefinelib/freqgrid.h"
#include "model/sceneimage.h"
#include "tests/model/cleanimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdint>
#include <functional>
#include <iterator>

namespace {

// Positions in the array that Flags returns, in the same order.
enum FlagIndex { TYPE, FREQ, GAIN, Q, ENABLE, XFAMILY, XFREQ, XGAIN, XSLOPE, XENABLE, FLAG_COUNT };

std::array<int, FLAG_COUNT> Flags(const CFilter &f)
{
    return {f.GetTypeChanged(),       f.GetFreqChanged(),      f.GetGainChanged(),
            f.GetQChanged(),          f.GetEnableChanged(),    f.GetXoverFamilyChanged(),
            f.GetXoverFreqChanged(),  f.GetXoverGainChanged(), f.GetXoverSlopeChanged(),
            f.GetXoverEnableChanged()};
}

// All zeros with a 1 at index. A negative index gives the pattern with no flag raised.
std::array<int, FLAG_COUNT> OnlyFlag(int index)
{
    std::array<int, FLAG_COUNT> flags{};
    if (index >= 0)
        flags[index] = 1;
    return flags;
}

// Written into every field of the record under test, so a setter's write shows against it even
// when the value written is 0.
constexpr std::int32_t SENTINEL = 0x7777;

void FillRecord(SEqBandRecord &r)
{
    for (std::int32_t *field : {&r.lead_copy, &r.lead, &r.enable, &r.gain, &r.freq, &r.q, &r.type})
        *field = SENTINEL;
}

// A filter placement and the record it mirrors into. Band b of any owner writes record b + 1, e.g.
// output 1 band 9 writes out[1].bands[10].
struct Owner
{
    const char *name;
    int kind;
    int channel;
    int band;
    std::function<SEqBandRecord &()> record; // record band + 1 of the owner's table
};

const Owner OWNERS[] = {
    {"input 2", EQ_OWNER_INPUT, 2, 4,
     []() -> SEqBandRecord & { return g_sceneImage.in[2].bands[5]; }},
    {"output 1", EQ_OWNER_OUTPUT, 1, 9,
     []() -> SEqBandRecord & { return g_sceneImage.out[1].bands[10]; }},
    {"echo", EQ_OWNER_ECHO, 0, 1, []() -> SEqBandRecord & { return g_sceneImage.echo.bands[2]; }},
    {"reverb", EQ_OWNER_REVERB, 0, 2,
     []() -> SEqBandRecord & { return g_sceneImage.reverb.bands[3]; }},
};

void Place(CFilter &f, int kind, int channel, int band)
{
    f.SetOwnerKind(kind);
    f.SetChannel(channel);
    f.SetBandIndex(band);
}

/// Mouse point over plot offset (x, y) of the 700 x 360 plot, margins added.
QPoint PlotPoint(double x, double y)
{
    // The casts truncate, so 466.5 gives 466, before the 35 px left and 10 px top margins are
    // added.
    return QPoint(static_cast<int>(x) + 35, static_cast<int>(y) + 10);
}

class FilterTest : public CleanImage
{
};

TEST_F(FilterTest, BandSettersRaiseOnlyTheirFlagAndMirrorTheirField)
{
    struct Case
    {
        const char *name;
        std::function<void(CFilter &)> apply;
        int flag;
        std::int32_t SEqBandRecord::*field; // nullptr: no image write
        std::int32_t device;
    };
    // Device values: gain index 240, 0 and 360 give 25600, 23200 and 26800, 10 per step. Q index 7
    // gives 70. An out-of-range frequency or Q is written as given. Type codes are 0, 6, 7 and 3,
    // and an unknown 9 is written as 9. A crossover type or crossover gain writes nothing.
    const Case cases[] = {
        {"gain 0 dB", [](CFilter &f) { f.SetGain(240); }, GAIN, &SEqBandRecord::gain, 25600},
        {"gain -24 dB", [](CFilter &f) { f.SetGain(0); }, GAIN, &SEqBandRecord::gain, 23200},
        {"gain +12 dB", [](CFilter &f) { f.SetGain(360); }, GAIN, &SEqBandRecord::gain, 26800},
        {"Q 0.7", [](CFilter &f) { f.SetQ(7); }, Q, &SEqBandRecord::q, 70},
        {"Q below range", [](CFilter &f) { f.SetQ(2); }, Q, &SEqBandRecord::q, 20},
        {"freq below range", [](CFilter &f) { f.SetFreq(10); }, FREQ, &SEqBandRecord::freq, 10},
        {"freq 1000", [](CFilter &f) { f.SetFreq(1000); }, FREQ, &SEqBandRecord::freq, 1000},
        {"peaking", [](CFilter &f) { f.SetType(FILTER_PEQ); }, TYPE, &SEqBandRecord::type, 0},
        {"low shelf", [](CFilter &f) { f.SetType(FILTER_LOW_SHELF); }, TYPE, &SEqBandRecord::type,
         6},
        {"high shelf", [](CFilter &f) { f.SetType(FILTER_HIGH_SHELF); }, TYPE, &SEqBandRecord::type,
         7},
        {"notch", [](CFilter &f) { f.SetType(FILTER_NOTCH); }, TYPE, &SEqBandRecord::type, 3},
        {"unknown type", [](CFilter &f) { f.SetType(9); }, TYPE, &SEqBandRecord::type, 9},
        {"crossover type", [](CFilter &f) { f.SetType(FILTER_XOVER_HP); }, TYPE, nullptr, 0},
        {"enable off", [](CFilter &f) { f.SetEnable(0); }, ENABLE, &SEqBandRecord::enable, 0},
        {"crossover gain", [](CFilter &f) { f.SetXoverGain(7); }, XGAIN, nullptr, 0},
    };
    for (const Owner &owner : OWNERS) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(owner.name) + ": " + c.name);
            CFilter f;
            Place(f, owner.kind, owner.channel, owner.band);
            SSceneImage before;
            // The sentinel fill comes before the snapshot. Putting the sentinel back after the
            // check then restores the snapshot, provided the setter wrote only its own field.
            FillRecord(owner.record());
            std::memcpy(&before, &g_sceneImage, sizeof before);
            c.apply(f);
            EXPECT_EQ(Flags(f), OnlyFlag(c.flag));
            // The effect tables carry no band enable.
            const bool effect = owner.kind == EQ_OWNER_ECHO || owner.kind == EQ_OWNER_REVERB;
            std::int32_t SEqBandRecord::*field = c.field;
            if (effect && field == &SEqBandRecord::enable)
                field = nullptr;
            if (field) {
                EXPECT_EQ(owner.record().*field, c.device);
                owner.record().*field = SENTINEL;
            }
            EXPECT_TRUE(ImageEquals(before)) << "a field other than the setter's changed";
        }
    }
}

TEST_F(FilterTest, SettersKeepTheMathsValuesInRange)
{
    CFilter f;
    f.SetGain(240);
    EXPECT_EQ(f.GetGainDb(), 0.0);
    // A gain index below 0 is kept as given.
    f.SetGain(-4);
    EXPECT_EQ(f.GetGainIndex(), -4);
    f.SetQ(7);
    EXPECT_DOUBLE_EQ(f.GetQValue(), 0.7);
    // Q index 2 is kept, but its maths value is limited to 0.4; index 5000 is limited to 128.
    f.SetQ(2);
    EXPECT_EQ(f.GetQIndex(), 2);
    EXPECT_DOUBLE_EQ(f.GetQValue(), 0.4);
    f.SetQ(5000);
    EXPECT_DOUBLE_EQ(f.GetQValue(), 128.0);
    // Frequency 10 is stored, but its maths value is limited to 20; 30000 is limited to 20000.
    f.SetFreq(10);
    EXPECT_EQ(f.GetFreq(), 10);
    EXPECT_EQ(f.GetFreqValue(), 20.0);
    f.SetFreq(30000);
    EXPECT_EQ(f.GetFreqValue(), 20000.0);
    f.SetType(FILTER_HIGH_SHELF);
    // An unknown type 9 leaves the maths type at high shelf.
    f.SetType(9);
    EXPECT_EQ(f.GetType(), FILTER_HIGH_SHELF);
}

TEST_F(FilterTest, CrossoverSettersMirrorOnlyOutputSections)
{
    CFilter hp;
    CFilter lp;
    // Bands 10 and 11 of output 0 act as sections here, and both mirror into out[0].xover.
    Place(hp, EQ_OWNER_OUTPUT, 0, 10);
    Place(lp, EQ_OWNER_OUTPUT, 0, 11);
    hp.SetType(FILTER_XOVER_HP);
    lp.SetType(FILTER_XOVER_LP);
    hp.SetAllChangedFlags(0);
    lp.SetAllChangedFlags(0);
    const SXoverRecord &x = g_sceneImage.out[0].xover;

    // Family and slope reach the image as one code. The high-pass with Butterworth slope 0 gives
    // 17 = 1 + 16*1, and slope 3 gives 23. The low-pass with Butterworth slope 3 gives 22.
    hp.SetXoverFamily(XOVER_BUTTERWORTH);
    EXPECT_EQ(Flags(hp), OnlyFlag(XFAMILY));
    EXPECT_EQ(x.hp_code, 17);
    hp.SetXoverSlope(3);
    EXPECT_EQ(x.hp_code, 23);
    EXPECT_EQ(hp.GetXoverSlopeChanged(), 1);
    lp.SetXoverFamily(XOVER_BUTTERWORTH);
    lp.SetXoverSlope(3);
    EXPECT_EQ(x.lp_code, 22);
    lp.SetXoverFamily(XOVER_LINKWITZ_RILEY);
    lp.SetXoverSlope(5);
    EXPECT_EQ(x.lp_code, 0) << "Linkwitz-Riley has no slope 5";

    hp.SetAllChangedFlags(0);
    hp.SetXoverFreq(120);
    EXPECT_EQ(Flags(hp), OnlyFlag(XFREQ));
    hp.SetXoverEnable(1);
    lp.SetXoverFreq(8000);
    lp.SetXoverEnable(1);
    EXPECT_EQ(x.hp_freq, 120);
    EXPECT_EQ(x.hp_switch, 1);
    EXPECT_EQ(x.lp_freq, 8000);
    EXPECT_EQ(x.lp_switch, 1);
    hp.SetXoverGain(10);
    EXPECT_EQ(x.hp_gain, 0) << "no setter writes the crossover gain";

    // The effect sections hold their values and flags but write nothing.
    SSceneImage before;
    std::memcpy(&before, &g_sceneImage, sizeof before);
    for (int kind : {EQ_OWNER_ECHO, EQ_OWNER_REVERB}) {
        // Echo and reverb sections keep the values and raise flags; only the image compare below
        // shows they wrote nothing.
        CFilter section;
        Place(section, kind, 0, 3);
        section.SetType(FILTER_XOVER_HP);
        section.SetXoverFreq(500);
        section.SetXoverSlope(2);
        section.SetXoverFamily(1);
        section.SetXoverEnable(0);
        EXPECT_EQ(section.GetXoverFreq(), 500);
        EXPECT_EQ(section.GetXoverFreqChanged(), 1);
    }
    EXPECT_TRUE(ImageEquals(before));
}

TEST(FilterCodes, EncodeAndDecodeTheProcessorsCrossoverCodes)
{
    struct Case
    {
        int code;
        int hpFamily, hpSlope, lpFamily, lpSlope;
    };
    // Each row decodes one code for both sides. Codes 1, 15, 17, 23, 35 and 39 decode as high-pass
    // (1 + 16*family + 2*slope), and 16, 22 and 38 as low-pass. Codes 40 and above and negative
    // codes decode to family 0 slope 0.
    const Case cases[] = {
        {0, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {15, 0, 7, 0, 0}, {16, 0, 0, 1, 0}, {17, 1, 0, 0, 0},
        {23, 1, 3, 0, 0}, {22, 0, 0, 1, 3}, {35, 2, 1, 0, 0}, {38, 0, 0, 2, 3}, {39, 2, 3, 0, 0},
        {40, 0, 0, 0, 0}, {41, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}, {-2, 0, 0, 0, 0}, {255, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CFilter::HpCodeToFamily(c.code), c.hpFamily);
        EXPECT_EQ(CFilter::HpCodeToSlope(c.code), c.hpSlope);
        EXPECT_EQ(CFilter::LpCodeToFamily(c.code), c.lpFamily);
        EXPECT_EQ(CFilter::LpCodeToSlope(c.code), c.lpSlope);
    }
    for (int family = 0; family <= 2; ++family) {
        // Linkwitz-Riley has four slopes and the other two families eight. Every valid pair must
        // round-trip through both encoders.
        const int slopes = family == XOVER_LINKWITZ_RILEY ? 4 : 8;
        for (int slope = 0; slope < slopes; ++slope) {
            const int hp = CFilter::EncodeHpCode(family, slope);
            const int lp = CFilter::EncodeLpCode(family, slope);
            EXPECT_EQ(hp, 1 + 16 * family + 2 * slope);
            EXPECT_EQ(CFilter::HpCodeToFamily(hp), family);
            EXPECT_EQ(CFilter::HpCodeToSlope(hp), slope);
            EXPECT_EQ(CFilter::LpCodeToFamily(lp), family);
            EXPECT_EQ(CFilter::LpCodeToSlope(lp), slope);
        }
    }
    // A slope beyond the family's count, or a family or slope out of range, encodes as 0.
    for (auto [family, slope] : {std::pair{2, 4}, {0, 8}, {3, 0}, {-1, 0}, {1, -1}}) {
        EXPECT_EQ(CFilter::EncodeHpCode(family, slope), 0);
        EXPECT_EQ(CFilter::EncodeLpCode(family, slope), 0);
    }
}

// ---- Response on the grid ----

constexpr int GRID_100HZ = 56; // 99.2 Hz
constexpr int GRID_1KHZ = 136;
constexpr int GRID_10KHZ = 216;

void MakeBand(CFilter &f, int type, int hz, int gainIndex, int qIndex)
{
    f.SetType(type);
    f.SetFreq(hz);
    f.SetGain(gainIndex);
    f.SetQ(qIndex);
    f.SetPlotRect(PLOT_700X360);
}

// Frequency, maths value and grid index are set separately, so a test can later put the grid index
// out of step with the frequency.
void MakeSection(CFilter &f, int type, int hz, int family, int slope)
{
    f.SetType(type);
    f.SetXoverFreq(hz);
    f.SetXoverFreqValue(hz);
    f.SetXoverGridIndex(FindGridIndex(hz));
    f.SetXoverFamily(family);
    f.SetXoverSlope(slope);
    f.SetPlotRect(PLOT_700X360);
}

// Returns the grid index of the largest dB value; max_element returns the first index on ties.
int PeakIndex(const CFilter &f)
{
    const auto &r = f.GetResponse();
    return static_cast<int>(std::max_element(r.begin(), r.end()) - r.begin());
}

TEST_F(FilterTest, PeakingBandPeaksAtItsGridFrequency)
{
    CFilter f;
    MakeBand(f, FILTER_PEQ, 1000, 300, 10); // +6 dB, Q 1
    EXPECT_EQ(PeakIndex(f), GRID_1KHZ);
    EXPECT_NEAR(f.GetResponse()[GRID_1KHZ], 6.0, 0.01);
    EXPECT_NEAR(f.GetResponse()[0], 0.0, 0.1);
    EXPECT_NEAR(f.GetResponse()[g_freqGridCount - 1], 0.0, 0.2);

    // A cut mirrors the boost; a disabled band keeps its curve.
    f.SetGain(180);
    f.SetEnable(0);
    f.OnGainChanged();
    // Gain 180 is -6 dB. The band is disabled, yet its response is still computed.
    EXPECT_NEAR(f.GetResponse()[GRID_1KHZ], -6.0, 0.01);

    f.SetGain(240);
    f.OnGainChanged();
    // At gain index 240 (0 dB), every point is flat within 1e-9.
    for (double v : f.GetResponse())
        EXPECT_NEAR(v, 0.0, 1e-9);
}

TEST_F(FilterTest, ShelvesLiftTheirOwnSide)
{
    CFilter low;
    // Q index 7 is 0.7. The low shelf lifts the lowest grid point by about 6 dB and leaves 10 kHz
    // alone. The high shelf cuts the top point by about 6 dB and leaves 100 Hz alone.
    MakeBand(low, FILTER_LOW_SHELF, 100, 300, 7);
    EXPECT_NEAR(low.GetResponse()[0], 6.0, 0.3);
    EXPECT_NEAR(low.GetResponse()[GRID_10KHZ], 0.0, 0.1);
    CFilter high;
    MakeBand(high, FILTER_HIGH_SHELF, 5000, 180, 7);
    EXPECT_NEAR(high.GetResponse()[g_freqGridCount - 1], -6.0, 0.3);
    EXPECT_NEAR(high.GetResponse()[GRID_100HZ], 0.0, 0.1);
}

TEST_F(FilterTest, CrossoversAttenuateTheirStopSide)
{
    CFilter hp;
    MakeSection(hp, FILTER_XOVER_HP, 1000, XOVER_BUTTERWORTH, 3); // 24 dB/oct
    // Butterworth slope 3 at 1 kHz is more than 30 dB down at 100 Hz and within 0.5 dB at 10 kHz.
    EXPECT_LT(hp.GetResponse()[GRID_100HZ], -30.0);
    EXPECT_GT(hp.GetResponse()[GRID_10KHZ], -0.5);
    CFilter lp;
    MakeSection(lp, FILTER_XOVER_LP, 1000, XOVER_LINKWITZ_RILEY, 1);
    EXPECT_LT(lp.GetResponse()[GRID_10KHZ], -30.0);
    EXPECT_GT(lp.GetResponse()[GRID_100HZ], -0.5);
    // The curve polygon follows the response: deeper is lower on the plot.
    EXPECT_GT(lp.GetCurve()[GRID_10KHZ + 1].y(), lp.GetCurve()[GRID_100HZ + 1].y());
}

TEST_F(FilterTest, CrossoversAtTheirEndsOrSwitchedOffAreFlat)
{
    struct Case
    {
        const char *name;
        int type;
        int hz;
        std::function<void(CFilter &)> tweak;
    };
    // Each case must leave a section exactly flat: at its end frequency, with the grid index
    // forced to its end (0 for a high-pass, 240 for a low-pass) while the frequency stays at 1
    // kHz, or switched off. CalcResponse runs again after the tweak.
    const Case cases[] = {
        {"HP off at 20 Hz", FILTER_XOVER_HP, 20, [](CFilter &) {}},
        {"HP at grid index 0", FILTER_XOVER_HP, 1000, [](CFilter &f) { f.SetXoverGridIndex(0); }},
        {"HP disabled", FILTER_XOVER_HP, 1000, [](CFilter &f) { f.SetXoverEnable(0); }},
        {"LP off at 20000 Hz", FILTER_XOVER_LP, 20000, [](CFilter &) {}},
        {"LP at grid index 240", FILTER_XOVER_LP, 1000,
         [](CFilter &f) { f.SetXoverGridIndex(240); }},
        {"LP disabled", FILTER_XOVER_LP, 1000, [](CFilter &f) { f.SetXoverEnable(0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CFilter f;
        MakeSection(f, c.type, c.hz, XOVER_BUTTERWORTH, 3);
        c.tweak(f);
        f.CalcResponse();
        for (double v : f.GetResponse())
            ASSERT_EQ(v, 0.0);
        // GRID_100HZ + 1 because polygon point 0 is its start on the zero line, so grid point i
        // sits at curve index i + 1.
        EXPECT_EQ(f.GetCurve()[GRID_100HZ + 1].y(), 130) << "0 dB row of a 360 px plot";
    }
}

// ---- Geometry ----

TEST_F(FilterTest, BandHandleSitsOnItsFrequencyAndGain)
{
    struct Case
    {
        const char *name;
        int hz;
        int gainIndex;
        QRect handle;
    };
    // The handle is 16 x 16 and centred on its point. 1 kHz maps to x 395.86 + 35, which truncates
    // to 430; less 8 gives 422. 0 dB is y 130; less 8 gives 122.
    const Case cases[] = {
        {"1 kHz 0 dB", 1000, 240, QRect(422, 122, 16, 16)},
        {"+12 dB stays inside the top", 1000, 360, QRect(422, 10, 16, 16)},
        {"-24 dB stops 8 px below the bottom", 1000, 0, QRect(422, 362, 16, 16)},
        {"20 kHz stops 8 px right of the plot", 20000, 240, QRect(726, 122, 16, 16)},
        {"20 Hz hangs 8 px left of the plot", 20, 240, QRect(27, 122, 16, 16)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CFilter f;
        MakeBand(f, FILTER_PEQ, c.hz, c.gainIndex, 10);
        EXPECT_EQ(f.GetHandleRect(), c.handle);
    }
}

TEST_F(FilterTest, LabelBoxFollowsTheHandleAndStaysInsideThePlot)
{
    struct Case
    {
        const char *name;
        int type;
        int hz;
        int gainIndex;
        QRect label;
    };
    // Corners are given as points. A PEQ box starts at the handle's left edge, and a shelf box 100
    // px further left. Near an edge the box ends at x 734 or starts at x 35.
    const Case cases[] = {
        // Handle (422, 122, 438, 138): PEQ box runs right of the handle, below it for a boost.
        {"PEQ boost", FILTER_PEQ, 1000, 240, QRect(QPoint(422, 157), QPoint(687, 222))},
        // A -6 dB handle sits 60 px lower (top 182): the box straddles its top.
        {"PEQ cut", FILTER_PEQ, 1000, 180, QRect(QPoint(422, 132), QPoint(687, 231))},
        {"PEQ near the right edge", FILTER_PEQ, 5000, 240,
         QRect(QPoint(485, 157), QPoint(734, 222))},
        {"shelf", FILTER_LOW_SHELF, 1000, 240, QRect(QPoint(322, 157), QPoint(537, 222))},
        {"shelf near the left edge", FILTER_LOW_SHELF, 20, 240,
         QRect(QPoint(35, 157), QPoint(284, 222))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CFilter f;
        MakeBand(f, c.type, c.hz, c.gainIndex, 10);
        f.LayoutHandle();
        EXPECT_EQ(f.GetLabelRect(), c.label);
    }
}

TEST_F(FilterTest, CrossoverHandleHangsFiveDbBelowZero)
{
    CFilter hp;
    MakeSection(hp, FILTER_XOVER_HP, 20, 0, 0);
    hp.SetXoverGridIndexFreq(0); // 19.7 Hz
    hp.LayoutCrossoverHandle();
    // DbToPlotY(-5) = 170 on 360 px: top 180 after the margin; left -5 (not -8) + 35.
    EXPECT_EQ(hp.GetHandleRect(), QRect(30, 180, 16, 16));
    EXPECT_EQ(hp.GetLabelRect(), QRect(QPoint(30, 210), QPoint(145, 235)));

    CFilter lp;
    MakeSection(lp, FILTER_XOVER_LP, 20000, 0, 0);
    // A low-pass at 20 kHz puts its handle left edge at 726, like a band handle at 20 kHz, with
    // its label box ending at x 734.
    EXPECT_EQ(lp.GetHandleRect(), QRect(726, 180, 16, 16));
    EXPECT_EQ(lp.GetLabelRect(), QRect(QPoint(635, 210), QPoint(734, 235)));
}

TEST_F(FilterTest, CurvePolygonClosesAlongTheZeroLine)
{
    CFilter f;
    MakeBand(f, FILTER_PEQ, 1000, 300, 10);
    const auto &curve = f.GetCurve();
    // The polygon starts and ends on the 0 dB row at the plot's left and right edges, so it closes
    // along the zero line.
    EXPECT_EQ(curve.front(), QPoint(35, 130));
    EXPECT_EQ(curve.back(), QPoint(735, 130));
    EXPECT_EQ(curve[GRID_1KHZ + 1].x(), 430);     // trunc(395.86 + 35)
    EXPECT_NEAR(curve[GRID_1KHZ + 1].y(), 70, 1); // +6 dB: 360 / 36 x 6 = 60 px above 130
}

// ---- Drags ----

class FilterDragTest : public CleanImage
{
protected:
    void SetUp() override
    {
        CleanImage::SetUp();
        // m_band is PEQ band 3 of output 0 at 1 kHz, 0 dB and Q 1, with flags cleared so each test
        // sees only the flags its drag raises. Its record is out[0].bands[4].
        Place(m_band, EQ_OWNER_OUTPUT, 0, 3);
        MakeBand(m_band, FILTER_PEQ, 1000, 240, 10);
        m_band.SetAllChangedFlags(0);
    }

    CFilter m_band;
    const SEqBandRecord &Record() const { return g_sceneImage.out[0].bands[4]; }
};

TEST_F(FilterDragTest, DragMovesFrequencyAndGainThroughTheSetters)
{
    // 2 kHz is 466 px in, +6 dB is 60 px up from 120.
    EXPECT_EQ(m_band.DragHandle(PlotPoint(466.5, 60)), 1);
    EXPECT_EQ(m_band.GetFreq(), 2000);
    EXPECT_EQ(m_band.GetGainIndex(), 300);
    // Only the frequency and gain flags rise, and the record gets 2000 Hz and gain 26200 (index
    // 300). The handle left edge is 466 + 35 - 8 = 493.
    EXPECT_EQ(Flags(m_band), (std::array<int, FLAG_COUNT>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Record().freq, 2000);
    EXPECT_EQ(Record().gain, 26200);
    EXPECT_EQ(m_band.GetHandleRect(), QRect(493, 62, 16, 16));
    EXPECT_EQ(PeakIndex(m_band), 160) << "the response follows the band";
}

TEST_F(FilterDragTest, DragPastTheEdgesSnapsToTheGridEnds)
{
    // x 835 is past the plot's right edge and y -40 above its top, so frequency snaps to 20000 and
    // gain to index 360 (+12 dB). The opposite corner gives 20 Hz and index 0.
    EXPECT_EQ(m_band.DragHandle(PlotPoint(800, -50)), 1);
    EXPECT_EQ(m_band.GetFreq(), 20000);
    EXPECT_EQ(m_band.GetGainIndex(), 360);
    EXPECT_EQ(Record().gain, 26800);

    EXPECT_EQ(m_band.DragHandle(PlotPoint(-100, 500)), 1);
    EXPECT_EQ(m_band.GetFreq(), 20);
    EXPECT_DOUBLE_EQ(m_band.GetFreqValue(), 20.3);
    EXPECT_EQ(m_band.GetGainIndex(), 0);
    EXPECT_EQ(Record().freq, 20);
}

TEST_F(FilterDragTest, DragKeepsTheGrabOffset)
{
    const QPoint centre = m_band.GetHandleRect().center();
    m_band.SetDragOffset(centre + QPoint(3, -2));
    // Grabbed 3 px right of the centre: the same grab point leaves the band where it is.
    EXPECT_EQ(m_band.DragHandle(centre + QPoint(3, -2)), 1);
    EXPECT_EQ(m_band.GetFreq(), 1000);
    EXPECT_EQ(m_band.GetGainIndex(), 240);
}

TEST_F(FilterDragTest, LockedOrFixedBandsRefuseWhatTheyMust)
{
    // With the frequency locked, a drag changes only the gain: y 60 is +6 dB, index 300, and only
    // GAIN rises.
    m_band.SetFreqLocked(1);
    EXPECT_EQ(m_band.DragHandle(PlotPoint(100, 60)), 1);
    EXPECT_EQ(m_band.GetFreq(), 1000);
    EXPECT_EQ(m_band.GetGainIndex(), 300);
    EXPECT_EQ(Flags(m_band), OnlyFlag(GAIN));

    m_band.SetAllChangedFlags(0);
    // A band that is not draggable returns 0, changes nothing and writes nothing.
    m_band.SetDraggable(0);
    SSceneImage before;
    std::memcpy(&before, &g_sceneImage, sizeof before);
    EXPECT_EQ(m_band.DragHandle(PlotPoint(100, 200)), 0);
    EXPECT_EQ(m_band.GetGainIndex(), 300);
    EXPECT_EQ(Flags(m_band), OnlyFlag(-1));
    EXPECT_TRUE(ImageEquals(before));

    CFilter section;
    MakeSection(section, FILTER_XOVER_HP, 1000, 0, 0);
    // DragHandle refuses a crossover section; sections move through DragCrossoverHandle.
    EXPECT_EQ(section.DragHandle(PlotPoint(100, 100)), 0);
}

TEST_F(FilterDragTest, CrossoverDragSetsFrequencyThroughTheSetter)
{
    CFilter hp;
    Place(hp, EQ_OWNER_OUTPUT, 1, 10);
    // A 100 Hz section as band 10 of output 1, which mirrors into out[1].xover.
    MakeSection(hp, FILTER_XOVER_HP, 100, XOVER_BUTTERWORTH, 1);
    hp.SetAllChangedFlags(0);
    // 233 px is 200 Hz, whose nearest grid point is 198 Hz (index 80).
    EXPECT_EQ(hp.DragCrossoverHandle(PlotPoint(233.5, 170), 20000), 1);
    EXPECT_EQ(hp.GetXoverFreq(), 198);
    EXPECT_EQ(hp.GetXoverGridIndex(), 80);
    // Only XFREQ rises, and the image gets the snapped 198 Hz.
    EXPECT_EQ(Flags(hp), OnlyFlag(XFREQ));
    EXPECT_EQ(g_sceneImage.out[1].xover.hp_freq, 198);
    EXPECT_EQ(hp.DragCrossoverHandle(PlotPoint(233.5, 170), 20000), 0) << "same grid point";

    // Onto the left margin: flat at once, while the processor keeps the old frequency.
    EXPECT_EQ(hp.DragCrossoverHandle(PlotPoint(-10, 170), 20000), 1);
    // PlotPoint(-10) is x 25, left of the plot's first column at 35. The response goes flat, but
    // the section's frequency and the image keep 198 Hz.
    EXPECT_EQ(hp.GetXoverFreq(), 198);
    EXPECT_EQ(g_sceneImage.out[1].xover.hp_freq, 198);
    for (double v : hp.GetResponse())
        ASSERT_EQ(v, 0.0);
}

TEST_F(FilterDragTest, EffectSectionsStayInsideTheirRanges)
{
    struct Case
    {
        int kind;
        int type;
        int startHz;
        int xoverFreq;
        double freqValue;
        int gridIndex;
    };
    // Dragging to 2 kHz, the echo and reverb high-pass stops at 1000 Hz and the low-pass at 5000
    // Hz, grid index 192. Frequency, maths value and grid index all agree.
    const Case cases[] = {
        {EQ_OWNER_ECHO, FILTER_XOVER_HP, 100, 1000, 1000.0, FindGridIndex(1000)},
        {EQ_OWNER_REVERB, FILTER_XOVER_HP, 100, 1000, 1000.0, FindGridIndex(1000)},
        {EQ_OWNER_ECHO, FILTER_XOVER_LP, 10000, 5000, 5000.0, 192},
        {EQ_OWNER_REVERB, FILTER_XOVER_LP, 10000, 5000, 5000.0, 192},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.type);
        CFilter section;
        Place(section, c.kind, 0, c.type == FILTER_XOVER_HP ? 3 : 4);
        MakeSection(section, c.type, c.startHz, 0, 0);
        EXPECT_EQ(section.DragCrossoverHandle(PlotPoint(466.5, 170), 0), 1); // 2 kHz
        EXPECT_EQ(section.GetXoverFreq(), c.xoverFreq);
        EXPECT_EQ(section.GetXoverFreqValue(), c.freqValue);
        EXPECT_EQ(section.GetXoverGridIndex(), c.gridIndex);
    }
}

TEST_F(FilterDragTest, PassBandDragsSnapToTheGridWithoutFlags)
{
    // High-pass and low-pass bands move only their grid index, frequency and maths value. 466 px
    // snaps to grid 160 (2000 Hz), and a repeat returns 0. x 32 snaps to grid 0. No flag rises and
    // the image stays untouched.
    for (int type : {FILTER_HIGH_PASS, FILTER_LOW_PASS}) {
        SCOPED_TRACE(type);
        CFilter f;
        Place(f, EQ_OWNER_OUTPUT, 0, 2);
        MakeBand(f, type, 1000, 240, 10);
        f.SetAllChangedFlags(0);
        SSceneImage before;
        std::memcpy(&before, &g_sceneImage, sizeof before);
        auto drag = [&](QPoint p) {
            return type == FILTER_HIGH_PASS ? f.DragHighPassHandle(p) : f.DragLowPassHandle(p);
        };
        EXPECT_EQ(drag(PlotPoint(466.5, 0)), 1);
        EXPECT_EQ(f.GetGridIndex(), 160);
        EXPECT_EQ(f.GetFreq(), 2000);
        EXPECT_EQ(f.GetFreqValue(), 2000.0);
        EXPECT_EQ(drag(PlotPoint(466.5, 0)), 0);
        EXPECT_EQ(drag(PlotPoint(-3, 0)), 1);
        EXPECT_EQ(f.GetGridIndex(), 0);
        EXPECT_EQ(Flags(f), OnlyFlag(-1));
        EXPECT_TRUE(ImageEquals(before));
    }
}

// ---- Labels ----

TEST_F(FilterTest, LabelsNameTheBand)
{
    struct Case
    {
        int kind;
        int channel;
        int band;
        int type;
        const char *label;
    };
    // Input 0 names bands 7 and 8, and input 3 names band 14. Input 1 band 0 gets an empty name,
    // leaving only the leading space. The other rows give EQn with n = band + 1. PEQ and notch
    // print frequency, Q to two decimals and gain to one; shelves drop the Q, and HP and LP print
    // only the frequency. Gain index 205 is -3.5 dB.
    const Case cases[] = {
        {EQ_OWNER_OUTPUT, 0, 2, FILTER_PEQ, "EQ3: PEQ 1000Hz 1.00 -3.5dB"},
        {EQ_OWNER_INPUT, 0, 7, FILTER_PEQ, "Tweeter: PEQ 1000Hz 1.00 -3.5dB"},
        {EQ_OWNER_INPUT, 0, 8, FILTER_LOW_SHELF, "Midrange: Lo 1000Hz -3.5dB"},
        {EQ_OWNER_INPUT, 3, 8, FILTER_HIGH_SHELF, "EQ9: Hi 1000Hz -3.5dB"},
        {EQ_OWNER_INPUT, 3, 14, FILTER_PEQ, "Woofer: PEQ 1000Hz 1.00 -3.5dB"},
        {EQ_OWNER_INPUT, 1, 0, FILTER_PEQ, " PEQ 1000Hz 1.00 -3.5dB"},
        {EQ_OWNER_ECHO, 0, 0, FILTER_NOTCH, "EQ1: Notch 1000Hz 1.00 -3.5dB"},
        {EQ_OWNER_REVERB, 0, 1, FILTER_HIGH_PASS, "EQ2: HP 1000Hz"},
        {EQ_OWNER_OUTPUT, 2, 4, FILTER_LOW_PASS, "EQ5: LP 1000Hz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        CFilter f;
        Place(f, c.kind, c.channel, c.band);
        MakeBand(f, c.type, 1000, 205, 10);
        EXPECT_EQ(f.BuildLabel(), QString::fromLatin1(c.label));
        // BuildLabel also stores the text that GetLabel returns.
        EXPECT_EQ(f.GetLabel(), QString::fromLatin1(c.label));
    }

    CFilter notch;
    MakeBand(notch, FILTER_NOTCH, 999, 205, 10);
    // A disabled band prints 0.0dB in place of its gain, and the frequency prints as stored, 999.
    notch.SetEnable(0);
    EXPECT_EQ(notch.BuildLabel(), QStringLiteral("EQ1: Notch 999Hz 1.00 0.0dB"));

    CFilter lp;
    MakeSection(lp, FILTER_XOVER_LP, 20000, 0, 0);
    // A crossover label prints the grid point's frequency, 19585 at index 239, not the 20000 the
    // section was made with.
    lp.SetXoverGridIndexFreq(239);
    EXPECT_EQ(lp.BuildLabel(), QStringLiteral("LP:19585Hz"));
}

TEST_F(FilterTest, LabelNumbersIgnoreTheUsersLocale)
{
    // The locale name is copied to a string, because a later setlocale call may overwrite the
    // buffer the returned pointer refers to.
    const char *previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    CFilter f;
    Place(f, EQ_OWNER_OUTPUT, 0, 0);
    MakeBand(f, FILTER_PEQ, 1000, 205, 25);
    const QString label = f.BuildLabel();
    // Restored before any check, so later tests run in the saved locale.
    std::setlocale(LC_ALL, saved.c_str());
    // Q index 25 prints as 2.50, with a point and not a comma.
    EXPECT_EQ(label, QStringLiteral("EQ1: PEQ 1000Hz 2.50 -3.5dB"));
}

TEST_F(FilterTest, CopyFromTakesValuesButKeepsItsOwnPlace)
{
    CFilter source;
    Place(source, EQ_OWNER_OUTPUT, 0, 1);
    MakeBand(source, FILTER_HIGH_SHELF, 3000, 280, 15);
    CFilter target;
    Place(target, EQ_OWNER_OUTPUT, 1, 5);
    target.SetPlotRect(PLOT_700X360);
    target.SetAllChangedFlags(0);
    SSceneImage before;
    std::memcpy(&before, &g_sceneImage, sizeof before);
    // CopyFrom takes type, frequency, gain, Q, response and handle, but not the owner, channel or
    // band. It raises no flag and writes nothing to the image.
    target.CopyFrom(source);
    EXPECT_EQ(target.GetType(), FILTER_HIGH_SHELF);
    EXPECT_EQ(target.GetFreq(), 3000);
    EXPECT_EQ(target.GetGainIndex(), 280);
    EXPECT_EQ(target.GetQIndex(), 15);
    EXPECT_EQ(target.GetResponse(), source.GetResponse());
    EXPECT_EQ(target.GetHandleRect(), source.GetHandleRect());
    EXPECT_EQ(Flags(target), OnlyFlag(-1));
    EXPECT_TRUE(ImageEquals(before));
    target.SetGain(300);
    // After the copy, a setter on the target writes the target's own record: out[1].bands[6] for
    // band 5.
    EXPECT_EQ(g_sceneImage.out[1].bands[6].gain, 26200) << "writes its own record";
}

} // namespace
