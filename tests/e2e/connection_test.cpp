// The connection end to end on real timers: the port listing finds the simulator through
// LUMO_EXTRA_PORTS (the machine's own ports are left out), the probe and the connect timer
// open it, the pump reads everything at its cadence, and changes, scene commands, faults and
// the end of the connection run as they would under the main window.

#include "globaldefinelib/volumesteps.h"
#include "link/readrequests.h"
#include "link/v6dialoglink.h"
#include "platform/suspendwatcher.h"
#include "tests/sim/testsupport.h"
#include "tests/support/linkhost.h"
#include "tests/support/linktimes.h"
#include "tests/support/portlistings.h"
#include "tests/support/pty.h"
#include "tests/support/withoutports.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace linktest;
using namespace linktimes;

class ConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override { SetSystemPortLister(NoSystemPorts); }
    void TearDown() override
    {
        qunsetenv(LUMO_EXTRA_PORTS);
        SetSystemPortLister(nullptr);
    }

    /// The listing will find these ports; the simulator's is flagged USB.
    static void ListPorts(const QStringList &others, const LinkHarness &h)
    {
        QStringList entries = others;
        entries.append(h.path + QStringLiteral(",usb"));
        qputenv(LUMO_EXTRA_PORTS, entries.join(QLatin1Char(':')).toLocal8Bit());
    }

    /// A port arrives, as the port watcher reports it.
    static void PortArrives(LinkHarness &h, const QString &port)
    {
        DEV_BROADCAST_PORT arrival;
        arrival.dbch_devicetype = DBT_DEVTYP_PORT;
        arrival.dbcp_name = port;
        h.DeviceChange(DBT_DEVICEARRIVAL, arrival);
    }

    /// Whether the link, offline now, lists the ports or opens one within `wait`.
    static bool ListsOrOpensWithin(const LinkHarness &h, std::chrono::milliseconds wait)
    {
        PortListings::Count();
        return WaitFor(
            [&] {
                return PortListings::Counted() > 0 || g_portOpen != 0
                       || IsTimerSet(&h.host, MAIN_TIMER_CONNECT)
                       || IsTimerSet(&h.host, MAIN_TIMER_PROBE);
            },
            wait);
    }

    /// Presses Connect as the user does and waits until the read-all has completed, which
    /// takes the link `needed`.
    static bool ConnectAndSync(LinkHarness &h, std::chrono::milliseconds needed = Connect())
    {
        h.ClickConnect();
        return WaitFor([] { return g_connected == 1; }, WithMargin(needed));
    }
};

std::vector<sim::Bytes> ReadAllFrames(CAudioData &model, EReadAllKind kind)
{
    std::vector<sim::Bytes> frames;
    for (const std::unique_ptr<CSendData> &f : BuildReadAllRequests(model, kind))
        frames.emplace_back(f->GetData(), f->GetData() + f->GetLength());
    return frames;
}

TEST_F(ConnectionTest, ProbePassesASilentPortConnectsReadsAllAtThePumpCadenceAndEndsClean)
{
    sim::ProcessorState state;
    state.device.currentScene = 12;
    state.device.mcuVersion = 0x0102;
    state.current.masters[sim::MASTER_MIC1].value = 100;
    LinkHarness h(state);
    ASSERT_TRUE(h.started);
    const int baseThreads = ThreadCount();
    Pty silent; // nobody answers on it, like a modem port with nothing behind it
    ASSERT_TRUE(silent.IsValid());
    ListPorts({silent.SlavePath()}, h);

    ASSERT_TRUE(ConnectAndSync(h, Connect(1)));
    EXPECT_EQ(h.link->PortName(), h.path);
    EXPECT_TRUE(h.link->ButtonIsGreen());

    // The simulator saw the probe, then the read-all once, a pump action apart each.
    std::vector<sim::ReceivedFrame> log = h.processor.ReceivedFrames();
    const std::vector<sim::Bytes> readAll = ReadAllFrames(*h.model, EReadAllKind::Full);
    ASSERT_GE(log.size(), readAll.size() + 1);
    EXPECT_EQ(log.front().bytes, simtest::Vector("request_poll"));
    const std::size_t first = log.size() - readAll.size();
    for (std::size_t i = 0; i < readAll.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[first + i].bytes, readAll[i]);
    }
    // One request per pump action of ten 8 ms ticks; a late tick only stretches this.
    EXPECT_GE(log.back().time - log[first].time, 46 * 70ms);
    EXPECT_EQ(g_sceneImage.header.mcu_version, 0x0102);
    EXPECT_EQ(g_selectedScene, 12);
    EXPECT_EQ(h.model->GetMic1Volume(), MicVolToStep(100));

    // The window goes two close ticks after the sync.
    EXPECT_TRUE(WaitFor([&h] { return ProgressWindows(h.host) == 0; }, WithMargin(PROGRESS_CLOSE)));

    // A live change goes out as its frame at the next pump action.
    h.processor.ClearLog();
    h.model->SetMic1Volume(40);
    EXPECT_TRUE(WaitFor(
        [&h] {
            for (const sim::ReceivedFrame &f : h.processor.ReceivedFrames())
                if (f.bytes == simtest::Vector("write_mic1_master_step40"))
                    return true;
            return false;
        },
        WithMargin(PUMP_ACTION)));

    // Connect again ends it, and nothing of the link is left running.
    h.ClickConnect();
    EXPECT_EQ(g_connected, 0);
    EXPECT_TRUE(h.link->ButtonIsRed());
    EXPECT_FALSE(IsTimerSet(&h.host, MAIN_TIMER_PUMP));
    EXPECT_FALSE(IsTimerSet(&h.host, MAIN_TIMER_CONNECT));
    EXPECT_EQ(h.command.GetQueueCount(), 0);
    EXPECT_EQ(ThreadCountSettledAt(baseThreads), baseThreads);
}

