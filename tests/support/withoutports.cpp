#include "tests/support/withoutports.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

/// How long a trial may take. It ends within milliseconds, refused or not; a machine loaded far
/// past its cores holds it up many times that and still gets an answer in time.
constexpr int TRIAL_BOUND_MS = 30000;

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
    if (!UnshareGranted(prefix))
        return std::nullopt;
    return SCommand{QStringLiteral("unshare"), prefix + QStringList{program} + arguments};
}

bool UnshareGranted(const QStringList &options)
{
    const QStringList arguments = options + QStringList{QStringLiteral("true")};
    QProcess trial;
    trial.start(QStringLiteral("unshare"), arguments);
    if (trial.waitForFinished(TRIAL_BOUND_MS))
        return trial.exitStatus() == QProcess::NormalExit && trial.exitCode() == 0;
    if (trial.state() == QProcess::NotRunning) // it did not start: no unshare here
        return false;
    // Slow is no refusal: were it taken for one, the test would be skipped on a busy machine.
    trial.kill();
    trial.waitForFinished();
    ADD_FAILURE() << "unshare " << arguments.join(QLatin1Char(' ')).toStdString()
                  << " did not end within " << TRIAL_BOUND_MS / 1000
                  << " s, so whether this machine grants its namespaces is unknown;"
                  << " it printed on its standard output:\n"
                  << trial.readAllStandardOutput().toStdString() << "and on its standard error:\n"
                  << trial.readAllStandardError().toStdString();
    return false;
}
