/*
 * Makes a fresh temporary folder the working folder. The constructor stores the current folder
 * before entering the new one, and the destructor goes back to it, while the config helpers reach
 * config.ini by its full path inside the temporary folder.
 */
#include "tests/support/workingfolder.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

WorkingFolder::WorkingFolder()
    : m_previous(QDir::currentPath())
{
    // When this throws, the working folder is still the previous one.
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        throw std::runtime_error("cannot make a temporary working folder");
}

WorkingFolder::~WorkingFolder()
{
    QDir::setCurrent(m_previous);
}

void WorkingFolder::WriteConfig(const QByteArray &bytes) const
{
    QFile file(FilePath(QStringLiteral("config.ini")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the config.ini fixture");
}

QByteArray WorkingFolder::ReadConfig() const
{
    QFile file(FilePath(QStringLiteral("config.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WorkingFolder::ConfigExists() const
{
    return QFile::exists(FilePath(QStringLiteral("config.ini")));
}
