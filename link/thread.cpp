#include "link/thread.h"

#include "link/command.h"
#include "link/frame.h"
#include "link/serialport.h"
#include "platform/logging.h"

#include <chrono>
#include <thread>

#include <string.h>

std::atomic<std::uint32_t> g_probeReplySeen{0};

int ThreadProcReadComData(CSerialPort &port, CCommand &command, const std::atomic<bool> &run)
{
    qCDebug(lcLink, "ThreadProcReadComData");
    std::uint8_t buffer[READ_CHUNK_SIZE];
    while (run) {
        const int count = port.Read(buffer, READ_CHUNK_SIZE);
        if (count > 0)
            command.ParseReceived(buffer, count);
        // After bytes, the pause lets the rest of a reply come in; on a quiet line the
        // thread sleeps until bytes arrive or it is stopped, instead of waking a hundred
        // times a second. A closed or hung-up line, or a wait that failed, has nothing to
        // wait on: pause as well.
        if (count > 0 || !port.WaitReadable(READ_IDLE_WAIT_MS))
            std::this_thread::sleep_for(std::chrono::milliseconds(READ_PAUSE_MS));
    }
    // The last chunk may have carried the device password report.
    explicit_bzero(buffer, sizeof buffer);
    return 0;
}

bool SeesFrameStart(const std::uint8_t *bytes, int count, bool &afterStart)
{
    for (int i = 0; i < count; ++i) {
        if (afterStart && bytes[i] >= FRAME_OVERHEAD)
            return true;
        afterStart = bytes[i] == FRAME_START;
    }
    return false;
}

int ThreadProcScanComData(CSerialPort &port, const std::atomic<bool> &run)
{
    std::uint8_t buffer[READ_CHUNK_SIZE];
    std::uint32_t scannedOpening = 0;
    bool afterStart = false;
    while (run) {
        std::uint32_t openId = 0;
        const int count = port.Read(buffer, READ_CHUNK_SIZE, &openId);
        if (count > 0) {
            qCDebug(lcLink, "ThreadProcScanComData dwLen:%d", count);
            // Any byte would do for an answer, but then a device that chatters on its own
            // would pass for the processor: only the start of a frame counts, on the
            // opening it arrived on.
            if (openId != scannedOpening) {
                scannedOpening = openId;
                afterStart = false;
            }
            if (SeesFrameStart(buffer, count, afterStart))
                g_probeReplySeen = openId;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(READ_PAUSE_MS));
    }
    return 0;
}
