// The whole tool against a processor that misbehaves or goes away: the real main window
// offscreen, the simulator on a pseudo-terminal, the port watcher on its own timer.

#include "app/commandtexts.h"
#include "app/filecommands.h"
#include "app/languages.h"
#include "app/v6dialog.h"
#include "controls/custombutton.h"
#include "controls/slider.h"
#include "link/command.h"
#include "link/portenum.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/dialogtemplate.h"
#include "platform/messages.h"
#include "sim/protocol.h"
#include "tests/support/guiharness.h"
#include "tests/support/linktimes.h"
#include "tests/support/nodechanges.h"
#include "tests/support/portlink.h"
#include "tests/support/portlistings.h"
#include "tests/support/pty.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <optional>
#include <set>

#include <fcntl.h>
#include <linux/capability.h>
#include <stdlib.h> // ptsname
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace linktimes;

class LinkFaultsEndToEnd : public ::testing::Test
{
protected:
    static GuiHarness::Options WithSimulator()
    {
        GuiHarness::Options options;
        options.simulator = true;
        return options;
    }

    CV6Dialog &Window() const { return m_harness->Window(); }

    COLORREF ConnectColor() const
    {
        return qobject_cast<CCustomButton *>(GetDlgItem(&Window(), CV6Dialog::IDC_BTN_CONNECT))
            ->GetFaceColor();
    }

    /// The link is down as the user sees it: Connect red, no progress window, the window
    /// enabled, nothing left in the queue.
    bool CleanlyDown() const
    {
        CSceneImageLock lock;
        return g_connected == 0 && g_portOpen == 0 && Window().ProgressWindow() == nullptr
               && Window().isEnabled() && ConnectColor() == CONNECT_COLOR_DOWN
               && Window().QueueCount() == 0;
    }

    std::size_t Received(std::uint8_t frameClass, std::uint8_t command) const
    {
        const auto frames = m_harness->Frames();
        return std::size_t(std::count_if(frames.begin(), frames.end(), [&](const auto &f) {
            return f.bytes.size() > 4 && f.bytes[2] == frameClass && f.bytes[3] == command;
        }));
    }

    /// Starts connected to the simulator with another adapter's name listed before or after
    /// the processor's, then unplugs the processor: the tool is cleanly down.
    void StartThenUnplug(const PortLink &otherPort, bool processorFirst)
    {
        m_harness = std::make_unique<GuiHarness>(WithSimulator());
        const QByteArray processorEntry = QFile::encodeName(m_harness->PortName()) + ",usb";
        const QByteArray otherEntry = QFile::encodeName(otherPort.Path()) + ",usb";
        qputenv(LUMO_EXTRA_PORTS, processorFirst ? processorEntry + ':' + otherEntry
                                                 : otherEntry + ':' + processorEntry);
        ASSERT_TRUE(m_harness->StartConnected());
        m_harness->UnplugSimulator();
        ASSERT_TRUE(WaitFor([&] { return CleanlyDown(); }, WithMargin(WATCHER_PERIOD)));
    }

    /// The tool leaves the idle state: a probe, an open under way or done, the window disabled.
    bool Connecting() const
    {
        return IsTimerSet(&Window(), MAIN_TIMER_CONNECT) || IsTimerSet(&Window(), MAIN_TIMER_PROBE)
               || g_portOpen != 0 || !Window().isEnabled();
    }

    /// Makes `change` to the port's node and waits until the port watcher has seen it and
    /// listed the ports; false when it never did.
    bool ChangePortNode(const SNodeChange &change) const
    {
        const QByteArray port = QByteArray::fromStdString(m_harness->Simulator().SlavePath());
        struct stat node = {};
        const int listed = PortListings::Counted();
        if (::stat(port.constData(), &node) != 0 || change.change(port.constData(), node) != 0)
            return false;
        return WaitFor([&] { return PortListings::Counted() > listed; },
                       WithMargin(WATCHER_PERIOD));
    }

    std::unique_ptr<GuiHarness> m_harness;
};

