/*
 * Tests the frequency grid against a golden file computed separately and against known points,
 * then the nearest-point search over it, the maps between frequency, level and plot pixels, and
 * the ratio and Q tables with their lookups. It also covers the parameter label tables, RandomByte
 * and AppendLogLine. The plot maps are checked at their ends, in round trips and for a plot with
 * no usable size. The AppendLogLineTest fixture points XDG_DATA_HOME at a temporary folder and
 * restores it afterwards, so log writes stay inside that folder.
 */
#include "globaldefinelib/freqgrid.h"

#include "globaldefinelib/response.h"
#include "tests/globaldefinelib/golden.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// The first golden line must be the grid, with one value per point, and each value must match
// exactly, with no tolerance.
TEST(FreqGrid, EqualsTheIndependentlyComputedGrid)
{
    const auto golden = ReadGolden();
    ASSERT_FALSE(golden.empty());
    ASSERT_EQ(golden[0].head[0], "grid");
    ASSERT_EQ(golden[0].values.size(), std::size_t(g_freqGridCount));
    for (int i = 0; i < g_freqGridCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_freqGrid[i], golden[0].values[i]); // bit for bit
    }
}

// Points up to index 56 carry one decimal and those from 57 on are whole hertz, except for
// thirteen stored points. The final loop checks that the grid rises strictly.
TEST(FreqGrid, KnownPointsOverridesAndHalfUp)
{
    const struct
    {
        int index;
        double value;
    } cases[] = {
        // octave points, ends and the step to whole hertz
        {0, 19.7},
        {1, 20.3},
        {40, 62.5},
        {56, 99.2},
        {57, 102},
        {64, 125},
        {88, 250},
        {112, 500},
        {136, 1000},
        {160, 2000},
        {184, 4000},
        {208, 8000},
        {232, 16000},
        {239, 19585},
        {240, 20000},
        // 31.25 exactly: half up gives 31.3 where round-half-even would give 31.2
        {16, 31.3},
        // the thirteen stored points that differ from the rounded rule
        {72, 158},
        {76, 179},
        {99, 344},
        {105, 409},
        {137, 1030},
        {138, 1060},
        {139, 1090},
        {140, 1123},
        {142, 1190},
        {182, 3776},
        {217, 10374},
        {222, 11987},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(g_freqGrid[c.index], c.value);
    }
    for (int i = 1; i < g_freqGridCount; ++i)
        EXPECT_LT(g_freqGrid[i - 1], g_freqGrid[i]) << i;
}

// FindGridIndex returns the nearest point, taking the upper one on a tie. Values below the grid
// give 0, and values above it or NaN give 240. The loop checks that each point finds itself.
TEST(FindGridIndex, NearestPointTiesUpAndEnds)
{
    const struct
    {
        double f;
        int index;
    } cases[] = {
        {19.7, 0},           {10, 0},      {0, 0},       {-50, 0},
        {1000, 136},         {1015, 137}, // halfway between 1000 and 1030: the upper point
        {1014.9, 136},       {19900, 240}, {20000, 240}, {25000, 240},
        {NOT_A_NUMBER, 240}, {31.3, 16},   {31.8, 17},   {19585, 239},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(FindGridIndex(c.f), c.index);
    }
    for (int i = 0; i < g_freqGridCount; ++i)
        EXPECT_EQ(FindGridIndex(g_freqGrid[i]), i);
}

// Three decades from 20 Hz to 20 kHz share a width cut to whole pixels per decade: 700 / 3 = 233,
// so 200 Hz lands on 233 and 1000 Hz on 233 × log10(50). Levels run from +12 dB at the top to -24
// dB at the bottom, 36 dB over 360 pixels, which puts 0 dB at 120.
TEST(PlotMaps, FrequencyAndLevelToPixels)
{
    // The width is first divided by 3 in whole pixels: 20 kHz lands on 699, not 700.
    const struct
    {
        double f;
        float x;
    } xCases[] = {{20, 0.0f}, {200, 233.0f}, {2000, 466.0f}, {20000, 699.0f}};
    for (const auto &c : xCases)
        EXPECT_FLOAT_EQ(FreqToPlotX(c.f, 700), c.x) << c.f;
    EXPECT_EQ(FreqToPlotX(1000, 700), static_cast<float>(233.0 * std::log10(50.0)));

    const struct
    {
        double dB;
        float y;
    } yCases[] = {{12, 0.0f}, {0, 120.0f}, {-24, 360.0f}, {6, 60.0f}};
    for (const auto &c : yCases)
        EXPECT_FLOAT_EQ(DbToPlotY(c.dB, 360), c.y) << c.dB;
    EXPECT_DOUBLE_EQ(PlotYToDb(0, 360), 12.0);
    EXPECT_DOUBLE_EQ(PlotYToDb(360, 360), -24.0);
    EXPECT_DOUBLE_EQ(PlotYToDb(120, 360), 0.0);
}

