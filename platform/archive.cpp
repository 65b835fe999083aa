/*
 * Serialises fixed-width integers to and from a QIODevice. The device is either the caller's own
 * or a QBuffer that the archive owns over a QByteArray. Each operator goes through Put or Get,
 * which convert with the little-endian helpers and pass the bytes to Write or Read. Those check
 * the archive's mode first and turn short or failed transfers into CArchiveException. A storing
 * archive should end with Close, which flushes once and reports a failed file flush; the
 * destructor flushes silently only when Close was not called.
 */
#include "platform/archive.h"

#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <type_traits>

namespace {

// Byte i of the output holds bits 8i to 8i+7, so the order is the same on any host; for example
// int16_t -2 (0xFFFE) becomes FE FF.
template <typename T> void ToLittleEndian(T value, unsigned char *out)
{
    using U = std::make_unsigned_t<T>;
    // Shifting the unsigned form works on the two's-complement bit pattern, so negative values
    // round-trip.
    U u = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFFu);
}

template <typename T> T FromLittleEndian(const unsigned char *in)
{
    using U = std::make_unsigned_t<T>;
    U u = 0;
    // Each byte is widened to U before its shift, since a promoted int shifted by 24 could
    // overflow.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        u = static_cast<U>(u | (static_cast<U>(in[i]) << (8 * i)));
    return static_cast<T>(u);
}

} // namespace

CArchive::CArchive(QIODevice *device, Mode mode)
    : m_mode(mode)
    , m_device(device)
{
}

CArchive::CArchive(QByteArray *bytes, Mode mode)
    : m_mode(mode)
    , m_buffer(std::make_unique<QBuffer>(bytes))
{
    // Truncate makes storing replace the buffer's contents; loading starts at position 0.
    m_buffer->open(mode == store ? QIODevice::WriteOnly | QIODevice::Truncate
                                 : QIODevice::ReadOnly);
    // Pointing m_device at the owned buffer lets Read and Write treat both constructors alike.
    m_device = m_buffer.get();
}

CArchive::~CArchive()
{
    // A destructor must not throw, so any flush failure here goes unreported.
    if (!m_closed && IsStoring() && m_device) {
        if (auto *file = qobject_cast<QFileDevice *>(m_device))
            file->flush();
    }
}

void CArchive::RequireMode(Mode mode) const
{
    if (m_mode != mode)
        throw CArchiveException(CArchiveException::WRONG_MODE, mode == load
                                                                   ? "read from a storing archive"
                                                                   : "write to a loading archive");
}

void CArchive::Write(const void *data, qint64 size)
{
    RequireMode(store);
    if (size <= 0)
        return;
    const qint64 written = m_device->write(static_cast<const char *>(data), size);
    if (written != size)
        throw CArchiveException(CArchiveException::WRITE_FAULT, "short write to the archive");
}

void CArchive::Read(void *data, qint64 size)
{
    RequireMode(load);
    if (size <= 0)
        return;
    auto *out = static_cast<char *>(data);
    qint64 got = 0;
    // A device may return fewer bytes than asked, so reading loops until size is met; a return of
    // 0 means the data ran out first.
    while (got < size) {
        const qint64 n = m_device->read(out + got, size - got);
        if (n < 0)
            throw CArchiveException(CArchiveException::READ_FAULT, "read error in the archive");
        if (n == 0)
            throw CArchiveException(CArchiveException::END_OF_FILE,
                                    "unexpected end of the archive");
        got += n;
    }
}

QByteArray CArchive::ReadUpTo(qint64 maxBytes)
{
    RequireMode(load);
    QByteArray bytes;
    char chunk[4096];
    // Reads in 4 KB chunks and stops quietly at end of data, so the result may be shorter than
    // maxBytes; for maxBytes 10000 the reads ask for 4096, 4096 and then 1808.
    while (bytes.size() < maxBytes) {
        const qint64 n =
            m_device->read(chunk, std::min<qint64>(sizeof chunk, maxBytes - bytes.size()));
        if (n < 0)
            throw CArchiveException(CArchiveException::READ_FAULT, "read error in the archive");
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}

void CArchive::Flush()
{
    // Only QFileDevice is flushed and checked; a buffer already holds what was written.
    if (!IsStoring())
        return;
    if (auto *file = qobject_cast<QFileDevice *>(m_device)) {
        // error() also catches a failure recorded by an earlier write, even when this flush
        // succeeds.
        if (!file->flush() || file->error() != QFileDevice::NoError)
            throw CArchiveException(CArchiveException::WRITE_FAULT,
                                    "the archive could not be written out");
    }
}

void CArchive::Close()
{
    if (m_closed)
        return;
    // Set before Flush, so a throwing flush is not repeated by a second Close or by the
    // destructor.
    m_closed = true;
    Flush();
}

template <typename T> CArchive &CArchive::Put(T value)
{
    unsigned char bytes[sizeof(T)];
    ToLittleEndian<T>(value, bytes);
    Write(bytes, sizeof bytes);
    return *this;
}

template <typename T> CArchive &CArchive::Get(T &value)
{
    unsigned char bytes[sizeof(T)];
    Read(bytes, sizeof bytes);
    value = FromLittleEndian<T>(bytes);
    return *this;
}

CArchive &CArchive::operator<<(std::int32_t value)
{
    return Put(value);
}
CArchive &CArchive::operator<<(std::uint32_t value)
{
    return Put(value);
}
CArchive &CArchive::operator<<(std::int16_t value)
{
    return Put(value);
}
CArchive &CArchive::operator<<(std::uint16_t value)
{
    return Put(value);
}
CArchive &CArchive::operator<<(std::uint8_t value)
{
    return Put(value);
}
CArchive &CArchive::operator>>(std::int32_t &value)
{
    return Get(value);
}
CArchive &CArchive::operator>>(std::uint32_t &value)
{
    return Get(value);
}
CArchive &CArchive::operator>>(std::int16_t &value)
{
    return Get(value);
}
CArchive &CArchive::operator>>(std::uint16_t &value)
{
    return Get(value);
}
CArchive &CArchive::operator>>(std::uint8_t &value)
{
    return Get(value);
}
