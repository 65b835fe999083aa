/*
 * Finds the external firmware loader and starts it, checking the path before handing it to
 * QProcess.
 */
#include "app/firmwareloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString DefaultFirmwareLoaderPath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QLatin1String(FIRMWARE_LOADER_NAME));
}

// Checks run in order: empty or relative path, then a missing file, then anything that is not an
// executable regular file. Only after all of them is the absolute path started, with an empty
// argument list.
ELoaderStart StartFirmwareLoader(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.isRelative())
        return ELoaderStart::NotAbsolute;
    if (!info.exists())
        return ELoaderStart::Missing;
    if (!info.isFile() || !info.isExecutable())
        return ELoaderStart::NotExecutable;
    return QProcess::startDetached(info.absoluteFilePath(), {}) ? ELoaderStart::Started
                                                                : ELoaderStart::Failed;
}
