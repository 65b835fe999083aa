#include "link/v6dialoglink.h"

#include "link/command.h"
#include "link/connectdlg.h"
#include "link/frame.h"
#include "link/portenum.h"
#include "link/readrequests.h"
#include "link/sceneframes.h"
#include "link/senddata.h"
#include "link/serialport.h"
#include "link/thread.h"
#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/logging.h"
#include "platform/portwatcher.h"
#include "platform/suspendwatcher.h"

#include <QWidget>

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <string.h>

int g_connected = 0;
int g_portOpen = 0;
int g_fastPump = 0;
int g_connectEqSent = 0;

namespace {

/// MCU_POLL with payload 06: the processor answers it whatever state it is in.
constexpr std::uint8_t PROBE_FRAME[] = {0xA5, 0x06, 0xF9, 0x03, 0x06, 0x08};

/// Status polls from the change scan: only every fifth in a row is sent.
constexpr int STATUS_POLLS_SKIPPED = 4;

// Reply waits, in pump actions after the write.
constexpr int READ_REPLY_LIMIT = 10;
constexpr int READ_ATTEMPTS = 4; // three resends
constexpr int STATUS_REPLY_LIMIT = 20;
constexpr int STATUS_REPLY_LIMIT_WAITING = 125; // while the processor loads or stores a scene
constexpr int STATUS_ATTEMPTS = 3;              // two resends

constexpr int CLOSE_PROGRESS_TICKS = 2;
constexpr int MAX_USAGE_PERCENT = 100;

/// Pump actions from the first write of an unanswered status poll to the end of the
/// connection: each of its writes waits limit + 1 actions and the next write follows.
constexpr int StatusPollLifetime(int limit)
{
    return (limit + 2) * STATUS_ATTEMPTS - 1;
}

struct STagName
{
    std::int32_t tag;
    const char *name;
};

constexpr STagName TAG_NAMES[] = {
    {BT_NORMAL, "BT_NORMAL"},
    {BT_CONNECT_DEVICE, "BT_CONNECT_DEVICE"},
    {BT_LINK_INCH, "BT_LINK_INCH"},
    {BT_LINK_OUTCH, "BT_LINK_OUTCH"},
    {BT_LOAD_SCENE_DEVICE, "BT_LOAD_SCENE_DEVICE"},
    {BT_LOAD_SCENE_FILE, "BT_LOAD_SCENE_FILE"},
    {BT_EQRESET_INCH, "BT_EQRESET_INCH"},
    {BT_EQRESET_OUTCH, "BT_EQRESET_OUTCH"},
    {BT_LINK_STATUS, "BT_LINK_STATUS"},
    {BT_SAVE_SCENE_DEVICE, "BT_SAVE_SCENE_DEVICE"},
    {BT_EQBYPASS_INCH, "BT_EQBYPASS_INCH"},
    {BT_EQBYPASS_OUTCH, "BT_EQBYPASS_OUTCH"},
    {BT_CONNECT_DEVICE_EQ, "BT_CONNECT_DEVICE_EQ"},
    {BT_SAVE_SCENE_FILE_ALL, "BT_SAVE_SCENE_FILE_ALL"},
    {BT_LOAD_SCENE_FILE_ALL, "BT_LOAD_SCENE_FILE_ALL"},
};

QString TagPrefix(std::int32_t tag)
{
    for (const STagName &entry : TAG_NAMES) {
        if (entry.tag == tag)
            return QLatin1String(entry.name) + QLatin1String(" - (PC To MCU) - ");
    }
    return {};
}

QString FormatHexByte(std::uint8_t byte)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    const char digits[] = {DIGITS[byte >> 4], DIGITS[byte & 0x0F]};
    return QString::fromLatin1(digits, 2);
}

/// The three protocol-log pieces of a frame: the prefix, its bytes as hex (the password and
/// the checksum of a password frame shown as "**"), and " (nByte): ".
QStringList FormatFrameLog(const std::uint8_t *frame, int length, const QString &prefix)
{
    const bool redact = FrameCarriesPassword(frame, length);
    QString hex;
    for (int i = 0; i < length; ++i) {
        const bool secret =
            redact
            && ((i >= PASSWORD_OFFSET && i < PASSWORD_OFFSET + PASSWORD_LENGTH) || i == length - 1);
        hex += (secret ? QStringLiteral("**") : FormatHexByte(frame[i])) + QLatin1Char(' ');
    }
    return {prefix, hex,
            QStringLiteral(" (") + QString::number(length) + QStringLiteral("Byte): ")};
}

/// A frame taken from the head for writing, with what the progress step needs of it.
struct SOutgoing
{
    std::vector<std::uint8_t> bytes;
    std::int32_t tag = BT_NORMAL;
    int sequence = 0;
    EProgressStep progress = EProgressStep::None;

    ~SOutgoing()
    {
        // The password frame passes through here.
        if (!bytes.empty())
            explicit_bzero(bytes.data(), bytes.size());
    }
};

SOutgoing Take(const CSendData &frame, EProgressStep progress)
{
    SOutgoing out;
    out.bytes.assign(frame.GetData(), frame.GetData() + frame.GetLength());
    out.tag = frame.GetCommandTag();
    out.sequence = frame.GetSequence();
    out.progress = progress;
    return out;
}

bool IsCommand(const CSendData &frame, std::uint8_t frameClass, std::uint8_t command)
{
    const std::uint8_t *b = frame.GetData();
    return b != nullptr && frame.GetLength() >= FRAME_OVERHEAD && b[2] == frameClass
           && b[3] == command;
}

/// Payload byte 0 of a frame, 0 when it has none.
int FirstPayloadByte(const CSendData &frame)
{
    return frame.GetLength() > FRAME_OVERHEAD ? frame.GetData()[4] : 0;
}

constexpr std::chrono::milliseconds PUMP_TICK{MAIN_TIMER_PUMP_MS};

