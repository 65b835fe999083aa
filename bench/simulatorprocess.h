#pragma once

// lumo-sim in a process of its own, on a pseudo-terminal, for the benchmarks that run the tool
// against the processor.

#include <QProcess>
#include <QString>

class SimulatorProcess
{
public:
    SimulatorProcess()
    {
        m_process.start(QStringLiteral(LUMO_SIM_EXE), {});
        if (m_process.waitForStarted() && m_process.waitForReadyRead(5000))
            path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~SimulatorProcess()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    /// The pseudo-terminal's device path; empty when lumo-sim did not start.
    QString path;

private:
    QProcess m_process;
};
