/*
 * Tests StartFirmwareLoader with a fake loader, a shell script that writes "started N" (N being
 * its argument count) to ran.txt in its own folder. The first test starts the script by its
 * absolute path and polls for up to ten seconds for that line, which must show no arguments. The
 * second test checks the result code for each refused path, and that ran.txt never appears.
 */
#include "app/firmwareloader.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

/// A loader that writes its arguments to a file beside it, so a test sees that it ran and
/// with what.
QString WriteFakeLoader(const QTemporaryDir &dir, const QString &name, bool executable)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho \"started $#\" > \"$(dirname \"$0\")/ran.txt\"\n");
    file.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner;
    // Leaving out ExeOwner gives the "not executable" case.
    file.setPermissions(p);
    return path;
}

TEST(FirmwareLoader, StartsTheProgramByItsPathAloneEvenWithSpacesInTheName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString loader = WriteFakeLoader(dir, QLatin1String(FIRMWARE_LOADER_NAME), true);
    ASSERT_EQ(StartFirmwareLoader(loader), ELoaderStart::Started);

    QFile ran(dir.filePath(QStringLiteral("ran.txt")));
    const QDeadlineTimer deadline(10000);
    // Polls every 10 ms, since a file that exists but is still empty has not yet received the
    // script's line.
    while (!ran.exists() || ran.size() == 0) {
        ASSERT_FALSE(deadline.hasExpired()) << "the loader did not run";
        QThread::msleep(10);
    }
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll(), "started 0\n"); // no arguments
}

TEST(FirmwareLoader, WhatCannotBeStartedSafelyIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *name;
        QString path;
        ELoaderStart result;
    } cases[] = {
        {"relative", QLatin1String(FIRMWARE_LOADER_NAME), ELoaderStart::NotAbsolute},
        {"empty", QString(), ELoaderStart::NotAbsolute},
        {"missing", dir.filePath(QStringLiteral("absent.exe")), ELoaderStart::Missing},
        {"not executable", WriteFakeLoader(dir, QStringLiteral("plain.exe"), false),
         ELoaderStart::NotExecutable},
        {"a folder", dir.path(), ELoaderStart::NotExecutable},
        {"a shell line", QStringLiteral("/bin/sh -c 'touch /tmp/x'"), ELoaderStart::Missing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartFirmwareLoader(c.path), c.result);
    }
    // Only the plain.exe script could write ran.txt, so its absence shows that no refused path ran
    // it.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ran.txt"))));
}

} // namespace