TEST_F(ConnectionTest, ASilentRequestKindIsResentAndTheReadAllCompletes)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    sim::Misbehaviour mis;
    mis.silent.push_back({{0xF5, 0x07, -1}, 2}); // the voice read, twice
    h.processor.SetMisbehaviour(mis);
    ListPorts({}, h);
    ASSERT_TRUE(ConnectAndSync(h, Connect() + 2 * READ_REPLY_WAIT));
    int voiceReads = 0;
    for (const sim::ReceivedFrame &f : h.processor.ReceivedFrames())
        voiceReads += f.bytes.size() > 3 && f.bytes[2] == 0xF5 && f.bytes[3] == 0x07;
    EXPECT_EQ(voiceReads, 3);
}

TEST_F(ConnectionTest, ARequestNeverAnsweredEndsTheConnectionAfterItsResends)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    sim::Misbehaviour mis;
    mis.silent.push_back({{0xF5, 0x07, -1}, -1});
    h.processor.SetMisbehaviour(mis);
    const int baseThreads = ThreadCount();
    ListPorts({}, h);
    h.ClickConnect();
    ASSERT_TRUE(WaitFor([] { return g_portOpen == 1; }, WithMargin(Connect() - READ_ALL)));
    // The voice read is the read-all's second request.
    ASSERT_TRUE(WaitFor([] { return g_portOpen == 0; }, WithMargin(PUMP_ACTION + UNANSWERED_READ)));
    EXPECT_EQ(g_connected, 0);
    EXPECT_TRUE(h.link->ButtonIsRed());
    EXPECT_EQ(h.link->Count("enable"), 1);
    EXPECT_EQ(ProgressWindows(h.host), 0);
    EXPECT_EQ(ThreadCountSettledAt(baseThreads), baseThreads);
}

TEST_F(ConnectionTest, AHangUpInTheMiddleOfTheReadAllEndsTheConnectionOnce)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    sim::Misbehaviour mis;
    mis.hangUpAfterFrames = 10;
    h.processor.SetMisbehaviour(mis);
    const int baseThreads = ThreadCount();
    ListPorts({}, h);
    h.ClickConnect();
    ASSERT_TRUE(WaitFor([] { return g_portOpen == 1; }, WithMargin(Connect() - READ_ALL)));
    ASSERT_TRUE(WaitFor([] { return g_portOpen == 0; }, WithMargin(READ_ALL)));
    EXPECT_EQ(g_connected, 0);
    EXPECT_EQ(h.link->Count("red"), 1);
    EXPECT_EQ(ProgressWindows(h.host), 0);
    EXPECT_EQ(h.command.GetQueueCount(), 0);
    // The simulator's own thread went with the line.
    EXPECT_FALSE(h.processor.IsRunning());
    EXPECT_EQ(ThreadCountSettledAt(baseThreads - 1), baseThreads - 1);
}

