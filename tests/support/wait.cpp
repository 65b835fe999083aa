#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <algorithm>
#include <thread>

bool WaitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

namespace {

/// The kernel's flag of a task in its exit: set before a joined thread lets its joiner go.
constexpr unsigned long PF_EXITING = 0x4;

/// Whether /proc still lists the thread `tid` of this process and it is not on its way out.
bool IsLiveThread(const QString &tid)
{
    QFile stat(QStringLiteral("/proc/self/task/") + tid + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return false; // gone since the folder was listed
    // The name in parentheses may hold anything; the fields after it are plain, the flags the
    // seventh of them: state, ppid, pgrp, session, tty, tpgid, flags.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 6 && (fields[6].toULong() & PF_EXITING) == 0;
}

} // namespace

int ThreadCount()
{
    const QStringList tids =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return int(std::count_if(tids.begin(), tids.end(), IsLiveThread));
}

int ThreadCountSettledAt(int expected)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    int count = ThreadCount();
    while (count != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = ThreadCount();
    }
    return count;
}
