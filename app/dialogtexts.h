#pragma once

// Texts of the auxiliary dialogs (volume limits, device passwords, factory-settings
// permission, renames) and of their messages, one five-entry table each in UiLanguage order.

#include "app/languages.h"

#include <QString>

// Volume limits.
extern const LangText TEXT_VOLLIMIT_CAPTION;
extern const LangText TEXT_VOLLIMIT_START_WORD;
extern const LangText TEXT_VOLLIMIT_MAX_WORD;
extern const LangText TEXT_VOLLIMIT_OK;
extern const LangText TEXT_VOLLIMIT_CANCEL;

// Buttons shared by the password, permission and rename dialogs.
extern const LangText TEXT_DIALOG_OK;
extern const LangText TEXT_DIALOG_CANCEL;

// Device password dialogs.
extern const LangText TEXT_ADMIN_PASSWORD_CAPTION;
extern const LangText TEXT_PASSWORD_CAPTION;
extern const LangText TEXT_PASSWORD_PROMPT;
extern const LangText TEXT_PASSWORD_EXAMPLE;
extern const LangText TEXT_SET_PASSWORD_CAPTION;
extern const LangText TEXT_SET_PASSWORD_FIRST_ROW;
extern const LangText TEXT_SET_PASSWORD_SECOND_ROW;
extern const LangText TEXT_TIPS;
extern const LangText TEXT_PASSWORD_EMPTY;
extern const LangText TEXT_PASSWORD_ERROR;
extern const LangText TEXT_PASSWORD_MISMATCH;
extern const LangText TEXT_PASSWORD_NOT_SENT;
/// "%1" is the config.ini key.
extern const LangText TEXT_SECRET_NOT_CONFIGURED;
extern const LangText TEXT_SECRET_MALFORMED;

// Factory-settings permission.
extern const LangText TEXT_PERMISSION_CAPTION;
extern const LangText TEXT_PERMISSION_PROMPT;

// Rename dialogs.
extern const LangText TEXT_CHANNEL_NAME_CAPTION;
extern const LangText TEXT_CHANNEL_NAME_WARNING;
extern const LangText TEXT_CHANNEL_NAME_PROMPT;
extern const LangText TEXT_TITLE_NAME_CAPTION;
extern const LangText TEXT_TITLE_NAME_WARNING;
extern const LangText TEXT_TITLE_NAME_PROMPT;
extern const LangText TEXT_SCENE_NAME_CAPTION;
extern const LangText TEXT_SCENE_NAME_WARNING;
extern const LangText TEXT_SCENE_NAME_PROMPT;
extern const LangText TEXT_SCENE_NAME_DONE;
extern const LangText TEXT_SCENE_NAME_DONE_CAPTION;