sim::Misbehaviour EveryChecksumBad()
{
    sim::Misbehaviour m;
    m.corruptChecksums = INT_MAX;
    return m;
}

// Every answer is rewritten at once, but each rewrite spends an action of the frame's wait:
// the link ends as it would with a silent processor (at most 47 actions for a read request,
// 65 for a status poll), instead of rewriting for ever.
TEST_F(LinkFaultsEndToEnd, RepliesThatAllFailTheChecksumEndTheLinkWithinItsTimeOuts)
{
    m_harness = std::make_unique<GuiHarness>(WithSimulator());
    m_harness->Simulator().SetMisbehaviour(EveryChecksumBad());
    m_harness->Start();
    ASSERT_TRUE(WaitFor([&] { return Received(sim::CLASS_DSP_READ, sim::BLOCK_VBASS) > 0; },
                        WithMargin(Connect() + UNANSWERED_READ)));
    ASSERT_TRUE(WaitFor([&] { return CleanlyDown(); }, WithMargin(UNANSWERED_READ)));
    // The optional virtual-bass read leaves after its one wait, rewrites included.
    EXPECT_LE(Received(sim::CLASS_DSP_READ, sim::BLOCK_VBASS), 12u);
}

TEST_F(LinkFaultsEndToEnd, StatusPollsThatAllFailTheChecksumEndTheConnection)
{
    m_harness = std::make_unique<GuiHarness>(WithSimulator());
    ASSERT_TRUE(m_harness->StartConnected());
    ASSERT_EQ(ConnectColor(), CONNECT_COLOR_UP);
    m_harness->Simulator().SetMisbehaviour(EveryChecksumBad());
    m_harness->Simulator().ClearLog();

    ASSERT_TRUE(WaitFor([&] { return CleanlyDown(); }, WithMargin(UNANSWERED_POLL)));
    // Three writes and their waits, each action a rewrite.
    EXPECT_LE(Received(sim::CLASS_MCU, sim::MCU_POLL), 66u);
}

// Unplugged and plugged back before the port watcher looks again: the port has the same
// name, but its node is new, and the tool connects to it as it would after a slow replug.
// The port is a link re-pointed at the new line, as udev re-points /dev/serial/by-id.
TEST_F(LinkFaultsEndToEnd, AProcessorPluggedBackWithinTheWatchersPeriodIsConnectedAgain)
{
    m_harness = std::make_unique<GuiHarness>(WithSimulator());
    ASSERT_TRUE(m_harness->StartConnected());

    m_harness->UnplugSimulator();
    ASSERT_TRUE(WaitFor([] { return g_portOpen == 0; }, WithMargin(WATCHER_PERIOD)));
    m_harness->PlugSimulatorBack();

    ASSERT_TRUE(WaitFor(
        [&] {
            return g_connected == 1 && Window().ProgressWindow() == nullptr
                   && Received(sim::CLASS_DSP_READ, sim::BLOCK_VOLUME) > 0;
        },
        WithMargin(WATCHER_PERIOD + Connect())));
    EXPECT_EQ(ConnectColor(), CONNECT_COLOR_UP);
}

