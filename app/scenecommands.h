#pragma once

// The scene commands of the main window on its link half: Save, Load, Reset Factory and the
// firmware update. The window's handlers pass what its controls show, and themselves: the
// link half whose steps the commands take and whose window owns their prompts.

#include <QString>

class CV6DialogLink;

/// Requests the save of scene 1..16 (sent now when connected, else by the next connection).
/// Without the permission scenes 1..6 are refused with a message, whatever the Save button
/// showed. Returns whether the request was made.
bool SaveScene(CV6DialogLink &window, int scene);
/// Requests the load of scene 1..16, followed by a read-all when connected.
void LoadScene(CV6DialogLink &link, int scene);
/// Asks, and when connected and confirmed drops the queue, loads the factory settings and
/// selects scene entry 0; m_curScene stays as it was.
void ResetFactory(CV6DialogLink &window);
/// Ends the connection, then starts the loader at loaderPath; says so when it cannot start.
void UpdateFirmware(CV6DialogLink &window, const QString &loaderPath);
