#pragma once

// Files written aside and renamed into place: the old file stays byte for byte as it was
// unless every byte of the new one reached the disk. Only a regular file is ever replaced.

#include <QByteArray>
#include <QString>

class QSaveFile;

/// Opens file for writing without Qt's buffer, when what its commit would replace is a
/// regular file or nothing yet. QSaveFile::commit() does not look at the result of flushing
/// that buffer, so a buffered write cut short by a full disk would be renamed into place;
/// unbuffered, the short write fails in write() itself.
bool OpenSaveFile(QSaveFile &file);

/// Renames the file opened by OpenSaveFile into place, when what it replaces is still a
/// regular file or nothing. On false the old file is untouched, and what was written goes
/// with the QSaveFile.
bool CommitSaveFile(QSaveFile &file);

/// Replaces the file at path with bytes; false (and the old file untouched) on any failure.
bool SaveWholeFile(const QString &path, const QByteArray &bytes);
