#include "app/config.h"

#include "globaldefinelib/volumesteps.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>

// The Debian build of SimpleIni ships without its UTF converter; the narrow form needs none.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr char DEFAULT_TITLE[] = "Q7406 karaoke 2.2.S26.04 202507251737";

struct SChannelKey
{
    const char *prefix;
    LangText defaults;
};

// In ChannelTab order. The question marks are the shipped defaults, not lost characters.
constexpr SChannelKey CHANNEL_KEYS[CHANNEL_TAB_COUNT] = {
    {"Music", {"音乐", "Music", "?????", "?m nh?c", "Musik"}},
    {"MIC1", {"输入1", "In1", "??1", "trong1", "dalam1"}},
    {"MIC2", {"输入2", "In2", "??2", "trong2", "dalam2"}},
    {"Effect", {"效果", "Effect", "???????", "Hi?u ?ng", "Efek"}},
    {"MainOut1", {"输出1", "Out1", "???1", "Ngoài1", "Keluara1"}},
    {"MainOut2", {"输出2", "Out2", "???2", "Ngoài2", "Keluara2"}},
    {"BassOut", {"输出3", "Out3", "???3", "Ngoài3", "Keluara3"}},
    {"OTG", {"OTG", "OTG", "OTG", "OTG", "OTG"}},
};

constexpr LangText SCENE_NAME_PREFIX = {"音效", "Effect", "??????", "Hi?u ?ng", "Efek"};

enum class LoadResult { Loaded, Missing, Unreadable };

/// Loads config.ini into a fresh SimpleIni object set up as every user of the file sets it:
/// UTF-8 text, one value per key, single-line values, names compared without case. `size` is
/// given the file's size.
LoadResult LoadConfig(CSimpleIniA &ini, qsizetype *size = nullptr)
{
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    const QString path = ConfigFilePath();
    if (!QFileInfo::exists(path))
        return LoadResult::Missing;
    // A pipe or a device in its place, or a link to one, reads as a file that cannot be read.
    QFile file;
    if (!OpenRegularFile(path, file))
        return LoadResult::Unreadable;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return LoadResult::Unreadable;
    if (size != nullptr)
        *size = data.size();
    if (ini.LoadData(data.constData(), std::size_t(data.size())) < 0)
        return LoadResult::Unreadable;
    return LoadResult::Loaded;
}

void ShowConfigError(QWidget *owner)
{
    MessageBox(owner, {QString::fromUtf8(TEXT_CONFIG_ERROR),
                       QString::fromUtf8(TEXT_CONFIG_ERROR_CAPTION), MB_OK, 0, g_language});
}

QString ReadText(const CSimpleIniA &ini, const QByteArray &key, const QString &defaultValue)
{
    const char *value = ini.GetValue(CONFIG_SECTION, key.constData(), nullptr);
    return value ? Utf8ToWide(value) : defaultValue;
}

int ReadInt(const CSimpleIniA &ini, const char *key, int defaultValue)
{
    const long value = ini.GetLongValue(CONFIG_SECTION, key, defaultValue);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

/// Room for the key written beside what was read, so that most writes need no second buffer.
constexpr std::size_t CONFIG_WRITE_SLACK = 4096;

/// Loads, sets one key through `set`, saves. See WriteConfigText.
template <typename SetFn> bool WriteConfigKey(QWidget *owner, SetFn set)
{
    CSimpleIniA ini;
    qsizetype size = 0;
    if (LoadConfig(ini, &size) == LoadResult::Unreadable) {
        ShowConfigError(owner);
        return false;
    }
    set(ini);
    // A file of long names is megabytes: it is written from one buffer, not grown and copied.
    std::string text;
    text.reserve(std::size_t(size) + CONFIG_WRITE_SLACK);
    const bool saved =
        ini.Save(text, true) >= 0
        && SaveWholeFile(ConfigFilePath(),
                         QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    if (!saved)
        ShowConfigError(owner);
    return saved;
}

} // namespace

QByteArray TitleNameKey(int language)
{
    return "TitleName" + QByteArray::number(language + 1);
}

QByteArray ChannelNameKey(int tab, int language)
{
    return QByteArray(CHANNEL_KEYS[tab].prefix) + "CHName" + QByteArray::number(language + 1);
}

QByteArray SceneNameKey(int language, int scene)
{
    return "SceneName" + QByteArray::number(language + 1) + QByteArray::number(scene);
}

QString DefaultTitleName()
{
    return QString::fromUtf8(DEFAULT_TITLE);
}

QString DefaultChannelName(int tab, int language)
{
    return LangString(CHANNEL_KEYS[tab].defaults, language);
}

QString DefaultSceneName(int language, int scene)
{
    return LangString(SCENE_NAME_PREFIX, language) + QString::number(scene);
}

QString Utf8ToWide(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

QByteArray WideToUtf8(const QString &text)
{
    return text.toUtf8();
}

QString ConfigFilePath()
{
    return QString::fromLatin1(CONFIG_FILE_NAME);
}

ConfigReadResult ReadStartupConfig(std::span<int, VOLUME_LIMIT_COUNT> volLimits)
{
    CSimpleIniA ini;
    const LoadResult loaded = LoadConfig(ini);

    const int language = ReadInt(ini, CONFIG_KEY_LANGUAGE, UI_LANG_CHINESE);
    g_language = IsUiLanguage(language) ? language : UI_LANG_CHINESE;
    for (int l = 0; l < UI_LANGUAGE_COUNT; ++l)
        g_titleNames[l] = ReadText(ini, TitleNameKey(l), DefaultTitleName());
    for (int i = 0; i < VOLUME_LIMIT_COUNT; ++i)
        volLimits[i] = ReadInt(ini, VOLUME_LIMIT_KEYS[i], VOLUME_LIMIT_DEFAULTS[i]);
    for (int l = 0; l < UI_LANGUAGE_COUNT; ++l)
        for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab)
            g_channelNames[tab][l] =
                ReadText(ini, ChannelNameKey(tab, l), DefaultChannelName(tab, l));
    for (int l = 0; l < UI_LANGUAGE_COUNT; ++l)
        for (int s = 1; s <= SCENE_SLOT_COUNT; ++s)
            g_sceneNames[l][s - 1] = ReadText(ini, SceneNameKey(l, s), DefaultSceneName(l, s));
    // The direct pair (entries 6 and 7) is used as read.
    for (int i = 0; i < 6; ++i)
        volLimits[i] = std::clamp(volLimits[i], 0, VOL_STEP_MAX);

    switch (loaded) {
    case LoadResult::Loaded:
        return ConfigReadResult::Loaded;
    case LoadResult::Missing:
        return ConfigReadResult::Missing;
    case LoadResult::Unreadable:
        break;
    }
    return ConfigReadResult::Unreadable;
}

QString ReadConfigText(const char *key, const QString &defaultValue)
{
    CSimpleIniA ini;
    LoadConfig(ini);
    return ReadText(ini, key, defaultValue);
}

bool WriteConfigText(QWidget *owner, const char *key, const QString &value)
{
    const QByteArray utf8 = WideToUtf8(value);
    return WriteConfigKey(
        owner, [&](CSimpleIniA &ini) { ini.SetValue(CONFIG_SECTION, key, utf8.constData()); });
}

bool WriteConfigInt(QWidget *owner, const char *key, long value)
{
    return WriteConfigKey(owner,
                          [&](CSimpleIniA &ini) { ini.SetLongValue(CONFIG_SECTION, key, value); });
}
