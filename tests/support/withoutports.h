#pragma once

// The real program started by a test sees none of the machine's serial ports, only those the
// test lists in LUMO_EXTRA_PORTS: it runs in a mount namespace of its own where the kernel's
// list of terminal devices (/sys/class/tty, which the port listing reads) is an empty folder.
// A test never probes a developer's adapters, nor the processor behind one.

#include <QString>
#include <QStringList>

#include <optional>

struct SCommand
{
    QString program;
    QStringList arguments;
};

/// The command that runs `program` with `arguments` so; none where the machine grants no mount
/// namespace (a container's seccomp profile refuses unshare).
std::optional<SCommand> WithoutMachinePorts(const QString &program,
                                            const QStringList &arguments = {});
