#pragma once

// The link half of the main dialog: finding the processor among the ports, the connection's
// life, the send pump with its reply time-outs, the command batches and the progress window.
// The main window derives from it and implements the window-side steps, which the link calls
// as the virtual hooks below, in the order the connection needs them.

#include "link/comthreads.h"
#include "link/linkstate.h"
#include "model/mastervolume.h"
#include "platform/colorref.h"
#include "platform/messages.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CAudioData;
class CCommand;
class CConnectIndicatorDlg;
class CSendData;
class CSerialPort;
class PortWatcher;
class QWidget;
class SuspendWatcher;
struct DEV_BROADCAST_HDR;

// The main dialog's timers, by the ids the window carries them under.
constexpr UINT MAIN_TIMER_CONNECT = 1;        // 1000 ms, one shot: open the chosen port
constexpr UINT MAIN_TIMER_PUMP = 2;           // 8 ms ticks: the send pump
constexpr UINT MAIN_TIMER_RESERVED = 3;       // never started
constexpr UINT MAIN_TIMER_CLOSE_PROGRESS = 5; // 1000 ms: closes the progress window on tick 2
constexpr UINT MAIN_TIMER_STATUS = 6;         // never started
constexpr UINT MAIN_TIMER_PROBE = 7;          // 80 ms: one step of the port probe

constexpr UINT MAIN_TIMER_CONNECT_MS = 1000;
constexpr UINT MAIN_TIMER_PUMP_MS = 8;
constexpr UINT MAIN_TIMER_CLOSE_PROGRESS_MS = 1000;
constexpr UINT MAIN_TIMER_PROBE_MS = 80;
/// Between batches the pump acts on every tenth tick.
constexpr int PUMP_TICKS_PER_ACTION = 10;

/// Probe frames written to a candidate before it counts as silent.
constexpr int PROBES_PER_PORT = 2;

/// Posted by the pump when a queued frame could not be written: wParam the port's open id.
/// The connection ends in its handler, outside the pump and the image lock.
constexpr UINT WM_LINK_WRITE_FAILED = WM_USER + 120;

/// What the link tells the user of; the main window words it in the current language.
enum class ELinkNotice {
    /// The password change got no answer while a status poll would have lived; it was dropped.
    PasswordNotAnswered,
    /// An all-scenes read was cut short; the current scene is back, the slots read so far kept.
    ExportAborted,
    /// An all-scenes import was cut short before some scenes were stored on the processor.
    ImportAborted,
};

/// The progress window a batch shows: centred in the sync look for a read-all, the scenes and
/// the all-scenes read; as it stands for a channel; in the batch look for an EQ batch. The main
/// window is made active again after every kind but the scenes.
enum class EBatchWindow { ReadAll, Channel, Scene, SceneRead, Eq };

/// The pump's pace a batch sets as it is queued: kept as it is, back to normal (an action on
/// every tenth tick), or fast (an action on every tick, for the all-scenes import).
enum class EBatchPace { Kept, Normal, Fast };

/// What writing a frame of the queue does to the progress window: nothing, a step of its bar,
/// or a step that closes the window at the batch's last frame.
enum class EProgressStep { None, Step, StepAndClose };

/// The fixed waits that cover the processor's work on a scene request.
enum class ESceneWait {
    Save,    // 100 bar steps; the window closes itself at the end
    Load,    // 60 steps, then the read-all of the loaded scene
    Factory, // 80 steps, then the read-all with the scene number
};

/// The program's shared flags a connection sets, back to their values before the first one;
/// g_connectEqSent stays. The disconnect calls it once the threads have stopped.
void ResetConnectionGlobals();

/// The Connect button's face while not connected and once connected.
constexpr COLORREF CONNECT_COLOR_DOWN = RGB(255, 0, 0);
constexpr COLORREF CONNECT_COLOR_UP = RGB(0, 255, 0);

