// The main window under a real X server and window manager (Xvfb and openbox), where the frame
// is the window manager's and may change while the tool runs: the tool as a user starts it,
// the frame read back as the window manager reports it, and the tool stopped from its terminal.
// The tool is given no serial port but the simulator's, where a test starts one.

#include "app/filecommands.h"
#include "app/passwordhash.h"
#include "app/v6dialog.h"
#include "link/portenum.h"
#include "model/audiodata.h"
#include "model/sharedglobals.h"
#include "platform/dialogtemplate.h"
#include "sim/processorsimulator.h"
#include "sim/protocol.h"
#include "testpaths.h"
#include "tests/support/guiharness.h"
#include "tests/support/portlink.h"
#include "tests/support/wait.h"
#include "tests/support/withoutports.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace {

using namespace std::chrono_literals;

constexpr int OUTER_WIDTH = 1280;
constexpr QRect SCREEN(0, 0, 1600, 1000);

// Each step takes a fraction of a second on a quiet machine; the bounds only decide how soon a
// hang is reported, so they leave room for a machine loaded with other suites.
constexpr auto START_BOUND = 60s;
constexpr auto FRAME_BOUND = 30s;
// Ctrl+C ends the tool within a second; the bound only tells an end from a tool that runs on.
constexpr auto QUIT_BOUND = 10s;
// An X client answers within milliseconds; one that has not ended in this time hangs.
constexpr auto CLIENT_BOUND = 30s;
// A poll that runs X clients tries again after this pause, not one client after another.
constexpr auto CLIENT_PAUSE = 100ms;
// Starts of the tool while the window manager is late: each a chance for a passing place to
// stick. Before the frame watch held a change until the window was exposed, one did in 15 to
// 27 % of starts (measured on another 8-core machine, under openbox); at 15 % a start, 43
// starts let such a fault pass fewer than one run in 1,000 (0.85^43 < 0.001). Under
// AddressSanitizer a start takes several times as long, and 43 of them pass ctest's time-out on
// two busy cores: that build walks the same path in fewer starts, and the plain build keeps the
// rate.
#ifdef __SANITIZE_ADDRESS__
constexpr int LATE_STARTS = 10;
#else
constexpr int LATE_STARTS = 43;
#endif

// Starts of the tool under a window manager that comes while the read-all runs. Before the
// refit asked for the size alone, icewm moved the frame after mapping it in 3 of 20 starts, and
// the main window was left inactive in all 20: at 15 % a start, 20 starts let such a move pass
// fewer than one run in 25 (0.85^20 < 0.04). A start takes about 2.5 s on two busy cores, and
// 8.5 s under AddressSanitizer there (20 starts: 172 s of ctest's 300): that build walks the
// same path in fewer starts.
#ifdef __SANITIZE_ADDRESS__
constexpr int LATE_MANAGER_STARTS = 8;
#else
constexpr int LATE_MANAGER_STARTS = 20;
#endif
// Starts made again where icewm came up only after the read-all (its first start on a loaded
// machine may).
constexpr int LATE_MANAGER_STARTS_AGAIN = 4;

// A processor that answers this late makes the read-all, 47 reads at the pump's pace of 80 ms,
// last about 8 s; one that answers as late as the stalled delay, about 30 s (measured). Both
// stay within the 800 ms the tool waits for a reply.
constexpr auto SLOW_REPLY_DELAY = 30ms;
constexpr auto STALLED_REPLY_DELAY = 400ms;

// Starts of the tool whose window's frame is watched: a window manager that reports a passing
// place did so in every start.
constexpr int PLACE_STARTS = 3;

/// The code that unlocks scenes 1 to 6, as a test's config.ini sets it.
constexpr char FACTORY_CODE[] = "135790";

constexpr char NO_NAMESPACE[] = "no mount namespace to hide the machine's serial ports in";

// Decorations toggled by a key, and no border left without them, so that the frame's sides
// change as well as its top.
constexpr char OPENBOX_CONFIG[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><keepBorder>no</keepBorder></theme>
  <keyboard><keybind key="W-d"><action name="ToggleDecorations"/></keybind></keyboard>
</openbox_config>
)";

/// Every change of the windows at the top of a display, the window managers' frames among them,
/// as a client that watches the root window's structure hears of them.
class RootStructureWatch
{
public:
    /// Watches the root window of `display` (":7"); IsWatching() tells whether it could.
    explicit RootStructureWatch(const QByteArray &display)
        : m_connection(xcb_connect(display.constData(), nullptr))
    {
        if (!IsWatching())
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t *error = xcb_request_check(
            m_connection,
            xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask));
        if (error != nullptr) {
            std::free(error);
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
    }
    ~RootStructureWatch()
    {
        if (m_connection != nullptr)
            xcb_disconnect(m_connection);
    }
    RootStructureWatch(const RootStructureWatch &) = delete;
    RootStructureWatch &operator=(const RootStructureWatch &) = delete;

    bool IsWatching() const
    {
        return m_connection != nullptr && xcb_connection_has_error(m_connection) == 0;
    }

    /// The window at the top of the display that holds `window`: its frame, once a window
    /// manager has taken it in; 0 where there is none.
    std::uint32_t TopLevelOf(std::uint32_t window)
    {
        while (window != 0) {
            xcb_query_tree_reply_t *tree =
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
            if (tree == nullptr)
                return 0;
            const std::uint32_t parent = tree->parent;
            std::free(tree);
            if (parent == m_root)
                return window;
            window = parent;
        }
        return 0;
    }

