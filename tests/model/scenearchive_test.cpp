// The scene archive: CAudioData::Serialize over real files.

#include "model/audiodata.h"
#include "modelfixture.h"
#include "platform/archive.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class SceneArchive : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    QString Path(const char *name) const { return m_dir.filePath(name); }

    void Store(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        CArchive ar(&file, CArchive::store);
        m_model->Serialize(ar);
        ar.Close();
    }

    /// Loads a file; returns the archive error's cause, or -1 when it loaded.
    int Load(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        CArchive ar(&file, CArchive::load);
        try {
            m_model->Serialize(ar);
            ar.Close();
        } catch (const CArchiveException &e) {
            return e.GetCause();
        }
        return -1;
    }

    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static std::int32_t IntAt(const QByteArray &bytes, int index)
    {
        std::int32_t v = 0;
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | static_cast<unsigned char>(bytes[index * 4 + b]);
        return v;
    }

    static void SetIntAt(QByteArray &bytes, int index, std::int32_t v)
    {
        for (int b = 0; b < 4; ++b)
            bytes[index * 4 + b] = static_cast<char>((std::uint32_t(v) >> (8 * b)) & 0xFF);
    }

    static std::vector<SSceneImage> Slots() { return {std::begin(g_scenes), std::end(g_scenes)}; }

    static bool SlotsEqual(const std::vector<SSceneImage> &saved)
    {
        return std::memcmp(saved.data(), g_scenes, sizeof g_scenes) == 0;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SceneArchive, FactoryFileLayout)
{
    Store(Path("factory.Data"));
    const QByteArray bytes = ReadFile(Path("factory.Data"));
    ASSERT_EQ(bytes.size(), 72064);
    const QByteArray block = bytes.left(4504);
    for (int k = 1; k < 16; ++k)
        EXPECT_EQ(bytes.mid(4504 * k, 4504), block) << "block " << k;

    const std::vector<int> head = {100, 100, 100, 100, 100, 0, 100,   200, 0,   0,
                                   0,   1,   0,   0,   1,   1, 25600, 50,  100, 0};
    for (int i = 0; i < int(head.size()); ++i)
        EXPECT_EQ(IntAt(bytes, i), head[std::size_t(i)]) << "int " << i;
    EXPECT_EQ(IntAt(bytes, 95), 110) << "input 0 threshold in the processor's encoding";
}

TEST_F(SceneArchive, LoadThenStoreIsByteIdentical)
{
    Store(Path("a.Data"));
    QByteArray original = ReadFile(Path("a.Data"));
    // Distinct in-range values per slot, so a misplaced field shows.
    const SArchivedField *fields = ArchivedFields();
    for (int s = 0; s < 16; ++s) {
        for (int f = 0; f < ARCHIVE_FIELDS_PER_SCENE; ++f) {
            const std::int64_t span = std::int64_t(fields[f].max) - fields[f].min + 1;
            const std::int32_t v = fields[f].min + std::int32_t((s * 7919 + f * 31) % span);
            SetIntAt(original, s * ARCHIVE_FIELDS_PER_SCENE + f, v);
        }
    }
    WriteFile(Path("b.Data"), original);
    for (SSceneImage &slot : g_scenes) {
        slot.header.loudness = 77;
        slot.header.vbass_flag = 1;
    }

    ASSERT_EQ(Load(Path("b.Data")), -1);
    for (const SSceneImage &slot : g_scenes) {
        EXPECT_EQ(slot.header.loudness, 77);
        EXPECT_EQ(slot.header.vbass_flag, 1);
    }
    EXPECT_EQ(g_scenes[5].header.mic1_volume, IntAt(original, 5 * 1126 + 1));

    Store(Path("c.Data"));
    EXPECT_EQ(ReadFile(Path("c.Data")), original);
}

TEST_F(SceneArchive, WrongSizedFileFailsAndLeavesEverySlotUntouched)
{
    Store(Path("full.Data"));
    const QByteArray good = ReadFile(Path("full.Data"));
    for (SSceneImage &slot : g_scenes)
        slot.header.music_volume = 12;
    const std::vector<SSceneImage> before = Slots();

    struct Case
    {
        const char *name;
        QByteArray bytes;
        int cause;
    };
    const Case cases[] = {
        {"empty", QByteArray(), CArchiveException::END_OF_FILE},
        {"one block", good.left(4504), CArchiveException::END_OF_FILE},
        {"one byte short", good.left(72063), CArchiveException::END_OF_FILE},
        {"one byte long", good + QByteArray(1, '\0'), CArchiveException::WRONG_SIZE},
        {"two archives", good + good, CArchiveException::WRONG_SIZE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("bad.Data"), c.bytes);
        EXPECT_EQ(Load(Path("bad.Data")), c.cause);
        EXPECT_TRUE(SlotsEqual(before));
    }
}

TEST_F(SceneArchive, OutOfRangeValuesAreClampedOnLoad)
{
    Store(Path("base.Data"));
    QByteArray bytes = ReadFile(Path("base.Data"));
    struct Case
    {
        int index; // int within block 3
        std::int32_t onFile;
        std::int32_t loaded;
    };
    const Case cases[] = {
        {0, 5000, 2100},    // master
        {4, -3, 0},         // master
        {9, 7, 3},          // feedback mode
        {10, 12, 9},        // music source
        {14 + 2, 0, 23200}, // gain: index 0
        {14 + 2 + 6, 99999, 26800},
        {14 + 3, 5, 20}, // frequency
        {14 + 3 + 6, 30000, 20000},
        {14 + 4, 1, 40}, // Q index 4
        {14 + 4 + 6, 1 << 30, 12800},
        {95, 0, 110}, // input 0 threshold: 0 dB
        {95 + 85, 2000, 1070},
        {96, -5, 10},      // ratio
        {298, 250, 100},   // mic effect send
        {691, -1, 0},      // output delay
        {708, 9999, 2100}, // output volume
    };
    const int block = 3;
    for (const Case &c : cases)
        SetIntAt(bytes, block * ARCHIVE_FIELDS_PER_SCENE + c.index, c.onFile);
    WriteFile(Path("wild.Data"), bytes);

    ASSERT_EQ(Load(Path("wild.Data")), -1);
    const SArchivedField *fields = ArchivedFields();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetSceneField(g_scenes[block], fields[c.index].offset), c.loaded);
        EXPECT_EQ(GetSceneField(g_scenes[block + 1], fields[c.index].offset),
                  IntAt(bytes, c.index));
    }
}
