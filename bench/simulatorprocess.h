#pragma once

// lumo-sim in a process of its own, on a pseudo-terminal, for the benchmarks that run the tool
// against the processor. Its port is named by a link of the benchmark's own (see PortLink).

#include "tests/support/portlink.h"

#include <QProcess>
#include <QString>

class SimulatorProcess
{
public:
    SimulatorProcess()
    {
        m_process.start(QStringLiteral(LUMO_SIM_EXE), {});
        if (m_process.waitForStarted() && m_process.waitForReadyRead(5000)
            && m_port.PointAt(m_process.readLine().trimmed().toStdString()))
            path = m_port.Path();
    }
    ~SimulatorProcess()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    /// The port's name; empty when lumo-sim did not start.
    QString path;

private:
    QProcess m_process;
    PortLink m_port;
};
