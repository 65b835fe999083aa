#pragma once

// A serial port's name of the test's own: a symbolic link, in a temporary folder of its own, to
// a pseudo-terminal's node. The machine gives a closed pseudo-terminal's number to the next one
// opened, by any program; a tool still listing /dev/pts/<n> would then probe, with an
// exclusive open, another test's line. Under this name it cannot: while the link stands it
// holds its line open, so the number stays taken even once the line's far end is gone (the
// node goes, and the name leads nowhere, as an unplugged adapter's does).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include <fcntl.h>
#include <stdio.h> // rename
#include <unistd.h>

class PortLink
{
public:
    PortLink() = default;
    explicit PortLink(const std::string &node) { PointAt(node); }
    ~PortLink() { Cut(); }
    PortLink(const PortLink &) = delete;
    PortLink &operator=(const PortLink &) = delete;

    /// The port's name, whether or not it leads anywhere now.
    const QString &Path() const { return m_path; }
    bool IsPointing() const { return m_held >= 0; }

    /// Points the name at `node` in one step (a new link renamed over the old), so that it
    /// leads somewhere all along, and lets the line it led to before go. False when the node
    /// does not open or no link can be made; the name then leads nowhere.
    bool PointAt(const std::string &node)
    {
        const QByteArray link = QFile::encodeName(m_path);
        const QByteArray newLink = link + ".new";
        const int held = ::open(node.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        const bool linked = held >= 0 && m_folder.isValid()
                            && ::symlink(node.c_str(), newLink.constData()) == 0
                            && ::rename(newLink.constData(), link.constData()) == 0;
        if (!linked) {
            ::unlink(newLink.constData());
            if (held >= 0)
                ::close(held);
            Cut();
            return false;
        }
        if (m_held >= 0)
            ::close(m_held);
        m_held = held;
        return true;
    }

    /// Takes the name away and lets its line go.
    void Cut()
    {
        ::unlink(QFile::encodeName(m_path).constData());
        if (m_held >= 0)
            ::close(m_held);
        m_held = -1;
    }

private:
    QTemporaryDir m_folder;
    QString m_path = m_folder.filePath(QStringLiteral("ttyLUMO0"));
    int m_held = -1; // the line, open while the name leads to it
};
