/*
 * Checks CCommandImageWriter, which writes a CAudioData model as a file of fixed-size records at
 * the given path with .bin appended. SetUp fills default EQ frequencies, then loads factory
 * defaults and the shared scene image into the model. Write runs the writer, checks the reported
 * size and returns the file's bytes, and Record and Padded cut out or build one record. The tests
 * pin the fixed header and filler bytes, the record order, a band's gain bytes, replacement on a
 * second write, and failure without creating or replacing anything.
 */
#include "app/commandimage.h"

#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/filter.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "tests/support/specialfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <sys/stat.h>

namespace {

class CommandImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillDefaultEqFreqs();
        m_model.LoadFactoryDefaults();
        m_model.LoadFromScene(&g_sceneImage);
        ASSERT_TRUE(m_dir.isValid());
    }

    QByteArray Write(const QString &name)
    {
        CCommandImageWriter writer(m_model);
        EXPECT_TRUE(writer.WriteCommandImage(m_dir.filePath(name)));
        EXPECT_EQ(writer.m_imageBytes, IMAGE_RECORD_COUNT * IMAGE_RECORD_BYTES);
        // The writer is given the name without an extension, and the file it leaves is that name
        // plus .bin.
        QFile file(m_dir.filePath(name + QStringLiteral(".bin")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static QByteArray Record(const QByteArray &image, int index)
    {
        return image.mid(index * IMAGE_RECORD_BYTES, IMAGE_RECORD_BYTES);
    }

    // Pads the given leading bytes with zeros up to a full record, so each expectation spells out
    // only the bytes that matter.
    static QByteArray Padded(std::vector<std::uint8_t> head)
    {
        head.resize(IMAGE_RECORD_BYTES, 0);
        return QByteArray(reinterpret_cast<const char *>(head.data()), qsizetype(head.size()));
    }

    CAudioData m_model;
    QTemporaryDir m_dir;
};

TEST_F(CommandImageTest, HeaderAndFillersAreTheFixedBytes)
{
    const QByteArray image = Write(QStringLiteral("scene"));
    // The whole image, which Write also requires to be IMAGE_RECORD_COUNT times
    // IMAGE_RECORD_BYTES.
    ASSERT_EQ(image.size(), 6496);
    EXPECT_EQ(Record(image, 0), Padded({0x70, 0xF4, 0x01, 0x32, 0x00, 0x32}));
    // Music left: records 10 (opening filler) to 21 (closing filler, band record 11).
    EXPECT_EQ(Record(image, 10),
              Padded({0x0A, 0x06, 0x01, 0x01, 0x00, 0x00, 0x64, 0x14, 0x00, 0x64, 0x00, 0x00}));
    EXPECT_EQ(Record(image, 21),
              Padded({0x0A, 0x06, 0x01, 0x01, 0x0B, 0x00, 0x64, 0x20, 0x4E, 0x64, 0x00, 0x00}));
    // The master of music left: its frame's command and payload, then zeros.
    const QByteArray master = Record(image, 1);
    EXPECT_EQ(master.left(4), QByteArray("\x0F\x06\x01\x00", 4));
    // From byte 7 on, the record is zero. Bytes 4 to 6 are not checked here.
    EXPECT_EQ(master.mid(7), QByteArray(IMAGE_RECORD_BYTES - 7, '\0'));
}

// Each record's command byte and, where the record names one, its channel code, group by
// group in file order.
TEST_F(CommandImageTest, RecordsFollowTheFixedOrder)
{
    // A run of count consecutive records sharing a command byte (record byte 0) and, unless code
    // is -1, a channel code (record byte 1).
    struct SGroup
    {
        int count;
        int command;
        int code; // payload byte 0; -1 where it is no channel code
    };
    // An opening filler, one record per band and a closing filler, all with command 0x0A and one
    // code, making bands + 2 records. For example, the first ten-band row follows the ten leading
    // records and fills records 10 to 21, as the header test expects.
    const auto bandRow = [](int code, int bands) {
        return std::vector<SGroup>{{1, 0x0A, code}, {bands, 0x0A, code}, {1, 0x0A, code}};
    };
    std::vector<SGroup> groups = {
        {1, 0x70, -1}, {1, 0x0F, 6}, {1, 0x0F, 7},  {1, 0x0F, 0},
        {1, 0x0F, 1},  {1, 0x0F, 5}, {1, 0x21, -1}, {3, 0x60, -1},
    };
    const auto add = [&](std::vector<SGroup> more) {
        groups.insert(groups.end(), more.begin(), more.end());
    };
    add(bandRow(6, 10));
    add(bandRow(7, 10));
    add({{1, 0x12, 6}, {1, 0x12, 7}, {1, 0x29, 6}, {1, 0x29, 7}});
    add(bandRow(0, 15));
    add({{1, 0x12, 0}, {1, 0x29, 0}});
    add(bandRow(1, 15));
    add({{1, 0x12, 1}, {1, 0x29, 1}});
    for (int effect = 0; effect < 2; ++effect)
        add({{5, 0x05, -1}}); // high-pass, three bands, low-pass: one block
    add({{1, 0x04, -1}, {2, 0x06, -1}});
    for (int code : {9, 10}) {
        add(bandRow(code, 31));
        add({{1, 0x1A, code},
             {1, 0x0F, code},
             {1, 0x10, code},
             {1, 0x29, code},
             {1, 0x60, -1},
             {1, 0x1B, code},
             {1, 0x1C, code}});
    }
    add(bandRow(11, 5));
    add({{1, 0x1A, 11},
         {1, 0x0F, 11},
         {1, 0x10, 11},
         {1, 0x29, 11},
         {1, 0x60, -1},
         {1, 0x1B, 11},
         {1, 0x1C, 11}});
    add(bandRow(16, 7));
    add(bandRow(17, 7));
    add({{2, 0x60, -1}});

    const QByteArray image = Write(QStringLiteral("order"));
    int index = 0;
    // Walks the groups in order, one record at a time. ASSERT_LT stops before reading past the
    // image, and the final check shows the groups cover every record exactly.
    for (const SGroup &g : groups) {
        for (int i = 0; i < g.count; ++i, ++index) {
            SCOPED_TRACE(index);
            ASSERT_LT(index, IMAGE_RECORD_COUNT);
            const QByteArray r = Record(image, index);
            EXPECT_EQ(std::uint8_t(r[0]), g.command);
            if (g.code >= 0) {
                EXPECT_EQ(std::uint8_t(r[1]), g.code);
            }
        }
    }
    EXPECT_EQ(index, IMAGE_RECORD_COUNT);
}

TEST_F(CommandImageTest, BandRecordsCarryTheModelsValues)
{
    m_model.GetInData(IN_CH_MIC1)->GetBand(2)->SetGain(250); // +1 dB: 25700
    const QByteArray image = Write(QStringLiteral("band"));
    // Microphone 1: opening filler at record 38, band b at 39 + b.
    const QByteArray band2 = Record(image, 41);
    EXPECT_EQ(band2.left(5), QByteArray("\x0A\x00\x01\x01\x03", 5));
    EXPECT_EQ(band2.mid(5, 2), QByteArray("\x64\x64", 2)); // 25700 = 0x6464
}

TEST_F(CommandImageTest, SecondWriteReplacesTheFirst)
{
    const QByteArray first = Write(QStringLiteral("again"));
    m_model.GetInData(IN_CH_MUSIC_L)->GetBand(0)->SetGain(300);
    const QByteArray second = Write(QStringLiteral("again"));
    EXPECT_EQ(second.size(), 6496);
    // Changing one music-left gain must change the bytes. Afterwards the folder holds only
    // again.bin, with no second or leftover file beside it.
    EXPECT_NE(second, first);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"again.bin"});
}

TEST_F(CommandImageTest, FileThatCannotBeCreatedIsReported)
{
    // A missing parent folder makes the write return false with m_imageOpen at 0, and no file
    // appears.
    CCommandImageWriter writer(m_model);
    EXPECT_FALSE(writer.WriteCommandImage(m_dir.filePath(QStringLiteral("missing/scene"))));
    EXPECT_EQ(writer.m_imageOpen, 0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("missing/scene.bin"))));
}

TEST_F(CommandImageTest, APipeInTheImagesPlaceIsNotReplaced)
{
    const QString path = m_dir.filePath(QStringLiteral("scene.bin"));
    // A FIFO already sits at scene.bin. Its NodeState must come out unchanged while the write
    // returns false and m_imageOpen stays 0.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const SNodeState before = NodeState(path);
    CCommandImageWriter writer(m_model);
    EXPECT_FALSE(writer.WriteCommandImage(m_dir.filePath(QStringLiteral("scene"))));
    EXPECT_EQ(writer.m_imageOpen, 0);
    EXPECT_EQ(NodeState(path), before);
}

} // namespace
