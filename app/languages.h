#pragma once

// The main window's fixed texts and its three menus, all as five-language texts.

#include "model/uilanguage.h"

#include <span>

// Menu commands.
constexpr int ID_FILE_SINGLE_IMPORT = 506;
constexpr int ID_FILE_SINGLE_EXPORT = 507;
constexpr int ID_FILE_CONNECT = 508;
constexpr int ID_FILE_EXIT = 509;
constexpr int ID_LANGUAGE_CHINESE = 510;
constexpr int ID_LANGUAGE_ENGLISH = 511;
constexpr int ID_LANGUAGE_THAI = 512;
constexpr int ID_LANGUAGE_VIETNAMESE = 513;
constexpr int ID_LANGUAGE_INDONESIAN = 514;
constexpr int ID_OPERATION_RESET_FACTORY = 515;
constexpr int ID_OPERATION_DSP_UPDATE = 516;
constexpr int ID_OPERATION_VOLUME_LIMIT = 517;
constexpr int ID_OPERATION_CHANGE_PASSWORD = 553;
constexpr int ID_FILE_IMPORT_ALL = 554;
constexpr int ID_FILE_EXPORT_ALL = 555;
constexpr int ID_OPERATION_CHANGE_EFFECT_NAME = 556;
constexpr int ID_OPERATION_FACTORY_PERMISSION = 557;

/// A menu entry; id 0 is a separator.
struct SMenuItem
{
    int id = 0;
    LangText text{};
};

struct SMenuPopup
{
    LangText title;
    std::span<const SMenuItem> items;
};

/// The menu bar as every language switch leaves it: File, Language and Operation with their
/// entries in final order (the run-time entries 554 to 557 in place, 553 gone).
std::span<const SMenuPopup> MenuBarTable();

/// The Language menu entry that carries the check mark in the menu of `language`.
constexpr int CheckedLanguageCommand(int language)
{
    return ID_LANGUAGE_CHINESE + language;
}

// Fixed texts of the main window that the language switch sets.
extern const LangText TEXT_SAVE;         // 534
extern const LangText TEXT_LOAD;         // 535
extern const LangText TEXT_EQ_RESET;     // 538
extern const LangText TEXT_DSP_USAGE;    // 540
extern const LangText TEXT_MEMORY_USAGE; // 542
extern const LangText TEXT_CONNECT;      // 536

/// The config.ini failure message and its caption, the same in every language.
inline constexpr char TEXT_CONFIG_ERROR[] = "加载配置文件错误";
inline constexpr char TEXT_CONFIG_ERROR_CAPTION[] = "提示";
