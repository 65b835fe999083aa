// The scene and file commands on the link half of the main window, against the processor
// simulator: what reaches the processor, what the user is asked and told.

#include "app/filecommands.h"
#include "app/firmwareloader.h"
#include "app/scenecommands.h"
#include "model/audioindata.h"
#include "platform/prompts.h"
#include "tests/support/linkhost.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using linktest::LinkHarness;
using namespace std::chrono_literals;

// Pairs a LinkHarness with a ScriptedResponder for prompts and a temporary folder for preset and
// archive files. SetUp fails the test at once if the folder could not be made.
class CommandFlowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        h.model->InitLinkGroups();
    }

    // Opens the port and pumps until g_connected reads 1. It then clears the simulator log, the
    // progress window and the recorded steps, so later checks see only what the command under test
    // causes. Call it before any check on received frames.
    void Connect()
    {
        h.Open();
        h.Drain();
        ASSERT_TRUE(WaitFor([] { return g_connected == 1; }));
        h.processor.ClearLog();
        // The sync's own window steps and progress window are not the command's.
        h.link->DeleteProgressWindow();
        h.link->steps.clear();
    }

    /// The device commands (class F9) of one kind the simulator received, by their byte 4.
    std::vector<int> McuCommands(std::uint8_t command) const
    {
        std::vector<int> values;
        // Frames of six bytes or fewer are skipped, so byte 4 always exists. Values keep the log's
        // order, so a command sent twice shows up twice.
        for (const sim::ReceivedFrame &f : h.processor.ReceivedFrames())
            if (f.bytes.size() > 5 && f.bytes[2] == 0xF9 && f.bytes[3] == command)
                values.push_back(f.bytes[4]);
        return values;
    }

    // Collects the ids of message boxes raised through m_prompts, in order. File dialogs and other
    // kinds of prompt are left out.
    std::vector<int> AskedMessages() const
    {
        std::vector<int> ids;
        for (const ScriptedResponder::Record &r : m_prompts.Asked())
            if (r.kind == ScriptedResponder::Kind::MessageBox)
                ids.push_back(r.message.messageId);
        return ids;
    }

    // Builds the preset text from image, encodes it as file bytes and writes it into the temporary
    // folder. Returns the full path for the scripted file dialog to answer with.
    QString WritePreset(const SSceneImage &image, const char *name = "scene.inarray")
    {
        QFile file(m_dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PresetTextToFileBytes(BuildPresetText(image)));
        return file.fileName();
    }

    LinkHarness h;
    // Answers for the next file dialog or message box are queued here before each command. Asked()
    // lists every prompt the command raised.
    ScriptedResponder m_prompts;
    QTemporaryDir m_dir;
};

TEST_F(CommandFlowsTest, SingleImportSendsTheSceneOnlyWhileConnected)
{
    SSceneImage image;
    CopySceneImage(image, g_sceneImage);
    image.in[IN_CH_MIC1].bands[3].gain = 26000; // +4 dB on microphone 1, band 2
    const QString path = WritePreset(image);

    // Offline: the model takes the values, nothing is queued.
    m_prompts.AnswerFileDialog(path);
    SingleImport(*h.link);
    // The 26000 written into the preset is read back by the model as gain index 280, even though
    // nothing is sent offline.
    EXPECT_EQ(h.model->GetInData(IN_CH_MIC1)->GetBand(2)->GetGainIndex(), 280);
    EXPECT_EQ(h.command.GetQueueCount(), 0);
    EXPECT_EQ(h.link->Count("link combos"), 1);
    EXPECT_EQ(h.link->Count("music tab"), 1);
    EXPECT_EQ(h.link->Count("ApplyMusicVolume 0"), 1);

    Connect();
    // The simulator starts with 25600 in that band, so 26000 after the drain can only come from
    // the import.
    ASSERT_EQ(h.processor.State().current.inputs[sim::INPUT_MIC1].bands[3].gain, 25600);
    m_prompts.AnswerFileDialog(path);
    SingleImport(*h.link);
    EXPECT_GT(h.command.GetQueueCount(), 0);
    h.Drain();
    EXPECT_EQ(h.processor.State().current.inputs[sim::INPUT_MIC1].bands[3].gain, 26000);
    EXPECT_TRUE(AskedMessages().empty());
}

