#include "link/thread.h"

#include "link/command.h"
#include "link/serialport.h"

#include <QtDebug>

#include <chrono>
#include <functional>
#include <system_error>

#include <string.h>

std::atomic<std::uint32_t> g_probeReplySeen{0};

int ThreadProcReadComData(CSerialPort &port, CCommand &command, const std::atomic<bool> &run)
{
    qDebug("ThreadProcReadComData");
    std::uint8_t buffer[READ_CHUNK_SIZE];
    while (run) {
        const int count = port.Read(buffer, READ_CHUNK_SIZE);
        if (count > 0)
            command.ParseReceived(buffer, count);
        std::this_thread::sleep_for(std::chrono::milliseconds(READ_PAUSE_MS));
    }
    // The last chunk may have carried the device password report.
    explicit_bzero(buffer, sizeof buffer);
    return 0;
}

int ThreadProcScanComData(CSerialPort &port, const std::atomic<bool> &run)
{
    std::uint8_t buffer[READ_CHUNK_SIZE];
    while (run) {
        std::uint32_t openId = 0;
        const int count = port.Read(buffer, READ_CHUNK_SIZE, &openId);
        if (count > 0) {
            qDebug("ThreadProcScanComData dwLen:%d", count);
            g_probeReplySeen = openId;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(READ_PAUSE_MS));
    }
    return 0;
}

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
    m_readerRun = true;
    if (!m_pReaderThread)
        StartReaderThread();
    return true;
}

bool CComThreads::OpenProbePort(const QString &portName)
{
    if (!OpenAndConfigure(portName))
        return false;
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
        qWarning("ThreadProcReadComData not started: %s", error.what());
    }
}

void CComThreads::StartScanThread()
{
    try {
        m_pProbeThread = std::make_unique<std::thread>(
            ThreadProcScanComData, std::ref(*m_pSerialPort), std::cref(m_probeRun));
    } catch (const std::system_error &error) {
        m_probeRun = false;
        qWarning("ThreadProcScanComData not started: %s", error.what());
    }
}

void CComThreads::StopReaderThread()
{
    m_readerRun = false;
    if (!m_pReaderThread)
        return;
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
    const std::uint32_t seenOn = g_probeReplySeen;
    return seenOn != 0 && seenOn == m_pSerialPort->GetOpenId();
}
