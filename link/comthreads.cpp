/*
 * Opens the application's serial port at 115200 baud, 8 data bits, one stop bit and no parity,
 * then starts one of two threads on it. A connection gets the reader thread, which receives the
 * port, the command parser and m_readerRun. A probe gets the scan thread, which receives the port
 * and m_probeRun. Each thread is stopped by clearing its flag and joining it. IsProbeReplySeen
 * counts a probe reply only when it was recorded for the port's current open.
 */
#include "link/comthreads.h"

#include "link/serialport.h"
#include "link/thread.h"
#include "platform/logging.h"

#include <functional>
#include <system_error>

CComThreads::CComThreads(CSerialPort &port, CCommand &command)
    : m_pSerialPort(&port)
    , m_pCommand(&command)
{
}

CComThreads::~CComThreads()
{
    StopReaderThread();
    StopScanThread();
}

bool CComThreads::OpenAndConfigure(const QString &portName)
{
    if (!m_pSerialPort->Open(portName))
        return false;
    if (m_pSerialPort->Configure(115200, 8, ONESTOPBIT, NOPARITY))
        return true;
    // Left open, the exclusive lock would make every later open of this port fail.
    m_pSerialPort->Close();
    return false;
}

bool CComThreads::OpenComPort(const QString &portName)
{
    if (!OpenAndConfigure(portName))
        return false;
    // The flag is set again even when a reader thread already exists, so that thread keeps running
    // on the newly opened port.
    m_readerRun = true;
    if (!m_pReaderThread)
        StartReaderThread();
    return true;
}

bool CComThreads::OpenProbePort(const QString &portName)
{
    if (!OpenAndConfigure(portName))
        return false;
    // The flag is set only when a new scan thread starts; a running scan thread carries on with
    // the next candidate unchanged.
    if (!m_pProbeThread) {
        m_probeRun = true;
        StartScanThread();
    }
    return true;
}

void CComThreads::StartReaderThread()
{
    try {
        m_pReaderThread =
            std::make_unique<std::thread>(ThreadProcReadComData, std::ref(*m_pSerialPort),
                                          std::ref(*m_pCommand), std::cref(m_readerRun));
    } catch (const std::system_error &error) {
        // Without a reader the read-all times out and the pump ends the connection.
        m_readerRun = false;
        qCWarning(lcLink, "ThreadProcReadComData not started: %s", error.what());
    }
}

void CComThreads::StartScanThread()
{
    try {
        m_pProbeThread = std::make_unique<std::thread>(
            ThreadProcScanComData, std::ref(*m_pSerialPort), std::cref(m_probeRun));
    } catch (const std::system_error &error) {
        // Clearing the flag makes IsProbeRunning report false when the thread could not be
        // created.
        m_probeRun = false;
        qCWarning(lcLink, "ThreadProcScanComData not started: %s", error.what());
    }
}

void CComThreads::StopReaderThread()
{
    // The flag is cleared before the pointer check, so it ends up false even when no thread was
    // ever started.
    m_readerRun = false;
    if (!m_pReaderThread)
        return;
    // Waiters on the port are woken before the join, so the reader can return to check the cleared
    // flag.
    m_pSerialPort->WakeWaiters();
    m_pReaderThread->join();
    m_pReaderThread.reset();
}

void CComThreads::StopScanThread()
{
    m_probeRun = false;
    if (!m_pProbeThread)
        return;
    m_pProbeThread->join();
    m_pProbeThread.reset();
}

bool CComThreads::IsProbeReplySeen() const
{
    // The global is read once so both tests see the same value; zero means no reply has been
    // recorded.
    const std::uint32_t seenOn = g_probeReplySeen;
    // Matching the open id ties the reply to the port that is open now, so a byte seen on an
    // earlier candidate does not count.
    return seenOn != 0 && seenOn == m_pSerialPort->GetOpenId();
}
