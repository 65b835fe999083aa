#include "tests/support/withoutports.h"

#include <QProcess>

#include <unistd.h>

namespace {

/// unshare(1) with a mount namespace, inside a user namespace of our own where we are not root.
QStringList Unshare()
{
    QStringList options{QStringLiteral("--mount")};
    if (::getuid() != 0)
        options.prepend(QStringLiteral("--map-root-user"));
    return options;
}

/// A shell that hides the terminal devices, then runs its arguments.
QStringList HidingShell()
{
    return {QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("mount -t tmpfs -o size=4k,mode=0555 lumo-no-ports /sys/class/tty"
                           " && exec \"$@\""),
            QStringLiteral("sh")};
}

} // namespace

std::optional<SCommand> WithoutMachinePorts(const QString &program, const QStringList &arguments)
{
    const QStringList prefix = Unshare() + HidingShell();
    QProcess trial;
    trial.start(QStringLiteral("unshare"), prefix + QStringList{QStringLiteral("true")});
    if (!trial.waitForFinished(30000) || trial.exitStatus() != QProcess::NormalExit
        || trial.exitCode() != 0)
        return std::nullopt;
    return SCommand{QStringLiteral("unshare"), prefix + QStringList{program} + arguments};
}