// The processor goes away in the middle of an Import All: the user hears which scenes did
// not reach it, as an interrupted Export All says so, and only those.
TEST_F(LinkFaultsEndToEnd, ImportAllCutShortByAnUnplugNamesTheScenesNotWritten)
{
    m_harness = std::make_unique<GuiHarness>(WithSimulator());
    ASSERT_TRUE(m_harness->StartConnected());
    const QString path = m_harness->Folder().FilePath(QStringLiteral("all.Data"));
    ASSERT_TRUE(ExportArchiveFile(Window().AudioData(), path, true).done);
    g_mode1To6Unlocked = 1; // all 16 scenes, no permission asked
    m_harness->Simulator().ClearLog();

    ScriptedResponder &prompts = m_harness->Prompts();
    prompts.AnswerFileDialog(path);
    prompts.AnswerMessageBox(IDOK);
    ASSERT_TRUE(m_harness->ClickMenu(ID_FILE_IMPORT_ALL));
    const auto savedScenes = [&] {
        std::set<int> saved;
        for (const sim::ReceivedFrame &f : m_harness->Frames())
            if (f.bytes.size() > 5 && f.bytes[2] == sim::CLASS_MCU
                && f.bytes[3] == sim::MCU_SAVE_SCENE)
                saved.insert(f.bytes[4]);
        return saved;
    };
    ASSERT_TRUE(
        WaitFor([&] { return savedScenes().count(3) == 1; }, WithMargin(3 * IMPORTED_SCENE)));
    m_harness->Simulator().HangUp();

    ASSERT_TRUE(WaitFor([&] { return prompts.ScriptDone(); }, WithMargin(WATCHER_PERIOD)));
    ASSERT_TRUE(WaitFor([&] { return CleanlyDown(); }, WithMargin(WATCHER_PERIOD)));
    const std::vector<ScriptedResponder::Record> asked = prompts.Asked();
    ASSERT_FALSE(asked.empty());
    const MessageBoxRequest &told = asked.back().message;
    EXPECT_EQ(told.messageId, int(ECommandMessage::ImportAborted));
    const std::set<int> saved = savedScenes();
    QStringList notWritten;
    for (int scene = 1; scene <= 16; ++scene)
        if (saved.count(scene) == 0)
            notWritten << QString::number(scene);
    ASSERT_FALSE(notWritten.isEmpty());
    EXPECT_EQ(told.text, CommandMessage(ECommandMessage::ImportAborted, told.language)
                             + notWritten.join(QStringLiteral(", ")));
    EXPECT_EQ(prompts.Unexpected(), 0);
}

// udev re-applying its rules changes the port node's mode and times while the adapter never
// left (a package install does): the port watcher sees the node changed, but the tool keeps
// its link, an Import All under way reaches every scene and nothing is read again.
TEST_F(LinkFaultsEndToEnd, AChmodAndATouchOfThePortNeitherCutAnImportAllNorReconnect)
{
    m_harness = std::make_unique<GuiHarness>(WithSimulator());
    ASSERT_TRUE(m_harness->StartConnected());
    const QByteArray port = QByteArray::fromStdString(m_harness->Simulator().SlavePath());
    const QString archive = m_harness->Folder().FilePath(QStringLiteral("all.Data"));
    ASSERT_TRUE(ExportArchiveFile(Window().AudioData(), archive, true).done);
    g_mode1To6Unlocked = 1; // all 16 scenes, no permission asked
    const auto saved = [&](int scene) {
        const auto frames = m_harness->Frames();
        return std::any_of(frames.begin(), frames.end(), [scene](const sim::ReceivedFrame &f) {
            return f.bytes.size() > 5 && f.bytes[2] == sim::CLASS_MCU
                   && f.bytes[3] == sim::MCU_SAVE_SCENE && f.bytes[4] == scene;
        });
    };

    m_harness->Prompts().AnswerFileDialog(archive);
    ASSERT_TRUE(m_harness->ClickMenu(ID_FILE_IMPORT_ALL));
    // A scene takes about a second, the watcher's period: each change is seen on its own.
    ASSERT_TRUE(WaitFor([&] { return saved(1); }, 20s));
    struct stat before = {};
    ASSERT_EQ(::stat(port.constData(), &before), 0);
    ASSERT_EQ(::chmod(port.constData(), (before.st_mode & 07777) ^ S_IROTH), 0);
    ASSERT_TRUE(WaitFor([&] { return saved(4) || g_connected == 0; }, 20s));
    ASSERT_EQ(g_connected, 1) << "the chmod ended the link";
    ASSERT_EQ(::utimensat(AT_FDCWD, port.constData(), nullptr, 0), 0);

    // Twelve scenes of about a second each; a busy machine under AddressSanitizer takes
    // several times that.
    ASSERT_TRUE(WaitFor([&] { return saved(16) || g_connected == 0; }, 120s));
    // The import's end loads scene 1 and reads it back, on the same connection.
    EXPECT_TRUE(WaitFor([&] { return Window().ProgressWindow() == nullptr; }, 20s));
    EXPECT_EQ(g_connected, 1);
    for (int scene = 1; scene <= 16; ++scene)
        EXPECT_TRUE(saved(scene)) << scene;
    EXPECT_EQ(Received(sim::CLASS_MCU, sim::MCU_IDENTIFY), 1u); // the one read-all in full
    EXPECT_EQ(m_harness->Prompts().Asked().size(), 1u);         // the file dialog, no notice
    EXPECT_EQ(m_harness->Prompts().Unexpected(), 0);
}

