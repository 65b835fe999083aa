#pragma once

#include <QLoggingCategory>

// The tool's traces. Debug messages are off unless asked for, for example
//   QT_LOGGING_RULES="lumo.*.debug=true"       every trace
//   QT_LOGGING_RULES="lumo.protocol.debug=true" only the frames written to the port
// Warnings (a thread or a port listing that failed) are on.
Q_DECLARE_LOGGING_CATEGORY(lcLink)     // lumo.link: port discovery, connection, reader threads
Q_DECLARE_LOGGING_CATEGORY(lcProtocol) // lumo.protocol: every frame the pump writes
Q_DECLARE_LOGGING_CATEGORY(lcPages)    // lumo.pages: the channel pages
Q_DECLARE_LOGGING_CATEGORY(lcControls) // lumo.controls: the custom controls
