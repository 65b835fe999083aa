// The scene archive: CAudioData::Serialize over real files.

#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/filter.h"
#include "modelfixture.h"
#include "platform/archive.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Adds a temporary directory for archive files to the model fixture, so each test starts from the
// factory model with every global reset.
class SceneArchive : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Without a valid directory every Path would name nothing, so the test stops here.
        ASSERT_TRUE(m_dir.isValid());
    }

    QString Path(const char *name) const { return m_dir.filePath(name); }

    void Store(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        CArchive ar(&file, CArchive::store);
        m_model->Serialize(ar);
        // The archive is closed while the QFile it writes to still exists; file is destroyed only
        // on return.
        ar.Close();
    }

    /// Loads a file; returns the archive error's cause, or -1 when it loaded.
    int Load(const QString &path)
    {
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
        // returning void, and Load returns int.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        CArchive ar(&file, CArchive::load);
        // Load failures arrive as CArchiveException. Returning its cause lets tests compare it
        // with END_OF_FILE or WRONG_SIZE, while -1 marks a clean load.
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
        // EXPECT for the same reason as in Load, since this returns a QByteArray.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Reads the index-th 32-bit int as little-endian, building it from byte 3 down. Bytes 6E 00 00
    // 00 give 110.
    static std::int32_t IntAt(const QByteArray &bytes, int index)
    {
        std::int32_t v = 0;
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | static_cast<unsigned char>(bytes[index * 4 + b]);
        return v;
    }

    // Little-endian inverse of IntAt; it overwrites four existing bytes at index * 4.
    static void SetIntAt(QByteArray &bytes, int index, std::int32_t v)
    {
        for (int b = 0; b < 4; ++b)
            bytes[index * 4 + b] = static_cast<char>((std::uint32_t(v) >> (8 * b)) & 0xFF);
    }

    // Copies every slot so a later comparison can catch any write to any of them.
    static std::vector<SSceneImage> Slots() { return {std::begin(g_scenes), std::end(g_scenes)}; }

    static bool SlotsEqual(const std::vector<SSceneImage> &saved)
    {
        // Compares raw bytes of the whole array, so one changed field in one slot fails.
        return std::memcmp(saved.data(), g_scenes, sizeof g_scenes) == 0;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SceneArchive, FactoryFileLayout)
{
    // The stored file holds one block per scene slot. Each block is 1126 ints of 4 bytes, which is
    // 4504 bytes, and 16 blocks make 72064.
    Store(Path("factory.Data"));
    const QByteArray bytes = ReadFile(Path("factory.Data"));
    ASSERT_EQ(bytes.size(), 72064);
    const QByteArray block = bytes.left(4504);
    // Every slot holds the factory image, so each later block must equal block 0.
    for (int k = 1; k < 16; ++k)
        EXPECT_EQ(bytes.mid(4504 * k, 4504), block) << "block " << k;

    const std::vector<int> head = {100, 100, 100, 100, 100, 0, 100,   200, 0,   0,
                                   0,   1,   0,   0,   1,   1, 25600, 50,  100, 0};
    // The first 20 ints of block 0 are pinned to fixed values.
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
            // span is taken in 64 bits so that max - min + 1 cannot overflow for a field covering
            // all of int32.
            const std::int64_t span = std::int64_t(fields[f].max) - fields[f].min + 1;
            // The remainder keeps v in [min, max]. For a field with min 0 and max 100, slot 5 and
            // field 1 give (39595 + 31) % 101 = 34.
            const std::int32_t v = fields[f].min + std::int32_t((s * 7919 + f * 31) % span);
            SetIntAt(original, s * ARCHIVE_FIELDS_PER_SCENE + f, v);
        }
    }
    WriteFile(Path("b.Data"), original);
    // These header fields are set just before the load and must still read 77 and 1 afterwards, so
    // the load leaves them alone.
    for (SSceneImage &slot : g_scenes) {
        slot.header.loudness = 77;
        slot.header.vbass_flag = 1;
    }

    ASSERT_EQ(Load(Path("b.Data")), -1);
    for (const SSceneImage &slot : g_scenes) {
        EXPECT_EQ(slot.header.loudness, 77);
        EXPECT_EQ(slot.header.vbass_flag, 1);
    }
    // Field 1 of block 5 must land in slot 5's mic1_volume.
    EXPECT_EQ(g_scenes[5].header.mic1_volume, IntAt(original, 5 * 1126 + 1));

    Store(Path("c.Data"));
    // All written values were in range and the load keeps in-range values, so storing again
    // reproduces the edited file byte for byte.
    EXPECT_EQ(ReadFile(Path("c.Data")), original);
}