/// A way the connected tool goes offline while the port's node stays where it was.
struct SOffline
{
    const char *name;
    /// Takes the connected tool offline; false when it did not go down.
    bool (*goOffline)(GuiHarness &harness);
    /// The tool lost the port: the port watcher then looks at it once more, at once.
    bool lost;
};

bool LinkEnds()
{
    return WaitFor([] { return g_portOpen == 0; }, WithMargin(WATCHER_PERIOD));
}

/// Runs `request` on a descriptor of the simulator's line of the test's own, which root opens
/// past the tool's exclusive flag.
bool OnTheLine(const GuiHarness &harness, unsigned long request, int argument = 0)
{
    const int fd =
        ::open(harness.Simulator().SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const bool done = fd >= 0 && ::ioctl(fd, request, argument) == 0;
    if (fd >= 0)
        ::close(fd);
    return done;
}

constexpr SOffline OFFLINE_WAYS[] = {
    {"ConnectClicked",
     [](GuiHarness &h) {
         h.ClickControl(CV6Dialog::IDC_BTN_CONNECT);
         return g_portOpen == 0;
     },
     false},
    {"PollsUnanswered",
     [](GuiHarness &h) {
         sim::Misbehaviour silentPolls;
         silentPolls.silent.push_back({{sim::CLASS_MCU, sim::MCU_POLL}, -1});
         h.Simulator().SetMisbehaviour(silentPolls);
         return WaitFor([] { return g_portOpen == 0; }, WithMargin(UNANSWERED_POLL));
     },
     false},
    // The kernel hangs up every opening of the line; its node and its far end stay. The tool's
    // close of a hung-up line cannot take back its exclusive flag: a real line's last close
    // does.
    {"LineHungUp",
     [](GuiHarness &h) {
         return OnTheLine(h, TIOCVHANGUP) && LinkEnds() && OnTheLine(h, TIOCNXCL);
     },
     true},
    // The far end takes no more bytes, as a processor that stopped reading: the tool's next
    // write times out. Then the line flows again.
    {"WriteFailed",
     [](GuiHarness &h) {
         return OnTheLine(h, TCXONC, TCOOFF) && LinkEnds() && OnTheLine(h, TCXONC, TCOON);
     },
     true},
};

void PrintTo(const SOffline &way, std::ostream *os)
{
    *os << way.name;
}

class LinkFaultsOffline : public LinkFaultsEndToEnd, public ::testing::WithParamInterface<SOffline>
{
};

// Offline with an edit made offline, a second and more after the link went down: a package
// reloading the udev rules changes the port's mode, owner and times. The processor never left,
// so nothing is news: the tool stays offline, writes nothing, and the edit stays for the user
// to send or drop.
TEST_P(LinkFaultsOffline, AChmodTouchOrChownOfThePortNeitherConnectsNorWritesAndTheEditStays)
{
    m_harness = std::make_unique<GuiHarness>(WithSimulator());
    ASSERT_TRUE(m_harness->StartConnected());
    PortListings::Count();
    ASSERT_TRUE(GetParam().goOffline(*m_harness));
    ASSERT_TRUE(WaitFor([&] { return CleanlyDown(); }, WithMargin(WATCHER_PERIOD)));
    if (GetParam().lost) {
        ASSERT_TRUE(WaitFor([] { return PortListings::Counted() > 0; }, WithMargin(WATCHER_PERIOD)))
            << "the port watcher never looked after the loss";
    }
    const int shown = Window().MasterSlider(STRIP_MUSIC)->value();
    const int edited = shown >= 2 ? shown - 2 : shown + 2;
    m_harness->DragFader(IDC_MUSIC_SLIDER, edited);
    ASSERT_EQ(Window().AudioData().GetMusicVolumeL(), edited);
    m_harness->Simulator().ClearLog();
    PortListings::Count();

    for (const SNodeChange &change : NODE_CHANGES) {
        SCOPED_TRACE(change.name);
        ASSERT_TRUE(ChangePortNode(change)) << "the port watcher never looked";
        EXPECT_FALSE(WaitFor([&] { return Connecting(); }, 500ms));
    }
    EXPECT_EQ(PortListings::Counted(),
              int(std::size(NODE_CHANGES))); // the watcher's, no connection's
    EXPECT_TRUE(CleanlyDown());
    EXPECT_TRUE(m_harness->Frames().empty());
    EXPECT_EQ(Window().MasterSlider(STRIP_MUSIC)->value(), edited);
    EXPECT_EQ(Window().AudioData().GetMusicVolumeL(), edited);
}

INSTANTIATE_TEST_SUITE_P(, LinkFaultsOffline, ::testing::ValuesIn(OFFLINE_WAYS),
                         [](const ::testing::TestParamInfo<SOffline> &info) {
                             return std::string(info.param.name);
                         });

/// While it lives, this thread's opens are held to the node's mode as an ordinary user's are:
/// root's override of file permissions is off for it (capabilities are the thread's own).
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        m_held = ::syscall(SYS_capget, &m_header, m_caps) == 0;
        if (!m_held)
            return;
        __user_cap_data_struct without[_LINUX_CAPABILITY_U32S_3];
        std::copy(std::begin(m_caps), std::end(m_caps), std::begin(without));
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            without[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        m_held = ::syscall(SYS_capset, &m_header, without) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_held)
            ::syscall(SYS_capset, &m_header, m_caps);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride &) = delete;
    WithoutPermissionOverride &operator=(const WithoutPermissionOverride &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_caps[_LINUX_CAPABILITY_U32S_3] = {};
    bool m_held = false;
};

