#pragma once

// A fresh temporary folder made the process's working folder for the life of the object,
// where the tool looks for config.ini and logo.ico. The previous working folder comes back
// when it goes.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class WorkingFolder
{
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString &name) const { return m_dir.filePath(name); }

    /// Writes config.ini with exactly these bytes.
    void WriteConfig(const QByteArray &bytes) const;
    /// The bytes of config.ini; empty when there is none.
    QByteArray ReadConfig() const;
    bool ConfigExists() const;

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

/// UTF-8 byte-order mark, as the tool writes it at the start of config.ini.
inline const QByteArray UTF8_BOM = QByteArray("\xEF\xBB\xBF");
