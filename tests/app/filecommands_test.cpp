/*
 * Checks the file commands against real files in a temporary folder: preset text import and
 * export, and the whole-scene archive. Each test writes bytes, runs one import or export, and
 * checks the returned outcome (done, message, and the clamped and skipped counts) against the
 * global scene image or the scene slots. The PresetImages fixture supplies the Factory() and
 * ProcessorLike() scene images that the files are built from.
 */
#include "app/filecommands.h"

#include "model/audioindata.h"
#include "presetfixture.h"
#include "tests/support/specialfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileCommandsTest : public PresetImages
{
protected:
    // The base fixture is set up first. Every test needs the temporary folder.
    void SetUp() override
    {
        PresetImages::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_model.LoadFactoryDefaults();
    }

    QString Path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // The QFile is destroyed as the function returns. The bytes are therefore written and the file
    // closed before the caller passes the path on.
    QString WriteFile(const char *name, const QByteArray &bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }

    // The exact bytes the preset writer makes for the factory image. The export test expects the
    // file to equal them byte for byte.
    static QByteArray FactoryPresetBytes()
    {
        return PresetTextToFileBytes(BuildPresetText(Factory()));
    }

    // A byte comparison of a snapshot with all the scene slots. It catches a change to any field,
    // including fields the archive does not carry.
    static bool SlotsEqual(const SSceneImage (&a)[SCENE_SLOT_COUNT])
    {
        return std::memcmp(a, g_scenes, sizeof g_scenes) == 0;
    }

    QTemporaryDir m_dir;
    CAudioData m_model;
};

// Files that are no preset, or a damaged one: refused with its message and the scene left
// as it was, or read with what could be read and the user told what was limited or missing.
TEST_F(FileCommandsTest, HostilePresetsAreRefusedOrClampedWithOneMessage)
{
    const QByteArray good = FactoryPresetBytes();
    // Fails the case when the template text is not found. Without that, a changed template would
    // quietly run the unedited file.
    const auto edited = [&](const char *from, const char *to) {
        QString text = BuildPresetText(Factory());
        EXPECT_TRUE(text.contains(QLatin1String(from))) << from;
        text.replace(QLatin1String(from), QLatin1String(to));
        return PresetTextToFileBytes(text);
    };
    QByteArray crlf = good;
    // Each character is stored as two bytes, low first, so a newline is "\n" followed by "\0".
    // This turns every line end into CR LF, which the reader refuses.
    crlf.replace(QByteArray("\n\0", 2), QByteArray("\r\0\n\0", 4));

    const struct
    {
        const char *name;
        QByteArray bytes;
        bool done;
        std::optional<ECommandMessage> message;
        std::function<bool(const SSceneImage &)> check; // on the scene afterwards
    } cases[] = {
        {"the writer's own file", good, true, std::nullopt,
         [](const SSceneImage &s) { return s.header.music_volume == 100; }},
        {"empty", QByteArray(), false, ECommandMessage::NotPreset, nullptr},
        {"over 1 MiB", good.repeated(PRESET_MAX_FILE_BYTES / good.size() + 1), false,
         ECommandMessage::PresetTooLarge, nullptr},
        {"UTF-8", BuildPresetText(Factory()).toUtf8(), false, ECommandMessage::NotPreset, nullptr},
        {"CR LF line ends", crlf, false, ECommandMessage::NotPreset, nullptr},
        {"odd length: the last byte is dropped", good + QByteArray("\x01", 1), true, std::nullopt,
         [](const SSceneImage &s) { return s.header.music_volume == 100; }},
        {"cut in the middle", good.left(good.size() / 2 & ~1), true,
         ECommandMessage::PresetAdjusted,
         [](const SSceneImage &s) { return s.in[IN_CH_MUSIC_L].bands[1].freq == 50; }},
        {"out of range values", edited("100,240,100,0,\n", "999999,-5,1,12,\n"), true,
         ECommandMessage::PresetAdjusted,
         [](const SSceneImage &s) {
             const SEqBandRecord &b = s.in[IN_CH_MUSIC_L].bands[2];
             return b.freq == 20000 && b.gain == 23200 && b.q == 40 && b.type == 7;
         }},
        {"master step past the table", edited("40,0,///MUSIC_VOLUME", "65,0,///MUSIC_VOLUME"), true,
         ECommandMessage::PresetAdjusted,
         [](const SSceneImage &s) { return s.header.music_volume == 160; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the scene with 0x5A bytes and takes a copy. A refused import must leave every byte
        // as it was, and any partial write would show in the comparison.
        std::memset(&g_sceneImage, 0x5A, sizeof g_sceneImage);
        SSceneImage before;
        CopySceneImage(before, g_sceneImage);

        const SFileOutcome outcome = ImportPresetFile(WriteFile("in.inarray", c.bytes));
        EXPECT_EQ(outcome.done, c.done);
        EXPECT_EQ(outcome.message, c.message);
        if (!c.done) {
            EXPECT_EQ(std::memcmp(&before, &g_sceneImage, sizeof before), 0);
        }
        if (c.check) {
            EXPECT_TRUE(c.check(g_sceneImage));
        }
    }
}

TEST_F(FileCommandsTest, AdjustedPresetSaysHowMuchWasLimitedAndSkipped)
{
    QString text = BuildPresetText(Factory());
    // Puts one value out of range in the first music line and removes the total-volume section
    // header. That yields one clamped value and nine skipped lines.
    text.replace(QLatin1String("[MUSIC_DATA]\n50,240,"), QLatin1String("[MUSIC_DATA]\n50,999,"));
    text.remove(QLatin1String("[TOTAL_VOLUME_DATA]\n"));
    const SFileOutcome outcome =
        ImportPresetFile(WriteFile("adjusted.inarray", PresetTextToFileBytes(text)));
    EXPECT_EQ(outcome.clamped, 1);
    EXPECT_EQ(outcome.skipped, 9); // the nine total-volume lines
    EXPECT_EQ(OutcomeText(outcome, 1),
              "Preset imported: 1 values out of range were limited, 9 missing items were "
              "skipped.");
}

TEST_F(FileCommandsTest, PresetThatCannotBeOpenedIsReported)
{
    EXPECT_EQ(ImportPresetFile(Path("absent.inarray")).message, ECommandMessage::OpenFailed);
    // A missing file and a folder both report OpenFailed, not NotPreset.
    EXPECT_EQ(ImportPresetFile(m_dir.path()).message, ECommandMessage::OpenFailed);
}

TEST_F(FileCommandsTest, PresetExportWritesTheTextAndReplacesAnOldFile)
{
    CopySceneImage(g_sceneImage, Factory());
    // The old file is 100000 bytes. The exported file must equal the preset bytes exactly, so any
    // tail of the old content would fail the check.
    const QString path = WriteFile("out.inarray", QByteArray(100000, 'x'));
    const SFileOutcome outcome = ExportPresetFile(path);
    EXPECT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.message);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), FactoryPresetBytes());
}

