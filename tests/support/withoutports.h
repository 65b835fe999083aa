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
/// namespace (a container's seccomp profile refuses unshare), or where the trial was too slow to
/// tell, which has failed the test then (UnshareGranted).
std::optional<SCommand> WithoutMachinePorts(const QString &program,
                                            const QStringList &arguments = {});

/// Whether the machine grants what unshare(1) with `options` asks for, tried by running it with
/// `true` as its command: false where the trial ends refused. A trial that does not end within
/// its bound gives no answer: it fails the test that asked, with what it printed on both of its
/// streams, and is false as well.
bool UnshareGranted(const QStringList &options);
