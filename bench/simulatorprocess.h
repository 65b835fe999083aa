#pragma once

// lumo-sim in a process of its own, on a pseudo-terminal, for the benchmarks that run the tool
// against the processor. Its port is named by a link of the benchmark's own (see PortLink).

#include "tests/support/portlink.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

#include <string>

class SimulatorProcess
{
public:
    SimulatorProcess()
    {
        m_process.start(QStringLiteral(LUMO_SIM_EXE), {});
        const QDeadlineTimer deadline(START_BOUND_MS);
        while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning
               && !deadline.hasExpired())
            m_process.waitForReadyRead(int(deadline.remainingTime()));
        QByteArray line;
        if (m_process.canReadLine()) {
            line = m_process.readLine();
            if (m_port.PointAt(line.trimmed().toStdString())) {
                path = m_port.Path();
                return;
            }
        }
        std::string why;
        if (!line.isEmpty())
            why = "no port could be named after the line it printed first";
        else if (m_process.error() == QProcess::FailedToStart)
            why = "it did not start (" + m_process.errorString().toStdString() + ")";
        else if (m_process.state() == QProcess::NotRunning)
            why = (m_process.exitStatus() == QProcess::CrashExit ? "it crashed, with signal "
                                                                 : "it ended, with status ")
                  + std::to_string(m_process.exitCode()) + ", before it printed its line's path";
        else
            why =
                "it printed no line's path within " + std::to_string(START_BOUND_MS / 1000) + " s";
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
        error = "lumo-sim: " + why + "; it printed on its standard output: \""
                + (line + m_process.readAllStandardOutput()).toStdString()
                + "\" and on its standard error: \""
                + m_process.readAllStandardError().toStdString() + "\"";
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
    /// Why lumo-sim did not start, with what it printed; empty when it did.
    std::string error;

private:
    /// lumo-sim prints its line's path within tens of milliseconds; a loaded two-core machine
    /// may hold its start up many times that.
    static constexpr int START_BOUND_MS = 30000;

    QProcess m_process;
    PortLink m_port;
};