    /// Each place `window` was moved to after it was mapped, as "x,y to x,y"; empty where it
    /// kept the place it was mapped at, or was never mapped.
    std::vector<std::string> MovesAfterMap(std::uint32_t window)
    {
        TakeEvents();
        std::vector<std::string> moves;
        std::optional<QPoint> place;
        bool mapped = false;
        for (const SEvent &event : m_events) {
            if (event.window != window)
                continue;
            if (event.type == XCB_MAP_NOTIFY) {
                mapped = true;
            } else if (mapped && place && event.place != *place) {
                moves.push_back(std::to_string(place->x()) + "," + std::to_string(place->y())
                                + " to " + std::to_string(event.place.x()) + ","
                                + std::to_string(event.place.y()));
            }
            if (event.type != XCB_MAP_NOTIFY)
                place = event.place;
        }
        return mapped ? moves : std::vector<std::string>();
    }

private:
    /// A window created or configured (with its new place), or mapped.
    struct SEvent
    {
        std::uint8_t type;
        std::uint32_t window;
        QPoint place;
    };

    void TakeEvents()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            switch (event->response_type & ~0x80) {
            case XCB_CREATE_NOTIFY: {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                m_events.push_back({XCB_CREATE_NOTIFY, created->window, {created->x, created->y}});
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                const auto *configured = reinterpret_cast<xcb_configure_notify_event_t *>(event);
                m_events.push_back(
                    {XCB_CONFIGURE_NOTIFY, configured->window, {configured->x, configured->y}});
                break;
            }
            case XCB_MAP_NOTIFY:
                m_events.push_back({XCB_MAP_NOTIFY,
                                    reinterpret_cast<xcb_map_notify_event_t *>(event)->window,
                                    {}});
                break;
            default:
                break;
            }
            std::free(event);
        }
    }

    xcb_connection_t *m_connection;
    std::uint32_t m_root = 0;
    std::vector<SEvent> m_events;
};

/// A small window of the test's own on `display`, mapped: a window manager that has taken it in
/// (put it into a frame) handles the windows mapped from then on. One that has only announced
/// itself may still be starting, and drop a window mapped meanwhile: openbox stopped then never
/// mapped the tool's window.
class ProbeWindow
{
public:
    explicit ProbeWindow(const QByteArray &display)
        : m_connection(xcb_connect(display.constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection) != 0)
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    ~ProbeWindow() { xcb_disconnect(m_connection); }
    ProbeWindow(const ProbeWindow &) = delete;
    ProbeWindow &operator=(const ProbeWindow &) = delete;

    bool IsTakenIn()
    {
        if (m_window == 0 || xcb_connection_has_error(m_connection) != 0)
            return false;
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_window), nullptr);
        const bool framed = tree != nullptr && tree->parent != m_root;
        std::free(tree);
        if (!framed) {
            // Asked again: the window manager may have dropped the request.
            xcb_map_window(m_connection, m_window);
            xcb_flush(m_connection);
        }
        return framed;
    }

private:
    xcb_connection_t *m_connection;
    std::uint32_t m_root = 0;
    std::uint32_t m_window = 0;
};

/// A window manager the tool is tried under.
struct SWindowManager
{
    const char *program;
    /// A settings file of its own, in its home, and its text; none when null.
    const char *settingsFile = nullptr;
    const char *settings = nullptr;
};

void PrintTo(const SWindowManager *manager, std::ostream *out)
{
    *out << manager->program;
}

// Each places and activates windows in its own way: openbox takes a window in at once and
// honours every request; icewm reports a passing place while it takes the main window in;
// fluxbox gives the keyboard to each window it maps. fluxbox's own style sets a wallpaper
// through fbsetbg, which on the test's server fails late with a message window of its own
// that takes the keyboard: no wallpaper is set.
constexpr SWindowManager OPENBOX{"openbox"};
constexpr SWindowManager ICEWM{"icewm"};
constexpr SWindowManager FLUXBOX{"fluxbox", ".fluxbox/overlay", "background: none\n"};

class MainWindowUnderAWindowManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", Manager().program, "xdotool", "xprop", "xwininfo"}) {
            // The test command installs them: a machine without them is not the one it names.
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                << tool << " is missing (scripts/deps.sh installs it)";
        }
        ASSERT_TRUE(m_folder.isValid());
        // Without -noreset the server resets whenever its last client leaves, dropping a
        // window manager that is still connecting as the last poll below ends.
        ASSERT_EQ(
            StartServer(m_xvfb, QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("%1x%2x24").arg(SCREEN.width()).arg(SCREEN.height()),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                        [&] { return m_xvfb->canReadLine(); }),
            "");
        m_env.insert(QStringLiteral("DISPLAY"),
                     QLatin1Char(':') + QString::fromLatin1(m_xvfb->readLine().trimmed()));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_env.remove(QStringLiteral("LUMO_EXTRA_PORTS"));
        // Under AddressSanitizer: the D-Bus library that the xcb platform loads keeps a buffer
        // to the end, which is none of the tool's.
        const QString suppressions = m_folder.filePath(QStringLiteral("lsan.supp"));
        QFile suppressionFile(suppressions);
        ASSERT_TRUE(suppressionFile.open(QIODevice::WriteOnly));
        suppressionFile.write("leak:libdbus-1.so\n");
        suppressionFile.close();
        m_env.insert(QStringLiteral("LSAN_OPTIONS"),
                     QStringLiteral("suppressions=") + suppressions);

        QFile file(OpenboxConfig());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(OPENBOX_CONFIG);
        file.close();
        if (ManagerStartsFirst()) {
            ASSERT_EQ(StartWindowManager(m_windowManager, Manager()), "");
        }
    }

    /// The window manager the test runs the tool under.
    virtual const SWindowManager &Manager() const { return OPENBOX; }

    /// Whether the window manager runs before the tool starts; else the test starts it.
    virtual bool ManagerStartsFirst() const { return true; }

    /// openbox's configuration file, in the test's folder.
    QString OpenboxConfig() const { return m_folder.filePath(QStringLiteral("rc.xml")); }

    /// Starts `manager` on the test's server; as StartServer. Its home is a folder of the test's
    /// own, where it keeps what it writes and finds none of the machine's user's settings.
    std::string StartWindowManager(std::unique_ptr<QProcess> &process,
                                   const SWindowManager &manager)
    {
        const QString home = m_folder.filePath(QString::fromLatin1(manager.program));
        QDir().mkpath(home);
        if (manager.settingsFile != nullptr) {
            const QString path =
                home + QLatin1Char('/') + QString::fromLatin1(manager.settingsFile);
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(manager.settings) < 0)
                return "could not write " + path.toStdString();
        }
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("HOME"), home);
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        QStringList arguments;
        if (&manager == &OPENBOX)
            arguments = {QStringLiteral("--config-file"), OpenboxConfig()};
        // Ready once it has announced itself and taken a window in.
        std::optional<ProbeWindow> probe;
        return StartServer(
            process, QString::fromLatin1(manager.program), arguments,
            [&] {
                if (!probe) {
                    if (!Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"))
                        return false;
                    probe.emplace(m_env.value(QStringLiteral("DISPLAY")).toLatin1());
                }
                return probe->IsTakenIn();
            },
            env);
    }

    /// Starts `program` and waits until it is `ready`: empty once it is; else why not, with
    /// all it printed on both of its streams where it ended.
    std::string StartServer(std::unique_ptr<QProcess> &process, const QString &program,
                            const QStringList &arguments, const std::function<bool()> &ready,
                            const std::optional<QProcessEnvironment> &env = std::nullopt)
    {
        process = Start(program, arguments, env);
        const std::function<bool()> pacedReady = Paced(ready);
        const bool isReady = WaitFor(
            [&] { return process->state() != QProcess::Running || pacedReady(); }, START_BOUND);
        const bool running = process->state() == QProcess::Running;
        if (running && isReady)
            return {};
        if (!running)
            process->waitForFinished();
        return program.toStdString()
               + (running ? " is not ready"
                          : " ended with exit code " + std::to_string(process->exitCode()))
               + "; on its standard output:\n" + process->readAllStandardOutput().toStdString()
               + "on its standard error:\n" + process->readAllStandardError().toStdString();
    }

    std::unique_ptr<QProcess> Start(const QString &program, const QStringList &arguments,
                                    const std::optional<QProcessEnvironment> &env = std::nullopt)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env.value_or(m_env));
        process->setWorkingDirectory(m_folder.path());
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted()) << program.toStdString();
        return process;
    }

    /// Starts the tool as a user does, where it sees none of the machine's serial ports; false
    /// where no mount namespace hides them.
    bool StartTool()
    {
        const std::optional<SCommand> command = WithoutMachinePorts(QStringLiteral(LUMO_PROGRAM));
        if (!command)
            return false;
        m_tool = Start(command->program, command->arguments);
        return true;
    }

    /// Ends the tool as the system asks a program to end, and waits for it.
    void EndTool()
    {
        m_tool->terminate();
        if (!m_tool->waitForFinished(int(std::chrono::milliseconds(QUIT_BOUND).count()))) {
            ADD_FAILURE() << "the tool runs on after SIGTERM";
            m_tool->kill();
            m_tool->waitForFinished();
        }
    }

    /// The tool's visible windows once there are `count` of them; fewer when they do not come.
    QList<QByteArray> ToolWindows(int count)
    {
        const QByteArray pid = QByteArray::number(m_tool->processId());
        QList<QByteArray> windows;
        WaitFor(Paced([&] {
                    // xdotool may list a window twice.
                    windows.clear();
                    for (const QByteArray &window :
                         Run({"xdotool", "search", "--onlyvisible", "--pid", pid.constData()})
                             .trimmed()
                             .split('\n')) {
                        if (!window.isEmpty() && !windows.contains(window))
                            windows.append(window);
                    }
                    return windows.size() >= count;
                }),
                START_BOUND);
        return windows;
    }

    /// The tool's dialog shown that is none of `seen`, once there is one; empty when none
    /// comes. A menu's popup, which may linger a moment, is no dialog.
    QByteArray NewToolDialog(const QList<QByteArray> &seen)
    {
        const QByteArray pid = QByteArray::number(m_tool->processId());
        QByteArray found;
        WaitFor(Paced([&] {
                    for (const QByteArray &window :
                         Run({"xdotool", "search", "--onlyvisible", "--pid", pid.constData()})
                             .trimmed()
                             .split('\n')) {
                        if (!window.isEmpty() && !seen.contains(window)
                            && Run({"xprop", "-id", window.constData(), "_NET_WM_WINDOW_TYPE"})
                                   .contains("_NET_WM_WINDOW_TYPE_DIALOG"))
                            found = window;
                    }
                    return !found.isEmpty();
                }),
                START_BOUND);
        return found;
    }

    /// Starts `simulator` with replies that come late, so that the read-all lasts seconds, and
    /// points the tool at it through `port`.
    void StartSlowProcessor(sim::ProcessorSimulator &simulator, PortLink &port)
    {
        std::string error;
        ASSERT_TRUE(simulator.Start(&error)) << error;
        SetReplyDelay(simulator, SLOW_REPLY_DELAY);
        port.PointAt(simulator.SlavePath());
        ASSERT_TRUE(port.IsPointing());
        m_env.insert(QString::fromLatin1(LUMO_EXTRA_PORTS), port.Path() + QStringLiteral(",usb"));
    }

    static void SetReplyDelay(sim::ProcessorSimulator &simulator, std::chrono::milliseconds delay)
    {
        sim::Misbehaviour slow;
        slow.replyDelayMs = int(delay.count());
        simulator.SetMisbehaviour(slow);
    }

    /// The tool's progress window, once it shows over the main window, and the main window it
    /// stands for (m_window); empty where it does not come.
    QByteArray ProgressWindow()
    {
        QByteArray progress;
        const QList<QByteArray> windows = ToolWindows(2);
        for (const QByteArray &window : windows) {
            const QByteArray standsFor =
                Run({"xprop", "-id", window.constData(), "WM_TRANSIENT_FOR"});
            const qsizetype hex = standsFor.indexOf("0x");
            const QByteArray owner =
                hex < 0 ? QByteArray()
                        : QByteArray::number(standsFor.mid(hex).trimmed().toUInt(nullptr, 16));
            if (windows.contains(owner) && owner != window) {
                progress = window;
                m_window = owner;
            }
        }
        return progress;
    }

    /// The active window once it is the main window (m_window) or `progress` has gone; whether
    /// `progress` still showed then is told in `progressShows`.
    QByteArray ActiveWhileProgressShows(const QByteArray &progress, bool &progressShows)
    {
        QByteArray active;
        progressShows = true;
        WaitFor(Paced([&] {
                    active = Run({"xdotool", "getactivewindow"}).trimmed();
                    progressShows = ToolWindows(0).contains(progress);
                    return active == m_window || !progressShows;
                }),
                START_BOUND);
        return active;
    }

    /// Gives `window` the keyboard, as a click on it would, until it has it; false when it never
    /// does. The window manager may hold back a window that comes while another has the
    /// keyboard, and a key sent meanwhile would go to the other.
    bool Activate(const QByteArray &window)
    {
        const auto hasKeyboard = [&] {
            return WaitFor(Paced([&] {
                               return Run({"xdotool", "getwindowfocus"}).trimmed() == window;
                           }),
                           1s);
        };
        return WaitFor(Paced([&] {
                           Run({"xdotool", "windowactivate", window.constData()});
                           if (hasKeyboard())
                               return true;
                           Run({"xdotool", "windowfocus", window.constData()});
                           return hasKeyboard();
                       }),
                       START_BOUND);
    }

    /// `condition`, which runs X clients, tried at once and then at most once every
    /// CLIENT_PAUSE; false between tries.
    static std::function<bool()> Paced(std::function<bool()> condition)
    {
        return [condition = std::move(condition), last = std::optional<QElapsedTimer>()]() mutable {
            if (last && last->elapsed() < std::chrono::milliseconds(CLIENT_PAUSE).count())
                return false;
            last.emplace().start();
            return condition();
        };
    }

    /// Runs an X client to its end; its standard output. A client that cannot start or does not
    /// end within CLIENT_BOUND fails the test with all it printed. The report of a client that
    /// crashed or wrote errors is kept for a test that fails. (A search that finds nothing ends
    /// with exit code 1 and says nothing.)
    QByteArray Run(std::initializer_list<const char *> command)
    {
        QStringList arguments;
        for (const char *argument : command)
            arguments << QString::fromLatin1(argument);
        const QString commandLine = arguments.join(QLatin1Char(' '));
        const QString program = arguments.takeFirst();
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(program, arguments);
        const bool ended =
            process.waitForFinished(int(std::chrono::milliseconds(CLIENT_BOUND).count()));
        if (!ended && process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        const QByteArray output = process.readAllStandardOutput();
        const QByteArray errors = process.readAllStandardError();
        const bool crashed = ended && process.exitStatus() != QProcess::NormalExit;
        const std::string report =
            commandLine.toStdString()
            + (process.error() == QProcess::FailedToStart ? " could not be started"
               : !ended ? " did not end within " + std::to_string(CLIENT_BOUND.count()) + " s"
                        : " ended with exit code " + std::to_string(process.exitCode()))
            + "; on its standard output:\n" + output.toStdString() + "on its standard error:\n"
            + errors.toStdString();
        if (!ended)
            ADD_FAILURE() << report;
        else if (crashed || !errors.isEmpty())
            RememberClient(report);
        return output;
    }

    /// Keeps the report of an X client that crashed or wrote errors, the last few.
    void RememberClient(const std::string &report)
    {
        constexpr std::size_t KEPT = 10;
        m_clientReports.push_back(report);
        if (m_clientReports.size() > KEPT)
            m_clientReports.pop_front();
    }

    /// Where the window lies: the client, and the sides of the frame the window manager reports
    /// around it.
    struct SPlacement
    {
        QRect client;
        QMargins frame;

        QRect Outer() const { return client.marginsAdded(frame); }
    };

    /// The window's placement; none while the window manager reports no frame.
    std::optional<SPlacement> Placement()
    {
        const QByteArray extents =
            Run({"xprop", "-id", m_window.constData(), "_NET_FRAME_EXTENTS"});
        const int equals = extents.indexOf('=');
        const QList<QByteArray> sides = extents.mid(equals + 1).split(',');
        if (equals < 0 || sides.size() != 4)
            return std::nullopt;
        SPlacement placement;
        placement.frame = QMargins(sides[0].trimmed().toInt(), sides[2].trimmed().toInt(),
                                   sides[1].trimmed().toInt(), sides[3].trimmed().toInt());
        for (const QByteArray &line : Run({"xwininfo", "-id", m_window.constData()}).split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            const int value = words.last().toInt();
            if (line.contains("Absolute upper-left X:"))
                placement.client.moveLeft(value);
            else if (line.contains("Absolute upper-left Y:"))
                placement.client.moveTop(value);
            else if (words.first() == "Width:")
                placement.client.setWidth(value);
            else if (words.first() == "Height:")
                placement.client.setHeight(value);
        }
        return placement;
    }

    /// Waits until the frame's sides are `left` and `right` and the window, frame included,
    /// is OUTER_WIDTH wide; the last width seen.
    int OuterWidthOnceTheFrameIs(int left, int right)
    {
        int outer = 0;
        WaitFor(Paced([&] {
                    const auto seen = Placement();
                    if (!seen || seen->frame.left() != left || seen->frame.right() != right)
                        return false;
                    outer = seen->Outer().width();
                    return outer == OUTER_WIDTH;
                }),
                FRAME_BOUND);
        return outer;
    }

    void TearDown() override
    {
        if (HasFailure() && !m_clientReports.empty()) {
            std::cout << "X clients that crashed or wrote errors, the last "
                      << m_clientReports.size() << ":\n";
            for (const std::string &report : m_clientReports)
                std::cout << report << "\n";
        }
        for (QProcess *process : {m_tool.get(), m_windowManager.get(), m_xvfb.get()}) {
            if (process != nullptr && process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
            }
        }
    }

    QTemporaryDir m_folder;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_tool;
    QByteArray m_window;
    std::deque<std::string> m_clientReports;
};