// Every member runs on the user-interface thread. The reader thread shares the queue, the
// resend counter, the scene image and the export globals; each use of them here holds the
// image lock (CSceneImageLock), and nothing joins a thread or ends the connection under it.
class CV6DialogLink
{
public:
    /// Menu command and button that start (or, the button, end) a connection.
    static constexpr int ID_FILE_CONNECT = 508;
    static constexpr int IDC_BTN_CONNECT = 536;
    // Controls of the main dialog the link names to its hooks; the master strip's hooks name
    // the strip instead.
    static constexpr int IDC_DSP_USAGE = 541;
    static constexpr int IDC_MEMORY_USAGE = 543;
    static constexpr int IDC_MCU_VERSION = 552;

    /// The three objects start-up creates; each outlives this object. The host window is
    /// AfxGetMainWnd(), set before any member below runs: it carries the timers, parents the
    /// progress window and forwards the link's messages to OnLinkMessage.
    CV6DialogLink(CAudioData &audioData, CSerialPort &serialPort, CCommand &command);
    virtual ~CV6DialogLink();
    CV6DialogLink(const CV6DialogLink &) = delete;
    CV6DialogLink &operator=(const CV6DialogLink &) = delete;

    /// Handles the link's messages: timers 1, 2, 3, 5, 6 and 7, Connect (button 536 and menu
    /// 508), the parser's status messages, the progress window's, device change, power and
    /// write failure. True when `msg` was one of them; `result` then holds the handler's.
    bool OnLinkMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &result);

    // ---- Connection
    /// Every master fader to the model's value, its label refreshed without touching the model.
    void RefreshMasterStrips();
    /// The one way down of a connection. Returns TRUE.
    int OnCloseComConnect();
    /// Lists the free ports into m_portNames and m_portName; 1 when there is a candidate. A
    /// listing starts an attempt to connect, which keeps the ports it found refused for
    /// permission (see RetryMissedPorts).
    int ListCandidatePorts();
    /// Start-up: a fresh probe and pump state, then the port listing. One candidate starts
    /// the connect timer, several the probe, none nothing.
    void ListPortsAtStartup();
    /// The program ends: a probe or an open under way stops, an open connection ends the
    /// OnCloseComConnect way (threads joined before the port closes), no timer of the link
    /// stays set and the device watchers stop.
    void EndLinkAtExit();
    int OpenComPort(const QString &portName);
    /// Starts the port watcher and the suspend watcher on the host window; called once the
    /// host is the main window.
    void StartDeviceWatchers();

    // ---- Command batches
    using BatchFrames = std::vector<std::unique_ptr<CSendData>>;
    /// Sets the pump's `pace`, runs `build` under the image lock, so the reader thread sees all
    /// of the batch or none, queues its frames tagged `tag` and numbered from 0 (a null frame
    /// is left out), and shows `window` over them. An empty EQ batch shows nothing. A fast
    /// batch's first frame goes at the next tick after that.
    void QueueBatch(std::int32_t tag, EBatchWindow window, EBatchPace pace,
                    const std::function<BatchFrames()> &build);
    /// Empties the queue. During an all-scenes read it also ends that read: the scene shown
    /// before it is restored, the slots read so far keep their contents and the user is told.
    void ClearQueue();
    void QueueReadAll(int scene);
    void SendInputChannel(int mic);
    void SendOutputChannel(int output);
    void SendCurrentScene();
    /// Writes the scene slots whose bit is set in `slotMask` (bit 0 scene 1) into the
    /// processor, each followed by its save request, then loads scene 1 back.
    void SendAllScenes(std::uint16_t slotMask = ALL_SCENE_SLOTS);
    void ReadAllScenes();
    /// Shows the progress window centred on the main window for the wait.
    void StartSceneWait(ESceneWait wait);

    static constexpr std::uint16_t ALL_SCENE_SLOTS = (1u << SCENE_SLOT_COUNT) - 1;

    // ---- Progress window
    /// Start-up: creates the progress window hidden.
    void CreateProgressWindow();
    /// Hides the window and lets it go; m_pProgressDlg is null at once, the object is deleted
    /// once control is back in the event loop (it may be inside its own handler).
    void DeleteProgressWindow();

    // ---- What the commands and the tests read of the link
    CAudioData &AudioData() const { return *m_pAudioData; }
    const CSerialPort &SerialPort() const { return *m_pSerialPort; }
    const CComThreads &ComThreads() const { return m_comThreads; }
    int QueueCount() const;
    /// The port the connect timer opens, or the one open.
    const QString &PortName() const { return m_portName; }
    int ProbeIndex() const { return m_probeIndex; }
    int ProbesSent() const { return m_probesSent; }
    /// Frames of the batch queued last.
    int BatchCount() const { return m_batchCount; }
    /// The host window as a widget: it parents the progress window and owns the prompts of
    /// the scene and file commands.
    QWidget *HostWidget() const;
    /// Null while no batch or wait shows.
    const CConnectIndicatorDlg *ProgressWindow() const { return m_pProgressDlg; }
    /// 1..16, 0 while none is chosen.
    int CurScene() const { return m_curScene; }
    /// Master volume limit `index` (0..7) in steps.
    int VolLimit(int index) const { return m_volLimits[index]; }

    // ---- Send pump
    /// Where the pump reads the time for its 8 ms schedule: the steady clock unless replaced.
    /// Tests replace it to stand for a late expiry or a slow action whatever the machine's
    /// speed.
    using PumpClock = std::function<std::chrono::steady_clock::time_point()>;
    void SetPumpClock(PumpClock clock) { m_pumpClock = std::move(clock); }

    // ---- The window's steps that the link and the scene and file commands take, implemented
    // by the main window
    /// Makes the main dialog the active window again after the progress window showed.
    virtual void ActivateMainWindow() {}
    /// Scene combo 533 selects `entry` (scene entry + 1).
    virtual void SelectSceneEntry(int /*entry*/) {}
    /// Link combos 708 and 732 back to one channel per group, after InitLinkGroups.
    virtual void ResetLinkCombos() {}
    /// Shows the music tab.
    virtual void OnBnClickedMusicTab() {}