/// A port's node as the kernel makes it, before udev's rules have given it its mode.
struct SNewNode
{
    struct stat udevs = {}; // the node as udev leaves it
    struct stat made = {};  // and as it is made, with no permission

    void Make(const QByteArray &line)
    {
        ASSERT_EQ(::stat(line.constData(), &udevs), 0);
        ASSERT_EQ(::chmod(line.constData(), 0), 0);
        ASSERT_EQ(::stat(line.constData(), &made), 0);
    }

    /// udev's rules give the node its mode, at a status change time of its own: the kernel
    /// keeps that time at a clock tick's grain.
    void GiveModeAsUdev(const QByteArray &line)
    {
        struct stat set = made;
        while (set.st_ctim.tv_sec == made.st_ctim.tv_sec
               && set.st_ctim.tv_nsec == made.st_ctim.tv_nsec) {
            ASSERT_EQ(::chmod(line.constData(), udevs.st_mode & 07777), 0);
            ASSERT_EQ(::stat(line.constData(), &set), 0);
        }
    }
};

// Plugged in, an adapter's node is made by the kernel a few milliseconds before udev gives it
// its group and mode. A look of the port watcher in between reports an arrival whose open is
// refused for permission: udev's change that follows is the arrival, and the tool connects.
TEST_F(LinkFaultsEndToEnd, APortRefusedForPermissionOnArrivalIsConnectedWhenItsModeIsSet)
{
    m_harness = std::make_unique<GuiHarness>(WithSimulator());
    ASSERT_TRUE(m_harness->StartConnected());
    m_harness->UnplugSimulator();
    ASSERT_TRUE(WaitFor([&] { return CleanlyDown(); }, WithMargin(WATCHER_PERIOD)));

    m_harness->PlugSimulatorBack();
    const QByteArray line = QByteArray::fromStdString(m_harness->Simulator().SlavePath());
    SNewNode node;
    ASSERT_NO_FATAL_FAILURE(node.Make(line));
    PortListings::Count();
    {
        WithoutPermissionOverride asAUser;
        // The watcher's listing, then the connection's, whose open is refused.
        ASSERT_TRUE(
            WaitFor([] { return PortListings::Counted() >= 2; }, WithMargin(WATCHER_PERIOD)));
    }
    ASSERT_FALSE(Connecting());
    ASSERT_NO_FATAL_FAILURE(node.GiveModeAsUdev(line));

    EXPECT_TRUE(WaitFor([] { return g_connected == 1; }, WithMargin(WATCHER_PERIOD + Connect())));
    EXPECT_EQ(ConnectColor(), CONNECT_COLOR_UP);
}