TEST_F(MainWindowUnderAWindowManager, TheWindowStaysItsOuterWidthWhenTheFrameChanges)
{
    if (!StartTool())
        GTEST_SKIP() << NO_NAMESPACE;
    m_window = ToolWindows(1).value(0);
    ASSERT_FALSE(m_window.isEmpty());
    const auto start = Placement();
    ASSERT_TRUE(start.has_value());
    const int left = start->frame.left();
    const int right = start->frame.right();
    ASSERT_GT(left + right, 0) << "the window manager draws no side of the frame";
    EXPECT_EQ(OuterWidthOnceTheFrameIs(left, right), OUTER_WIDTH);

    // The user takes the decorations away and gives them back: the frame's sides go and come
    // back while the window stays where it is, with no new expose.
    Run({"xdotool", "windowactivate", "--sync", m_window.constData(), "key", "super+d"});
    EXPECT_EQ(OuterWidthOnceTheFrameIs(0, 0), OUTER_WIDTH);
    Run({"xdotool", "windowactivate", "--sync", m_window.constData(), "key", "super+d"});
    EXPECT_EQ(OuterWidthOnceTheFrameIs(left, right), OUTER_WIDTH);
}

TEST_F(MainWindowUnderAWindowManager, TheWholeFrameIsOnTheScreenWhenTheWindowManagerIsLate)
{
    // A window manager busy elsewhere as the tool starts, here openbox stopped until the tool
    // has shown its window, takes the window in through a passing place at the screen's corner.
    // Wherever the frame's size reaches the tool meanwhile, the window stays where it asked to
    // be, its whole frame on the screen.
    for (int start = 1; start <= LATE_STARTS; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const auto openbox = pid_t(m_windowManager->processId());
        ASSERT_EQ(::kill(openbox, SIGSTOP), 0);
        auto resume = qScopeGuard([&] { ::kill(openbox, SIGCONT); });
        if (!StartTool())
            GTEST_SKIP() << NO_NAMESPACE;
        // Qt asks for the window's place as it shows it, and maps it at once.
        const QByteArray pid = QByteArray::number(m_tool->processId());
        ASSERT_TRUE(
            WaitFor(Paced([&] {
                        for (const QByteArray &window :
                             Run({"xdotool", "search", "--pid", pid.constData()}).split('\n')) {
                            if (!window.isEmpty()
                                && Run({"xprop", "-id", window.constData(), "WM_NORMAL_HINTS"})
                                       .contains("user specified location"))
                                return true;
                        }
                        return false;
                    }),
                    START_BOUND))
            << "the tool never showed its window";
        resume.dismiss();
        ASSERT_EQ(::kill(openbox, SIGCONT), 0);

        m_window = ToolWindows(1).value(0);
        ASSERT_FALSE(m_window.isEmpty());
        // The size and the place come in one request: once the window is fitted to its frame,
        // it is where it stays.
        QRect frame;
        EXPECT_TRUE(WaitFor(Paced([&] {
                                const auto placement = Placement();
                                frame = placement ? placement->Outer() : QRect();
                                return frame.width() == OUTER_WIDTH;
                            }),
                            FRAME_BOUND))
            << "never fitted to its frame";
        EXPECT_TRUE(SCREEN.contains(frame)) << "the frame lies at " << frame.x() << "," << frame.y()
                                            << " to " << frame.right() << "," << frame.bottom();
        EndTool();
    }
}

