#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class CCommand;
class CSerialPort;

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