/// The tick of the pump's 8 ms schedule through `tick` that stands for `now`: `tick` until
/// it has passed, else the last tick that has. Ticks that pass while the pump is held up (its
/// expiry late, or an action of several ticks) count as one, as a repeating timer's expiries
/// that wait behind a busy window come as one.
std::chrono::steady_clock::time_point TickReached(std::chrono::steady_clock::time_point tick,
                                                  std::chrono::steady_clock::time_point now)
{
    return now > tick ? tick + (now - tick) / PUMP_TICK * PUMP_TICK : tick;
}

/// A rewrite the parser asked for after a damaged answer spends an action of the frame's
/// wait, so a processor whose every answer fails the checksum ends the link within the same
/// actions as a silent one. True when `frame` is due to be written again and a rewrite was
/// asked; the request is cleared.
bool TakeRewriteRequest(CSendData &frame)
{
    if (frame.GetSendPending() == 0 || !frame.GetRewriteAsked())
        return false;
    frame.SetRewriteAsked(false);
    return true;
}

} // namespace

CV6DialogLink::CV6DialogLink(CAudioData &audioData, CSerialPort &serialPort, CCommand &command)
    : m_pAudioData(&audioData)
    , m_pSerialPort(&serialPort)
    , m_pCommand(&command)
    , m_comThreads(serialPort, command)
{
}

CV6DialogLink::~CV6DialogLink()
{
    // Threads first: the port they read must still be there when they stop.
    m_comThreads.StopReaderThread();
    m_comThreads.StopScanThread();
}

QObject *CV6DialogLink::HostWindow() const
{
    return AfxGetMainWnd();
}

QWidget *CV6DialogLink::HostWidget() const
{
    return qobject_cast<QWidget *>(HostWindow());
}

bool CV6DialogLink::OnLinkMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    result = 0;
    switch (msg) {
    case WM_TIMER:
        switch (wParam) {
        case MAIN_TIMER_PUMP:
            OnPumpTimer();
            return true;
        case MAIN_TIMER_CONNECT:
        case MAIN_TIMER_RESERVED:
        case MAIN_TIMER_CLOSE_PROGRESS:
        case MAIN_TIMER_STATUS:
        case MAIN_TIMER_PROBE:
            OnTimer(UINT(wParam));
            return true;
        default:
            return false;
        }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_BTN_CONNECT) {
            OnBnClickedConnect();
            return true;
        }
        if (HIWORD(wParam) == 0 && LOWORD(wParam) == ID_FILE_CONNECT) {
            OnFileConnect();
            return true;
        }
        return false;
    case WM_DEVICE_SYNCED:
        result = OnDeviceSynced();
        return true;
    case WM_DEVICE_USAGE:
        result = OnDeviceUsage(wParam, lParam);
        return true;
    case WM_MUSIC_SOURCE:
        result = OnMusicSource(wParam);
        return true;
    case WM_RESYNC_DEVICE:
        result = OnResyncDevice(wParam);
        return true;
    case WM_CLOSE_PROGRESS:
        result = OnCloseProgress();
        return true;
    case WM_DEVICECHANGE:
        result = OnDeviceChange(UINT(wParam), reinterpret_cast<const DEV_BROADCAST_HDR *>(lParam));
        return true;
    case WM_POWERBROADCAST:
        result = OnPowerBroadcast(wParam);
        return true;
    case WM_LINK_WRITE_FAILED:
        OnWriteFailed(wParam);
        return true;
    default:
        return false;
    }
}

// ---- Connection

void CV6DialogLink::OnTimer(UINT id)
{
    switch (id) {
    case MAIN_TIMER_CONNECT:
        OnConnectTick();
        break;
    case MAIN_TIMER_CLOSE_PROGRESS:
        OnCloseProgressTick();
        break;
    case MAIN_TIMER_PROBE:
        OnProbeTick();
        break;
    default:
        break;
    }
}

bool CV6DialogLink::IsIdle() const
{
    return g_connected == 0 && g_portOpen == 0 && !IsTimerSet(HostWindow(), MAIN_TIMER_PROBE)
           && !IsTimerSet(HostWindow(), MAIN_TIMER_CONNECT);
}

void CV6DialogLink::OnBnClickedConnect()
{
    if (g_connected) {
        OnCloseComConnect();
        return;
    }
    // A probe or an open under way starts again from the first candidate of a new listing.
    KillTimer(HostWindow(), MAIN_TIMER_CONNECT);
    if (IsTimerSet(HostWindow(), MAIN_TIMER_PROBE) || m_comThreads.IsProbeRunning())
        EndProbe();
    m_probeIndex = 0;
    ListAndStartSearch();
    m_popupCloseTicks = 0;
    m_batchCount = 0;
}

void CV6DialogLink::ListAndStartSearch()
{
    m_portsFound = ListCandidatePorts();
    m_portCount = std::uint8_t(m_portNames.size());
    if (m_portsFound == 0)
        return;
    if (m_portCount == 1)
        SetTimer(HostWindow(), MAIN_TIMER_CONNECT, MAIN_TIMER_CONNECT_MS);
    else
        SetTimer(HostWindow(), MAIN_TIMER_PROBE, MAIN_TIMER_PROBE_MS);
}

void CV6DialogLink::ListPortsAtStartup()
{
    m_probeIndex = 0;
    m_probesSent = 0;
    m_pumpDivider = 0;
    ListAndStartSearch();
    m_linkStatusDivider = 0;
    m_popupCloseTicks = 0;
    m_batchCount = 0;
}

void CV6DialogLink::EndLinkAtExit()
{
    m_portWatcher.reset();
    m_suspendWatcher.reset();
    KillTimer(HostWindow(), MAIN_TIMER_CONNECT);
    if (IsTimerSet(HostWindow(), MAIN_TIMER_PROBE) || m_comThreads.IsProbeRunning())
        EndProbe();
    if (g_connected || g_portOpen)
        OnCloseComConnect();
    KillTimer(HostWindow(), MAIN_TIMER_CLOSE_PROGRESS);
}