TEST_F(MainWindowUnderAWindowManager, TheServerKeepsItsStateWhenItsLastClientLeaves)
{
    // A server that resets once no client is left drops a window manager still connecting as
    // a poll for it ends. With openbox gone, a property that one short client sets is there
    // for the next.
    m_windowManager->terminate();
    ASSERT_TRUE(m_windowManager->waitForFinished());
    Run({"xprop", "-root", "-f", "LUMO_PROBE", "8s", "-set", "LUMO_PROBE", "kept"});
    EXPECT_EQ(Run({"xprop", "-root", "LUMO_PROBE"}).trimmed().toStdString(),
              R"(LUMO_PROBE(STRING) = "kept")");
}

TEST_F(MainWindowUnderAWindowManager, AWindowManagerThatEndsEarlySaysWhatItPrinted)
{
    // A display it cannot open, as a server's reset leaves one to a window manager still
    // connecting: openbox says so on its standard output, and ends.
    m_env.insert(QStringLiteral("DISPLAY"),
                 m_env.value(QStringLiteral("DISPLAY")) + QStringLiteral(".7"));
    std::unique_ptr<QProcess> second;
    const std::string why = StartWindowManager(second, OPENBOX);
    EXPECT_NE(why.find("openbox ended"), std::string::npos) << why;
    EXPECT_NE(why.find("Failed to open the display"), std::string::npos) << why;
}

