/*
 * Carries out the File menu's preset and archive commands. Each command asks for a path, runs an
 * import or export function and passes its SFileOutcome to Report. Imports parse into a copy, or
 * check the whole file, before the shared scene state changes. The command then loads the model,
 * refreshes the window and sends to the processor when g_connected is set. Exporting all scenes
 * while connected is split in two: ExportAll starts the read from the processor, and AllScenesRead
 * saves the result once it has arrived.
 */
#include "app/filecommands.h"

#include "link/command.h"
#include "link/v6dialoglink.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/archive.h"
#include "platform/prompts.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace {

SFileOutcome Failed(ECommandMessage message)
{
    SFileOutcome outcome;
    outcome.message = message;
    return outcome;
}

/// Values of an archive's bytes outside the ranges of their fields.
int CountOutOfRange(const QByteArray &bytes)
{
    const SArchivedField *fields = ArchivedFields();
    int count = 0;
    for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot) {
        for (int i = 0; i < ARCHIVE_FIELDS_PER_SCENE; ++i) {
            std::int32_t value = 0;
            // Byte offset of field i of the slot. With bytes 10 00 00 00 there, the loop below
            // yields 16, because byte 3 is shifted in first and byte 0 ends lowest.
            const qsizetype at = (qsizetype(slot) * ARCHIVE_FIELDS_PER_SCENE + i) * 4;
            // Little-endian on file; read byte by byte whatever the host.
            for (int b = 3; b >= 0; --b)
                value = std::int32_t((std::uint32_t(value) << 8) | std::uint8_t(bytes[at + b]));
            if (value < fields[i].min || value > fields[i].max)
                ++count;
        }
    }
    return count;
}

/// The file dialog of a command; a typed name without extension gets the default one.
QString AskFile(QWidget *parent, bool open, const char *filter, const char *suffix)
{
    FileDialogRequest request;
    request.open = open;
    request.title = QString::fromUtf8(open ? FILE_DIALOG_OPEN_TITLE : FILE_DIALOG_SAVE_TITLE);
    request.filter = QString::fromUtf8(filter);
    const QString path = FileDialog(parent, request);
    return open ? path : WithDefaultSuffix(path, suffix);
}

void Report(QWidget *parent, const SFileOutcome &outcome)
{
    if (!outcome.message)
        return;
    MessageBoxRequest request;
    request.text = OutcomeText(outcome, g_language);
    request.caption = CommandCaption(*outcome.message, g_language);
    request.messageId = int(*outcome.message);
    request.language = g_language;
    MessageBox(parent, request);
}

} // namespace

QString WithDefaultSuffix(const QString &path, const char *suffix)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1String(suffix);
}

SFileOutcome ImportPresetFile(const QString &path)
{
    QFile file;
    if (!OpenRegularFile(path, file))
        return Failed(ECommandMessage::OpenFailed);
    QStringList lines;
    switch (ReadTextLines(file, lines)) {
    case EPresetReadError::None:
        break;
    case EPresetReadError::ReadFailed:
        return Failed(ECommandMessage::ReadFailed);
    case EPresetReadError::TooLarge:
        return Failed(ECommandMessage::PresetTooLarge);
    }
    if (lines.isEmpty())
        return Failed(ECommandMessage::NotPreset);

    // Read into a copy first: a file that is no preset leaves the scene as it was.
    SSceneImage image;
    CopySceneImage(image, g_sceneImage);
    const SPresetParseResult parsed = ParsePresetText(lines, image);
    if (parsed.headersMatched == 0)
        return Failed(ECommandMessage::NotPreset);
    CopySceneImage(g_sceneImage, image);

    SFileOutcome outcome;
    outcome.done = true;
    outcome.clamped = parsed.clampedValues;
    outcome.skipped = parsed.skippedItems;
    if (outcome.clamped > 0 || outcome.skipped > 0)
        outcome.message = ECommandMessage::PresetAdjusted;
    return outcome;
}

SFileOutcome ExportPresetFile(const QString &path)
{
    SSceneImage image;
    CopySceneImage(image, g_sceneImage);
    if (!SaveWholeFile(path, PresetTextToFileBytes(BuildPresetText(image))))
        return Failed(ECommandMessage::SaveFailed);
    SFileOutcome outcome;
    outcome.done = true;
    return outcome;
}

SFileOutcome ImportArchiveFile(CAudioData &model, const QString &path)
{
    QFile file;
    if (!OpenRegularFile(path, file))
        return Failed(ECommandMessage::OpenFailed);
    if (file.size() != ARCHIVE_BYTES)
        return Failed(ECommandMessage::NotArchive);
    QByteArray bytes = file.read(ARCHIVE_BYTES);
    if (bytes.size() != ARCHIVE_BYTES)
        return Failed(ECommandMessage::ReadFailed);

    SFileOutcome outcome;
    outcome.clamped = CountOutOfRange(bytes);
    try {
        CArchive ar(&bytes, CArchive::load);
        model.Serialize(ar);
        ar.Close();
    } catch (const CArchiveException &) {
        return Failed(ECommandMessage::NotArchive);
    }
    outcome.done = true;
    if (outcome.clamped > 0)
        outcome.message = ECommandMessage::ArchiveAdjusted;
    return outcome;
}

