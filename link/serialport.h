#pragma once

#include <QString>

#include <cstdint>
#include <shared_mutex>

/// Stop-bits and parity codes of CSerialPort::Configure, numbered as the Windows line
/// settings number them.
constexpr std::uint8_t ONESTOPBIT = 0;
constexpr std::uint8_t ONE5STOPBITS = 1;
constexpr std::uint8_t TWOSTOPBITS = 2;
constexpr std::uint8_t NOPARITY = 0;
constexpr std::uint8_t ODDPARITY = 1;
constexpr std::uint8_t EVENPARITY = 2;
constexpr std::uint8_t MARKPARITY = 3;
constexpr std::uint8_t SPACEPARITY = 4;

/// Bytes per write piece, and the pause after each piece: the processor's MCU drops bytes
/// when a longer burst arrives at 115200 baud.
constexpr int WRITE_PIECE_SIZE = 15;
constexpr int WRITE_PIECE_PAUSE_MS = 3;
/// How long one write piece may wait for room in the driver's output queue.
constexpr int WRITE_TIMEOUT_MS = 1000;

// The application's one serial port: a tty opened exclusively, set raw, read without
// waiting and written in short pieces. The reader or scan thread reads it while the UI
// thread writes, closes and reopens it, so every use of the descriptor is serialised here.
class CSerialPort
{
public:
    CSerialPort();
    ~CSerialPort();
    CSerialPort(const CSerialPort &) = delete;
    CSerialPort &operator=(const CSerialPort &) = delete;

    /// Opens `devicePath` exclusively. Only an absolute path to a tty is accepted; a name
    /// such as "NULL" or "COM3" is refused. Fails, keeping the held port, while one is open.
    bool Open(const QString &devicePath);
    /// Sets the line: `stopBits` and `parity` take the codes above. Raw mode without flow
    /// control, reads that return at once, then both queues discarded. False when the port
    /// is closed, a setting is not supported or the driver did not take it.
    bool Configure(std::uint32_t baudRate, std::uint8_t dataBits, std::uint8_t stopBits,
                   std::uint8_t parity);
    /// Reads what has arrived, at most `maxCount` bytes, without waiting; 0 when nothing
    /// came, on an error and while the port is closed. `pOpenId` receives the id of the
    /// opening the bytes came from (see GetOpenId).
    int Read(std::uint8_t *buffer, int maxCount, std::uint32_t *pOpenId = nullptr);
    /// Waits up to `timeoutMs` for bytes to read, or until WakeWaiters. False at once when
    /// there is nothing to wait on: the port is closed, its line hung up or the wait failed.
    bool WaitReadable(int timeoutMs);
    /// Ends every WaitReadable under way, and the next one, at once.
    void WakeWaiters();
    /// Writes `length` bytes in WRITE_PIECE_SIZE pieces, pausing WRITE_PIECE_PAUSE_MS after
    /// each. Returns `length`, or -1 when the port is closed, gone, or a piece timed out.
    int Write(const std::uint8_t *data, int length);
    void Close();

    bool IsOpen() const;
    /// Whether the open port is still the node `devicePath` names (the same device number
    /// and inode, a symbolic link followed): false once the path is gone or names a node made
    /// anew, and while closed. A new owner, mode or time of the node leaves it the same.
    bool IsOpenAt(const QString &devicePath) const;
    /// A number unique to each successful Open in this process, 0 while closed: tells
    /// bytes of one opening from those of the port opened after it.
    std::uint32_t GetOpenId() const;

    /// Opens `devicePath` the way Open does and returns the descriptor, or -errno (EINVAL
    /// for a path that is not absolute, ENOTTY for a file that is not a tty, EBUSY when the
    /// port is held, by a lock or by another program's exclusive flag, which root's open
    /// would otherwise pass). The caller releases it with CloseExclusive.
    static int OpenExclusive(const QString &devicePath);
    /// Gives up the exclusive hold of a descriptor from OpenExclusive (a flag it set itself,
    /// having found it clear) and closes it. A plain close would leave the tty exclusive
    /// while anyone else keeps it open (such as a pseudo-terminal's master), and every later
    /// open of it by a user would be refused.
    static void CloseExclusive(int fd);

private:
    bool WritePiece(const std::uint8_t *data, int length);

    mutable std::shared_mutex m_mutex; // guards m_hComm and m_openId: shared to read and
                                       // write, exclusive to open, configure and close
    int m_hComm = -1;                  // descriptor of the open port, -1 while closed
    std::uint32_t m_openId = 0;
    int m_wakeFd = -1; // eventfd that ends a WaitReadable; lives as long as the object
};
