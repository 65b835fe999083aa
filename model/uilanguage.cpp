/*
 * Holds user-given names per language and picks one language's UTF-8 text, with Chinese for an
 * out-of-range language.
 */
#include "model/uilanguage.h"

QString g_channelNames[CHANNEL_TAB_COUNT][UI_LANGUAGE_COUNT];
QString g_sceneNames[UI_LANGUAGE_COUNT][SCENE_SLOT_COUNT];
QString g_titleNames[UI_LANGUAGE_COUNT];

QString LangString(const LangText &text, int language)
{
    return QString::fromUtf8(text[std::size_t(IsUiLanguage(language) ? language : 0)]);
}