TEST_F(ConnectionTest, SuspendEndsTheConnectionAndConnectBringsItBackAfterResume)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    ListPorts({}, h);
    ASSERT_TRUE(ConnectAndSync(h));
    PostMessage(&h.host, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    ASSERT_TRUE(WaitFor([] { return g_connected == 0; }, WithMargin(PUMP_ACTION)));
    EXPECT_EQ(g_portOpen, 0);
    PostMessage(&h.host, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_connected, 0);
    h.processor.ClearLog();
    ASSERT_TRUE(ConnectAndSync(h));
    // The whole read-all again, from its first request; polls may follow it.
    const std::vector<sim::ReceivedFrame> log = h.processor.ReceivedFrames();
    const std::vector<sim::Bytes> readAll = ReadAllFrames(*h.model, EReadAllKind::Full);
    ASSERT_GE(log.size(), readAll.size());
    for (std::size_t i = 0; i < readAll.size(); ++i)
        EXPECT_EQ(log[i].bytes, readAll[i]) << i;
}

TEST_F(ConnectionTest, PortWatcherConnectsOnArrivalAndDisconnectsOnRemoval)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    ListPorts({}, h);
    // The watcher starts with the simulator's port gone from the listing.
    const QByteArray listed = qgetenv(LUMO_EXTRA_PORTS);
    qputenv(LUMO_EXTRA_PORTS, "");
    h.link->StartDeviceWatchers();
    qputenv(LUMO_EXTRA_PORTS, listed);
    ASSERT_TRUE(WaitFor([] { return g_connected == 1; }, WithMargin(WATCHER_PERIOD + Connect())));
    h.processor.Stop();
    ASSERT_TRUE(WaitFor([] { return g_connected == 0; }, WithMargin(WATCHER_PERIOD)));
    EXPECT_TRUE(h.link->ButtonIsRed());
}

/// Set in the mount namespace that WithOwnPseudoTerminals makes.
constexpr char OWN_PSEUDO_TERMINALS[] = "LUMO_OWN_PSEUDO_TERMINALS";

/// The command that runs `command` in a mount namespace with a set of pseudo-terminals of its
/// own (a devpts instance of its own, the multiplexer its own), whose numbers no other program
/// takes: a number let go is the next one handed out. None where the machine grants no mount
/// namespace (a container's seccomp profile refuses unshare); a trial too slow to tell has
/// failed the test then.
std::optional<QStringList> WithOwnPseudoTerminals(const QStringList &command)
{
    QStringList unshare{QStringLiteral("--mount")};
    if (::getuid() != 0)
        unshare.prepend(QStringLiteral("--map-root-user"));
    const QStringList prefix =
        unshare
        + QStringList{
            QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("mount -t devpts -o newinstance,ptmxmode=0666 lumo-ptys /dev/pts"
                           " && mount --bind /dev/pts/ptmx /dev/ptmx && exec \"$@\""),
            QStringLiteral("sh")};
    if (!UnshareGranted(prefix))
        return std::nullopt;
    return QStringList{QStringLiteral("unshare")} + prefix + command;
}