protected:
    // ---- Window-side steps, implemented by the main window
    virtual void EnableMainWindow(bool /*enable*/) {}
    virtual void SetConnectButtonColor(COLORREF /*color*/) {}
    virtual void SetMasterSliderRange(int /*strip*/, int /*maximum*/) {}
    virtual void SetMasterSliderPos(int /*strip*/, int /*position*/) {}
    virtual void ApplyMusicVolume(int /*writeBack*/) {}
    virtual void ApplyMic1Volume(int /*writeBack*/) {}
    virtual void ApplyMic2Volume(int /*writeBack*/) {}
    virtual void ApplyEffectVolume(int /*writeBack*/) {}
    virtual void ApplyDirectVolume(int /*writeBack*/) {}
    /// Labels 541, 543 and 552.
    virtual void SetStatusLabel(int /*labelId*/, const QString & /*text*/) {}
    virtual void ShowStatusLabel(int /*labelId*/, bool /*show*/) {}
    /// Recomputes the Save button 534 from m_curScene and the permission.
    virtual void UpdateSaveButton() {}
    /// The music page checks the source radio the processor reports.
    virtual void ShowMusicSource(int /*source*/) {}
    /// The scene Load command, run by the all-scenes import to load scene 1 back.
    virtual void OnBnClickedLoad() {}
    /// sceneMask: the scenes an ImportAborted concerns, bit n - 1 for scene n; 0 otherwise.
    virtual void OnLinkNotice(ELinkNotice /*notice*/, std::uint16_t /*sceneMask*/) {}

    // ---- State the main window shares (members of the main dialog)
    CAudioData *m_pAudioData; // not owned
    int m_volLimits[VOLUME_LIMIT_COUNT] =
        {};             // steps 0..64: music, mic, effect, direct; start and end each
    int m_curScene = 0; // 1..16, 0 while none is chosen
    CConnectIndicatorDlg *m_pProgressDlg = nullptr; // a child of the host window

