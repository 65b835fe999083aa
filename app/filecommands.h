#pragma once

// The file side of the File menu's commands: the text preset into and out of g_sceneImage,
// the scene archive into and out of the 16 slots. Each reports what the user must be told;
// nothing here shows a window or sends a frame. Files are written aside and renamed into
// place, so a failed write leaves an existing file as it was.

#include "app/commandtexts.h"
#include "app/presettext.h"

#include <QString>

#include <functional>
#include <optional>

class CAudioData;
class CV6DialogLink;
class QWidget;

/// File dialogs of the commands: titles and filters, the same in every UI language.
inline constexpr char FILE_DIALOG_OPEN_TITLE[] = "打开";
inline constexpr char FILE_DIALOG_SAVE_TITLE[] = "保存";
inline constexpr char PRESET_FILTER[] = "INARRAY Files (*.inarray)";
inline constexpr char ARCHIVE_FILTER[] = "Data Files (*.Data)";
/// The extension a typed preset or archive name gets when it has none.
inline constexpr char PRESET_SUFFIX[] = ".inarray";
inline constexpr char ARCHIVE_SUFFIX[] = ".Data";

/// path with suffix appended when its file name has no extension of its own.
QString WithDefaultSuffix(const QString &path, const char *suffix);

/// What a command tells the user, if anything, and whether it went through.
struct SFileOutcome
{
    bool done = false;                      // the data was read or written
    std::optional<ECommandMessage> message; // what to tell the user
    int clamped = 0;                        // values limited into range (the adjusted messages)
    int skipped = 0;                        // items missing from a preset
};

/// Reads the preset at path into g_sceneImage. Anything but a regular file, a file that cannot
/// be read, is larger than a preset, or yields no line or no section header is refused before
/// anything is stored (done false, g_sceneImage unchanged).
SFileOutcome ImportPresetFile(const QString &path);

/// Writes g_sceneImage as a preset to path.
SFileOutcome ExportPresetFile(const QString &path);

/// Reads an archive of 16 scenes into g_scenes through the model. Anything but a regular file
/// of exactly 16 scenes is refused with every slot untouched; values out of range are clamped and
/// counted.
SFileOutcome ImportArchiveFile(CAudioData &model, const QString &path);

/// Writes the 16 slots of g_scenes to path. With copyCurrentScene the file holds the current
/// scene image in every slot, and the slots take it only once the file is written.
SFileOutcome ExportArchiveFile(CAudioData &model, const QString &path, bool copyCurrentScene);

/// The message box text of an outcome in language, counts filled in.
QString OutcomeText(const SFileOutcome &outcome, int language);

// ---- The commands, on the main window through its link half, whose steps they take; prompts
// go through the platform's responder, owned by the window.

/// 506: a preset into the current scene, the model and the controls; sent when connected.
/// A refused file changes nothing and sends nothing.
void SingleImport(CV6DialogLink &window);
/// 507: the current scene as a preset.
void SingleExport(QWidget *parent);
/// 554: an archive into the 16 slots, written to the processor when connected. Without the
/// factory-settings permission askPermission runs first (it may grant it); still without it
/// only scenes 7..16 are written and the user is told.
void ImportAll(CV6DialogLink &window, const std::function<void()> &askPermission);
/// 555: while connected starts the all-scenes read; otherwise saves 16 copies of the current
/// scene.
void ExportAll(CV6DialogLink &window);
/// End of the all-scenes read: the progress window closes on its timer whatever the user
/// answers; the 16 scenes read are saved where the user says.
void AllScenesRead(CV6DialogLink &window);