// The processor's line goes and a new one comes under the same pseudo-terminal number before
// the port watcher looks again: the node is the same by every identity but its change time.
// The port was just lost, so that is enough for it to count as plugged back. The test runs
// itself again with pseudo-terminals of its own, where the number is sure to come back.
TEST_F(ConnectionTest, APortLostAndBackUnderTheSameNumberIsConnectedAgain)
{
    if (!qEnvironmentVariableIsSet(OWN_PSEUDO_TERMINALS)) {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::optional<QStringList> command = WithOwnPseudoTerminals(
            {QCoreApplication::applicationFilePath(),
             QStringLiteral("--gtest_filter=%1.%2")
                 .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
        if (!command)
            GTEST_SKIP() << "no mount namespace here for a set of pseudo-terminals of its own";
        QProcess inner;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(OWN_PSEUDO_TERMINALS), QStringLiteral("1"));
        inner.setProcessEnvironment(environment);
        inner.setProcessChannelMode(QProcess::MergedChannels);
        inner.start(command->first(), command->mid(1));
        ASSERT_TRUE(inner.waitForFinished(-1));
        const QByteArray output = inner.readAll();
        EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
        return;
    }
    LinkHarness h;
    ASSERT_TRUE(h.started);
    ListPorts({}, h);
    ASSERT_TRUE(ConnectAndSync(h));
    struct stat before = {};
    ASSERT_EQ(::stat(h.path.toLocal8Bit().constData(), &before), 0);
    const std::string number = h.processor.SlavePath();

    // The port goes and comes back between two looks of the watcher: one started now looks a
    // period from now. Should the machine hold the test up past that look, it goes again.
    constexpr int ATTEMPTS = 3;
    for (int attempt = 1;; ++attempt) {
        h.link->StartDeviceWatchers();
        PortListings::Count();
        h.processor.Stop();
        h.model->SetMic1Volume(40); // written at the next pump action, which fails
        ASSERT_TRUE(WaitFor([] { return g_portOpen == 0; }, WithMargin(PUMP_ACTION)));
        // The number is free once the port's name lets it go.
        h.portLink.Cut();
        ASSERT_TRUE(h.processor.Start());
        ASSERT_EQ(h.processor.SlavePath(), number);
        ASSERT_TRUE(h.portLink.PointAt(number));
        if (PortListings::Counted() == 0)
            break;
        ASSERT_LT(attempt, ATTEMPTS) << "the watcher looked before the port came back each time";
        ASSERT_TRUE(ConnectAndSync(h));
    }
    struct stat after = {};
    ASSERT_EQ(::stat(h.path.toLocal8Bit().constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);

    ASSERT_TRUE(WaitFor([] { return PortListings::Counted() > 0; }, WithMargin(WATCHER_PERIOD)))
        << "the watcher never looked after the port came back";
    ASSERT_TRUE(WaitFor([] { return g_connected == 1; }, WithMargin(Connect())));
    EXPECT_TRUE(h.link->ButtonIsGreen());
}

/// A port that comes while an attempt to connect runs on lines that never answer, and how the
/// attempt ends.
struct SArrivalWhileBusy
{
    const char *name;
    /// The silent lines listed when Connect is pressed, and whether they are flagged USB: the
    /// listing then opens the last of them, else none (its open fails).
    int silentLines;
    bool usb;
    /// The attempt is where the processor's arrival is to come.
    bool (*busy)(const LinkHarness &h);
    /// Ends the attempt after the arrival; none: it ends by itself.
    void (*end)(LinkHarness &h);
    /// The arrival outlives the attempt: the ports are listed again and the processor connected.
    bool connects;
};

const SArrivalWhileBusy ARRIVALS_WHILE_BUSY[] = {
    {"OpenFails", 1, false,
     [](const LinkHarness &h) { return IsTimerSet(&h.host, MAIN_TIMER_CONNECT); }, nullptr, true},
    {"ProbeFindsNothing", 2, true,
     [](const LinkHarness &h) { return IsTimerSet(&h.host, MAIN_TIMER_PROBE) && g_portOpen == 1; },
     nullptr, true},
    // The machine goes to sleep: nothing is opened on its way down.
    {"SuspendWhileReading", 1, true,
     [](const LinkHarness &h) { return IsTimerSet(&h.host, MAIN_TIMER_PUMP); },
     [](LinkHarness &h) { SendMessage(&h.host, WM_POWERBROADCAST, PBT_APMSUSPEND, 0); }, false},
};

void PrintTo(const SArrivalWhileBusy &arrival, std::ostream *os)
{
    *os << arrival.name;
}

class ConnectionArrivalWhileBusy : public ConnectionTest,
                                   public ::testing::WithParamInterface<SArrivalWhileBusy>
{
};

TEST_P(ConnectionArrivalWhileBusy, IsListedAgainOnlyWhenTheAttemptFindsNoProcessor)
{
    const SArrivalWhileBusy &row = GetParam();
    LinkHarness h;
    ASSERT_TRUE(h.started);
    std::vector<std::unique_ptr<Pty>> silent;
    QStringList entries;
    for (int i = 0; i < row.silentLines; ++i) {
        silent.push_back(std::make_unique<Pty>());
        ASSERT_TRUE(silent.back()->IsValid());
        entries.append(silent.back()->SlavePath() + (row.usb ? QStringLiteral(",usb") : QString()));
    }
    qputenv(LUMO_EXTRA_PORTS, entries.join(QLatin1Char(':')).toLocal8Bit());
    h.ClickConnect();
    ASSERT_TRUE(WaitFor([&] { return row.busy(h); }, WithMargin(Connect())));

    ListPorts(entries, h);
    PortArrives(h, h.path);
    if (row.end != nullptr)
        row.end(h);

    if (row.connects) {
        EXPECT_TRUE(WaitFor([] { return g_connected == 1; },
                            WithMargin(UNANSWERED_READ + Connect(row.silentLines))));
        EXPECT_EQ(h.link->PortName(), h.path);
        return;
    }
    ASSERT_EQ(g_portOpen, 0);
    // Past the time the read would have timed out in.
    EXPECT_FALSE(ListsOrOpensWithin(h, UNANSWERED_READ + WATCHER_PERIOD));
    EXPECT_TRUE(h.link->ButtonIsRed());
}

INSTANTIATE_TEST_SUITE_P(, ConnectionArrivalWhileBusy, ::testing::ValuesIn(ARRIVALS_WHILE_BUSY),
                         [](const ::testing::TestParamInfo<SArrivalWhileBusy> &info) {
                             return std::string(info.param.name);
                         });

// A port that came while the processor's read-all ran is no news once the connection is up:
// the user who then goes offline stays offline.
TEST_F(ConnectionTest, APortThatCameWhileTheProcessorWasReadLeavesTheUserOfflineAfterDisconnect)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    ListPorts({}, h);
    h.ClickConnect();
    ASSERT_TRUE(WaitFor([&] { return IsTimerSet(&h.host, MAIN_TIMER_PUMP) && g_connected == 0; },
                        WithMargin(Connect())));
    const Pty other;
    ASSERT_TRUE(other.IsValid());
    ListPorts({other.SlavePath()}, h);
    PortArrives(h, other.SlavePath());
    ASSERT_TRUE(WaitFor([] { return g_connected == 1; }, WithMargin(READ_ALL)));

    h.ClickConnect();
    ASSERT_EQ(g_portOpen, 0);
    EXPECT_FALSE(ListsOrOpensWithin(h, UNANSWERED_READ + WATCHER_PERIOD));
    EXPECT_TRUE(h.link->ButtonIsRed());
}

int CountFrames(const LinkHarness &h, std::uint8_t frameClass, std::uint8_t command)
{
    int n = 0;
    for (const sim::ReceivedFrame &f : h.processor.ReceivedFrames())
        n += f.bytes.size() > 3 && f.bytes[2] == frameClass && f.bytes[3] == command;
    return n;
}

TEST_F(ConnectionTest, SceneLoadRightAfterTheSyncWaitsItsStepsThenReadsTheSceneBack)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    ListPorts({}, h);
    ASSERT_TRUE(ConnectAndSync(h));
    h.processor.ClearLog();
    // Within the two seconds in which the sync's close timer would take the window.
    h.model->SetLoadScene(5);
    h.link->StartSceneWait(ESceneWait::Load);
    ASSERT_TRUE(
        WaitFor([&h] { return h.link->Count("green") == 2; }, WithMargin(SCENE_LOAD + READ_ALL)));
    EXPECT_EQ(h.processor.State().device.currentScene, 5);
    EXPECT_EQ(CountFrames(h, 0xF9, 0x06), 1);
    EXPECT_EQ(CountFrames(h, 0xF5, 0x60), 2); // input and output mix of the short read-all
    EXPECT_EQ(CountFrames(h, 0xF9, 0xB9), 0); // no identify: a scene was selected
    EXPECT_TRUE(WaitFor([&h] { return ProgressWindows(h.host) == 0; }, WithMargin(PROGRESS_CLOSE)));
}

