// The File menu's commands on files that fight back: a full disk under an export, a named
// pipe or a device picked for an import. The real main window offscreen, answers through the
// scripted responder, real files.

#include "app/commandimage.h"
#include "app/commandtexts.h"
#include "app/filecommands.h"
#include "app/languages.h"
#include "app/v6dialog.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "tests/support/fullfolder.h"
#include "tests/support/guiharness.h"
#include "tests/support/specialfiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

/// A full tmpfs: room for the old file and little else.
constexpr int FULL_DISK_BYTES = 128 * 1024;

class HostileFilesEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_harness.Start();
        // A current scene that differs from every slot, so that a copy into them shows.
        CSceneImageLock lock;
        g_sceneImage.header.mic1_volume = 50;
    }

    std::vector<int> AskedMessages()
    {
        std::vector<int> ids;
        for (const ScriptedResponder::Record &r : m_harness.Prompts().Asked())
            if (r.kind == ScriptedResponder::Kind::MessageBox)
                ids.push_back(r.message.messageId);
        return ids;
    }

    /// Picks `path` in the command's file dialog and waits for the one message it shows.
    void RunCommand(int commandId, const QString &path)
    {
        m_harness.Prompts().AnswerFileDialog(path);
        m_harness.Prompts().AnswerMessageBox(IDOK);
        ASSERT_TRUE(m_harness.ClickMenu(commandId));
        ASSERT_TRUE(WaitFor([&] { return m_harness.Prompts().ScriptDone(); }, 20s));
    }

    static QByteArray ReadAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    GuiHarness m_harness;
};

// The old file stays byte for byte, the user hears "save failed", and an offline Export All
// leaves the 16 scenes in memory as they were.
TEST_F(HostileFilesEndToEnd, ExportsOntoAFullDiskFailAndKeepTheOldFile)
{
    const struct
    {
        const char *name;
        int command;
        const char *file;
    } cases[] = {
        {"Single Export", ID_FILE_SINGLE_EXPORT, "scene.inarray"},
        {"offline Export All", ID_FILE_EXPORT_ALL, "all.Data"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FullFolder disk(FULL_DISK_BYTES);
        if (!disk.IsReady())
            GTEST_SKIP() << disk.Error().toStdString();
        const QString path = disk.FilePath(QLatin1String(c.file));
        const QByteArray old(4096, 'o');
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(old), old.size());
        }
        disk.Fill();
        auto slotsBefore = std::make_unique<SSceneImage[]>(SCENE_SLOT_COUNT);
        for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot)
            CopySceneImage(slotsBefore[slot], g_scenes[slot]);

        const std::size_t asked = AskedMessages().size();
        RunCommand(c.command, path);
        const std::vector<int> messages = AskedMessages();
        ASSERT_EQ(messages.size(), asked + 1);
        EXPECT_EQ(messages.back(), int(ECommandMessage::SaveFailed));
        EXPECT_EQ(ReadAll(path), old);
        CSceneImageLock lock;
        for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot)
            EXPECT_EQ(std::memcmp(&slotsBefore[slot], &g_scenes[slot], sizeof(SSceneImage)), 0)
                << "slot " << slot + 1;
    }
}

TEST_F(HostileFilesEndToEnd, CommandImageOntoAFullDiskFailsAndKeepsTheOldFile)
{
    FullFolder disk(FULL_DISK_BYTES);
    if (!disk.IsReady())
        GTEST_SKIP() << disk.Error().toStdString();
    const QString path = disk.FilePath(QStringLiteral("scene.bin"));
    const QByteArray old(100, 'o');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    disk.Fill();
    CCommandImageWriter writer(m_harness.Window().AudioData());
    EXPECT_FALSE(writer.WriteCommandImage(disk.FilePath(QStringLiteral("scene"))));
    EXPECT_EQ(ReadAll(path), old);
}

// Opening a named pipe for reading waits for a writer: the window would freeze. Whatever is
// not a regular file is refused as a file that cannot be opened, and never opened.
TEST_F(HostileFilesEndToEnd, ImportsRefuseAPipeOrADeviceWithoutOpeningIt)
{
    const QString fifo = m_harness.Folder().FilePath(QStringLiteral("pipe.inarray"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const PipeReleaser releaser(fifo);
    const struct
    {
        const char *name;
        int command;
        QString path;
    } cases[] = {
        {"Single Import of a pipe", ID_FILE_SINGLE_IMPORT, fifo},
        {"Import All of a pipe", ID_FILE_IMPORT_ALL, fifo},
        {"Single Import of a device", ID_FILE_SINGLE_IMPORT, QStringLiteral("/dev/null")},
        {"Import All of a device", ID_FILE_IMPORT_ALL, QStringLiteral("/dev/zero")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t asked = AskedMessages().size();
        RunCommand(c.command, c.path);
        const std::vector<int> messages = AskedMessages();
        ASSERT_EQ(messages.size(), asked + 1);
        EXPECT_EQ(messages.back(), int(ECommandMessage::OpenFailed));
    }
}

} // namespace