SFileOutcome ExportArchiveFile(CAudioData &model, const QString &path, bool copyCurrentScene)
{
    // The archive is built with the current scene in every slot, but the slots only take it
    // once the file is safely written: a failed export leaves the 16 scenes as they were.
    auto kept = std::make_unique<SSceneImage[]>(SCENE_SLOT_COUNT);
    if (copyCurrentScene) {
        for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot)
            CopySceneImage(kept[slot], g_scenes[slot]);
        model.CopyImageToAllScenes();
    }
    QByteArray bytes;
    bool built = true;
    try {
        CArchive ar(&bytes, CArchive::store);
        model.Serialize(ar);
        ar.Close();
    } catch (const CArchiveException &) {
        built = false;
    }
    // The slots are restored before SaveWholeFile runs, so every failure return below finds them
    // as kept. Only the success path repeats CopyImageToAllScenes.
    if (copyCurrentScene) {
        for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot)
            CopySceneImage(g_scenes[slot], kept[slot]);
    }
    if (!built || !SaveWholeFile(path, bytes))
        return Failed(ECommandMessage::SaveFailed);
    if (copyCurrentScene)
        model.CopyImageToAllScenes();
    SFileOutcome outcome;
    outcome.done = true;
    return outcome;
}

QString OutcomeText(const SFileOutcome &outcome, int language)
{
    if (!outcome.message)
        return {};
    const QString text = CommandMessage(*outcome.message, language);
    switch (*outcome.message) {
    case ECommandMessage::PresetAdjusted:
        return text.arg(outcome.clamped).arg(outcome.skipped);
    case ECommandMessage::ArchiveAdjusted:
        return text.arg(outcome.clamped);
    default:
        return text;
    }
}

void SingleImport(CV6DialogLink &window)
{
    QWidget *parent = window.HostWidget();
    const QString path = AskFile(parent, true, PRESET_FILTER, PRESET_SUFFIX);
    if (path.isEmpty())
        return;
    const SFileOutcome outcome = ImportPresetFile(path);
    if (!outcome.done) {
        Report(parent, outcome);
        return;
    }
    CAudioData &d = window.AudioData();
    g_importingPreset = 1;
    d.LoadFromScene(&g_sceneImage);
    g_importingPreset = 0;
    d.SetAllChangedFlags(0);
    d.InitLinkGroups();
    window.ResetLinkCombos();
    window.RefreshMasterStrips();
    window.OnBnClickedMusicTab();
    d.SetAllChangedFlags(0);
    window.ClearQueue();
    if (g_connected)
        window.SendCurrentScene();
    window.ActivateMainWindow();
    Report(parent, outcome);
}

void SingleExport(QWidget *parent)
{
    const QString path = AskFile(parent, false, PRESET_FILTER, PRESET_SUFFIX);
    if (!path.isEmpty())
        Report(parent, ExportPresetFile(path));
}

void ImportAll(CV6DialogLink &window, const std::function<void()> &askPermission)
{
    QWidget *parent = window.HostWidget();
    const QString path = AskFile(parent, true, ARCHIVE_FILTER, ARCHIVE_SUFFIX);
    if (path.isEmpty())
        return;
    const SFileOutcome outcome = ImportArchiveFile(window.AudioData(), path);
    if (!outcome.done) {
        Report(parent, outcome);
        return;
    }
    std::uint16_t slots = CV6DialogLink::ALL_SCENE_SLOTS;
    if (g_connected && !g_mode1To6Unlocked) {
        if (askPermission)
            askPermission();
        if (!g_mode1To6Unlocked)
            slots = SaveableSceneSlots(false);
    }
    if (g_connected)
        window.SendAllScenes(slots);
    window.ActivateMainWindow();
    Report(parent, outcome);
    if (slots != CV6DialogLink::ALL_SCENE_SLOTS)
        ShowCommandMessage(parent, ECommandMessage::ScenesSkipped);
}

void ExportAll(CV6DialogLink &window)
{
    if (g_connected) {
        window.ReadAllScenes();
        return;
    }
    QWidget *parent = window.HostWidget();
    const QString path = AskFile(parent, false, ARCHIVE_FILTER, ARCHIVE_SUFFIX);
    if (!path.isEmpty())
        Report(parent, ExportArchiveFile(window.AudioData(), path, true));
}

void AllScenesRead(CV6DialogLink &window)
{
    g_exportAllMode = -1;
    g_exportSceneSlot = 0;
    SetTimer(AfxGetMainWnd(), MAIN_TIMER_CLOSE_PROGRESS, MAIN_TIMER_CLOSE_PROGRESS_MS);
    QWidget *parent = window.HostWidget();
    const QString path = AskFile(parent, false, ARCHIVE_FILTER, ARCHIVE_SUFFIX);
    if (!path.isEmpty())
        Report(parent, ExportArchiveFile(window.AudioData(), path, false));
}
