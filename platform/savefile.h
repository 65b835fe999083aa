#pragma once

// Files written aside and renamed into place: the old file stays byte for byte as it was
// unless every byte of the new one reached the disk.

#include <QByteArray>
#include <QString>

class QSaveFile;

/// Opens file for writing without Qt's buffer. QSaveFile::commit() does not look at the
/// result of flushing that buffer, so a buffered write cut short by a full disk would be
/// renamed into place; unbuffered, the short write fails in write() itself.
bool OpenSaveFile(QSaveFile &file);

/// Replaces the file at path with bytes; false (and the old file untouched) on any failure.
bool SaveWholeFile(const QString &path, const QByteArray &bytes);
