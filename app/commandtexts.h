#pragma once

// The messages of the scene and file commands, in the five UI languages.

#include <QString>

enum class ECommandMessage {
    SaveFailed,          // a file could not be written; the old one, if any, is unchanged
    OpenFailed,          // a file could not be opened for reading
    ReadFailed,          // a file could not be read in full
    PresetTooLarge,      // larger than any preset
    NotPreset,           // no line, or no section header of a preset
    PresetAdjusted,      // %1 values limited, %2 items missing
    NotArchive,          // not exactly the 16 scenes of an archive
    ArchiveAdjusted,     // %1 values limited
    ScenesLocked,        // Save of scene 1..6 without the factory-settings permission
    ScenesSkipped,       // Import All without the permission: 7..16 only
    LoaderMissing,       // followed by the loader's path
    ResetEq,             // the EQ RESET question
    PasswordNotAnswered, // the processor did not answer the password change
    ExportAborted,       // an all-scenes read was cut short
    ImportAborted,       // an all-scenes import was cut short; followed by the scenes not written
};

/// The message in language (0..4; anything else reads as Chinese).
QString CommandMessage(ECommandMessage message, int language);
/// The caption of the box that shows message in language: the commands' caption, or for a
/// save failure the application's title.
QString CommandCaption(ECommandMessage message, int language);

class QWidget;

/// Shows message in the current UI language (detail appended as it stands) with OK.
void ShowCommandMessage(QWidget *parent, ECommandMessage message, const QString &detail = {});