TEST_F(MainWindowUnderAWindowManager, CtrlCEndsTheToolWhateverPromptIsOpen)
{
    // Each prompt opened from the menus with the keys a user presses; Ctrl+C in the terminal
    // that started the tool then ends the prompt as its Cancel would, the window, and the tool.
    struct SPrompt
    {
        const char *name;
        const char *menu;
        const char *entry;
    };
    const SPrompt prompts[] = {
        {"the volume-limit dialog", "alt+o", "l"},
        {"the factory-reset box", "alt+o", "r"},
        {"the import file dialog", "alt+f", "o"},
    };
    for (const SPrompt &prompt : prompts) {
        SCOPED_TRACE(prompt.name);
        if (!StartTool())
            GTEST_SKIP() << NO_NAMESPACE;
        m_window = ToolWindows(1).value(0);
        ASSERT_FALSE(m_window.isEmpty());
        Run({"xdotool", "windowactivate", "--sync", m_window.constData(), "key", prompt.menu});
        Run({"xdotool", "key", "--delay", "200", prompt.entry});
        ASSERT_EQ(ToolWindows(2).size(), 2) << "no prompt above the window";

        ASSERT_EQ(::kill(pid_t(m_tool->processId()), SIGINT), 0);
        EXPECT_TRUE(m_tool->waitForFinished(int(std::chrono::milliseconds(QUIT_BOUND).count())))
            << "the tool runs on";
        EXPECT_EQ(m_tool->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_tool->exitCode(), 0) << m_tool->readAllStandardError().toStdString();
        if (m_tool->state() != QProcess::NotRunning) {
            m_tool->kill();
            m_tool->waitForFinished();
        }
    }
}

/// Frames of `command` to the control MCU that the simulator received; when `scene` is given,
/// only those whose first payload byte is that scene (the scene of a load or a save).
int McuFrames(const sim::ProcessorSimulator &simulator, std::uint8_t command, int scene = -1)
{
    const auto frames = simulator.ReceivedFrames();
    return int(std::count_if(frames.begin(), frames.end(), [&](const sim::ReceivedFrame &f) {
        return f.bytes.size() > 4 && f.bytes[2] == sim::CLASS_MCU && f.bytes[3] == command
               && (scene < 0 || (f.bytes.size() > 5 && f.bytes[4] == scene));
    }));
}

TEST_F(MainWindowUnderAWindowManager, CtrlCEndsTheToolDuringATransfer)
{
    // The tool connected to the simulator, a transfer started from the menus with the keys a
    // user presses and no prompt left open: Ctrl+C closes the window, which ends the link, and
    // the box that reports the transfer cut short is ended too.
    std::unique_ptr<sim::ProcessorSimulator> simulator;
    const QString archive = m_folder.filePath(QStringLiteral("all.Data"));
    struct STransfer
    {
        const char *name;
        const char *property; // the time from the signal to the end, for the record
        /// The request the transfer sends for each scene, with the scene's number.
        std::uint8_t sceneRequest;
        /// Starts the transfer with the keys a user presses.
        std::function<void()> start;
    };
    const STransfer transfers[] = {
        {"Export All reading", "exportAllQuitMs", sim::MCU_LOAD_SCENE,
         [&] {
             // The File menu opens at its first entry; Export All is the fourth.
             ASSERT_TRUE(Activate(m_window));
             Run({"xdotool", "key", "--delay", "200", "alt+f", "Down", "Down", "Down", "Return"});
         }},
        // With the code for scenes 1 to 6, so that no box tells of scenes skipped.
        {"Import All sending", "importAllQuitMs", sim::MCU_SAVE_SCENE,
         [&] {
             // The factory scenes, as Export All writes them.
             FillDefaultEqFreqs();
             CAudioData factory;
             factory.LoadFactoryDefaults();
             ASSERT_TRUE(ExportArchiveFile(factory, archive, false).done);
             QFile config(m_folder.filePath(QStringLiteral("config.ini")));
             ASSERT_TRUE(config.open(QIODevice::WriteOnly));
             config.write("[Config]\nFactoryCodeHash="
                          + MakePasswordHash(FACTORY_CODE, 1000).toLatin1() + "\n");
             config.close();
             // Import All is the File menu's third entry.
             ASSERT_TRUE(Activate(m_window));
             Run({"xdotool", "key", "--delay", "200", "alt+f", "Down", "Down", "Return"});
             const QByteArray fileDialog = NewToolDialog({m_window});
             ASSERT_FALSE(fileDialog.isEmpty()) << "no file dialog";
             ASSERT_TRUE(Activate(fileDialog));
             Run({"xdotool", "type", QFile::encodeName(archive).constData()});
             Run({"xdotool", "key", "Return"});
             const QByteArray permission = NewToolDialog({m_window, fileDialog});
             ASSERT_FALSE(permission.isEmpty()) << "no dialog asking for the code";
             ASSERT_TRUE(Activate(permission));
             Run({"xdotool", "type", FACTORY_CODE});
             Run({"xdotool", "key", "Return"});
         }},
    };
    for (const STransfer &transfer : transfers) {
        SCOPED_TRACE(transfer.name);
        simulator = std::make_unique<sim::ProcessorSimulator>();
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        PortLink port(simulator->SlavePath());
        ASSERT_TRUE(port.IsPointing());
        m_env.insert(QString::fromLatin1(LUMO_EXTRA_PORTS), port.Path() + QStringLiteral(",usb"));
        if (!StartTool())
            GTEST_SKIP() << NO_NAMESPACE;
        // Connected and read: the idle link asks the processor's usage, and the progress
        // window has gone.
        ASSERT_TRUE(WaitFor(Paced([&] {
                                return McuFrames(*simulator, sim::MCU_USAGE) > 0
                                       && ToolWindows(1).size() == 1;
                            }),
                            START_BOUND));
        m_window = ToolWindows(1).value(0);
        transfer.start();
        ASSERT_FALSE(HasFatalFailure());
        // Under way, with scenes left.
        ASSERT_TRUE(WaitFor([&] { return McuFrames(*simulator, transfer.sceneRequest, 2) > 0; },
                            START_BOUND))
            << "the transfer never started";

        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ASSERT_EQ(::kill(pid_t(m_tool->processId()), SIGINT), 0);
        EXPECT_TRUE(m_tool->waitForFinished(int(std::chrono::milliseconds(QUIT_BOUND).count())))
            << "the tool runs on";
        RecordProperty(transfer.property, std::to_string(sinceSignal.elapsed()));
        EXPECT_EQ(m_tool->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_tool->exitCode(), 0) << m_tool->readAllStandardError().toStdString();
        if (m_tool->state() != QProcess::NotRunning) {
            m_tool->kill();
            m_tool->waitForFinished();
        }
        EXPECT_EQ(McuFrames(*simulator, transfer.sceneRequest, 16), 0)
            << "the transfer was over before the signal";
        simulator->Stop();
    }
}