void CV6DialogLink::OnFileConnect()
{
    if (g_connected)
        return;
    if (IsTimerSet(HostWindow(), MAIN_TIMER_PROBE) || m_comThreads.IsProbeRunning())
        EndProbe();
    m_portsFound = ListCandidatePorts();
    SetTimer(HostWindow(), MAIN_TIMER_CONNECT, MAIN_TIMER_CONNECT_MS);
    m_probeIndex = 0;
    m_popupCloseTicks = 0;
    m_batchCount = 0;
}

int CV6DialogLink::ListCandidatePorts()
{
    m_missedPorts = {};
    const int found = ::ListCandidatePorts(m_portNames, m_portName, &m_missedPorts.refused);
    // A port refused for permission may be one just made, whose mode udev has yet to set: each
    // may be the processor's, whatever other port is refused beside it.
    if (m_portWatcher) {
        for (const QString &port : std::as_const(m_missedPorts.refused))
            m_portWatcher->SetLostPort(port);
    }
    return found;
}

int CV6DialogLink::OpenComPort(const QString &portName)
{
    return m_comThreads.OpenComPort(portName) ? 1 : 0;
}

int CV6DialogLink::OpenProbePort(const QString &portName)
{
    return m_comThreads.OpenProbePort(portName) ? 1 : 0;
}

int CV6DialogLink::ClosePort()
{
    m_pSerialPort->Close();
    return 1;
}

void CV6DialogLink::OnProbeTick()
{
    if (m_probeIndex >= int(m_portCount)) {
        // Every candidate was tried: none opened, or none answered.
        EndProbe();
        RetryMissedPorts(std::exchange(m_missedPorts, {}));
        return;
    }
    if (!m_comThreads.IsProbeRunning()) {
        OpenNextCandidate();
        return;
    }
    if (m_comThreads.IsProbeReplySeen()) {
        m_portName = m_portNames.value(m_probeIndex);
        qCDebug(lcLink).noquote() << QStringLiteral("扫描到可用串口:%1").arg(m_portName);
        EndProbe();
        SetTimer(HostWindow(), MAIN_TIMER_CONNECT, MAIN_TIMER_CONNECT_MS);
        return;
    }
    if (g_portOpen) {
        if (m_probesSent < PROBES_PER_PORT)
            WriteProbe();
        else
            NextCandidate();
        return;
    }
    OpenNextCandidate();
}

void CV6DialogLink::OpenNextCandidate()
{
    g_portOpen = OpenProbePort(m_portNames.value(m_probeIndex));
    if (g_portOpen) {
        WriteProbe();
    } else {
        m_probesSent = 0;
        m_probeIndex += 1;
    }
}

void CV6DialogLink::WriteProbe()
{
    if (m_pSerialPort->Write(PROBE_FRAME, int(sizeof PROBE_FRAME)) == int(sizeof PROBE_FRAME))
        m_probesSent += 1;
    else
        NextCandidate();
}

void CV6DialogLink::NextCandidate()
{
    g_portOpen = 0;
    ClosePort();
    m_probesSent = 0;
    m_probeIndex += 1;
}

void CV6DialogLink::EndProbe()
{
    KillTimer(HostWindow(), MAIN_TIMER_PROBE);
    // The scan thread stops before its port closes.
    m_comThreads.StopScanThread();
    if (g_portOpen)
        ClosePort();
    g_portOpen = 0;
    m_probeIndex = 0;
    m_probesSent = 0;
    g_probeReplySeen = 0;
}

void CV6DialogLink::OnConnectTick()
{
    KillTimer(HostWindow(), MAIN_TIMER_CONNECT);
    g_portOpen = OpenComPort(m_portName);
    if (g_portOpen) {
        if (m_portWatcher)
            m_portWatcher->SetLostPort(QString()); // whatever was lost, this port is open now
        QueueReadAll(0);
        m_pAudioData->SetAllChangedFlags(0);
        qCDebug(lcLink).noquote() << QStringLiteral("串口名称:%1").arg(m_portName);
        ArmPumpTimer(PumpClockNow());
        EnableMainWindow(false);
    } else {
        SetConnectButtonColor(CONNECT_COLOR_DOWN);
        EnableMainWindow(true);
        RetryMissedPorts(std::exchange(m_missedPorts, {}));
    }
}

void CV6DialogLink::OnCloseProgressTick()
{
    m_popupCloseTicks += 1;
    if (m_popupCloseTicks < CLOSE_PROGRESS_TICKS)
        return;
    m_popupCloseTicks = 0;
    KillTimer(HostWindow(), MAIN_TIMER_CLOSE_PROGRESS);
    DeleteProgressWindow();
}

void CV6DialogLink::RefreshMasterStrips()
{
    // The window's refresh routine of each fader, in strip order.
    static constexpr void (CV6DialogLink::*APPLY[MASTER_STRIP_COUNT])(int) = {
        &CV6DialogLink::ApplyMusicVolume, &CV6DialogLink::ApplyMic1Volume,
        &CV6DialogLink::ApplyMic2Volume, &CV6DialogLink::ApplyEffectVolume,
        &CV6DialogLink::ApplyDirectVolume};
    for (int s = 0; s < MASTER_STRIP_COUNT; ++s) {
        SetMasterSliderPos(s, m_pAudioData->GetMasterVolume(StripMaster(s)));
        (this->*APPLY[s])(0);
    }
}

