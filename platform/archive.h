#pragma once

// Little-endian binary archive over a byte buffer or an open QIODevice (a QFile), in place of
// the framework's archive. Every value is written and read in little-endian order whatever
// the host. A short read, a short or failed write and a failed flush throw CArchiveException,
// so the caller always sees the error.

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <stdexcept>

class QBuffer;
class QIODevice;

class CArchiveException : public std::runtime_error
{
public:
    enum Cause {
        END_OF_FILE, // fewer bytes left than a read asked for
        WRONG_SIZE,  // the data is not of the size its format requires
        READ_FAULT,  // the device reported an error while reading
        WRITE_FAULT, // the device took fewer bytes than given, or its flush failed
        WRONG_MODE,  // a read on a storing archive or a write on a loading one
    };

    CArchiveException(Cause cause, const char *what)
        : std::runtime_error(what)
        , m_cause(cause)
    {
    }
    Cause GetCause() const { return m_cause; }

private:
    Cause m_cause;
};

class CArchive
{
public:
    enum Mode { store = 0, load = 1 };

    /// Over a device that the caller has opened in the matching direction and keeps open
    /// until Close.
    CArchive(QIODevice *device, Mode mode);
    /// Over a byte buffer: storing replaces its contents, loading reads it from the start.
    CArchive(QByteArray *bytes, Mode mode);
    /// Flushes without reporting; call Close to see a failed flush.
    ~CArchive();
    CArchive(const CArchive &) = delete;
    CArchive &operator=(const CArchive &) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    CArchive &operator<<(std::int32_t value);
    CArchive &operator<<(std::uint32_t value);
    CArchive &operator<<(std::int16_t value);
    CArchive &operator<<(std::uint16_t value);
    CArchive &operator<<(std::uint8_t value);
    CArchive &operator>>(std::int32_t &value);
    CArchive &operator>>(std::uint32_t &value);
    CArchive &operator>>(std::int16_t &value);
    CArchive &operator>>(std::uint16_t &value);
    CArchive &operator>>(std::uint8_t &value);

    void Write(const void *data, qint64 size);
    /// Reads exactly size bytes or throws END_OF_FILE.
    void Read(void *data, qint64 size);
    /// Reads what is left, but at most maxBytes (a bound against huge inputs); never short.
    QByteArray ReadUpTo(qint64 maxBytes);

    /// Flushes a storing archive's device; throws WRITE_FAULT when the data did not all land.
    void Flush();
    void Close();

private:
    void RequireMode(Mode mode) const;
    template <typename T> CArchive &Put(T value);
    template <typename T> CArchive &Get(T &value);

    Mode m_mode;
    QIODevice *m_device = nullptr;     // not owned unless it is m_buffer
    std::unique_ptr<QBuffer> m_buffer; // the device over a byte buffer
    bool m_closed = false;
};
