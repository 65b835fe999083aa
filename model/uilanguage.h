#pragma once

// The five UI languages: the index g_language holds, the one type of a five-language text
// and its lookup, and the names the user gave per language.

#include "model/channeltab.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <QString>

#include <array>

enum UiLanguage : int {
    UI_LANG_CHINESE = 0,
    UI_LANG_ENGLISH = 1,
    UI_LANG_THAI = 2,
    UI_LANG_VIETNAMESE = 3,
    UI_LANG_INDONESIAN = 4,
};

constexpr int UI_LANGUAGE_COUNT = 5;

/// True for 0..4. Every five-entry table is indexed only with a language that passed this.
constexpr bool IsUiLanguage(int language)
{
    return language >= 0 && language < UI_LANGUAGE_COUNT;
}

/// One text per language (UTF-8), in UiLanguage order. A language that has no text of its
/// own repeats another language's text in its entry.
using LangText = std::array<const char *, UI_LANGUAGE_COUNT>;

/// The entry of `language`; the first (Chinese) for a language outside 0..4.
QString LangString(const LangText &text, int language = g_language);

/// The names the user gave, per language, as config.ini holds them; the main window reads
/// and writes them, the pages show the channel names.
extern QString g_channelNames[CHANNEL_TAB_COUNT][UI_LANGUAGE_COUNT];
extern QString g_sceneNames[UI_LANGUAGE_COUNT][SCENE_SLOT_COUNT];
extern QString g_titleNames[UI_LANGUAGE_COUNT];
