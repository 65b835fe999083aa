#pragma once

// The whole tool in process for end-to-end tests: a temporary working folder with an optional
// config.ini, the processor simulator found through LUMO_EXTRA_PORTS under a name of the test's
// own while the machine's own ports stay out of the listing, the real main window on the offscreen
// platform, prompts answered by a scripted responder, and real mouse and key events on menus, tabs,
// buttons and faders. Waits are on conditions, never fixed sleeps.

#include "model/channeltab.h"
#include "platform/prompts.h"
#include "sim/processorsimulator.h"
#include "tests/support/linktimes.h"
#include "tests/support/portlink.h"
#include "tests/support/wait.h"
#include "tests/support/workingfolder.h"

#include <QByteArray>
#include <QPoint>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CV6Dialog;
class QWidget;
class Slider;

class GuiHarness
{
public:
    struct Options
    {
        /// config.ini's bytes; none: the file is absent.
        std::optional<QByteArray> config;
        /// Start the simulator and list it as the one port; otherwise no port is listed.
        bool simulator = false;
        /// What the simulator holds when it starts.
        std::optional<sim::ProcessorState> processor;
    };

    GuiHarness();
    explicit GuiHarness(Options options);
    /// Ends the window as Exit does (the link goes down with it) and stops the simulator.
    ~GuiHarness();
    GuiHarness(const GuiHarness &) = delete;
    GuiHarness &operator=(const GuiHarness &) = delete;

    /// Builds the program's objects and the main window, runs its start-up and shows it.
    void Start();
    /// Start, then waits until the window is connected to the simulator and its read-all is
    /// handled; false on time-out.
    bool StartConnected(std::chrono::milliseconds timeout = linktimes::WithMargin(
                            linktimes::Connect() + linktimes::PROGRESS_CLOSE));

    CV6Dialog &Window() const { return *m_window; }
    ScriptedResponder &Prompts() { return m_prompts; }
    WorkingFolder &Folder() { return m_folder; }
    sim::ProcessorSimulator &Simulator() const { return *m_simulator; }
    /// The simulator's port as the tool finds it listed.
    const QString &PortName() const { return m_port.Path(); }
    /// The frames the simulator received, in order.
    std::vector<sim::ReceivedFrame> Frames() const;
    /// Bytes the simulator received that made no whole frame; 0 without a simulator.
    std::size_t DiscardedBytes() const;

    /// Pulls the simulator's cable: its line hangs up and goes. A fresh simulator already
    /// waits on a line of its own, made while the old one was up, so its number differs.
    void UnplugSimulator();
    /// Points the port's name at the waiting simulator, which becomes Simulator(): the tool
    /// finds its port under the same name, on a new node.
    void PlugSimulatorBack();

    /// Opens the menu that holds `commandId` with a click on the menu bar and clicks the entry.
    /// False when no enabled entry carries the command.
    bool ClickMenu(int commandId);
    void ClickTab(ChannelTab tab);
    /// A left click in the middle of the main window's control `id`.
    void ClickControl(int id);
    /// Drags the thumb of a master fader (by its trackbar id) to `position`, with a press on
    /// the thumb, moves, and a release.
    void DragFader(int sliderId, int position);
    /// Drags on the window's EQ graph from `from` to `to` (graph pixels): the pointer comes
    /// over `from`, presses, moves there with the button held in small steps, and lets go.
    void DragOnEqGraph(QPoint from, QPoint to);

private:
    std::unique_ptr<sim::ProcessorSimulator> StartSimulator() const;
    /// Points the port's name at the simulator's line.
    void NamePort(const sim::ProcessorSimulator &simulator);

    Options m_options;
    WorkingFolder m_folder;
    ScriptedResponder m_prompts;
    std::unique_ptr<sim::ProcessorSimulator> m_simulator;
    std::unique_ptr<sim::ProcessorSimulator> m_pluggedNext; // waits for PlugSimulatorBack
    PortLink m_port;
    std::unique_ptr<CV6Dialog> m_window;
};