TEST_F(ConnectionTest, FactoryResetWaitsItsStepsThenReadsAllAndTakesTheDevicesScene)
{
    sim::ProcessorState state;
    state.device.currentScene = 14;
    LinkHarness h(state);
    ASSERT_TRUE(h.started);
    ListPorts({}, h);
    ASSERT_TRUE(ConnectAndSync(h));
    ASSERT_EQ(g_selectedScene, 14);
    h.processor.ClearLog();
    h.link->ClearQueue();
    g_selectedScene = 0;
    h.model->SetLoadScene(0);
    h.link->StartSceneWait(ESceneWait::Factory);
    ASSERT_TRUE(WaitFor([&h] { return h.link->Count("green") == 2; },
                        WithMargin(FACTORY_RESET + READ_ALL)));
    EXPECT_EQ(CountFrames(h, 0xF9, 0x07), 1);
    EXPECT_EQ(CountFrames(h, 0xF9, 0xB9), 1); // the full read-all
    EXPECT_EQ(g_selectedScene, h.processor.State().device.currentScene);
}

TEST_F(ConnectionTest, SceneSaveWaitsItsStepsKeepsPollingAndClosesTheWindow)
{
    LinkHarness h;
    ASSERT_TRUE(h.started);
    ListPorts({}, h);
    ASSERT_TRUE(ConnectAndSync(h));
    h.processor.ClearLog();
    h.model->SetSaveScene(9);
    h.link->StartSceneWait(ESceneWait::Save);
    ASSERT_TRUE(
        WaitFor([&h] { return h.link->ProgressWindow() == nullptr; }, WithMargin(SCENE_SAVE)));
    EXPECT_EQ(ProgressWindows(h.host), 0);
    EXPECT_EQ(g_connected, 1);
    EXPECT_EQ(h.link->Count("green"), 1);
    EXPECT_EQ(CountFrames(h, 0xF9, 0x05), 1);
    EXPECT_GT(CountFrames(h, 0xF9, 0x03), 10); // polls went on through the wait
}

} // namespace
