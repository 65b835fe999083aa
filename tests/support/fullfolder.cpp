/*
 * Gives a folder where writes fail as on a full disk. The constructor makes a temporary folder and
 * tries a private tmpfs of the given size at it, keeping the plain folder when the mount fails.
 * FilePath reaches the tmpfs when there is one. Fill exhausts the tmpfs or else caps the process's
 * file size, and the destructor undoes that cap.
 */
#include "tests/support/fullfolder.h"

#include "tests/support/privatetmpfs.h"

#include <QByteArray>
#include <QFile>

FullFolder::FullFolder(int bytes)
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return;
    }
    // Ready as soon as the folder exists: a failed mount only switches Fill to the file-size cap.
    m_ready = true;
    m_tmpfs = std::make_unique<PrivateTmpfs>(m_folder.path(),
                                             "size=" + QByteArray::number(bytes) + ",mode=0777");
    if (!m_tmpfs->IsMounted())
        m_tmpfs.reset();
}

FullFolder::~FullFolder()
{
    // Restores what Fill saved, since the cap holds for the whole process.
    if (m_capped) {
        ::setrlimit(RLIMIT_FSIZE, &m_sizeLimit);
        ::sigaction(SIGXFSZ, &m_sizeSignal, nullptr);
    }
}

QString FullFolder::FilePath(const QString &name) const
{
    const QString path = m_folder.filePath(name);
    return m_tmpfs ? m_tmpfs->Reach(path) : path;
}

void FullFolder::Fill()
{
    if (!m_tmpfs) {
        // A second capping call would save the capped values over the originals.
        if (m_capped)
            return;
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &m_sizeSignal);
        ::getrlimit(RLIMIT_FSIZE, &m_sizeLimit);
        m_capped = true;
        // The hard limit is kept so the destructor can raise the soft limit again.
        const rlimit none = {0, m_sizeLimit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
        return;
    }
    QFile filler(FilePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(512, 'f');
    // Whole blocks first, then single bytes take the room a block no longer fits.
    while (filler.write(block) == block.size()) {
    }
    const QByteArray byte(1, 'f');
    while (filler.write(byte) == 1) {
    }
}