// The tool under the window managers the test command installs.
class MainWindowUnderEachWindowManager
    : public MainWindowUnderAWindowManager,
      public ::testing::WithParamInterface<const SWindowManager *>
{
protected:
    const SWindowManager &Manager() const override { return *GetParam(); }
};

std::string ProgramName(const ::testing::TestParamInfo<const SWindowManager *> &info)
{
    return info.param->program;
}

// Its place under all three.
class MainWindowPlaceUnderEachWindowManager : public MainWindowUnderEachWindowManager
{
};
INSTANTIATE_TEST_SUITE_P(, MainWindowPlaceUnderEachWindowManager,
                         ::testing::Values(&OPENBOX, &ICEWM, &FLUXBOX), ProgramName);

// Its activation under all three.
class MainWindowFocusUnderEachWindowManager : public MainWindowUnderEachWindowManager
{
};
INSTANTIATE_TEST_SUITE_P(, MainWindowFocusUnderEachWindowManager,
                         ::testing::Values(&OPENBOX, &ICEWM, &FLUXBOX), ProgramName);

TEST_P(MainWindowPlaceUnderEachWindowManager, TheWindowKeepsThePlaceItWasMappedAt)
{
    // The window is fitted to its frame once the window manager reports the frame, and the
    // window manager may have told Qt of a passing place while it took the window in: the refit
    // changes the size only. Each start is a chance for a wrong place to be asked for.
    for (int start = 1; start <= PLACE_STARTS; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        RootStructureWatch watch(m_env.value(QStringLiteral("DISPLAY")).toLatin1());
        ASSERT_TRUE(watch.IsWatching());
        if (!StartTool())
            GTEST_SKIP() << NO_NAMESPACE;
        m_window = ToolWindows(1).value(0);
        ASSERT_FALSE(m_window.isEmpty());
        EXPECT_TRUE(WaitFor(Paced([&] {
                                const auto placement = Placement();
                                return placement && placement->Outer().width() == OUTER_WIDTH;
                            }),
                            FRAME_BOUND))
            << "never fitted to its frame";
        const std::uint32_t frame = watch.TopLevelOf(m_window.toUInt());
        ASSERT_NE(frame, 0u);
        std::string moves;
        for (const std::string &move : watch.MovesAfterMap(frame))
            moves += "\n  " + move;
        EXPECT_EQ(moves, "") << "the frame moved after it was mapped:" << moves;
        EndTool();
    }
}

TEST_P(MainWindowFocusUnderEachWindowManager, TheMainWindowIsActiveWhileTheReadAllsProgressShows)
{
    // The tool connects as it starts, and its progress window shows over the read-all; the
    // main window is the active one again while it shows.
    sim::ProcessorSimulator simulator;
    PortLink port;
    ASSERT_NO_FATAL_FAILURE(StartSlowProcessor(simulator, port));
    if (!StartTool())
        GTEST_SKIP() << NO_NAMESPACE;
    const QByteArray progress = ProgressWindow();
    ASSERT_FALSE(progress.isEmpty()) << "no progress window";
    ASSERT_FALSE(m_window.isEmpty()) << "no main window";

    bool progressShows = true;
    const QByteArray active = ActiveWhileProgressShows(progress, progressShows);
    EXPECT_EQ(active.toStdString(), m_window.toStdString())
        << "the main window is not the active one; the progress window is "
        << progress.toStdString() << "; the active one is "
        << Run({"xprop", "-id", active.constData(), "WM_CLASS"}).toStdString();
    EXPECT_TRUE(progressShows) << "the main window was active only once the read-all was over";
    EndTool();
}

// The tool started with no window manager, and icewm started while the read-all's progress
// window shows: it takes in the windows already mapped, unmapping and reparenting each, and
// reports passing places meanwhile.
class MainWindowUnderALateWindowManager : public MainWindowUnderAWindowManager
{
protected:
    const SWindowManager &Manager() const override { return ICEWM; }
    bool ManagerStartsFirst() const override { return false; }
};