TEST_F(SceneArchive, WrongSizedFileFailsAndLeavesEverySlotUntouched)
{
    Store(Path("full.Data"));
    const QByteArray good = ReadFile(Path("full.Data"));
    // Marks every slot, so any write by a failing load would show against before.
    for (SSceneImage &slot : g_scenes)
        slot.header.music_volume = 12;
    const std::vector<SSceneImage> before = Slots();

    struct Case
    {
        const char *name;
        QByteArray bytes;
        int cause;
    };
    // Files shorter than 72064 bytes fail with END_OF_FILE, including an empty file and one
    // holding a complete first block. Longer files fail with WRONG_SIZE.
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
        // Even when whole blocks were readable, a failing load must leave every slot as it was.
        EXPECT_TRUE(SlotsEqual(before));
    }
}

namespace {

using I = SInChannelRecord;
using O = SOutChannelRecord;
// Byte offsets inside SSceneImage. MIC1 is the input record at index 2.
constexpr std::size_t IN0 = offsetof(SSceneImage, in);
constexpr std::size_t MIC1 = IN0 + 2 * sizeof(I);
constexpr std::size_t OUT0 = offsetof(SSceneImage, out);
constexpr std::size_t ECHO = offsetof(SSceneImage, echo);
constexpr std::size_t REVERB = offsetof(SSceneImage, reverb);

// Offset of a field in the record-th band, given the offset of a band array. For example,
// Band(IN0_BANDS, 2, TYPE) is IN0_BANDS + 2 * sizeof(SEqBandRecord) + TYPE.
constexpr std::size_t Band(std::size_t bands, int record, std::size_t field)
{
    return bands + std::size_t(record) * sizeof(SEqBandRecord) + field;
}

} // namespace