LRESULT CV6DialogLink::OnDeviceSynced()
{
    std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 0);
    std::fill(std::begin(g_outputDbMode), std::end(g_outputDbMode), 1);

    g_connected = 1;
    EnableMainWindow(true);
    SetConnectButtonColor(CONNECT_COLOR_UP);
    SetTimer(HostWindow(), MAIN_TIMER_CLOSE_PROGRESS, MAIN_TIMER_CLOSE_PROGRESS_MS);

    SSceneHeader header;
    {
        CSceneImageLock lock;
        header = g_sceneImage.header;
    }
    for (int i = 0; i < VOLUME_LIMIT_COUNT; ++i)
        m_volLimits[i] = MASTER_VOLUMES[LimitMaster(i)].toStep(header.volume_limit[i]);
    for (int s = 0; s < MASTER_STRIP_COUNT; ++s)
        SetMasterSliderRange(s, m_volLimits[MASTER_VOLUMES[StripMaster(s)].limitStart + 1]);

    m_pAudioData->LoadFromScene(&g_sceneImage);
    m_pAudioData->SetAllChangedFlags(0);

    RefreshMasterStrips();

    OnBnClickedMusicTab();

    m_pAudioData->SetAllChangedFlags(0);
    ClearQueue();

    SetStatusLabel(IDC_MCU_VERSION,
                   QStringLiteral("MCU:V") + QString::number(header.mcu_version / 100.0, 'f', 2));
    ShowStatusLabel(IDC_MCU_VERSION, true);

    if (g_selectedScene == 0) {
        const int scene = std::clamp(header.device_scene, 1, SCENE_SLOT_COUNT);
        SelectSceneEntry(scene - 1);
        m_curScene = scene;
        g_selectedScene = scene;
        UpdateSaveButton();
    }

    m_pAudioData->InitLinkGroups();
    ResetLinkCombos();
    return 0;
}

LRESULT CV6DialogLink::OnDeviceUsage(WPARAM dspLoad, LPARAM memoryLoad)
{
    const auto percent = [](std::int64_t value) {
        return QString::number(std::min<std::int64_t>(value, MAX_USAGE_PERCENT)) + QLatin1Char('%');
    };
    SetStatusLabel(IDC_DSP_USAGE, percent(std::int64_t(dspLoad)));
    SetStatusLabel(IDC_MEMORY_USAGE, percent(std::int64_t(memoryLoad)));
    return 0;
}

LRESULT CV6DialogLink::OnMusicSource(WPARAM source)
{
    ShowMusicSource(int(source));
    return 0;
}

void ResetConnectionGlobals()
{
    g_portOpen = 0;
    g_connected = 0;
    g_fastPump = 0;
    g_retryCount = 0;
    g_devicePasswordValid = 0;
    g_probeReplySeen = 0;
    g_fbcBaseFlag = 1;
    g_savedEffectVolume = 0;
    g_exportAllMode = -1;
    g_exportSceneSlot = 0;
    g_mode1To6Unlocked = 0;
    g_selectedScene = 0;
}

int CV6DialogLink::OnCloseComConnect()
{
    m_portName.clear();
    qCDebug(lcLink, "OnCloseComConnect");
    EnableMainWindow(true);
    DeleteProgressWindow();

    // Both threads stop before the port closes, so neither reads a descriptor that the next
    // open may reuse.
    m_comThreads.StopReaderThread();
    m_comThreads.StopScanThread();
    ClosePort();
    m_pCommand->ResetReceive();
    const SCutShort cut = ClearQueueEndingBatches();
    m_pCommand->ResetAll();
    m_pAudioData->SetAllChangedFlags(0);

    KillTimer(HostWindow(), MAIN_TIMER_PUMP);
    KillTimer(HostWindow(), MAIN_TIMER_RESERVED);

    m_portsFound = 0;
    m_portCount = 0;
    m_probeIndex = 0;
    m_probesSent = 0;
    m_popupCloseTicks = 0;
    m_batchCount = 0;
    m_curScene = 0;
    m_pumpDivider = 0;
    m_missedPorts = {};
    ResetConnectionGlobals();

    ShowStatusLabel(IDC_MCU_VERSION, false);
    SetConnectButtonColor(CONNECT_COLOR_DOWN);
    UpdateSaveButton();
    SelectSceneEntry(0);

    m_pAudioData->InitLinkGroups();
    ResetLinkCombos();

    WriteSceneField(g_sceneImage.header.vbass_flag, 0);

    ReportCutShort(cut);
    return 1;
}

int CV6DialogLink::OnDeviceChange(UINT event, const DEV_BROADCAST_HDR *header)
{
    if (header == nullptr)
        return 0;
    if (header->dbch_devicetype == DBT_DEVTYP_VOLUME) {
        const auto *volume = static_cast<const DEV_BROADCAST_VOLUME *>(header);
        const char drive = DriveLetterFromMask(volume->dbcv_unitmask);
        if (event == DBT_DEVICEARRIVAL && volume->dbcv_flags == 0)
            qCDebug(lcLink, "检测到U盘:[%c]插入!", drive);
        else if (event == DBT_DEVICEARRIVAL && volume->dbcv_flags == DBTF_MEDIA)
            qCDebug(lcLink, "检测到光盘:[%c]插入!", drive);
        else if (event == DBT_DEVICEREMOVECOMPLETE && volume->dbcv_flags == 0)
            qCDebug(lcLink, "检测到U盘:[%c]拔出!", drive);
        return 0;
    }
    if (header->dbch_devicetype != DBT_DEVTYP_PORT)
        return 0;
    const auto *port = static_cast<const DEV_BROADCAST_PORT *>(header);
    if (event == DBT_DEVICEARRIVAL && IsIdle())
        OnBnClickedConnect();
    else if (event == DBT_DEVICEARRIVAL && !g_connected && !AttemptWillOpen(port->dbcp_name))
        m_missedPorts.arrived = true;
    else if (event == DBT_DEVICEREMOVECOMPLETE && g_connected && port->dbcp_name == m_portName
             && !m_pSerialPort->IsOpenAt(m_portName))
        EndLinkOnLostPort(); // gone, or a new node in its place
    return 0;
}

LRESULT CV6DialogLink::OnPowerBroadcast(WPARAM event)
{
    if (event == PBT_APMSUSPEND)
        OnCloseComConnect();
    return 0;
}

void CV6DialogLink::OnWriteFailed(WPARAM openId)
{
    // A failure reported for an opening that is already gone is old news.
    if (g_portOpen && m_pSerialPort->GetOpenId() == std::uint32_t(openId))
        EndLinkOnLostPort();
}

