#include "link/thread.h"

#include "link/command.h"
#include "link/serialport.h"

#include <QtDebug>

#include <chrono>
#include <thread>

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