private:
    QObject *HostWindow() const;

    // ---- The link's messages, as OnLinkMessage hands them on
    void OnTimer(UINT id);
    void OnBnClickedConnect();
    void OnFileConnect();
    /// Arrival of a port while idle starts a connection, and one while an attempt to connect
    /// runs is remembered for when it finds no processor; removal of the open port while
    /// connected ends it, unless its name still leads to the node that is open. Returns FALSE
    /// for every event.
    int OnDeviceChange(UINT event, const DEV_BROADCAST_HDR *header);
    LRESULT OnPowerBroadcast(WPARAM event);
    LRESULT OnDeviceSynced();
    LRESULT OnDeviceUsage(WPARAM dspLoad, LPARAM memoryLoad);
    LRESULT OnMusicSource(WPARAM source);
    LRESULT OnResyncDevice(WPARAM scene);
    LRESULT OnCloseProgress();

    int ClosePort();
    int OpenProbePort(const QString &portName);

    // ---- Send pump
    /// What a pump action does with the queue's head: decided under the image lock by the
    /// Take... step of the head's family, done after it by SendQueueHead.
    struct SHeadStep;
    /// One pump action on the queue's head: writes it, waits for its answer or drops it.
    void SendQueueHead();
    void TakeQueueHead(CSendData &head, SHeadStep &step);
    /// A single frame: a setting that awaits no answer, or the password change.
    void TakeSingleFrame(CSendData &head, SHeadStep &step);
    /// A request of a read-all or of the all-scenes read, and the wait for its answer.
    void TakeReadRequest(CSendData &head, SHeadStep &step);
    /// Counts an action of the wait for a read request's answer. False once the request has
    /// left the queue or the connection is to end.
    bool AwaitReadReply(CSendData &head, SHeadStep &step);
    /// For the requests the processor may leave unanswered: counts an action of the wait and
    /// drops the request without a resend once it is over. True when it dropped it.
    bool DropAfterWait(CSendData &head);
    /// The status poll, and the wait for its answer.
    void TakeStatusPoll(CSendData &head, SHeadStep &step);
    bool AwaitStatusReply(CSendData &head, SHeadStep &step);
    /// A frame of a batch or a scene request: written once, steps the progress window as
    /// `progress` says and leaves the queue.
    void TakeBatchFrame(CSendData &head, SHeadStep &step, EProgressStep progress);
    /// A frame of the all-scenes import: the save of its last scene ends the fast pace, and a
    /// scene's save counts the scene as written once it has gone out.
    void TakeImportFrame(CSendData &head, SHeadStep &step);
    /// The EQ frame of a connection, written once in the program's run.
    void TakeConnectEqFrame(CSendData &head, SHeadStep &step);
    /// Logs, writes and accounts a frame taken from the head, outside the lock.
    void WriteTakenFrame(const SHeadStep &step);
    /// Counts one pump action of waiting for `frame`'s answer. When the wait has passed
    /// `limit`, sets the frame up for a resend while the shared counter allows, else gives up.
    /// Call with the image lock held; true means give up: end the connection after releasing
    /// the lock.
    bool CheckReplyTimeout(CSendData &frame, int limit, int attempts);

    /// Moves the progress bar for the frame about to be written; at the batch's last frame
    /// closes the window when `progress` says so.
    void StepBatchProgress(int sequence, std::int32_t tag, EProgressStep progress);
    /// For a batch or a wait: the progress window, created and centred over the host when
    /// there is none. A pending close after a sync is called off, so the window stays until
    /// the new batch or wait ends it.
    CConnectIndicatorDlg *TakeProgressWindow();
    void OnConnectTick();
    void OnPumpTick();
    /// The pump timer fired: runs the ticks it was armed for and arms it again.
    void OnPumpTimer();
    /// Arms the pump timer on the 8 ms schedule from `tick`, the tick the pump last ran: for
    /// the next tick during the all-scenes import, else for the ticks up to the next action.
    void ArmPumpTimer(std::chrono::steady_clock::time_point tick);
    std::chrono::steady_clock::time_point PumpClockNow() const { return m_pumpClock(); }
    void PumpAction();
    void OnProbeTick();
    void OnCloseProgressTick();
    /// Lists the ports and starts the connect timer for one candidate, the probe for several.
    void ListAndStartSearch();
    void OpenNextCandidate();
    void WriteProbe();
    void NextCandidate();
    /// Ends a probe run: timer killed, index and flags reset, candidate closed, scan joined.
    void EndProbe();
    bool IsIdle() const;
    /// Whether the attempt to connect under way is still to open `port`: the port the connect
    /// timer opens, or a candidate the probe has yet to open.
    bool AttemptWillOpen(const QString &port) const;
    void OnWriteFailed(WPARAM openId);
    /// The open port hung up or went: the connection ends, and the port watcher hears which
    /// port was lost, so that it coming back under the same name is news even on a node that
    /// looks the same.
    void EndLinkOnLostPort();
    /// The line or the processor failed the open connection: it ends, and when it was still
    /// being read the attempt found no processor (see RetryMissedPorts).
    void EndLinkOnFault();
    /// What an attempt to connect leaves to try should it find no processor: a port that
    /// arrived while it ran, and the ports its listing found refused for permission.
    struct SMissedPorts
    {
        bool arrived = false;
        QStringList refused;
    };
    /// The attempt found no processor (its open failed, its read-all timed out, its probe
    /// found no answer) and the link is idle. A port that arrived meanwhile starts a new
    /// listing, as its arrival would have had the link been idle. Otherwise each port refused
    /// in the attempt's listing is marked for the port watcher's next look: one whose mode
    /// udev set meanwhile is reported as arrived.
    void RetryMissedPorts(const SMissedPorts &missed);
    /// What emptying the queue cut short: an all-scenes read, scenes of an import not stored.
    struct SCutShort
    {
        bool exportAborted = false;
        std::uint16_t scenesNotWritten = 0;
    };
    /// ClearQueue without telling the user.
    SCutShort ClearQueueEndingBatches();
    void ReportCutShort(const SCutShort &cut);
    /// The status poll's reply limit: longer while the progress window counts a wait.
    int StatusReplyLimit() const;
    void ShowBatchProgress(EBatchWindow window);

    // ---- State of the link alone (members of the main dialog)
    CSerialPort *m_pSerialPort; // not owned
    CCommand *m_pCommand;       // not owned
    CComThreads m_comThreads;   // the reader and scan threads

    QStringList m_portNames; // candidate ports in listing order
    std::uint8_t m_portCount = 0;
    int m_portsFound = 0;
    QString m_portName; // the port MAIN_TIMER_CONNECT opens
    int m_probeIndex = 0;
    int m_probesSent = 0;
    int m_popupCloseTicks = 0;

    int m_pumpDivider = 0; // ticks towards the next pump action
    // 8 ms ticks the pump timer stands for when it fires, and the schedule's time of the last.
    int m_pumpTicksArmed = PUMP_TICKS_PER_ACTION;
    std::chrono::steady_clock::time_point m_pumpDue;
    PumpClock m_pumpClock = std::chrono::steady_clock::now;
    int m_linkStatusDivider = 0; // pump actions in a row that only found the status poll
    int m_batchCount = 0;        // frames of the batch built last

    SMissedPorts m_missedPorts; // of the attempt under way; reset by its listing and the close

    std::unique_ptr<PortWatcher> m_portWatcher;
    std::unique_ptr<SuspendWatcher> m_suspendWatcher;
    int m_importLastScene = 0;            // scene whose save request ends the all-scenes import
    std::uint16_t m_importScenesLeft = 0; // scenes of the import whose save is not written yet
};
