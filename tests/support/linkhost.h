#pragma once

// The link half of the main dialog under test: a host window standing in for the main window
// (it carries the timers and forwards the link's messages), a link whose window-side hooks
// record what they are asked, and the processor simulator on a pseudo-terminal.

#include "link/command.h"
#include "link/connectdlg.h"
#include "link/portenum.h"
#include "link/senddata.h"
#include "link/serialport.h"
#include "link/thread.h"
#include "link/v6dialoglink.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/messages.h"
#include "platform/portwatcher.h"
#include "sim/processorsimulator.h"
#include "tests/sim/testsupport.h"
#include "tests/support/portlink.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace linktest {

using namespace std::chrono_literals;

/// The main window's stand-in: forwards the link's messages and keeps the others.
class HostWindow : public QWidget, public MessageTarget
{
public:
    CV6DialogLink *link = nullptr;
    std::vector<UINT> others;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (link != nullptr && link->OnLinkMessage(msg, wParam, lParam, result))
            return result;
        others.push_back(msg);
        return 0;
    }
};

/// Records every window-side step as one line, in call order.
class RecordingLink : public CV6DialogLink
{
public:
    using CV6DialogLink::CV6DialogLink;

    std::vector<std::string> steps;
    std::vector<ELinkNotice> notices;
    std::function<void()> onLoad; // what the scene Load command does, if anything

    int Count(const std::string &step) const
    {
        return int(std::count(steps.begin(), steps.end(), step));
    }
    bool ButtonIsGreen() const { return m_connectColor == CONNECT_COLOR_UP; }
    bool ButtonIsRed() const { return m_connectColor == CONNECT_COLOR_DOWN; }

    void EnableMainWindow(bool enable) override { Record(enable ? "enable" : "disable"); }
    void ActivateMainWindow() override { Record("activate"); }
    void SetConnectButtonColor(COLORREF color) override
    {
        m_connectColor = color;
        Record(color == CONNECT_COLOR_UP ? "green" : "red");
    }
    void SetMasterSliderRange(int id, int maximum) override
    {
        Record("range " + std::to_string(id) + " " + std::to_string(maximum));
    }
    void SetMasterSliderPos(int id, int pos) override
    {
        Record("pos " + std::to_string(id) + " " + std::to_string(pos));
    }
    void ApplyMusicVolume(int w) override { Record("ApplyMusicVolume " + std::to_string(w)); }
    void ApplyMic1Volume(int w) override { Record("ApplyMic1Volume " + std::to_string(w)); }
    void ApplyMic2Volume(int w) override { Record("ApplyMic2Volume " + std::to_string(w)); }
    void ApplyEffectVolume(int w) override { Record("ApplyEffectVolume " + std::to_string(w)); }
    void ApplyDirectVolume(int w) override { Record("ApplyDirectVolume " + std::to_string(w)); }
    void OnBnClickedMusicTab() override { Record("music tab"); }
    void SetStatusLabel(int id, const QString &text) override
    {
        Record("label " + std::to_string(id) + " " + text.toStdString());
    }
    void ShowStatusLabel(int id, bool show) override
    {
        Record((show ? "show " : "hide ") + std::to_string(id));
    }
    void SelectSceneEntry(int entry) override { Record("scene entry " + std::to_string(entry)); }
    void UpdateSaveButton() override { Record("save button " + std::to_string(m_curScene)); }
    void ResetLinkCombos() override { Record("link combos"); }
    void ShowMusicSource(int source) override { Record("source " + std::to_string(source)); }
    void OnBnClickedLoad() override
    {
        Record("load");
        if (onLoad)
            onLoad();
    }
    void OnLinkNotice(ELinkNotice notice, std::uint16_t /*sceneMask*/) override
    {
        notices.push_back(notice);
        Record("notice");
    }

private:
    void Record(std::string step) { steps.push_back(std::move(step)); }
    COLORREF m_connectColor = 0;
};

/// Progress windows that are still alive under the host, deleted ones not counted.
inline int ProgressWindows(const QWidget &host)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return int(host.findChildren<CConnectIndicatorDlg *>().size());
}

/// No port of the machine takes part: only the simulator, named in LUMO_EXTRA_PORTS.
inline std::vector<SSerInfo> NoSystemPorts()
{
    return {};
}

/// The host, the model, the port, the link object and a running simulator; every global the
/// link touches starts from its program-start value.
class LinkHarness
{
public:
    explicit LinkHarness(sim::ProcessorState initial = {})
        : processor(std::move(initial))
    {
        ResetGlobals();
        FillDefaultEqFreqs();
        model = std::make_unique<CAudioData>();
        model->LoadFactoryDefaults();
        SetMainWnd(&host);
        link = std::make_unique<RecordingLink>(*model, port, command);
        host.link = link.get();
        processor.SetPartialFrameTimeout(simtest::PARTIAL_FRAME_TIMEOUT);
        std::string error;
        started = processor.Start(&error) && portLink.PointAt(processor.SlavePath());
        EXPECT_TRUE(started) << error;
        path = portLink.Path();
    }

