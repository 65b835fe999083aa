/*
 * Tests CArchive, a binary reader and writer over a QByteArray or a QIODevice, opened in store or
 * load mode. The tests check that each integer width is written little-endian and reads back
 * unchanged. They check that short reads, reading from a store archive, writing to a load archive
 * and failed device writes all throw CArchiveException. They also check that ReadUpTo returns at
 * most the count asked for, and nothing at end of data.
 */
#include "platform/archive.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Each int is cast to one char, so 0xFE becomes the byte 0xFE.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

} // namespace

TEST(CArchive, WritesEveryWidthLittleEndian)
{
    QByteArray bytes;
    {
        CArchive ar(&bytes, CArchive::store);
        ar << std::int32_t(-2) << std::uint32_t(0x01020304u) << std::int16_t(20000)
           << std::uint16_t(0xBEEF) << std::uint8_t(0xA5);
        ar.Close();
    }
    // -2 is 0xFFFFFFFE, written low byte first as FE FF FF FF, and 20000 is 0x4E20, written as 20
    // 4E.
    EXPECT_EQ(bytes, Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x20, 0x4E, 0xEF, 0xBE,
                            0xA5}));

    CArchive in(&bytes, CArchive::load);
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::uint8_t u8 = 0;
    in >> i32 >> u32 >> i16 >> u16 >> u8;
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(i16, 20000);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(u8, 0xA5);
}

TEST(CArchive, ShortReadThrowsEndOfFile)
{
    struct Case
    {
        QByteArray data;
        int intsThatRead;
    };
    // The empty array and the three bytes fail on the first int, while five bytes give one int (1)
    // and leave one byte for the second.
    const Case cases[] = {{QByteArray(), 0}, {Bytes({1, 2, 3}), 0}, {Bytes({1, 0, 0, 0, 9}), 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.size());
        QByteArray data = c.data;
        CArchive ar(&data, CArchive::load);
        std::int32_t v = 0;
        for (int i = 0; i < c.intsThatRead; ++i)
            ar >> v;
        try {
            ar >> v;
            ADD_FAILURE() << "no error on a short read";
        } catch (const CArchiveException &e) {
            EXPECT_EQ(e.GetCause(), CArchiveException::END_OF_FILE);
        }
    }
}

TEST(CArchive, WrongDirectionThrows)
{
    QByteArray data = Bytes({1, 2, 3, 4});
    CArchive in(&data, CArchive::load);
    EXPECT_THROW(in << std::int32_t(1), CArchiveException);
    QByteArray out;
    CArchive st(&out, CArchive::store);
    std::int32_t v = 0;
    EXPECT_THROW(st >> v, CArchiveException);
}

TEST(CArchive, FileRoundTripAndBoundedReadUpTo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("round.Data");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        CArchive ar(&file, CArchive::store);
        // 3000 ints of 4 bytes each make the 12000-byte file checked below.
        for (std::int32_t i = 0; i < 3000; ++i)
            ar << i;
        ar.Close();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 12000);
    CArchive ar(&file, CArchive::load);
    std::int32_t first = -1;
    ar >> first;
    EXPECT_EQ(first, 0);
    const QByteArray part = ar.ReadUpTo(5000);
    EXPECT_EQ(part.size(), 5000);
    const QByteArray rest = ar.ReadUpTo(1 << 20);
    // After the first int, 11996 bytes remain and 5000 are taken, so a request for 1 MiB gets only
    // the 6996 left.
    EXPECT_EQ(rest.size(), 12000 - 4 - 5000);
    EXPECT_TRUE(ar.ReadUpTo(10).isEmpty());
}

TEST(CArchive, FailedWriteToFullDeviceThrows)
{
    // /dev/full takes the open and then fails every write with ENOSPC.
    QFile full("/dev/full");
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full";
    CArchive ar(&full, CArchive::store);
    try {
        // The error may surface during the writes or at Close, and either path must carry
        // WRITE_FAULT.
        for (int i = 0; i < 20000; ++i)
            ar << std::int32_t(i);
        ar.Close();
        ADD_FAILURE() << "a failed write was not reported";
    } catch (const CArchiveException &e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::WRITE_FAULT);
    }
}

TEST(CArchive, WriteToReadOnlyDeviceThrows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.Data");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file exists but is open read-only, so the first store must throw.
    CArchive ar(&file, CArchive::store);
    EXPECT_THROW(ar << std::int32_t(7), CArchiveException);
}
