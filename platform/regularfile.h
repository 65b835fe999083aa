#pragma once

// Files the tool reads are read only when they are regular files: a named pipe would hold the
// reader until a writer came, and a device may never end.

#include <QString>

class QFile;

/// Opens `path` for reading into file when it is a regular file (or a link to one); false,
/// with file closed, for anything else or a file that cannot be opened. The descriptor that is
/// read is the one checked, so nothing put in the file's place meanwhile gets read; it opens
/// without waiting, for a pipe. A regular file's reads never wait anyway.
bool OpenRegularFile(const QString &path, QFile &file);
