/*
 * Tests the preset text format. BuildPresetText writes a scene image as sectioned text,
 * PresetTextToFileBytes encodes it as UTF-16LE, SplitTextLines cuts bytes into lines, and
 * ParsePresetText reads the lines back into an image and reports counts in SPresetParseResult.
 * Imported chains the last three the way loading a file does, always into a copy of a base image,
 * so fields the text does not carry keep the base's values. Cases compare against a golden file,
 * round-trip factory and processor-like scenes, check the reader's conversions and the low-level
 * decimal, split and line helpers, and edit written text to probe positional rules.
 */
#include "app/presettext.h"

#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "presetfixture.h"
#include "testpaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

QString FixturePath(const char *name)
{
    // LUMO_FIXTURES_DIR is a string-literal macro from testpaths.h, joined to "/" at compile time.
    return QStringLiteral(LUMO_FIXTURES_DIR "/") + QLatin1String(name);
}

QString ReadUtf8Fixture(const char *name)
{
    QFile file(FixturePath(name));
    // EXPECT rather than ASSERT: a missing fixture is reported and then reads as empty text, so
    // the comparison using it fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

QStringList Lines(const QString &text)
{
    QStringList lines;
    // Going through the file bytes makes the tests use the same encoding and line cutting as a
    // real file.
    SplitTextLines(PresetTextToFileBytes(text), lines);
    return lines;
}

/// The image that reading text into a copy of base gives.
SSceneImage Imported(const QString &text, const SSceneImage &base,
                     SPresetParseResult *result = nullptr)
{
    SSceneImage image;
    // The copy is byte for byte, so the result can be compared whole with SameImage.
    std::memcpy(&image, &base, sizeof image);
    const SPresetParseResult r = ParsePresetText(Lines(text), image);
    if (result)
        *result = r;
    return image;
}

bool SameImage(const SSceneImage &a, const SSceneImage &b)
{
    // Compares raw bytes, so two images count as equal only if every field and every byte between
    // fields agree.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class PresetTextTest : public PresetImages
{
protected:
    /// The golden fixture's scene: the factory scene with one value of each conversion the
    /// writer makes set to an edge.
    static SSceneImage GoldenScene()
    {
        SSceneImage image = Factory();
        image.header.music_volume = 160;               // device volume: step 64
        image.header.mic1_volume = 1;                  // nearer step 0 (0) than 1 (3)
        image.header.eff_volume = 2;                   // nearer step 1 (3) than 0 (0)
        image.in[IN_CH_MIC1].drc_threshold = 310;      // -20 dB
        image.in[IN_CH_MUSIC_L].bands[1].gain = 25655; // +0.55 dB: index 245
        image.in[IN_CH_MUSIC_L].bands[2].gain = 25595; // -0.05 dB: index 239
        image.in[IN_CH_MUSIC_L].bands[3].freq = 5;     // below 20 Hz
        image.in[IN_CH_MUSIC_L].bands[4].q = 20000;    // above 12800
        image.in[IN_CH_MUSIC_L].bands[5].type = 9;     // above 7
        image.in[IN_CH_MUSIC_L].bands[6].gain = 20000; // below -24 dB
        image.echo.wet_volume = 150;                   // written as 100
        image.out[OUT_CH_MAIN_L].xover.hp_code = 17;
        image.out[OUT_CH_SUB].drc_threshold = 1070; // -96 dB
        image.out[OUT_CH_OTG_L].volume = 950;
        image.out[OUT_CH_OTG_L].mute = 1;
        // ffs_fc 40 is not the code the reader derives for level 2, so reading this scene back
        // shows the reader replacing it with 30.
        image.header.ffs_level = 2;
        image.header.ffs_fc = 40;
        return image;
    }
};

TEST_F(PresetTextTest, WriterMatchesGoldenText)
{
    // The fixture fixes the writer's exact output; any change to the text format must update
    // preset_golden.txt as well.
    EXPECT_EQ(BuildPresetText(GoldenScene()), ReadUtf8Fixture("preset_golden.txt"));
}

TEST_F(PresetTextTest, VBassLineOnlyWhileTheProcessorDidNotAnswerItsRead)
{
    SSceneImage image = GoldenScene();
    const QString withLine = BuildPresetText(image);
    image.header.vbass_flag = 1;
    QString expected = withLine;
    expected.remove(QStringLiteral(
        "0,20,20,0,28,///VBass_SW,VBass_LowCutOff_Freq,VBass_HighCutOff_Freq,VBass_Intensity,"
        "VBass_PreGain\n"));
    // Confirms the VBass line was really present, so the following check proves the writer dropped
    // it and not that it was never written.
    EXPECT_NE(expected, withLine);
    EXPECT_EQ(BuildPresetText(image), expected);
}

TEST_F(PresetTextTest, MastersInLevelModeAreWrittenAsTheLevel)
{
    SSceneImage image = Factory();
    // g_volumeDbMode is global and reset by SetUp; only MIC2 is switched, so MIC1 stays in
    // device-volume form and is written as 40.
    g_volumeDbMode[MASTER_MIC2] = 1;
    image.header.mic2_volume = 1100 + 900; // 0 dB
    const QString text = BuildPresetText(image);
    // The level is the stored value minus 1100: 2000 − 1100 = 900.
    EXPECT_TRUE(text.contains(QStringLiteral("\n900,0,///MIC2_VOLUME \n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n40,0,///MIC1_VOLUME \n")));
}

TEST_F(PresetTextTest, FileBytesAreUtf16LittleEndianWithoutByteOrderMark)
{
    const QByteArray bytes = PresetTextToFileBytes(QStringLiteral("[A]\n\u00e9\u4e2d"));
    // Six code units at two bytes each, low byte first: U+00E9 becomes e9 00 and U+4E2D becomes 2d
    // 4e, with no FF FE mark in front.
    EXPECT_EQ(bytes, QByteArray("[\0A\0]\0\n\0\xe9\0\x2d\x4e", 12));
}

TEST_F(PresetTextTest, ExportImportExportGivesTheSameBytes)
{
    const struct
    {
        const char *name;
        SSceneImage image;
    } cases[] = {{"factory", Factory()}, {"processor", ProcessorLike()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = BuildPresetText(c.image);
        SPresetParseResult result;
        const SSceneImage back = Imported(first, c.image, &result);
        // All nine section headers must be recognised, and no value clamped or skipped, for a
        // clean round trip.
        EXPECT_EQ(result.headersMatched, 9);
        EXPECT_EQ(result.clampedValues, 0);
        EXPECT_EQ(result.skippedItems, 0);
        // The second export must equal the first byte for byte, so the writer's output is
        // unchanged by a read.
        EXPECT_EQ(PresetTextToFileBytes(BuildPresetText(back)), PresetTextToFileBytes(first));
    }
}

TEST_F(PresetTextTest, ImportRestoresTheProcessorEncodings)
{
    const SSceneImage factory = Factory();
    // The factory scene must read back into itself with every byte unchanged.
    EXPECT_TRUE(SameImage(Imported(BuildPresetText(factory), factory), factory));

    // Read into a zero image: every carried value lands in the processor's form.
    SSceneImage zero;
    // Zeroing first means any field the text does not set stays 0, which the last checks rely on.
    std::memset(&zero, 0, sizeof zero);
    const SSceneImage golden = GoldenScene();
    const SSceneImage back = Imported(BuildPresetText(golden), zero);
    EXPECT_EQ(back.header.music_volume, 160);
    EXPECT_EQ(back.header.mic1_volume, 0);
    // Device volumes come back as the table step the writer chose: 1 went to step 0 and reads as
    // 0, 2 went to step 1 and reads as 3.
    EXPECT_EQ(back.header.eff_volume, 3);
    EXPECT_EQ(back.header.mic2_volume, 100);
    EXPECT_EQ(back.in[IN_CH_MIC1].drc_threshold, 310);
    EXPECT_EQ(back.out[OUT_CH_SUB].drc_threshold, 1070);
    // The gains fit 23200 + 10 × index: index 245 gives 25650, 239 gives 25590, and a gain below
    // −24 dB is clamped to index 0, giving 23200.
    EXPECT_EQ(back.in[IN_CH_MUSIC_L].bands[1].gain, 25650);
    EXPECT_EQ(back.in[IN_CH_MUSIC_L].bands[2].gain, 25590);
    EXPECT_EQ(back.in[IN_CH_MUSIC_L].bands[3].freq, 20);
    EXPECT_EQ(back.in[IN_CH_MUSIC_L].bands[6].gain, 23200);
    EXPECT_EQ(back.echo.wet_volume, 100);
    // The file's level 2 decides the code, not the 40 the golden scene held.
    EXPECT_EQ(back.header.ffs_fc, 30); // the reader's code for level 2
    EXPECT_EQ(back.out[OUT_CH_OTG_L].volume, 950);
    EXPECT_EQ(back.out[OUT_CH_OTG_L].mute, 1);
    EXPECT_EQ(back.out[OUT_CH_MAIN_L].xover.hp_code, 17);
    // Not carried by the file.
    EXPECT_EQ(back.in[IN_CH_MUSIC_L].bands[1].enable, 0);
    EXPECT_EQ(back.in[IN_CH_MUSIC_R].bands[1].freq, 0);
    EXPECT_EQ(back.header.music_volume_r, 0);
}

TEST(PresetDecimal, ReadsLikeTheWideCLibraryButSaturatesTo32Bits)
{
    const struct
    {
        const char16_t *field;
        int value;
    } cases[] = {
        {u" 7", 7},
        {u"-5", -5},
        {u"12abc", 12},
        {u"abc", 0},
        {u"", 0},
        {u"+8", 8},
        {u"\u30009", 9}, // ideographic space
        {u"\t-0", 0},
        {u"- 3", 0},
        {u"2147483647", 2147483647},
        {u"2147483648", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"-99999999999999999999", -2147483647 - 1},
        {u"\uff11", 0}, // full-width digit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        EXPECT_EQ(ParsePresetDecimal(QString::fromUtf16(c.field)), c.value);
    }
}

TEST(PresetSplit, DropsEmptyPiecesAndTrimsNothing)
{
    const struct
    {
        const char *text;
        const char *separator;
        QStringList pieces;
    } cases[] = {
        {"1,2,3,", ",", {"1", "2", "3"}},
        {"1,,2", ",", {"1", "2"}},
        {",,", ",", {}},
        {"", ",", {}},
        {" 1 , 2", ",", {" 1 ", " 2"}},
        {"7 ///routel_dir2_volume", ",", {"7 ///routel_dir2_volume"}},
        {"a,b", "", {"a,b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Pre-filled with "kept" to show that SplitString appends its pieces after what the list
        // already holds.
        QStringList pieces{QStringLiteral("kept")};
        SplitString(QString::fromLatin1(c.text), QString::fromLatin1(c.separator), &pieces);
        EXPECT_EQ(pieces, QStringList{QStringLiteral("kept")} + c.pieces);
    }
}

TEST(PresetLines, CutAtLfOnlyKeepingEveryOtherCharacter)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"empty", QByteArray(), {}},
        {"no LF", QByteArray("a\0b\0", 4), {"ab"}},
        {"empty lines dropped", QByteArray("\n\0a\0\n\0\n\0b\0\n\0", 12), {"a", "b"}},
        {"CR kept", QByteArray("a\0\r\0\n\0", 6), {"a\r"}},
        {"BOM kept",
         QByteArray("\xff\xfe"
                    "a\0",
                    4),
         {QString(QChar(0xfeff)) + "a"}},
        {"odd last byte dropped", QByteArray("a\0b", 3), {"a"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        SplitTextLines(c.bytes, lines);
        EXPECT_EQ(lines, c.lines);
    }
}

// The reader's positional rules, one edge of the format per case, on the factory scene.
TEST_F(PresetTextTest, ReaderFollowsThePositionalRules)
{
    const SSceneImage factory = Factory();
    const QString text = BuildPresetText(factory);
    // Music band record 1 as the factory writes it, and the same row with 77 Hz.
    const char *const musicRow1 = "\n50,240,100,0,\n";
    const struct
    {
        const char *name;
        std::vector<std::pair<const char *, const char *>> edits;
        QString appended;
        std::function<bool(const SSceneImage &)> check;
    } cases[] = {
        {"lower-case header matches",
         {{"[MUSIC_DATA]", "[music_data]"}, {musicRow1, "\n77,240,100,0,\n"}},
         {},
         [](const SSceneImage &s) { return s.in[IN_CH_MUSIC_L].bands[1].freq == 77; }},
        {"header with a trailing space does not match",
         {{"[MUSIC_DATA]", "[MUSIC_DATA] "}, {musicRow1, "\n77,240,100,0,\n"}},
         {},
         [](const SSceneImage &s) { return s.in[IN_CH_MUSIC_L].bands[1].freq == 50; }},
        {"an empty piece before the gain is dropped",
         {{musicRow1, "\n77,,241,100,0,\n"}},
         {},
         [](const SSceneImage &s) {
             // With the empty piece dropped, 241 is read as the gain: 23200 + 10 × 241 = 25610.
             return s.in[IN_CH_MUSIC_L].bands[1].freq == 77
                    && s.in[IN_CH_MUSIC_L].bands[1].gain == 25610;
         }},
        {"an empty piece in place of Q leaves three fields: the row is skipped",
         {{musicRow1, "\n77,241,,0,\n"}},
         {},
         [](const SSceneImage &s) { return s.in[IN_CH_MUSIC_L].bands[1].freq == 50; }},
        {"a deleted comment line shifts the echo rows",
         {{"///echo\n", ""}},
         {},
         [](const SSceneImage &s) {
             // Row 0 now reads the file's row 1 (400 Hz); row 4 reads "///reverb": skipped.
             return s.echo.bands[0].freq == 400 && s.echo.bands[3].freq == 20000
                    && s.echo.bands[4].freq == 20000;
         }},
        {"the route line without a comma gives its leading digits",
         {{"100 ///routel_dir2_volume\n\n[OTG_DATA]", "55 ///routel_dir2_volume\n\n[OTG_DATA]"}},
         {},
         [](const SSceneImage &s) { return s.out[OUT_CH_SUB].routel_dir2_volume == 55; }},
        {"a second output-left section: its EQ rows last, other lines from the first",
         {},
         QStringLiteral("[OUTL_DATA]\n99,240,100,0,\n"),
         [](const SSceneImage &s) {
             // Band 0 comes from the appended second section; band 1 and the delay still hold the
             // values from the first section.
             return s.out[OUT_CH_MAIN_L].bands[0].freq == 99
                    && s.out[OUT_CH_MAIN_L].bands[1].freq == 50
                    && s.out[OUT_CH_MAIN_L].delay_time == 0;
         }},
        {"the OTG volume line is read like the other outputs'",
         {{"\n\n2000,0,///volume,mute\n", "\n\n1500,1,///volume,mute\n"}},
         {},
         [](const SSceneImage &s) {
             // SUB keeps 2000, showing the edited line sets the OTG output only.
             return s.out[OUT_CH_OTG_L].volume == 1500 && s.out[OUT_CH_OTG_L].mute == 1
                    && s.out[OUT_CH_SUB].volume == 2000;
         }},
        {"the feedback code follows the level, not field 2",
         {{"0,100,200,0,0,///ffs_switch", "1,90,123,0,3,///ffs_switch"}},
         {},
         [](const SSceneImage &s) {
             // Level 3 gives code 10 whatever field 2 says, here 123.
             return s.header.ffs_switch == 1 && s.header.ffs_gain == 90 && s.header.ffs_level == 3
                    && s.header.ffs_fc == 10;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString t = text;
        // replace changes every occurrence; the contains check fails the case if an edit no longer
        // matches the writer's text.
        for (const auto &[from, to] : c.edits) {
            const QString f = QString::fromLatin1(from);
            EXPECT_TRUE(t.contains(f)) << from;
            t.replace(f, QString::fromLatin1(to));
        }
        // Appended text goes after the edits, so it can add a section that the edits do not touch.
        EXPECT_TRUE(c.check(Imported(t + c.appended, factory)));
    }
}

} // namespace