TEST_F(FileCommandsTest, FailedExportsAreReported)
{
    const QString noFolder = Path("no/such/folder/file");
    EXPECT_EQ(ExportPresetFile(noFolder).message, ECommandMessage::SaveFailed);
    EXPECT_EQ(ExportArchiveFile(m_model, noFolder, false).message, ECommandMessage::SaveFailed);
    // A failed export must not create the file.
    EXPECT_FALSE(QFile::exists(noFolder));
}

// A save replaces nothing but a regular file: a pipe in an export's place, or a link to one,
// fails the export as a file that cannot be written does, and stays a pipe.
TEST_F(FileCommandsTest, ExportsOntoAPipeFailAndLeaveIt)
{
    const struct
    {
        const char *name;
        bool link;
        std::function<SFileOutcome(const QString &)> exportTo;
    } cases[] = {
        {"preset onto a pipe", false, ExportPresetFile},
        {"preset onto a link to a pipe", true, ExportPresetFile},
        {"archive onto a link to a pipe", true,
         [this](const QString &path) { return ExportArchiveFile(m_model, path, false); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        // A real pipe made with mkfifo. The relative link target "pipe" resolves inside the same
        // folder.
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString path = c.link ? dir.filePath(QStringLiteral("out")) : pipe;
        if (c.link) {
            ASSERT_EQ(::symlink("pipe", QFile::encodeName(path).constData()), 0);
        }
        const SNodeState pathBefore = NodeState(path);
        const SNodeState pipeBefore = NodeState(pipe);

        const SFileOutcome outcome = c.exportTo(path);
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, ECommandMessage::SaveFailed);
        EXPECT_EQ(NodeState(path), pathBefore);
        EXPECT_EQ(NodeState(pipe), pipeBefore);
        // QDir::System is needed so the pipe and the link are counted. Only the pipe, plus the
        // link when there is one, may remain.
        EXPECT_EQ(QDir(dir.path())
                      .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                      .size(),
                  c.link ? 2 : 1)
            << "no temporary file is left behind";
    }
}

TEST_F(FileCommandsTest, OfflineArchiveRoundTrip)
{
    CopySceneImage(g_sceneImage, ProcessorLike());
    const QString path = Path("all.Data");
    // The offline export leaves every slot equal to the current scene image, as the loop below
    // checks.
    ASSERT_TRUE(ExportArchiveFile(m_model, path, true).done);
    EXPECT_EQ(QFileInfo(path).size(), ARCHIVE_BYTES);
    for (const SSceneImage &slot : g_scenes)
        EXPECT_EQ(std::memcmp(&slot, &g_sceneImage, sizeof slot), 0);

    // Snapshot of the slots that were exported. The factory reload then changes the model before
    // the import.
    SSceneImage exported[SCENE_SLOT_COUNT];
    std::memcpy(exported, g_scenes, sizeof exported);
    m_model.LoadFactoryDefaults();
    const SFileOutcome outcome = ImportArchiveFile(m_model, path);
    EXPECT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.message);
    for (int s = 0; s < SCENE_SLOT_COUNT; ++s) {
        // Only the archived fields are compared, at their offsets. Fields the archive does not
        // carry can differ after the import.
        for (int f = 0; f < ARCHIVE_FIELDS_PER_SCENE; ++f) {
            const std::size_t at = ArchivedFields()[f].offset;
            ASSERT_EQ(GetSceneField(g_scenes[s], at), GetSceneField(exported[s], at)) << s;
        }
    }
}