void CV6DialogLink::EndLinkOnLostPort()
{
    // Marked before the close: the close may show a box, and an arrival in its loop may open
    // another port.
    if (m_portWatcher)
        m_portWatcher->SetLostPort(m_portName);
    EndLinkOnFault();
}

void CV6DialogLink::EndLinkOnFault()
{
    // Until the sync the connection is an attempt to find the processor on this port.
    const SMissedPorts missed = g_connected ? SMissedPorts{} : std::exchange(m_missedPorts, {});
    OnCloseComConnect();
    RetryMissedPorts(missed);
}

bool CV6DialogLink::AttemptWillOpen(const QString &port) const
{
    if (IsTimerSet(HostWindow(), MAIN_TIMER_CONNECT))
        return port == m_portName;
    if (!IsTimerSet(HostWindow(), MAIN_TIMER_PROBE))
        return false;
    // The candidate open now was opened before this arrival.
    const int index = int(m_portNames.indexOf(port, m_probeIndex));
    return index > m_probeIndex || (index == m_probeIndex && !g_portOpen);
}

void CV6DialogLink::RetryMissedPorts(const SMissedPorts &missed)
{
    // The close may have shown a box, in whose loop an arrival started a new attempt.
    if (!IsIdle())
        return;
    if (missed.arrived) {
        OnBnClickedConnect();
        return;
    }
    if (m_portWatcher) {
        for (const QString &port : missed.refused)
            m_portWatcher->SetLostPort(port);
    }
}

void CV6DialogLink::StartDeviceWatchers()
{
    m_portWatcher =
        std::make_unique<PortWatcher>(HostWindow(), ListPresentPorts, ListWatchedPortNodes);
    m_portWatcher->Start();
    m_suspendWatcher = std::make_unique<SuspendWatcher>(HostWindow());
}

// ---- Send pump

void CV6DialogLink::OnPumpTick()
{
    if (!g_fastPump) {
        m_pumpDivider += 1;
        if (m_pumpDivider < PUMP_TICKS_PER_ACTION)
            return;
        m_pumpDivider = 0;
    }
    PumpAction();
}

void CV6DialogLink::OnPumpTimer()
{
    // Between batches nine ticks in ten only count towards the next action: the timer fires
    // once for all of them, sparing the machine a hundred idle wake-ups a second. An expiry
    // the window held up stands for the tick of the schedule it ran at: the ticks it missed
    // are not made up.
    const std::chrono::steady_clock::time_point tick = TickReached(m_pumpDue, PumpClockNow());
    for (int t = 0; t < m_pumpTicksArmed; ++t) {
        OnPumpTick();
        if (!g_portOpen)
            return; // the link went down
        if (g_fastPump)
            break;
    }
    ArmPumpTimer(tick);
}

void CV6DialogLink::ArmPumpTimer(std::chrono::steady_clock::time_point tick)
{
    using namespace std::chrono;
    const steady_clock::time_point now = PumpClockNow();
    // The expiry follows from the schedule, not from the end of the action just taken: the
    // first tick armed is the one after `tick`, or the last that passed while the pump ran (a
    // write of a few milliseconds on the 8 ms ticks of an import, or one held up).
    m_pumpTicksArmed = g_fastPump ? 1 : PUMP_TICKS_PER_ACTION - m_pumpDivider;
    m_pumpDue = TickReached(tick + PUMP_TICK, now) + (m_pumpTicksArmed - 1) * PUMP_TICK;
    const milliseconds wait = std::max(ceil<milliseconds>(m_pumpDue - now), milliseconds(0));
    SetTimer(HostWindow(), MAIN_TIMER_PUMP, UINT(wait.count()));
}

void CV6DialogLink::PumpAction()
{
    if (m_pCommand->GetQueueCount() > 0) {
        SendQueueHead();
        return;
    }
    std::unique_ptr<CSendData> frame = m_pAudioData->BuildNextChangedFrame();
    if (!frame)
        return;
    if (frame->GetCommandTag() == BT_LINK_STATUS) {
        m_linkStatusDivider += 1;
        if (m_linkStatusDivider <= STATUS_POLLS_SKIPPED)
            return;
        m_linkStatusDivider = 0;
        std::unique_ptr<CSendData> usage = m_pAudioData->BuildQueryUsageFrame();
        CSceneImageLock lock;
        m_pCommand->AddSendData(std::move(frame));
        if (usage)
            m_pCommand->AddSendData(std::move(usage));
        return;
    }
    m_linkStatusDivider = 0;
    m_pCommand->AddSendData(std::move(frame));
}

int CV6DialogLink::StatusReplyLimit() const
{
    if (m_pProgressDlg != nullptr) {
        switch (m_pProgressDlg->GetMode()) {
        case PROGRESS_MODE_WAIT_NOTIFY:
        case PROGRESS_MODE_LOAD_SCENE:
        case PROGRESS_MODE_SAVE_SCENE:
            return STATUS_REPLY_LIMIT_WAITING;
        default:
            break;
        }
    }
    return STATUS_REPLY_LIMIT;
}

bool CV6DialogLink::CheckReplyTimeout(CSendData &frame, int limit, int attempts)
{
    frame.SetWaitTicks(frame.GetWaitTicks() + 1);
    if (frame.GetWaitTicks() <= limit)
        return false;
    if (g_retryCount < attempts - 1) {
        g_retryCount += 1;
        frame.SetWaitTicks(0);
        m_pCommand->ResetReceive();
        frame.SetSendPending(1);
        return false;
    }
    g_retryCount = 0;
    return true;
}

struct CV6DialogLink::SHeadStep
{
    std::optional<SOutgoing> out; // the frame to write
    int importSceneSaved = 0;     // the import's scene 1..16 the frame saves; 0: none
    bool giveUp = false;          // the answer never came: the connection ends
    bool passwordDropped = false; // the password change left unanswered
};