TEST_F(CommandFlowsTest, RefusedPresetChangesAndSendsNothing)
{
    Connect();
    QFile file(m_dir.filePath(QStringLiteral("notes.inarray")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[MUSIC_DATA]\r\n1,2,3,4,\r\n"); // UTF-8 with CR LF: no preset
    file.close();
    SSceneImage before;
    CopySceneImage(before, g_sceneImage);

    m_prompts.AnswerFileDialog(file.fileName());
    m_prompts.AnswerMessageBox(IDOK);
    SingleImport(*h.link);
    // A file without a preset gets only the NotPreset message. The memcmp then shows g_sceneImage
    // unchanged byte for byte, and the music tab was not refreshed.
    EXPECT_EQ(AskedMessages(), std::vector<int>{int(ECommandMessage::NotPreset)});
    EXPECT_EQ(h.command.GetQueueCount(), 0);
    EXPECT_EQ(std::memcmp(&before, &g_sceneImage, sizeof before), 0);
    EXPECT_EQ(h.link->Count("music tab"), 0);
}

TEST_F(CommandFlowsTest, LockedImportAllWritesScenesSevenToSixteenAndSaysSo)
{
    const QString path = m_dir.filePath(QStringLiteral("all.Data"));
    ASSERT_TRUE(ExportArchiveFile(*h.model, path, true).done);
    Connect();

    const struct
    {
        const char *name;
        bool grant;
        std::vector<int> saved;
        std::vector<int> messages;
    } cases[] = {
        {"permission refused",
         false,
         {7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {int(ECommandMessage::ScenesSkipped)}},
        {"permission granted", true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {}},
    };
    // Each case locks scenes 1 to 6 again and clears the log. The callback given to ImportAll
    // stands in for the permission prompt and must run exactly once, setting g_mode1To6Unlocked
    // from the case. When refused, save command 0x05 reaches only slots 7 to 16 and ScenesSkipped
    // is shown. When granted, all sixteen slots are saved and no message appears.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        g_mode1To6Unlocked = 0;
        h.processor.ClearLog();
        // Each case answers through its own responder and reads only that responder's prompts.
        ScriptedResponder prompts;
        prompts.AnswerFileDialog(path);
        prompts.AnswerMessageBox(IDOK);
        int asked = 0;
        ImportAll(*h.link, [&] {
            ++asked;
            g_mode1To6Unlocked = c.grant ? 1 : 0;
        });
        EXPECT_EQ(asked, 1);
        h.Drain();
        EXPECT_EQ(McuCommands(0x05), c.saved);
        std::vector<int> messages;
        for (const auto &r : prompts.Asked())
            if (r.kind == ScriptedResponder::Kind::MessageBox)
                messages.push_back(r.message.messageId);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(CommandFlowsTest, ArchiveOfWrongSizeIsReportedAndNothingIsSent)
{
    Connect();
    QFile file(m_dir.filePath(QStringLiteral("short.Data")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1000 zero bytes is not the archive's size. ImportAll therefore reports NotArchive before it
    // would ask for permission (asked stays 0), and g_scenes matches the snapshot taken above.
    file.write(QByteArray(1000, '\0'));
    file.close();
    SSceneImage slots[SCENE_SLOT_COUNT];
    std::memcpy(slots, g_scenes, sizeof slots);
    int asked = 0;

    m_prompts.AnswerFileDialog(file.fileName());
    m_prompts.AnswerMessageBox(IDOK);
    ImportAll(*h.link, [&] { ++asked; });
    EXPECT_EQ(AskedMessages(), std::vector<int>{int(ECommandMessage::NotArchive)});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(h.command.GetQueueCount(), 0);
    EXPECT_EQ(std::memcmp(slots, g_scenes, sizeof slots), 0);
}

TEST_F(CommandFlowsTest, ConnectedExportAllSavesTheScenesReadAndClosesTheWindowOnCancel)
{
    // Scenes 11 and 15 get values the default state lacks, so finding both in g_scenes shows the
    // read ran through to the last scene.
    h.processor.UpdateState([](sim::ProcessorState &s) {
        s.scenes[11].inputs[0].bands[2].freq = 777;
        s.scenes[15].masters[sim::MASTER_MIC1].value = 50;
    });
    Connect();
    ExportAll(*h.link);
    EXPECT_TRUE(m_prompts.Asked().empty()); // nothing asked before the scenes are read
    h.Drain();
    // The read ends with exactly one WM_ALL_SCENES_READ posted to the host. The test then calls
    // AllScenesRead itself instead of dispatching that message.
    ASSERT_TRUE(WaitFor([&] {
        return std::count(h.host.others.begin(), h.host.others.end(), WM_ALL_SCENES_READ) == 1;
    }));
    EXPECT_EQ(g_scenes[11].in[0].bands[2].freq, 777);
    EXPECT_EQ(g_scenes[15].header.mic1_volume, 50); // the last scene included
    EXPECT_TRUE(m_prompts.Asked().empty());         // asked only once the window is told

    const QString path = m_dir.filePath(QStringLiteral("device"));
    m_prompts.AnswerFileDialog(path);
    AllScenesRead(*h.link);
    // After the save, g_exportAllMode is back at -1, the close timer is armed, and the file exists
    // with .Data appended and ARCHIVE_BYTES long.
    EXPECT_EQ(g_exportAllMode, -1);
    EXPECT_TRUE(IsTimerSet(&h.host, MAIN_TIMER_CLOSE_PROGRESS));
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".Data")).size(), ARCHIVE_BYTES);

    // Cancel: nothing saved, the window still closes on the timer.
    KillTimer(&h.host, MAIN_TIMER_CLOSE_PROGRESS);
    // An empty path answers the file dialog as a cancel.
    m_prompts.AnswerFileDialog(QString());
    AllScenesRead(*h.link);
    EXPECT_TRUE(IsTimerSet(&h.host, MAIN_TIMER_CLOSE_PROGRESS));
}

TEST_F(CommandFlowsTest, LockedScenesAreRefusedWhateverTheButtonShows)
{
    Connect();
    m_prompts.AnswerMessageBox(IDOK);
    // Slot 3 is among scenes 1 to 6, which are locked while g_mode1To6Unlocked is 0. SaveScene
    // returns false, shows ScenesLocked, and leaves no save request and no progress window. Slot 8
    // lies outside that range, so it goes ahead.
    EXPECT_FALSE(SaveScene(*h.link, 3));
    EXPECT_EQ(AskedMessages(), std::vector<int>{int(ECommandMessage::ScenesLocked)});
    EXPECT_EQ(h.model->GetSaveSceneChanged(), 0);
    EXPECT_EQ(h.link->ProgressWindow(), nullptr);

    EXPECT_TRUE(SaveScene(*h.link, 8));
    EXPECT_EQ(h.link->ProgressWindow()->GetMode(), PROGRESS_MODE_SAVE_SCENE);
    // Runs up to 20 pump steps until the save command appears in the simulator log.
    for (int i = 0; i < 20 && McuCommands(0x05).empty(); ++i)
        h.ActAndSettle();
    EXPECT_EQ(McuCommands(0x05), std::vector<int>{8});

    g_mode1To6Unlocked = 1;
    EXPECT_TRUE(SaveScene(*h.link, 3));
}

TEST_F(CommandFlowsTest, ResetFactoryOnlyWhenConfirmedAndConnected)
{
    Connect();
    h.model->SetSaveScene(9); // a request that the reset must not drop: it is no frame yet
    h.command.AddSendData(h.model->BuildPollFrame());
    // Cancel keeps the queued poll frame and does not select scene 0. OK below empties the queue,
    // requests scene 0 as a changed load, and opens a progress window with maximum 80.
    m_prompts.AnswerMessageBox(IDCANCEL);
    ResetFactory(*h.link);
    EXPECT_EQ(h.command.GetQueueCount(), 1);
    EXPECT_EQ(h.link->Count("scene entry 0"), 0);

    m_prompts.AnswerMessageBox(IDOK);
    g_selectedScene = 5;
    ResetFactory(*h.link);
    EXPECT_EQ(h.command.GetQueueCount(), 0);
    EXPECT_EQ(g_selectedScene, 0);
    EXPECT_EQ(h.model->GetLoadScene(), 0);
    EXPECT_EQ(h.model->GetLoadSceneChanged(), 1);
    EXPECT_EQ(h.link->Count("scene entry 0"), 1);
    EXPECT_EQ(h.link->ProgressWindow()->GetMaximum(), 80);
}

TEST_F(CommandFlowsTest, FirmwareLoaderFindsThePortFree)
{
    Connect();
    // The loader takes the port's lock the way another program would; it gets it only when
    // the tool has let the port go.
    const QString loader = m_dir.filePath(QLatin1String(FIRMWARE_LOADER_NAME));
    QFile script(loader);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes free or busy to ran.txt, depending on whether a non-waiting flock on the
    // port path succeeds. The path reaches it through LUMO_TEST_PORT.
    script.write("#!/bin/sh\nif flock -n \"$LUMO_TEST_PORT\" true; then r=free; else r=busy; fi\n"
                 "echo $r > \"$(dirname \"$0\")/ran.txt\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("LUMO_TEST_PORT", h.path.toLocal8Bit());

    UpdateFirmware(*h.link, loader);
    // UpdateFirmware drops the link before starting the loader, so g_connected is already 0 when
    // the call returns.
    EXPECT_EQ(g_connected, 0);
    QFile ran(m_dir.filePath(QStringLiteral("ran.txt")));
    ASSERT_TRUE(WaitFor([&] { return ran.exists() && ran.size() > 0; }, 10s));
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll(), "free\n");
    EXPECT_TRUE(m_prompts.Asked().empty());

    m_prompts.AnswerMessageBox(IDOK);
    // A loader path that does not exist raises exactly one message, LoaderMissing, and its text
    // ends with that path.
    UpdateFirmware(*h.link, m_dir.filePath(QStringLiteral("gone.exe")));
    ASSERT_EQ(m_prompts.Asked().size(), 1u);
    EXPECT_EQ(m_prompts.Asked()[0].message.messageId, int(ECommandMessage::LoaderMissing));
    // The message says where the path comes from, so the user knows what to set.
    EXPECT_TRUE(m_prompts.Asked()[0].message.text.contains(QStringLiteral("FirmwareLoader")));
    EXPECT_TRUE(m_prompts.Asked()[0].message.text.endsWith(QStringLiteral("gone.exe")));
}

} // namespace