    ~LinkHarness()
    {
        link->OnCloseComConnect();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.link = nullptr;
        link.reset();
        SetMainWnd(nullptr);
        processor.Stop();
        ResetGlobals();
    }

    static void ResetGlobals()
    {
        ResetConnectionGlobals();
        CSceneImageLock lock;
        g_sceneImage = SSceneImage{};
    }

    /// Opens the simulator's port the way the connect tick does, with the read-all queued: the
    /// listing names it, the machine's own ports left out.
    void Open()
    {
        qputenv(LUMO_EXTRA_PORTS, (path + QStringLiteral(",usb")).toLocal8Bit());
        SetSystemPortLister(NoSystemPorts);
        link->ListCandidatePorts();
        SetSystemPortLister(nullptr);
        qunsetenv(LUMO_EXTRA_PORTS);
        Timer(MAIN_TIMER_CONNECT);
        KillTimer(&host, MAIN_TIMER_PUMP); // the test drives the pump itself
    }

    /// The link's messages, delivered to the host window as the platform delivers them.
    void Timer(UINT id) { SendMessage(&host, WM_TIMER, id, 0); }
    void ClickConnect()
    {
        SendMessage(&host, WM_COMMAND, MAKEWPARAM(CV6DialogLink::IDC_BTN_CONNECT, BN_CLICKED), 0);
    }
    void DeviceChange(UINT event, const DEV_BROADCAST_PORT &port)
    {
        SendMessage(&host, WM_DEVICECHANGE, event, LPARAM(&port));
    }

    /// One expiry of the pump timer, delivered as the timer delivers it: one pump action, for
    /// the ten ticks it stands for between batches or the one tick of an import. The timer the
    /// pump arms again is stopped: the test fires the next expiry itself.
    void Act()
    {
        SendMessage(&host, WM_TIMER, MAIN_TIMER_PUMP, 0);
        KillTimer(&host, MAIN_TIMER_PUMP);
    }

    /// Acts once. When the action writes a frame, waits until the simulator has it and, for a
    /// frame that awaits an answer the simulator will give, until the reply has been handled.
    void ActAndSettle()
    {
        bool willWrite = false;
        bool awaits = false;
        {
            CSceneImageLock lock;
            if (const CSendData *head = command.GetHead()) {
                willWrite = head->GetSendPending() != 0;
                const int tag = head->GetCommandTag();
                awaits = tag == BT_CONNECT_DEVICE || tag == BT_SAVE_SCENE_FILE_ALL
                         || tag == BT_LINK_STATUS || (tag == BT_NORMAL && !head->GetNoReply());
                awaits = awaits && !WillStaySilent(*head);
            }
        }
        const std::size_t before = processor.ReceivedCount();
        const int queued = command.GetQueueCount();
        Act();
        if (willWrite && processor.IsRunning() && processor.WaitForFrames(before + 1, 2s) && awaits)
            WaitFor([&] { return command.GetQueueCount() < queued || HeadPending(); }, 2s);
        QCoreApplication::processEvents();
    }

    /// Whether the simulator, as told to misbehave now, leaves `frame` unanswered.
    bool WillStaySilent(const CSendData &frame) const
    {
        const std::uint8_t *b = frame.GetData();
        if (frame.GetLength() < 5)
            return false;
        const sim::Misbehaviour mis = processor.GetMisbehaviour();
        if (mis.omitVirtualBass && b[2] == 0xF5 && b[3] == 0x01)
            return true;
        if (mis.hangUpAfterFrames == 1) // this frame takes the line down
            return true;
        for (const sim::SilentRule &rule : mis.silent) {
            if (rule.count != 0 && rule.kind.frameClass == b[2] && rule.kind.command == b[3]
                && (rule.kind.selector < 0
                    || (frame.GetLength() > 5 && rule.kind.selector == b[4])))
                return true;
        }
        return false;
    }

    bool HeadPending()
    {
        CSceneImageLock lock;
        const CSendData *head = command.GetHead();
        return head != nullptr && head->GetSendPending() != 0;
    }

    /// Runs the pump until the queue is empty and the posted messages are handled.
    void Drain(int maxActions = 5000)
    {
        for (int i = 0; i < maxActions && command.GetQueueCount() > 0 && g_portOpen; ++i)
            ActAndSettle();
        QCoreApplication::processEvents();
    }

    HostWindow host;
    std::unique_ptr<CAudioData> model;
    CSerialPort port;
    CCommand command;
    std::unique_ptr<RecordingLink> link;
    sim::ProcessorSimulator processor;
    PortLink portLink;
    QString path; // the simulator's port, by portLink's name
    bool started = false;
};

} // namespace linktest
