#pragma once

// The external firmware loader. It is started by its absolute path alone: no shell, no search
// of the program path, no arguments, so neither a setting nor a name with spaces can make it
// run anything else.

#include <QString>

/// The program name of the loader, beside the application by default.
inline constexpr char FIRMWARE_LOADER_NAME[] = "Burnlet v3.0.9.exe";

/// The default of the "FirmwareLoader" setting: the loader in the application's folder.
QString DefaultFirmwareLoaderPath();

enum class ELoaderStart {
    Started,
    NotAbsolute,   // a relative path would be looked up against whatever folder is current
    Missing,       // no such file
    NotExecutable, // not a regular executable file
    Failed,        // the system did not start it
};

/// Starts the loader detached and does not wait for it. The caller has closed the serial
/// port before, so the loader finds it free.
ELoaderStart StartFirmwareLoader(const QString &path);