TEST_F(SceneArchive, LoadKeepsWhatTheModelTakesAndMendsTheRest)
{
    constexpr std::size_t TYPE = offsetof(SEqBandRecord, type);
    constexpr std::size_t IN0_BANDS = IN0 + offsetof(I, bands);
    constexpr std::size_t OUT0_BANDS = OUT0 + offsetof(O, bands);
    constexpr std::size_t ECHO_BANDS = ECHO + offsetof(SEchoRecord, bands);
    constexpr std::size_t REVERB_BANDS = REVERB + offsetof(SReverbRecord, bands);
    constexpr std::size_t XOVER = OUT0 + offsetof(O, xover);
    struct Case
    {
        const char *field;
        std::size_t offset;
        std::int32_t onFile;
        std::int32_t loaded;
    };
    // Each case writes onFile at one field of block 3 and expects loaded in slot 3 after the load.
    const Case cases[] = {
        // Every band type code the model takes comes back; any other code is the band's
        // factory type, never a shelf.
        {"band type 8", Band(IN0_BANDS, 1, TYPE), 8, 8},
        {"band type 3", Band(IN0_BANDS, 2, TYPE), 3, 3},
        {"band type 7", Band(OUT0_BANDS, 3, TYPE), 7, 7},
        {"band type 9", Band(IN0_BANDS, 4, TYPE), 9, EQ_CODE_PEAK},
        {"band type -1", Band(OUT0_BANDS, 5, TYPE), -1, EQ_CODE_PEAK},
        {"echo high-pass record type", Band(ECHO_BANDS, 0, TYPE), 1234, EQ_CODE_LOW_SHELF},
        {"reverb low-pass record type", Band(REVERB_BANDS, 4, TYPE), 9, EQ_CODE_HIGH_SHELF},
        // Other codes: out of range is the factory value too.
        {"music source", offsetof(SSceneHeader, music_source), 12, 0},
        {"feedback mode", offsetof(SSceneHeader, ffs_level), 7, 0},
        {"feedback frequency code", offsetof(SSceneHeader, ffs_fc), -1, 200},
        {"high-pass code", XOVER + offsetof(SXoverRecord, hp_code), 300, 1},
        {"low-pass code in range", XOVER + offsetof(SXoverRecord, lp_code), 34, 34},
        // Amounts: clamped to what the model and the pages take.
        {"master", offsetof(SSceneHeader, music_volume), 5000, 2100},
        {"master below", offsetof(SSceneHeader, dir_volume), -3, 0},
        {"band gain", Band(IN0_BANDS, 1, offsetof(SEqBandRecord, gain)), 0, 23200},
        {"band gain above", Band(IN0_BANDS, 2, offsetof(SEqBandRecord, gain)), 99999, 26800},
        {"band freq", Band(IN0_BANDS, 1, offsetof(SEqBandRecord, freq)), 5, 20},
        {"band freq above", Band(IN0_BANDS, 2, offsetof(SEqBandRecord, freq)), 30000, 20000},
        {"band q", Band(IN0_BANDS, 1, offsetof(SEqBandRecord, q)), 1, 40},
        {"band q above", Band(IN0_BANDS, 2, offsetof(SEqBandRecord, q)), 1 << 30, 12800},
        {"threshold 0 dB", IN0 + offsetof(I, drc_threshold), 0, 110},
        {"threshold", IN0 + sizeof(I) + offsetof(I, drc_threshold), 2000, 1070},
        {"ratio", IN0 + offsetof(I, drc_ratio), -5, 10},
        {"mic effect send", MIC1 + offsetof(I, mic_eff_volume), 250, 100},
        {"output delay", OUT0 + offsetof(O, delay_time), -1, 0},
        {"output volume", OUT0 + offsetof(O, volume), 9999, 2100},
        // The echo delay runs to 500 ms on a processor with the delay lock.
        {"echo delay 500", ECHO + offsetof(SEchoRecord, delay), 500, 500},
        {"echo delay", ECHO + offsetof(SEchoRecord, delay), 501, 500},
        // Fields only the processor fills keep whatever its replies carry.
        {"echo pre-delay", ECHO + offsetof(SEchoRecord, predelay), -20, -20},
        {"echo right delay percent", ECHO + offsetof(SEchoRecord, delay_r_pct), 200, 200},
        {"energy switch", OUT0 + offsetof(O, energy_switch), 2, 2},
        {"energy time", OUT0 + offsetof(O, energy_time), 20000, 20000},
        {"energy time above", OUT0 + sizeof(O) + offsetof(O, energy_time), 40000, 32767},
    };
    Store(Path("base.Data"));
    QByteArray bytes = ReadFile(Path("base.Data"));
    const SArchivedField *fields = ArchivedFields();
    // Maps a byte offset in SSceneImage to that field's index in each archive block, failing the
    // test if the field is not archived.
    const auto indexOf = [fields](std::size_t offset) {
        const SArchivedField *f =
            std::find_if(fields, fields + ARCHIVE_FIELDS_PER_SCENE,
                         [offset](const SArchivedField &a) { return a.offset == offset; });
        EXPECT_NE(f, fields + ARCHIVE_FIELDS_PER_SCENE) << "not archived: " << offset;
        return int(f - fields);
    };
    // Only block 3 is patched. Every stored block was identical, so each unpatched block still
    // equals block 0.
    const int block = 3;
    for (const Case &c : cases)
        SetIntAt(bytes, block * ARCHIVE_FIELDS_PER_SCENE + indexOf(c.offset), c.onFile);
    WriteFile(Path("wild.Data"), bytes);

    ASSERT_EQ(Load(Path("wild.Data")), -1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(GetSceneField(g_scenes[block], c.offset), c.loaded);
        // Slot 4 must hold block 0's unpatched value, so a patch spilling into a neighbouring slot
        // shows.
        EXPECT_EQ(GetSceneField(g_scenes[block + 1], c.offset), IntAt(bytes, indexOf(c.offset)));
    }

    // The kept type 8 reaches the model as 8, not as a shelf.
    CopySceneImage(g_sceneImage, g_scenes[block]);
    // LoadFromScene reads g_sceneImage, so slot 3 is copied there first.
    m_model->LoadFromScene(&g_sceneImage);
    EXPECT_EQ(m_model->GetInData(IN_CH_MUSIC_L)->GetBand(0)->GetType(), 8);
}
