#pragma once

#include <atomic>
#include <cstdint>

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
/// Longest wait of the reader on a quiet line before it looks at its run flag again; a
/// stop wakes it at once (CSerialPort::WakeWaiters).
constexpr int READ_IDLE_WAIT_MS = 100;

/// Reader thread of a connection: while `run` is set, reads up to READ_CHUNK_SIZE bytes,
/// hands them to the reply parser and pauses READ_PAUSE_MS; with nothing read it waits for
/// bytes instead (at most READ_IDLE_WAIT_MS). Leaves within one pass after `run` is cleared
/// and the port's waiters are woken; returns 0.
int ThreadProcReadComData(CSerialPort &port, CCommand &command, const std::atomic<bool> &run);
/// Scan thread of a probe run: like the reader, but only notes in g_probeReplySeen which
/// opening of the port answered: a start byte and then a length byte of at least a whole
/// frame, possibly split across reads. The bytes are not parsed. Returns 0.
int ThreadProcScanComData(CSerialPort &port, const std::atomic<bool> &run);
/// Whether `bytes` continue an answer of the processor: a start byte followed by a length
/// byte of a whole frame. `afterStart` carries a start byte seen last across reads.
bool SeesFrameStart(const std::uint8_t *bytes, int count, bool &afterStart);