// PlotXToFreq limits to 20..20000 Hz, so columns left of 0 or right of the plot give the ends. The
// loop stops at (w / 3) × 3, the column of 20 kHz.
TEST(PlotMaps, RoundTrips)
{
    for (int w : {300, 700, 1021}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(PlotXToFreq(0, w), 20);
        EXPECT_EQ(PlotXToFreq(w / 3, w), 200);
        EXPECT_EQ(PlotXToFreq(w, w), 20000);
        EXPECT_EQ(PlotXToFreq(w + 50, w), 20000);
        EXPECT_EQ(PlotXToFreq(-10, w), 20);
        // A frequency read off a column is truncated to whole hertz: it maps back to that
        // column or one to its left, and the next whole hertz reaches the column.
        for (int x = 0; x <= (w / 3) * 3; ++x) {
            const int f = PlotXToFreq(x, w);
            EXPECT_LE(static_cast<int>(FreqToPlotX(f, w)), x) << x;
            EXPECT_GE(static_cast<int>(FreqToPlotX(f + 1, w)), x) << x;
        }
    }
    // The level maps are inverse to within 0.001 pixel, also for heights that are not a multiple
    // of 36.
    for (int h : {150, 360, 401}) {
        for (int y = 0; y <= h; ++y)
            EXPECT_NEAR(DbToPlotY(PlotYToDb(y, h), h), y, 1e-3) << h << " " << y;
    }
}

// A width under 3 gives zero pixels per decade, so every frequency maps to column 0 and every
// column to 20 Hz. A height of 0 or less gives 0 dB and 0 pixels.
TEST(PlotMaps, PlotNotLaidOut)
{
    for (int w : {0, 1, 2, -7}) {
        EXPECT_EQ(PlotXToFreq(100, w), 20) << w;
        EXPECT_EQ(FreqToPlotX(1000, w), 0.0f) << w;
        EXPECT_EQ(FreqToPlotX(0, w), 0.0f) << w;
    }
    for (int h : {0, -1}) {
        EXPECT_EQ(PlotYToDb(5, h), 0.0) << h;
        EXPECT_EQ(PlotYToDb(0, h), 0.0) << h;
    }
    EXPECT_EQ(DbToPlotY(-24, 0), 0.0f);
}

// The integer forms truncate: 1000 Hz falls at 395.9 and gives 395, while 0 Hz, whose logarithm is
// minus infinity, saturates to INT_MIN. DbToPlotY15 spans ±15 dB, 10 pixels per dB at a height of
// 300.
TEST(IntegerPlotMaps, TruncateAndSaturate)
{
    EXPECT_EQ(FreqToPlotXInt(20000, 700), 699);
    EXPECT_EQ(FreqToPlotXInt(1000, 700), 395); // 233 x 1.69897
    EXPECT_EQ(FreqToPlotXInt(0, 700), INT_MIN);
    EXPECT_EQ(DbToPlotY15(15, 300), 0);
    EXPECT_EQ(DbToPlotY15(0, 300), 150);
    EXPECT_EQ(DbToPlotY15(-15, 300), 300);
    EXPECT_EQ(DbToPlotY15(14.95, 300), 1); // 0.5 + 0.5
}

// FindRatioIndex picks the nearest entry of g_ratioTable: 2.3 is 0.2 from 2.5 and 0.3 from 2.0, so
// it gives index 11. Values below the table give 0, and values above it or NaN give the last
// index, 46.
TEST(FindRatioIndex, NearestEntryWithinTheTable)
{
    const struct
    {
        double ratio;
        int index;
    } cases[] = {
        {0.5, 0},   {1.0, 0},   {1.04, 0},          {1.05, 1},
        {2.0, 10},  {2.3, 11},  {2.8, 12}, // 2.8 is nearer to 3.0 than to 2.5
        {20.0, 46}, {20.5, 46}, {NOT_A_NUMBER, 46},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindRatioIndex(c.ratio), c.index) << c.ratio;
    EXPECT_EQ(g_ratioTable[10], 2.0);
    EXPECT_EQ(g_ratioTable[11], 2.5);
    EXPECT_EQ(g_ratioTable[46], 20.0);
}