void CV6DialogLink::SendQueueHead()
{
    SHeadStep step;
    {
        CSceneImageLock lock;
        CSendData *head = m_pCommand->GetHead();
        if (head == nullptr)
            return;
        TakeQueueHead(*head, step);
    }
    // The head is not touched from here on: the reader may remove it at any moment.
    if (step.passwordDropped)
        OnLinkNotice(ELinkNotice::PasswordNotAnswered, 0);
    if (step.giveUp) {
        EndLinkOnFault();
        return;
    }
    if (step.out)
        WriteTakenFrame(step);
}

void CV6DialogLink::TakeQueueHead(CSendData &head, SHeadStep &step)
{
    switch (head.GetCommandTag()) {
    case BT_NORMAL:
        TakeSingleFrame(head, step);
        break;
    case BT_CONNECT_DEVICE:
    case BT_SAVE_SCENE_FILE_ALL:
        TakeReadRequest(head, step);
        break;
    case BT_LINK_STATUS:
        TakeStatusPoll(head, step);
        break;
    case BT_LOAD_SCENE_DEVICE:
    case BT_SAVE_SCENE_DEVICE:
        // A scene request goes out while the progress window counts its wait: the step
        // must not close the window whose wait ends in the read-back.
        TakeBatchFrame(head, step, EProgressStep::Step);
        break;
    case BT_LINK_INCH:
    case BT_LINK_OUTCH:
    case BT_LOAD_SCENE_FILE:
    case BT_EQRESET_INCH:
    case BT_EQRESET_OUTCH:
    case BT_EQBYPASS_INCH:
    case BT_EQBYPASS_OUTCH:
        TakeBatchFrame(head, step, EProgressStep::StepAndClose);
        break;
    case BT_LOAD_SCENE_FILE_ALL:
        TakeImportFrame(head, step);
        break;
    case BT_CONNECT_DEVICE_EQ:
        TakeConnectEqFrame(head, step);
        break;
    default:
        break;
    }
}

void CV6DialogLink::TakeSingleFrame(CSendData &head, SHeadStep &step)
{
    if (head.GetSendPending() == 0)
        return;
    if (head.GetNoReply() != 0) {
        step.out = Take(head, EProgressStep::None);
        m_pCommand->AckHead();
    } else if (head.GetWaitTicks() >= StatusPollLifetime(StatusReplyLimit())) {
        // Written at every action until answered, but never longer than an unanswered status
        // poll would keep the connection.
        m_pCommand->AckHead();
        step.passwordDropped = true;
    } else {
        head.SetWaitTicks(head.GetWaitTicks() + 1);
        step.out = Take(head, EProgressStep::None);
    }
}

void CV6DialogLink::TakeReadRequest(CSendData &head, SHeadStep &step)
{
    const bool pending = head.GetSendPending() != 0;
    // The all-scenes read's load of a scene awaits no answer: once written, the next action
    // moves the read on to that scene.
    const bool sceneLoad = head.GetCommandTag() == BT_SAVE_SCENE_FILE_ALL
                           && IsCommand(head, FRAME_MCU, MCU_LOAD_SCENE);
    if (!sceneLoad && TakeRewriteRequest(head) && !AwaitReadReply(head, step))
        return;
    if (pending) {
        step.out = Take(head, EProgressStep::Step);
        head.SetSendPending(0);
    } else if (sceneLoad) {
        g_exportSceneSlot = FirstPayloadByte(head);
        g_retryCount = 0;
        m_pCommand->AckHead();
    } else {
        AwaitReadReply(head, step);
    }
}

bool CV6DialogLink::AwaitReadReply(CSendData &head, SHeadStep &step)
{
    if (IsCommand(head, FRAME_DSP_READ, DSP_VBASS)) {
        if (!DropAfterWait(head))
            return true;
        g_sceneImage.header.vbass_flag = 0;
        return false;
    }
    if (IsCommand(head, FRAME_MCU, MCU_IDENTIFY))
        return !DropAfterWait(head);
    step.giveUp = CheckReplyTimeout(head, READ_REPLY_LIMIT, READ_ATTEMPTS);
    return !step.giveUp;
}

bool CV6DialogLink::DropAfterWait(CSendData &head)
{
    head.SetWaitTicks(head.GetWaitTicks() + 1);
    if (head.GetWaitTicks() <= READ_REPLY_LIMIT)
        return false;
    // The frame leaves and the resend counter starts again.
    g_retryCount = 0;
    m_pCommand->AckHead();
    return true;
}

void CV6DialogLink::TakeStatusPoll(CSendData &head, SHeadStep &step)
{
    const bool pending = head.GetSendPending() != 0;
    if (TakeRewriteRequest(head) && !AwaitStatusReply(head, step))
        return;
    if (pending) {
        step.out = Take(head, EProgressStep::None);
        head.SetSendPending(0);
    } else {
        AwaitStatusReply(head, step);
    }
}

bool CV6DialogLink::AwaitStatusReply(CSendData &head, SHeadStep &step)
{
    step.giveUp = CheckReplyTimeout(head, StatusReplyLimit(), STATUS_ATTEMPTS);
    return !step.giveUp;
}

void CV6DialogLink::TakeBatchFrame(CSendData &head, SHeadStep &step, EProgressStep progress)
{
    if (head.GetSendPending() == 0)
        return;
    step.out = Take(head, progress);
    m_pCommand->AckHead();
}

void CV6DialogLink::TakeImportFrame(CSendData &head, SHeadStep &step)
{
    if (head.GetSendPending() == 0)
        return;
    const int scene = IsCommand(head, FRAME_MCU, MCU_SAVE_SCENE) ? FirstPayloadByte(head) : 0;
    if (scene >= 1 && scene <= SCENE_SLOT_COUNT) {
        step.importSceneSaved = scene;
        if (scene == m_importLastScene)
            g_fastPump = 0;
    }
    TakeBatchFrame(head, step, EProgressStep::StepAndClose);
}

void CV6DialogLink::TakeConnectEqFrame(CSendData &head, SHeadStep &step)
{
    if (head.GetSendPending() == 0 || g_connectEqSent)
        return;
    g_connectEqSent = 1;
    step.out = Take(head, EProgressStep::Step);
    m_pCommand->PopHead();
}

