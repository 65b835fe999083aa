#include "platform/savefile.h"

#include <QSaveFile>

bool OpenSaveFile(QSaveFile &file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool SaveWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return OpenSaveFile(file) && file.write(bytes) == bytes.size() && file.commit();
}
