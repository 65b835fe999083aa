#pragma once

// The text preset: one scene as UTF-16LE text without a byte-order mark, LF line ends, nine
// bracketed sections of comma-separated decimal lines. A value is found by its section, its
// line number among the section's non-empty lines and its field number within the line.
// The scene image holds the processor's encodings; the writer converts masters and
// compressor thresholds to the file's forms and the reader converts them back, once.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;
struct SSceneImage;

/// Largest preset file the reader takes; a real preset is about 20 KiB.
constexpr qint64 PRESET_MAX_FILE_BYTES = 1024 * 1024;

/// The whole preset text of a scene. Masters go out as steps (levels for a master in dB
/// mode), thresholds as -10 x dB; EQ rows clamped to the writer's ranges.
QString BuildPresetText(const SSceneImage &image);

/// The preset text as the file holds it: two bytes per code unit, low byte first.
QByteArray PresetTextToFileBytes(const QString &text);

enum class EPresetReadError {
    None,
    ReadFailed, // the read fell short of the file's length
    TooLarge,   // longer than PRESET_MAX_FILE_BYTES
};

/// Appends the non-empty LF-separated lines of the open file, in order, to lines. Nothing is
/// trimmed: a CR stays at the end of its line, a byte-order mark at the start of the first.
/// An odd last byte is no whole code unit and is dropped. On an error nothing is appended.
EPresetReadError ReadTextLines(QFile &file, QStringList &lines);
/// The same over bytes already read.
void SplitTextLines(const QByteArray &bytes, QStringList &lines);

/// Appends the non-empty pieces of text between occurrences of the one-character separator
/// to pieces; pieces are not trimmed. An empty separator gives the whole text.
void SplitString(QString text, QString separator, QStringList *pieces);

/// A field of a preset line as a decimal: leading white space skipped, an optional sign and
/// the digits up to the first other character; no digit gives 0; saturates to the int32 range.
int ParsePresetDecimal(const QString &field);

/// What ParsePresetText found.
struct SPresetParseResult
{
    int headersMatched = 0; // lines that are a section header
    int clampedValues = 0;  // values limited into their field's range
    int skippedItems = 0;   // lines or EQ rows missing, or with too few fields
};

/// Stores every value found in lines into image (one unit under the image lock). Each value
/// is clamped to its field's range before it is stored.
SPresetParseResult ParsePresetText(const QStringList &lines, SSceneImage &image);
