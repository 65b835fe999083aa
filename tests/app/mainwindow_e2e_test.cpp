// The whole tool against the processor simulator: the main window comes up connected, a
// fader drag reaches the processor as its frame, and Exit takes the link down with it.

#include "app/v6dialog.h"
#include "controls/custombutton.h"
#include "link/portenum.h"
#include "link/serialport.h"
#include "model/sharedglobals.h"
#include "platform/dialogtemplate.h"
#include "tests/sim/testsupport.h"
#include "tests/support/guiharness.h"
#include "tests/support/linktimes.h"

#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Fixture whose harness starts a simulated processor from a known device state, so each test can
// check the scene and version label the window takes from it.
class MainWindowEndToEnd : public ::testing::Test
{
protected:
    static GuiHarness::Options WithSimulator()
    {
        // Options with the built-in simulator switched on and its device state preset: scene 9 is
        // the scene the window must report after connecting, and this version value sets the
        // expected MCU label text.
        GuiHarness::Options options;
        options.simulator = true;
        sim::ProcessorState state;
        state.device.currentScene = 9;
        state.device.mcuVersion = 0x0102;
        options.processor = state;
        return options;
    }
};

TEST_F(MainWindowEndToEnd, TheWindowComesUpConnectedOnTheDevicesScene)
{
    GuiHarness harness(WithSimulator());
    ASSERT_TRUE(harness.StartConnected());
    CV6Dialog &window = harness.Window();
    // The window must have adopted the port the harness opened, not some other listed port.
    EXPECT_EQ(window.PortName(), harness.PortName());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(window.CurScene(), 9);
    // The scene comes from the device during the connect, so the window and the shared global both
    // carry the simulator's scene 9.
    EXPECT_EQ(g_selectedScene, 9);
    EXPECT_TRUE(GetDlgItem(&window, IDC_SAVE)->isEnabled());
    EXPECT_TRUE(GetDlgItem(&window, CV6Dialog::IDC_MCU_VERSION)->isVisible());
    EXPECT_EQ(GetWindowText(GetDlgItem(&window, CV6Dialog::IDC_MCU_VERSION)),
              QStringLiteral("MCU:V2.58"));
    // A clean connect must raise no prompt at all.
    EXPECT_TRUE(harness.Prompts().Asked().empty());
}

TEST_F(MainWindowEndToEnd, AFaderDragReachesTheProcessorAsItsFrame)
{
    GuiHarness harness(WithSimulator());
    ASSERT_TRUE(harness.StartConnected());
    // Clearing the log drops the connect traffic, so only frames sent after the drag are searched.
    harness.Simulator().ClearLog();

    harness.DragFader(IDC_MUSIC_SLIDER, 64);
    const sim::Bytes &expected = simtest::Vector("write_music_master_step64");
    // The frame may arrive anywhere among status polls, so any received frame may match; WaitFor
    // retries until it arrives or times out.
    ASSERT_TRUE(WaitFor([&] {
        const auto frames = harness.Frames();
        return std::any_of(frames.begin(), frames.end(),
                           [&](const sim::ReceivedFrame &f) { return f.bytes == expected; });
    }));
    // One fader, both music values.
    ASSERT_TRUE(WaitFor([&] {
        // The single music fader must set the left and right music masters to the same value.
        const sim::ProcessorState state = harness.Simulator().State();
        return state.current.masters[sim::MASTER_MUSIC_L].value == 160
               && state.current.masters[sim::MASTER_MUSIC_R].value == 160;
    }));
    // Zero discarded bytes means every byte the window sent parsed as part of a whole frame.
    EXPECT_EQ(harness.DiscardedBytes(), 0u);
}

