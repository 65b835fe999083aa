#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class CCommand;
class CSerialPort;

/// Open id (CSerialPort::GetOpenId) of the port on which the scan thread last saw a byte,
/// 0 for none; the probe reads and clears it. An id rather than a bare flag, so that a byte
/// read from one candidate just before it was closed never selects the next candidate.
extern std::atomic<std::uint32_t> g_probeReplySeen;

/// Bytes taken per read, and the pause after every read: at 115200 baud about 115 bytes
/// arrive in 10 ms, far inside one read.
constexpr int READ_CHUNK_SIZE = 1024;
constexpr int READ_PAUSE_MS = 10;

/// Reader thread of a connection: while `run` is set, reads up to READ_CHUNK_SIZE bytes,
/// hands them to the reply parser and pauses READ_PAUSE_MS. Leaves within one pass after
/// `run` is cleared; returns 0.
int ThreadProcReadComData(CSerialPort &port, CCommand &command, const std::atomic<bool> &run);
/// Scan thread of a probe run: like the reader, but only notes in g_probeReplySeen which
/// opening of the port some byte arrived on; the bytes are dropped. Returns 0.
int ThreadProcScanComData(CSerialPort &port, const std::atomic<bool> &run);

// Opens the application's port for a connection or for a probe and owns the thread that
// reads it: the reader thread of a connection, the scan thread of a probe run. Lives in the
// main dialog; every member runs on the user-interface thread. A thread is stopped by
// clearing its run flag and joining it, never cut off inside the parser.
class CComThreads
{
public:
    CComThreads(CSerialPort &port, CCommand &command);
    ~CComThreads();
    CComThreads(const CComThreads &) = delete;
    CComThreads &operator=(const CComThreads &) = delete;

    /// Opens and configures `portName`, an absolute device path from the port listing, for
    /// 115200 baud 8N1 and makes sure the reader thread runs. A port that opens but cannot
    /// be configured is closed again and no thread starts. True when the port is ready.
    bool OpenComPort(const QString &portName);
    /// The same open and configuration for a probe candidate; starts the scan thread when
    /// there is none (one scan thread serves every candidate of a probe run).
    bool OpenProbePort(const QString &portName);
    void StopReaderThread();
    void StopScanThread();

    bool HasReaderThread() const { return m_pReaderThread != nullptr; }
    bool HasScanThread() const { return m_pProbeThread != nullptr; }
    /// Set while a probe run's scan thread runs.
    bool IsProbeRunning() const { return m_probeRun; }
    /// True when the scan thread saw a byte on the port that is open now.
    bool IsProbeReplySeen() const;

private:
    bool OpenAndConfigure(const QString &portName);
    void StartReaderThread();
    void StartScanThread();

    CSerialPort *m_pSerialPort; // not owned; outlives this object
    CCommand *m_pCommand;       // not owned; outlives this object
    std::unique_ptr<std::thread> m_pReaderThread;
    std::atomic<bool> m_readerRun{false};
    std::unique_ptr<std::thread> m_pProbeThread;
    std::atomic<bool> m_probeRun{false};
};
