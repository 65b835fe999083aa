#pragma once

// config.ini in the working folder: every key the tool keeps there with its default, the
// names read from it, the start-up read and the one writer that changes a key.

#include "app/languages.h"
#include "model/channeltab.h"
#include "model/mastervolume.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <span>

class QWidget;

inline constexpr char CONFIG_FILE_NAME[] = "config.ini";
inline constexpr char CONFIG_SECTION[] = "Config";

inline constexpr char CONFIG_KEY_LANGUAGE[] = "Language";
/// A key that config.ini files carry, named here so that the file's keys are all in one
/// place. No behaviour depends on its value, so the tool never reads it.
inline constexpr char CONFIG_KEY_ROUTE_VOL_FLAG[] = "RouteVolFlag";
/// Absolute path of the external firmware loader; default DefaultFirmwareLoaderPath().
inline constexpr char CONFIG_KEY_FIRMWARE_LOADER[] = "FirmwareLoader";
/// Salted PBKDF2 strings, "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", of the
/// factory-settings access code and of the two device passwords.
inline constexpr char CONFIG_KEY_FACTORY_CODE_HASH[] = "FactoryCodeHash";
inline constexpr char CONFIG_KEY_ADMIN_PASSWORD_HASH[] = "AdminPasswordHash";
inline constexpr char CONFIG_KEY_MASTER_PASSWORD_HASH[] = "MasterPasswordHash";

/// The factory-settings access code the tool shipped with, as a setting of the form above.
/// The two device passwords have no default: missing, they match nothing.
inline constexpr char DEFAULT_FACTORY_CODE_HASH[] =
    "pbkdf2-sha256$120000$bdce3db2e97cfbc5cccd2f92a99635fb$"
    "c3db7833b2b434e55cab2065a106316e0a75cabb977e5b38343035caac114608";

/// The eight master volume limits in steps, in the order of CV6Dialog::m_volLimits: music
/// start and end, microphone start and end, effect start and end, direct start and end.
inline constexpr std::array<const char *, VOLUME_LIMIT_COUNT> VOLUME_LIMIT_KEYS = {
    "musicstartvol",  "musicendvol",  "micstartvol", "micendvol",
    "effectstartvol", "effectendvol", "dirstartvol", "direndvol"};
inline constexpr std::array<int, VOLUME_LIMIT_COUNT> VOLUME_LIMIT_DEFAULTS = {0, 64, 0, 64,
                                                                              0, 64, 0, 64};

/// Keys of the names; language is a UiLanguage (the key carries language + 1), scene 1..16.
QByteArray TitleNameKey(int language);
QByteArray ChannelNameKey(int tab, int language);
QByteArray SceneNameKey(int language, int scene);

QString DefaultTitleName();
QString DefaultChannelName(int tab, int language);
QString DefaultSceneName(int language, int scene);

/// UTF-8 from config.ini to text; null gives an empty string, a bad sequence U+FFFD.
QString Utf8ToWide(const char *utf8);
QByteArray WideToUtf8(const QString &text);

/// config.ini in the working folder, as a relative path.
QString ConfigFilePath();

enum class ConfigReadResult {
    Loaded,
    Missing,    // no file: every key takes its default
    Unreadable, // no regular file, or one that cannot be read: every key takes its default,
                // the user is told
};

/// The start-up read: "Language" into g_language (a value outside 0..4 reads as 0), the
/// titles, the eight limits, the channel and the scene names, then the clamp of the six
/// limits that are not the direct pair. Keys missing or not numbers take their defaults.
ConfigReadResult ReadStartupConfig(std::span<int, VOLUME_LIMIT_COUNT> volLimits);

/// A text setting as config.ini holds it when this is called; the default when the key or
/// the file is missing or the file cannot be read.
QString ReadConfigText(const char *key, const QString &defaultValue);

/// The one writer: loads config.ini afresh (a missing file starts empty), sets the key in
/// section "Config" and saves the whole file with a UTF-8 byte-order mark through a
/// temporary file and a rename, so the old file stays whole when anything fails. A file
/// that cannot be read, or a save that fails, shows the config.ini message owned by `owner`
/// and returns false.
bool WriteConfigText(QWidget *owner, const char *key, const QString &value);
bool WriteConfigInt(QWidget *owner, const char *key, long value);
