/*
 * Drives the whole tool for end-to-end tests. The constructor prepares the working folder and the
 * port listing, and can start a simulator reached under a name of the test's own. Start builds and
 * shows the main window, and the click and drag helpers send real mouse events to it. The
 * simulator can be swapped mid-test with UnplugSimulator and PlugSimulatorBack. The destructor
 * ends the window before stopping any simulator, then undoes the environment and lister changes.
 */
#include "tests/support/guiharness.h"

#include "app/lumoaudio.h"
#include "app/v6dialog.h"
#include "controls/eqplot.h"
#include "controls/slider.h"
#include "link/portenum.h"
#include "platform/dialogtemplate.h"
#include "sim/processorsimulator.h"
#include "tests/sim/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// Searches one level below the menu bar and reports the menu holding the action, so the caller can
// open it first. When nothing matches it returns null and leaves owner untouched.
QAction *FindCommand(QMenuBar *bar, int commandId, QMenu **owner)
{
    for (QAction *popup : bar->actions()) {
        QMenu *menu = popup->menu();
        if (menu == nullptr)
            continue;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->data().toInt() == commandId) {
                *owner = menu;
                return action;
            }
        }
    }
    return nullptr;
}

void SendMouseMove(QWidget *widget, QPoint position, Qt::MouseButtons buttons)
{
    // Sent directly, so it is handled before the call returns; the changing button is none while
    // buttons lists those held, as in a real move.
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

GuiHarness::GuiHarness()
    : GuiHarness(Options())
{
}

GuiHarness::GuiHarness(Options options)
    : m_options(std::move(options))
{
    if (m_options.config)
        m_folder.WriteConfig(*m_options.config);
    // Only the simulator takes part, whatever ports the machine has.
    SetSystemPortLister([] { return std::vector<SSerInfo>{}; });
    // Cleared first so a value left by an earlier test lists no stale port.
    qunsetenv(LUMO_EXTRA_PORTS);
    if (m_options.simulator) {
        m_simulator = StartSimulator();
        NamePort(*m_simulator);
        // Lists the link's name rather than the pseudo-terminal's node, so the name survives an
        // unplug.
        qputenv(LUMO_EXTRA_PORTS, QFile::encodeName(m_port.Path()) + ",usb");
    }
}

GuiHarness::~GuiHarness()
{
    // The window ends first, so its link goes down while the simulators it talks to still run.
    if (m_window) {
        if (m_window->isVisible())
            m_window->OnExit();
        m_window.reset();
    }
    if (m_simulator)
        m_simulator->Stop();
    if (m_pluggedNext)
        m_pluggedNext->Stop();
    qunsetenv(LUMO_EXTRA_PORTS);
    SetSystemPortLister(nullptr);
}

void GuiHarness::Start()
{
    theApp.InitObjects();
    m_window = std::make_unique<CV6Dialog>();
    m_window->OnInitDialog();
    m_window->show();
    // Throws, so a test without a window stops instead of running on.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        throw std::runtime_error("the main window was not shown");
}

bool GuiHarness::StartConnected(std::chrono::milliseconds timeout)
{
    Start();
    // Connected, and the sync's close timer has taken the progress window.
    return WaitFor([this] { return g_connected == 1 && m_window->ProgressWindow() == nullptr; },
                   timeout);
}

std::vector<sim::ReceivedFrame> GuiHarness::Frames() const
{
    return m_simulator ? m_simulator->ReceivedFrames() : std::vector<sim::ReceivedFrame>{};
}

std::size_t GuiHarness::DiscardedBytes() const
{
    return m_simulator ? m_simulator->DiscardedBytes() : 0;
}

std::unique_ptr<sim::ProcessorSimulator> GuiHarness::StartSimulator() const
{
    auto simulator = std::make_unique<sim::ProcessorSimulator>(
        m_options.processor.value_or(sim::ProcessorState{}));
    simulator->SetPartialFrameTimeout(simtest::PARTIAL_FRAME_TIMEOUT);
    std::string error;
    if (!simulator->Start(&error))
        throw std::runtime_error("the simulator did not start: " + error);
    return simulator;
}

void GuiHarness::NamePort(const sim::ProcessorSimulator &simulator)
{
    if (!m_port.PointAt(simulator.SlavePath()))
        throw std::runtime_error("the port's name was not made: "
                                 + std::string(std::strerror(errno)));
}

void GuiHarness::UnplugSimulator()
{
    // m_simulator keeps the hung-up simulator until PlugSimulatorBack replaces it.
    m_pluggedNext = StartSimulator();
    m_simulator->HangUp();
}

void GuiHarness::PlugSimulatorBack()
{
    if (!m_pluggedNext)
        throw std::logic_error("nothing unplugged");
    // Renaming before the move means that if NamePort throws, the waiting simulator stays in
    // m_pluggedNext.
    NamePort(*m_pluggedNext);
    m_simulator = std::move(m_pluggedNext);
}

bool GuiHarness::ClickMenu(int commandId)
{
    QMenuBar *bar = m_window->MenuBar();
    QMenu *menu = nullptr;
    QAction *action = FindCommand(bar, commandId, &menu);
    // A missing or disabled entry fails before any click, so no menu is left open.
    if (action == nullptr || !action->isEnabled())
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The popup shows only after the bar click is handled; if it never does, no entry is clicked.
    if (!WaitFor([menu] { return menu->isVisible(); }))
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return true;
}

void GuiHarness::ClickTab(ChannelTab tab)
{
    // Tab controls take consecutive ids from IDC_TAB_FIRST, so the tab's value is its offset.
    ClickControl(IDC_TAB_FIRST + tab);
}

void GuiHarness::ClickControl(int id)
{
    QWidget *control = GetDlgItem(m_window.get(), id);
    if (control == nullptr)
        throw std::runtime_error("no such control");
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

void GuiHarness::DragFader(int sliderId, int position)
{
    // Null both for a missing id and for a control that is not a Slider.
    auto *slider = qobject_cast<Slider *>(GetDlgItem(m_window.get(), sliderId));
    if (slider == nullptr)
        throw std::runtime_error("no such fader");
    QPoint at = slider->GetThumbRect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, at);
    const int step = position > slider->sliderPosition() ? 1 : -1;
    // Moves one pixel along x at a time and checks the position after each move. It stops at the
    // target or once the pointer leaves the slider, so an unreachable position ends at the edge
    // instead of looping.
    while (slider->sliderPosition() != position && slider->rect().contains(at)) {
        at.rx() += step;
        SendMouseMove(slider, at, Qt::LeftButton);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
}

void GuiHarness::DragOnEqGraph(QPoint from, QPoint to)
{
    CEQPlot *plot = m_window->EqPlot();
    SendMouseMove(plot, from, Qt::NoButton);
    QTest::mousePress(plot, Qt::LeftButton, {}, from);
    constexpr int STEPS = 8;
    for (int i = 1; i <= STEPS; ++i)
        SendMouseMove(plot, from + (to - from) * i / STEPS, Qt::LeftButton);
    QTest::mouseRelease(plot, Qt::LeftButton, {}, to);
}