TEST_F(MainWindowUnderALateWindowManager, TakesTheWindowWhereItIsAndLeavesTheMainWindowActive)
{
    // A start whose read-all ended before icewm framed the window tells nothing of the
    // activation during it: on a machine too loaded for icewm to come up within it, the start
    // is made again, a few times at most.
    int duringReadAll = 0;
    // icewm's first start reads its fonts and theme afresh and takes longest: it is made once
    // before the tool's.
    ASSERT_EQ(StartWindowManager(m_windowManager, Manager()), "");
    m_windowManager->terminate();
    ASSERT_TRUE(m_windowManager->waitForFinished());
    for (int start = 1; duringReadAll < LATE_MANAGER_STARTS
                        && start <= LATE_MANAGER_STARTS + LATE_MANAGER_STARTS_AGAIN;
         ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        sim::ProcessorSimulator simulator;
        PortLink port;
        ASSERT_NO_FATAL_FAILURE(StartSlowProcessor(simulator, port));
        RootStructureWatch watch(m_env.value(QStringLiteral("DISPLAY")).toLatin1());
        ASSERT_TRUE(watch.IsWatching());
        if (!StartTool())
            GTEST_SKIP() << NO_NAMESPACE;
        const QByteArray progress = ProgressWindow();
        ASSERT_FALSE(progress.isEmpty()) << "no progress window";
        ASSERT_FALSE(m_window.isEmpty()) << "no main window";

        // From here the processor answers slower still, so that the read-all outlasts icewm's
        // start and the main window's activation where it can.
        SetReplyDelay(simulator, STALLED_REPLY_DELAY);
        ASSERT_EQ(StartWindowManager(m_windowManager, Manager()), "");
        std::uint32_t frame = 0;
        EXPECT_TRUE(WaitFor(Paced([&] {
                                frame = watch.TopLevelOf(m_window.toUInt());
                                const auto placement = Placement();
                                return frame != m_window.toUInt() && placement
                                       && placement->Outer().width() == OUTER_WIDTH;
                            }),
                            FRAME_BOUND))
            << "never framed and fitted to its frame";
        if (ToolWindows(0).contains(progress)) {
            ++duringReadAll;
            bool progressShows = true;
            const QByteArray active = ActiveWhileProgressShows(progress, progressShows);
            EXPECT_EQ(active.toStdString(), m_window.toStdString())
                << "the main window is not the active one; the progress window is "
                << progress.toStdString();
            EXPECT_TRUE(progressShows)
                << "the main window was active only once the read-all was over";
        } else {
            // The main window is active once framed all the same.
            std::printf("start %d: icewm framed the window after the read-all (%zu frames)\n",
                        start, simulator.ReceivedCount());
            QByteArray active;
            EXPECT_TRUE(WaitFor(Paced([&] {
                                    active = Run({"xdotool", "getactivewindow"}).trimmed();
                                    return active == m_window;
                                }),
                                START_BOUND))
                << "the main window is not the active one: " << active.toStdString();
        }
        std::string moves;
        for (const std::string &move : watch.MovesAfterMap(frame))
            moves += "\n  " + move;
        EXPECT_EQ(moves, "") << "the frame moved after it was mapped:" << moves;
        EndTool();
        m_windowManager->terminate();
        ASSERT_TRUE(m_windowManager->waitForFinished());
        simulator.Stop();
    }
    EXPECT_EQ(duringReadAll, LATE_MANAGER_STARTS)
        << "icewm framed the window during the read-all in too few starts";
}

/// Set for this suite's own process started under the window manager by the test below.
constexpr char INSIDE_WINDOW_MANAGER[] = "LUMO_INSIDE_WINDOW_MANAGER";

// The main window started afresh from config.ini in each language, in this suite's own
// process under the window manager, where its controls' places can be read: Connect keeps the
// template's narrowest gap to the window's right edge once the frame has arrived.
class ConnectAtAFreshStart : public ::testing::Test
{
public:
    void TestBody() override
    {
        for (int language = 0; language < UI_LANGUAGE_COUNT; ++language) {
            SCOPED_TRACE("language " + std::to_string(language));
            GuiHarness::Options options;
            options.config = "[Config]\nLanguage=" + QByteArray::number(language) + "\n";
            GuiHarness harness(options);
            harness.Start();
            CV6Dialog &window = harness.Window();
            // The frame comes after the first expose, and the client is fitted to it.
            ASSERT_TRUE(WaitFor(
                [&] {
                    const QMargins frame = window.windowHandle()->frameMargins();
                    const int sides = frame.left() + frame.right();
                    return sides > 0 && window.width() + sides == OUTER_WIDTH;
                },
                FRAME_BOUND));
            QCoreApplication::processEvents();
            const QRect place = GetDlgItem(&window, CV6Dialog::IDC_BTN_CONNECT)->geometry();
            EXPECT_GE(window.width() - (place.x() + place.width()),
                      MapDialogRect(&window, {0, 0, 3, 0}).width())
                << "Connect at " << place.x() << ".." << place.x() + place.width()
                << " in a client " << window.width() << " wide";
        }
    }
};

[[maybe_unused]] const bool CONNECT_AT_A_FRESH_START_REGISTERED =
    qEnvironmentVariableIsSet(INSIDE_WINDOW_MANAGER)
    && ::testing::RegisterTest("ConnectAtAFreshStart", "KeepsItsGapToTheEdgeInEveryLanguage",
                               nullptr, nullptr, __FILE__, __LINE__,
                               []() -> ::testing::Test * { return new ConnectAtAFreshStart; });

TEST_F(MainWindowUnderAWindowManager, ConnectKeepsItsGapToTheEdgeOnAFreshStartInEveryLanguage)
{
    QProcess inside;
    QProcessEnvironment env = m_env;
    env.insert(QString::fromLatin1(INSIDE_WINDOW_MANAGER), QStringLiteral("1"));
    inside.setProcessEnvironment(env);
    inside.setProcessChannelMode(QProcess::MergedChannels);
    inside.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=ConnectAtAFreshStart.*")});
    const auto bound = START_BOUND + UI_LANGUAGE_COUNT * FRAME_BOUND;
    const bool ended = inside.waitForFinished(int(std::chrono::milliseconds(bound).count()));
    if (!ended) {
        inside.kill();
        inside.waitForFinished();
    }
    const QByteArray output = inside.readAll();
    ASSERT_TRUE(ended) << "the run under the window manager did not end within "
                       << std::chrono::seconds(bound).count() << " s; it printed:\n"
                       << output.toStdString();
    EXPECT_EQ(inside.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
