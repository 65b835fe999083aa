#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <sys/stat.h>

namespace {

/// How deep QSaveFile follows a chain of links; past it, it replaces the path itself.
constexpr int SAVE_FILE_LINK_DEPTH = 128;

/// The file QSaveFile's commit renames over for `path`, found the way QSaveFile::open finds
/// it: the end of the path's chain of links, whether it exists or not.
QString ReplacedFile(const QString &path)
{
    QFileInfo replaced(path);
    if (!replaced.isSymLink())
        return path;
    int depth = SAVE_FILE_LINK_DEPTH;
    while (--depth && replaced.isSymLink())
        replaced.setFile(replaced.symLinkTarget());
    return depth > 0 ? replaced.filePath() : path;
}

/// Whether a save of `path` replaces a regular file or makes a new one. The rename puts a
/// regular file in place of whatever is there: config.ini linked to /dev/null, the usual way
/// to throw settings away, would cost a root user the device node, and a pipe would be gone.
bool ReplacesOnlyARegularFile(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(ReplacedFile(path)).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

} // namespace

bool OpenSaveFile(QSaveFile &file)
{
    return ReplacesOnlyARegularFile(file.fileName())
           && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool CommitSaveFile(QSaveFile &file)
{
    // Looked at again: the place may have been taken while the file was written.
    return ReplacesOnlyARegularFile(file.fileName()) && file.commit();
}

bool SaveWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return OpenSaveFile(file) && file.write(bytes) == bytes.size() && CommitSaveFile(file);
}