// File > Connect from a window that started with no port: it never probes, it opens the port
// the listing chose (the last one flagged USB) and reads it all.
TEST_F(MainWindowEndToEnd, FileConnectOpensTheListedUsbPortWithoutAProbe)
{
    // A case says whether a second simulator's port is listed too, and whether it comes before the
    // harness's port, which then makes the harness's port the last USB entry and so the chosen
    // one.
    const struct
    {
        const char *name;
        bool other;      // a second processor's line is listed too
        bool otherFirst; // it is listed before the harness's, which is then the one chosen
    } cases[] = {
        {"one candidate", false, false},
        {"several, the chosen one last", true, true},
        {"several, the chosen one first", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GuiHarness harness(WithSimulator());
        sim::ProcessorState otherState;
        otherState.device.currentScene = 4;
        otherState.device.mcuVersion = 0x0103;
        // The second processor starts on scene 4 with another version value, so the window's scene
        // and MCU label show which port it opened.
        sim::ProcessorSimulator other(otherState);
        std::string error;
        ASSERT_TRUE(other.Start(&error)) << error;
        // The variable is cleared before Start so the window comes up with no port and g_connected
        // stays 0; it is set only afterwards, for File > Connect to read.
        qunsetenv(LUMO_EXTRA_PORTS);
        harness.Start();
        ASSERT_EQ(g_connected, 0);

        const QByteArray mine = QFile::encodeName(harness.PortName()) + ",usb";
        const QByteArray theirs = QByteArray::fromStdString(other.SlavePath()) + ",usb";
        QByteArray ports = mine;
        if (c.other)
            ports = c.otherFirst ? theirs + ":" + mine : mine + ":" + theirs;
        qputenv(LUMO_EXTRA_PORTS, ports);
        ASSERT_TRUE(harness.ClickMenu(ID_FILE_CONNECT));
        const bool chosenIsMine = !c.other || c.otherFirst;
        // The wait is bounded by the connect time plus the progress window's close time, with
        // margin.
        ASSERT_TRUE(WaitFor(
            [&] { return g_connected == 1 && harness.Window().ProgressWindow() == nullptr; },
            linktimes::WithMargin(linktimes::Connect() + linktimes::PROGRESS_CLOSE)));

        CV6Dialog &window = harness.Window();
        const QString chosen =
            chosenIsMine ? harness.PortName() : QString::fromStdString(other.SlavePath());
        EXPECT_EQ(window.PortName(), chosen);
        EXPECT_EQ(window.CurScene(), chosenIsMine ? 9 : 4);
        EXPECT_EQ(GetWindowText(GetDlgItem(&window, CV6Dialog::IDC_MCU_VERSION)),
                  chosenIsMine ? QStringLiteral("MCU:V2.58") : QStringLiteral("MCU:V2.59"));
        // The port not chosen heard nothing, not even a probe.
        const std::size_t heardByOther = other.ReceivedFrames().size();
        const std::size_t heardByMine = harness.Frames().size();
        // The port not chosen must have heard zero frames, so no probe reached it, while the
        // chosen port heard the read.
        EXPECT_EQ(chosenIsMine ? heardByOther : heardByMine, 0u);
        EXPECT_GT(chosenIsMine ? heardByMine : heardByOther, 0u);
        EXPECT_TRUE(harness.Prompts().Asked().empty());
        // Closes this case's window and second simulator before the next case builds its own.
        window.OnExit();
        other.Stop();
    }
}

TEST_F(MainWindowEndToEnd, ExitOrTheCloseBoxWithTheLinkUpLeavesNoThreadAndThePortClosed)
{
    struct SCase
    {
        const char *name;
        bool closeBox;
        // The dialog result each way of closing leaves: IDOK for Exit, IDCANCEL for the close box.
        int result;
    };
    for (const SCase &c : {SCase{"Exit", false, IDOK}, SCase{"close box", true, IDCANCEL}}) {
        SCOPED_TRACE(c.name);
        GuiHarness harness(WithSimulator());
        ASSERT_TRUE(harness.StartConnected());
        CV6Dialog &window = harness.Window();
        ASSERT_TRUE(window.ComThreads().HasReaderThread());
        // Thread count while the reader runs; after the close it must fall by at least one.
        const int connectedThreads = ThreadCount();

        if (c.closeBox)
            window.close();
        else
            ASSERT_TRUE(harness.ClickMenu(ID_FILE_EXIT));
        // The close may finish after the call returns, so the test waits until the window is
        // hidden.
        ASSERT_TRUE(WaitFor([&] { return !window.isVisible(); }));
        EXPECT_EQ(window.result(), c.result);
        // Either way of closing must take the link fully down: flags cleared, port closed, and no
        // reader or scan thread kept.
        EXPECT_EQ(g_connected, 0);
        EXPECT_EQ(g_portOpen, 0);
        EXPECT_FALSE(window.SerialPort().IsOpen());
        EXPECT_FALSE(window.ComThreads().HasReaderThread());
        EXPECT_FALSE(window.ComThreads().HasScanThread());
        // The reader is gone, not just let go.
        EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= connectedThreads - 1; }));
    }
}

} // namespace