// Entry i is the Q of a band n = 0.05 + 0.01 × i octaves wide, stored to three decimals: at i =
// 95, n = 1 and Q = √2 / 1 = 1.414. The table falls strictly, GetQByIndex limits the index to
// 0..294, and FindQIndex gives 0 above the first entry and 294 below the last entry or for NaN.
TEST(QTable, ValuesAndLookups)
{
    EXPECT_EQ(g_qTable[0], 28.852);
    EXPECT_EQ(g_qTable[95], 1.414); // one octave
    EXPECT_EQ(g_qTable[294], 0.406);
    for (int i = 0; i < Q_TABLE_COUNT; ++i) {
        SCOPED_TRACE(i);
        const double n = 0.05 + 0.01 * i;
        const double q = std::sqrt(std::pow(2.0, n)) / (std::pow(2.0, n) - 1);
        EXPECT_NEAR(g_qTable[i], q, 0.0005 + 1e-9);
        if (i > 0) {
            EXPECT_LT(g_qTable[i], g_qTable[i - 1]);
        }
    }
    EXPECT_EQ(GetQByIndex(95), 1.414);
    EXPECT_EQ(GetQByIndex(-3), g_qTable[0]);
    EXPECT_EQ(GetQByIndex(295), g_qTable[294]);
    EXPECT_EQ(FindQIndex(30.0), 0);
    EXPECT_EQ(FindQIndex(28.852), 0);
    EXPECT_EQ(FindQIndex(1.414), 95);
    EXPECT_EQ(FindQIndex(0.1), 294); // below the table: its last entry, never past it
    EXPECT_EQ(FindQIndex(NOT_A_NUMBER), 294);
}

// g_paramLabels has 200 entries, and every entry of g_paramLabelsEn is empty.
TEST(ParamLabels, EmptyTablesOfTwoHundred)
{
    EXPECT_EQ(g_paramLabels.size(), 200u);
    for (const QString &label : g_paramLabelsEn)
        EXPECT_TRUE(label.isEmpty());
}

// Over 4000 draws, more than 3500 must differ from the draw before them, and more than 240 of the
// 256 byte values must appear.
TEST(RandomByte, CoversTheByteRangeWithoutRepeating)
{
    std::set<int> seen;
    int changes = 0;
    int previous = RandomByte();
    for (int i = 0; i < 4000; ++i) {
        const int value = RandomByte();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 255);
        seen.insert(value);
        changes += value != previous;
        previous = value;
    }
    // A generator reseeded with the clock repeats itself within a second.
    EXPECT_GT(changes, 3500);
    EXPECT_GT(seen.size(), 240u);
}

// Points the application's data folder at a temporary folder for the test's lifetime.
class AppendLogLineTest : public ::testing::Test
{
protected:
    // Saves both XDG_DATA_HOME and whether it was set, so TearDown can tell an empty value from an
    // unset one when restoring it.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        m_hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        if (m_hadDataHome)
            qputenv("XDG_DATA_HOME", m_savedDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    // The temporary folder is removed with its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
    QByteArray m_savedDataHome;
    bool m_hadDataHome = false;
};

// With XDG_DATA_HOME in the temporary folder, the application data folder lies under it and does
// not exist yet, so AppendLogLine must create it. Each call appends one line: a yyyy/MM/dd
// hh:mm:ss stamp, a space and the text, ending in CR LF. The file is read back as UTF-8.
TEST_F(AppendLogLineTest, AppendsStampedLinesToTheFixedFile)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(folder.startsWith(m_dir.path()));
    ASSERT_FALSE(QDir(folder).exists());

    ASSERT_TRUE(AppendLogLine(QStringLiteral("first")));
    ASSERT_TRUE(AppendLogLine(QStringLiteral("zweite Zeile ü")));

    QFile file(QDir(folder).filePath(g_logFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression line(
        QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d first\\r\\n"
                       "\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d zweite Zeile ü\\r\\n$"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    // The log file name is a plain name inside the data folder, not a path.
    EXPECT_FALSE(g_logFileName.contains(u'/'));
}

// XDG_DATA_HOME names a regular file, so no folder can be created beneath it, and AppendLogLine
// must report the failure.
TEST_F(AppendLogLineTest, ReportsAFolderThatCannotBeMade)
{
    // A plain file where the data folder should go.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    EXPECT_FALSE(AppendLogLine(QStringLiteral("lost")));
}

} // namespace