TEST_F(FileCommandsTest, OfflineExportThatCannotOpenLeavesTheSlots)
{
    CopySceneImage(g_sceneImage, ProcessorLike());
    SSceneImage before[SCENE_SLOT_COUNT];
    std::memcpy(before, g_scenes, sizeof before);
    // A file that cannot be created means the export fails and every slot keeps its bytes.
    EXPECT_FALSE(ExportArchiveFile(m_model, Path("missing/all.Data"), true).done);
    EXPECT_TRUE(SlotsEqual(before));
}

TEST_F(FileCommandsTest, ArchiveOfAnyOtherSizeIsRefusedWithTheSlotsUntouched)
{
    const QByteArray whole(ARCHIVE_BYTES, '\0');
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"short", whole.left(ARCHIVE_BYTES - 4)},
        {"long", whole + QByteArray(4, '\0')},
    };
    SSceneImage before[SCENE_SLOT_COUNT];
    std::memcpy(before, g_scenes, sizeof before);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SFileOutcome outcome = ImportArchiveFile(m_model, WriteFile("bad.Data", c.bytes));
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, ECommandMessage::NotArchive);
        EXPECT_TRUE(SlotsEqual(before));
    }
    // A missing file reports OpenFailed, not NotArchive, so the open is checked before the size.
    EXPECT_EQ(ImportArchiveFile(m_model, Path("absent.Data")).message, ECommandMessage::OpenFailed);
}

TEST_F(FileCommandsTest, ArchiveValuesOutOfRangeAreClampedAndCounted)
{
    // All zeros: every field whose range starts above 0 is out of range.
    int expected = 0;
    for (int f = 0; f < ARCHIVE_FIELDS_PER_SCENE; ++f)
        expected += ArchivedFields()[f].min > 0 ? SCENE_SLOT_COUNT : 0;
    ASSERT_GT(expected, 0);
    const SFileOutcome outcome =
        ImportArchiveFile(m_model, WriteFile("zeros.Data", QByteArray(ARCHIVE_BYTES, '\0')));
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, ECommandMessage::ArchiveAdjusted);
    EXPECT_EQ(outcome.clamped, expected);
    // Slot 15 is the last one checked. Its zeroed frequency is raised to 20.
    EXPECT_EQ(g_scenes[15].in[IN_CH_MIC1].bands[1].freq, 20);
}

TEST(FileSuffix, TypedNameWithoutExtensionGetsTheDefault)
{
    // The suffix is added only when the file name has no extension. A dot in a folder name does
    // not count, and an empty path stays empty.
    EXPECT_EQ(WithDefaultSuffix(QStringLiteral("/tmp/a"), PRESET_SUFFIX), "/tmp/a.inarray");
    EXPECT_EQ(WithDefaultSuffix(QStringLiteral("/tmp/a.txt"), PRESET_SUFFIX), "/tmp/a.txt");
    EXPECT_EQ(WithDefaultSuffix(QStringLiteral("/tmp/x.y/a"), ARCHIVE_SUFFIX), "/tmp/x.y/a.Data");
    EXPECT_EQ(WithDefaultSuffix(QString(), ARCHIVE_SUFFIX), QString());
}

} // namespace
