#include "app/filecommands.h"

#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "platform/archive.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace {

SFileOutcome Failed(ECommandMessage message)
{
    SFileOutcome outcome;
    outcome.message = message;
    return outcome;
}

/// Writes bytes to path aside and renames it into place.
bool SaveBytes(QSaveFile &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size() && file.commit();
}

/// Values of an archive's bytes outside the ranges of their fields.
int CountOutOfRange(const QByteArray &bytes)
{
    const SArchivedField *fields = ArchivedFields();
    int count = 0;
    for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot) {
        for (int i = 0; i < ARCHIVE_FIELDS_PER_SCENE; ++i) {
            std::int32_t value = 0;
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

} // namespace

QString WithDefaultSuffix(const QString &path, const char *suffix)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1String(suffix);
}

SFileOutcome ImportPresetFile(const QString &path)
{
    QStringList lines;
    switch (ReadTextLines(path, lines)) {
    case EPresetReadError::None:
        break;
    case EPresetReadError::OpenFailed:
        return Failed(ECommandMessage::OpenFailed);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || !SaveBytes(file, PresetTextToFileBytes(BuildPresetText(image))))
        return Failed(ECommandMessage::SaveFailed);
    SFileOutcome outcome;
    outcome.done = true;
    return outcome;
}

SFileOutcome ImportArchiveFile(CAudioData &model, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(ECommandMessage::SaveFailed);
    if (copyCurrentScene)
        model.CopyImageToAllScenes();
    QByteArray bytes;
    try {
        CArchive ar(&bytes, CArchive::store);
        model.Serialize(ar);
        ar.Close();
    } catch (const CArchiveException &) {
        return Failed(ECommandMessage::SaveFailed);
    }
    if (!SaveBytes(file, bytes))
        return Failed(ECommandMessage::SaveFailed);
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