void CV6DialogLink::WriteTakenFrame(const SHeadStep &step)
{
    const SOutgoing &out = *step.out;
    const int length = int(out.bytes.size());
    if (lcProtocol().isDebugEnabled())
        qCDebug(lcProtocol).noquote()
            << FormatFrameLog(out.bytes.data(), length, TagPrefix(out.tag)).join(QString());
    if (out.progress != EProgressStep::None)
        StepBatchProgress(out.sequence, out.tag, out.progress);
    if (m_pSerialPort->Write(out.bytes.data(), length) != length) {
        PostMessage(HostWindow(), WM_LINK_WRITE_FAILED, m_pSerialPort->GetOpenId(), 0);
        return;
    }
    // A scene of the import counts as written once its save request has gone out whole.
    if (step.importSceneSaved != 0)
        m_importScenesLeft &= std::uint16_t(~(1u << (step.importSceneSaved - 1)));
}

// ---- Command batches

CV6DialogLink::SCutShort CV6DialogLink::ClearQueueEndingBatches()
{
    CSceneImageLock lock;
    SCutShort cut;
    cut.exportAborted = g_exportAllMode == 0;
    if (cut.exportAborted) {
        CopySceneImage(g_sceneImage, g_sceneBackup);
        g_exportAllMode = -1;
        g_exportSceneSlot = 0;
    }
    cut.scenesNotWritten = std::exchange(m_importScenesLeft, 0);
    m_pCommand->ClearQueue();
    return cut;
}

void CV6DialogLink::ReportCutShort(const SCutShort &cut)
{
    if (cut.exportAborted)
        OnLinkNotice(ELinkNotice::ExportAborted, 0);
    if (cut.scenesNotWritten != 0)
        OnLinkNotice(ELinkNotice::ImportAborted, cut.scenesNotWritten);
}

void CV6DialogLink::ClearQueue()
{
    ReportCutShort(ClearQueueEndingBatches());
}

int CV6DialogLink::QueueCount() const
{
    return m_pCommand->GetQueueCount();
}

void CV6DialogLink::QueueBatch(std::int32_t tag, EBatchWindow window, EBatchPace pace,
                               const std::function<BatchFrames()> &build)
{
    if (pace != EBatchPace::Kept)
        g_fastPump = pace == EBatchPace::Fast ? 1 : 0;
    {
        CSceneImageLock lock;
        m_batchCount = 0;
        int sequence = 0;
        for (std::unique_ptr<CSendData> &frame : build()) {
            if (!frame)
                continue;
            frame->SetCommandTag(tag);
            frame->SetSequence(sequence++);
            m_pCommand->AddSendData(std::move(frame));
        }
        m_batchCount = sequence;
    }
    ShowBatchProgress(window);
    // A fast batch starts at the next tick after it is queued: the time spent building it is
    // no tick the pump missed.
    if (pace == EBatchPace::Fast && IsTimerSet(HostWindow(), MAIN_TIMER_PUMP))
        ArmPumpTimer(PumpClockNow());
}

void CV6DialogLink::QueueReadAll(int scene)
{
    if (!g_portOpen)
        return;
    m_pumpDivider = 0;
    SCutShort cut;
    QueueBatch(BT_CONNECT_DEVICE, EBatchWindow::ReadAll, EBatchPace::Normal, [&] {
        cut = ClearQueueEndingBatches();
        return BuildReadAllRequests(*m_pAudioData,
                                    scene == 0 ? EReadAllKind::Full : EReadAllKind::Short);
    });
    ReportCutShort(cut);
}

LRESULT CV6DialogLink::OnResyncDevice(WPARAM scene)
{
    QueueReadAll(int(scene));
    return 0;
}

void CV6DialogLink::SendInputChannel(int mic)
{
    if (!g_connected || mic < 0 || mic > 1)
        return;
    const int channel = IN_CH_MIC1 + mic;
    QueueBatch(BT_LINK_INCH, EBatchWindow::Channel, EBatchPace::Kept, [&] {
        BatchFrames frames;
        const int bands = m_pAudioData->GetInData(channel)->GetBandCount();
        for (int b = 0; b < bands; ++b)
            frames.push_back(m_pAudioData->BuildInputEqFrame(channel, b));
        frames.push_back(m_pAudioData->BuildInputDrcFrame(channel));
        frames.push_back(m_pAudioData->BuildNoiseGateFrame(channel));
        return frames;
    });
}

void CV6DialogLink::SendOutputChannel(int output)
{
    if (!g_connected || output < 0 || output > 1)
        return;
    QueueBatch(BT_LINK_OUTCH, EBatchWindow::Channel, EBatchPace::Kept, [&] {
        BatchFrames frames;
        // The band count includes the two crossovers, which go as their own frames.
        const int bands = m_pAudioData->GetOutData(output)->GetBandCount() - 2;
        for (int b = 0; b < bands; ++b)
            frames.push_back(m_pAudioData->BuildOutputEqFrame(output, b));
        frames.push_back(m_pAudioData->BuildOutputPhaseFrame(output));
        frames.push_back(m_pAudioData->BuildOutputVolumeFrame(output));
        frames.push_back(m_pAudioData->BuildOutputDrcFrame(output));
        frames.push_back(m_pAudioData->BuildOutputMixFrame(output));
        frames.push_back(m_pAudioData->BuildOutputHighPassFrame(output));
        frames.push_back(m_pAudioData->BuildOutputLowPassFrame(output));
        return frames;
    });
}

void CV6DialogLink::SendCurrentScene()
{
    m_pumpDivider = 0;
    QueueBatch(BT_LOAD_SCENE_FILE, EBatchWindow::Scene, EBatchPace::Normal, [&] {
        return BuildSceneFrames(*m_pAudioData, g_sceneImage.header.vbass_flag == 0);
    });
}