/// Where the processor's line stands in the listing beside another line refused with it.
struct SRefusedPair
{
    const char *name;
    bool processorFirst;
};

constexpr SRefusedPair REFUSED_PAIRS[] = {
    {"ProcessorListedFirst", true},
    {"ProcessorListedSecond", false},
};

void PrintTo(const SRefusedPair &pair, std::ostream *os)
{
    *os << pair.name;
}

class LinkFaultsTwoRefused : public LinkFaultsEndToEnd,
                             public ::testing::WithParamInterface<SRefusedPair>
{
};

// Two adapters come at once and both opens are refused for permission: the processor's, whose
// mode udev sets a few milliseconds later, and another that this user may never open. The
// processor's line is connected when its mode is set, wherever it stands in the listing.
TEST_P(LinkFaultsTwoRefused, TheProcessorsLineIsConnectedWhenItsModeIsSet)
{
    Pty otherLine;
    ASSERT_TRUE(otherLine.IsValid());
    PortLink otherPort; // named when the other adapter comes
    ASSERT_NO_FATAL_FAILURE(StartThenUnplug(otherPort, GetParam().processorFirst));

    m_harness->PlugSimulatorBack();
    const std::string otherNode = ::ptsname(otherLine.Master());
    ASSERT_TRUE(otherPort.PointAt(otherNode));
    ASSERT_EQ(::chmod(otherNode.c_str(), 0), 0);
    const QByteArray line = QByteArray::fromStdString(m_harness->Simulator().SlavePath());
    SNewNode node;
    ASSERT_NO_FATAL_FAILURE(node.Make(line));
    PortListings::Count();
    // To the end of the test: the other line stays refused.
    WithoutPermissionOverride asAUser;
    // The watcher's listing, then a connection's for each arrival, whose opens are refused.
    ASSERT_TRUE(WaitFor([] { return PortListings::Counted() >= 3; }, WithMargin(WATCHER_PERIOD)));
    ASSERT_FALSE(Connecting());
    ASSERT_NO_FATAL_FAILURE(node.GiveModeAsUdev(line));

    EXPECT_TRUE(WaitFor([] { return g_connected == 1; }, WithMargin(WATCHER_PERIOD + Connect())));
    EXPECT_EQ(ConnectColor(), CONNECT_COLOR_UP);
    EXPECT_EQ(m_harness->Prompts().Unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(, LinkFaultsTwoRefused, ::testing::ValuesIn(REFUSED_PAIRS),
                         [](const ::testing::TestParamInfo<SRefusedPair> &info) {
                             return std::string(info.param.name);
                         });

/// How another line comes before the processor's, and where the processor's line stands in
/// the listing.
struct SBusyArrival
{
    const char *name;
    /// Both lines come refused for permission, and udev gives them their modes in turn, the
    /// other line's first; else the other line comes and then the processor's.
    bool refused;
    bool processorFirst;
};

constexpr SBusyArrival BUSY_ARRIVALS[] = {
    {"SilentLine", false, false},
    {"RefusedLinesProcessorListedFirst", true, true},
    {"RefusedLinesProcessorListedSecond", true, false},
};

void PrintTo(const SBusyArrival &arrival, std::ostream *os)
{
    *os << arrival.name;
}

class LinkFaultsBusyArrival : public LinkFaultsEndToEnd,
                              public ::testing::WithParamInterface<SBusyArrival>
{
};

// A line that never answers comes first (a second adapter, a GPS, a modem): the one candidate,
// the tool opens it and reads. The processor's line comes while it does, or is given its mode
// then. Once the silent line's read has timed out, the tool lists the ports again and connects
// the processor by itself.
TEST_P(LinkFaultsBusyArrival, TheProcessorComingWhileAnotherLineIsReadIsConnected)
{
    Pty otherLine; // nobody answers on it
    ASSERT_TRUE(otherLine.IsValid());
    PortLink otherPort; // named when the other adapter comes
    ASSERT_NO_FATAL_FAILURE(StartThenUnplug(otherPort, GetParam().processorFirst));

    const QByteArray otherNode = ::ptsname(otherLine.Master());
    QByteArray processorLine;
    SNewNode otherNew;
    SNewNode processorNew;
    std::optional<WithoutPermissionOverride> asAUser; // to the end of the test, once set
    if (GetParam().refused) {
        m_harness->PlugSimulatorBack();
        processorLine = QByteArray::fromStdString(m_harness->Simulator().SlavePath());
        ASSERT_NO_FATAL_FAILURE(processorNew.Make(processorLine));
        ASSERT_TRUE(otherPort.PointAt(otherNode.toStdString()));
        ASSERT_NO_FATAL_FAILURE(otherNew.Make(otherNode));
        PortListings::Count();
        asAUser.emplace();
        // The watcher's listing, then a connection's for each arrival, whose opens are refused.
        ASSERT_TRUE(
            WaitFor([] { return PortListings::Counted() >= 3; }, WithMargin(WATCHER_PERIOD)));
        ASSERT_FALSE(Connecting());
        ASSERT_NO_FATAL_FAILURE(otherNew.GiveModeAsUdev(otherNode));
    } else {
        ASSERT_TRUE(otherPort.PointAt(otherNode.toStdString()));
    }
    ASSERT_TRUE(WaitFor([&] { return g_portOpen == 1 && Window().PortName() == otherPort.Path(); },
                        WithMargin(WATCHER_PERIOD + Connect())))
        << "the tool never read the other line";
    if (GetParam().refused)
        ASSERT_NO_FATAL_FAILURE(processorNew.GiveModeAsUdev(processorLine));
    else
        m_harness->PlugSimulatorBack();

    // The other line's read times out, the ports are listed again and the probe passes the
    // other line.
    EXPECT_TRUE(WaitFor([] { return g_connected == 1; },
                        WithMargin(UNANSWERED_READ + WATCHER_PERIOD + Connect(1))));
    EXPECT_EQ(Window().PortName(), m_harness->PortName());
    EXPECT_EQ(ConnectColor(), CONNECT_COLOR_UP);
    EXPECT_EQ(m_harness->Prompts().Unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(, LinkFaultsBusyArrival, ::testing::ValuesIn(BUSY_ARRIVALS),
                         [](const ::testing::TestParamInfo<SBusyArrival> &info) {
                             return std::string(info.param.name);
                         });

// The port's path goes while the line stays up (the by-id link removed, the adapter's node
// deleted): nothing fails a write, so only the port watcher's removal ends the link.
TEST_F(LinkFaultsEndToEnd, RemovingTheOpenPortsPathEndsTheLink)
{
    GuiHarness::Options options = WithSimulator();
    m_harness = std::make_unique<GuiHarness>(options);
    ASSERT_TRUE(m_harness->StartConnected());
    const QByteArray path = QFile::encodeName(Window().PortName());
    ASSERT_EQ(::unlink(path.constData()), 0);

    ASSERT_TRUE(WaitFor([&] { return CleanlyDown(); }, WithMargin(WATCHER_PERIOD)));
    EXPECT_TRUE(m_harness->Simulator().IsRunning()); // the line itself never went down
}

} // namespace
