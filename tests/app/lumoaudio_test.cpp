// The application object's start-up tables, and the program as a user starts it.

#include "app/lumoaudio.h"

#include "globaldefinelib/freqgrid.h"
#include "model/sharedglobals.h"
#include "sim/processorsimulator.h"
#include "testpaths.h"
#include "tests/support/portlink.h"
#include "tests/support/withoutports.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

TEST(LabelTables, SeventyEightEntriesEachAndTheActiveTableIsChineseAtStartUp)
{
    g_language = 3; // what a previous window may have left
    theApp.InitObjects();
    EXPECT_EQ(g_language, 0);
    for (int i = 0; i < PARAM_LABEL_COUNT; ++i) {
        EXPECT_EQ(g_paramLabelsZh[i].isEmpty(), i >= 78) << i;
        EXPECT_EQ(g_paramLabelsEn[i].isEmpty(), i >= 78) << i;
    }
    EXPECT_EQ(g_paramLabels, g_paramLabelsZh);
    EXPECT_EQ(g_paramLabels[35], QStringLiteral("从设备同步数据中..."));
    EXPECT_EQ(g_paramLabelsEn[35], QStringLiteral("synchronize from device..."));
    EXPECT_EQ(g_paramLabelsEn[0], QStringLiteral("   NG"));
    EXPECT_EQ(g_paramLabelsEn[48], QStringLiteral(">=84℃"));
    EXPECT_EQ(g_paramLabelsZh[23], QStringLiteral("确定要重置均衡?"));

    CLumoAudioApp::BuildLabelTables(1);
    EXPECT_EQ(g_paramLabels, g_paramLabelsEn);
    CLumoAudioApp::BuildLabelTables(0);
}

/// Standard error without the offscreen platform's notes on what it cannot do (it has no
/// window stack to raise a window in); a desktop platform prints no such line.
std::string WithoutOffscreenNotes(const QByteArray &output)
{
    std::string kept;
    for (const QByteArray &line : output.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("This plugin does not support "))
            kept += line.toStdString() + '\n';
    }
    return kept;
}

// The traces are for a developer who asks for them: a user's terminal stays empty through
// start-up, connection, the whole read-all, polling and an interrupt.
TEST(RealProgram, ARunConnectedToTheProcessorPrintsNothingWithoutLoggingRules)
{
    sim::ProcessorSimulator simulator;
    std::string error;
    ASSERT_TRUE(simulator.Start(&error)) << error;
    const PortLink port(simulator.SlavePath());
    ASSERT_TRUE(port.IsPointing());
    const std::optional<SCommand> command = WithoutMachinePorts(QStringLiteral(LUMO_PROGRAM));
    if (!command)
        GTEST_SKIP() << "no mount namespace to hide the machine's serial ports in";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A desktop session has its runtime folder (Qt warns without one); a test run may not.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("LUMO_EXTRA_PORTS"), port.Path() + QStringLiteral(",usb"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    program.start(command->program, command->arguments);
    ASSERT_TRUE(program.waitForStarted(30000));

    // The read-all is 47 requests; a few status polls follow once it is handled.
    constexpr std::size_t READ_ALL_AND_POLLS = 47 + 3;
    const bool connected = simulator.WaitForFrames(READ_ALL_AND_POLLS, std::chrono::seconds(60));
    program.terminate(); // SIGTERM: the window closes as its close box does
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_TRUE(connected) << simulator.ReceivedCount() << " frames received";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(WithoutOffscreenNotes(program.readAllStandardError()), "");
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
}

} // namespace