void CV6DialogLink::SendAllScenes(std::uint16_t slotMask)
{
    if (slotMask == 0)
        return;
    {
        CSceneImageLock lock;
        CopySceneImage(g_sceneBackup, g_sceneImage);
    }
    QueueBatch(BT_LOAD_SCENE_FILE_ALL, EBatchWindow::Scene, EBatchPace::Fast, [&] {
        BatchFrames frames;
        for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot) {
            if ((slotMask & (1u << slot)) == 0)
                continue;
            g_importingSceneSlot = 1;
            m_pAudioData->LoadFromScene(&g_scenes[slot]);
            g_importingSceneSlot = 0;
            m_pAudioData->SetAllChangedFlags(0);
            const bool withVBass = g_scenes[slot].header.vbass_flag == 0;
            for (std::unique_ptr<CSendData> &frame : BuildSceneFrames(*m_pAudioData, withVBass))
                frames.push_back(std::move(frame));
            frames.push_back(m_pAudioData->BuildSaveSceneFrame(slot + 1));
            m_importLastScene = slot + 1;
            m_importScenesLeft |= std::uint16_t(1u << slot);
        }
        return frames;
    });
}

void CV6DialogLink::ReadAllScenes()
{
    SCutShort cut;
    QueueBatch(BT_SAVE_SCENE_FILE_ALL, EBatchWindow::SceneRead, EBatchPace::Kept, [&] {
        // A read still running gives its scene back before this one saves the image.
        cut = ClearQueueEndingBatches();
        CopySceneImage(g_sceneBackup, g_sceneImage);
        g_exportAllMode = 0;
        g_exportSceneSlot = 0;
        BatchFrames frames;
        for (int scene = 1; scene <= SCENE_SLOT_COUNT; ++scene) {
            frames.push_back(m_pAudioData->BuildLoadSceneFrame(scene));
            for (std::unique_ptr<CSendData> &frame :
                 BuildReadAllRequests(*m_pAudioData, EReadAllKind::SceneRead))
                frames.push_back(std::move(frame));
        }
        return frames;
    });
    ReportCutShort(cut);
}

void CV6DialogLink::ShowBatchProgress(EBatchWindow window)
{
    CConnectIndicatorDlg *progress = TakeProgressWindow();
    switch (window) {
    case EBatchWindow::ReadAll:
    case EBatchWindow::Scene:
    case EBatchWindow::SceneRead:
        progress->CenterWindow();
        progress->SetMode(PROGRESS_MODE_SYNC);
        break;
    case EBatchWindow::Eq:
        if (m_batchCount == 0) {
            ActivateMainWindow();
            return;
        }
        progress->SetMode(PROGRESS_MODE_BATCH);
        break;
    case EBatchWindow::Channel:
        break;
    }
    // Where the main window is to be the active one, the progress window, which has nothing
    // to type into, does not take the keyboard as it shows: a window manager that gives each
    // window it maps the focus would take it from the main window after the main window asked.
    const bool activateMain = window != EBatchWindow::Scene;
    if (progress->isHidden()
        && progress->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) != activateMain)
        progress->setWindowFlag(Qt::WindowDoesNotAcceptFocus, activateMain);
    progress->ShowBatch(m_batchCount);
    if (activateMain)
        ActivateMainWindow();
}

void CV6DialogLink::StepBatchProgress(int sequence, std::int32_t tag, EProgressStep progress)
{
    if (m_pProgressDlg == nullptr)
        return;
    if (sequence < m_batchCount - 1) {
        m_pProgressDlg->StepTo(sequence);
        return;
    }
    m_pProgressDlg->StepTo(m_batchCount - 1);
    if (progress != EProgressStep::StepAndClose)
        return;
    DeleteProgressWindow();
    if (!g_fastPump && tag == BT_LOAD_SCENE_FILE_ALL) {
        SelectSceneEntry(0);
        OnBnClickedLoad();
    }
}

void CV6DialogLink::StartSceneWait(ESceneWait wait)
{
    constexpr int SAVE_WAIT_TOTAL = 10000; // 100 bar steps
    constexpr int LOAD_WAIT_STEPS = 60;
    constexpr int FACTORY_WAIT_STEPS = 80;
    CConnectIndicatorDlg *progress = TakeProgressWindow();
    progress->CenterWindow();
    if (wait == ESceneWait::Save) {
        progress->SetMode(PROGRESS_MODE_SAVE_SCENE);
        progress->SetTotal(SAVE_WAIT_TOTAL);
    } else {
        progress->SetMode(PROGRESS_MODE_LOAD_SCENE);
        progress->SetMaxSteps(wait == ESceneWait::Load ? LOAD_WAIT_STEPS : FACTORY_WAIT_STEPS);
    }
    progress->ShowIndicator();
}

// ---- Progress window

void CV6DialogLink::CreateProgressWindow()
{
    if (m_pProgressDlg != nullptr)
        return;
    m_pProgressDlg = new CConnectIndicatorDlg(HostWidget());
    m_pProgressDlg->HideIndicator();
}

CConnectIndicatorDlg *CV6DialogLink::TakeProgressWindow()
{
    // A sync's pending close would otherwise take the window from the batch or wait now
    // starting, and the wait would never end in its read-back.
    KillTimer(HostWindow(), MAIN_TIMER_CLOSE_PROGRESS);
    m_popupCloseTicks = 0;
    if (m_pProgressDlg == nullptr) {
        m_pProgressDlg = new CConnectIndicatorDlg(HostWidget());
        m_pProgressDlg->CenterWindow();
    }
    return m_pProgressDlg;
}

void CV6DialogLink::DeleteProgressWindow()
{
    CConnectIndicatorDlg *window = std::exchange(m_pProgressDlg, nullptr);
    if (window == nullptr)
        return;
    window->HideIndicator();
    // The window may be inside its own timer handler, which sent the message that led here.
    window->deleteLater();
}

LRESULT CV6DialogLink::OnCloseProgress()
{
    DeleteProgressWindow();
    return 0;
}
