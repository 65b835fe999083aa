#pragma once

// What the device password dialogs share: two-character edits shown with '*', a show/hide
// button with bitmaps 250 and 251, the focus moving on when an edit is full, the reading of a
// pair as a byte, and the tip messages.

#include "app/initdialog.h"
#include "app/languages.h"
#include "app/passwordhash.h"
#include "platform/dialogtemplate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

class QLineEdit;
class QPushButton;

/// Ids of a window of four password edits in a row (the administrator and the password
/// window share one layout).
struct SPasswordWindowIds
{
    std::array<int, 4> edits;
    int toggle;
    int prompt;
    int example;
    int ok;
    int cancel;
};

/// Joins lists of template items, in order, into one.
template <std::size_t... N>
constexpr std::array<DlgItem, (N + ...)> JoinItems(const std::array<DlgItem, N> &...parts)
{
    std::array<DlgItem, (N + ...)> items{};
    std::size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), items.begin() + next), next += N), ...);
    return items;
}

/// A row of four pair edits at (x, y) with a "--" label between neighbours.
constexpr std::array<DlgItem, 7> PairRowItems(const std::array<int, 4> &ids, int x, int y,
                                              int editCx, int gapCx)
{
    constexpr unsigned EDIT = ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP;
    std::array<DlgItem, 7> items{};
    for (int i = 0; i < 4; ++i) {
        const int left = x + i * (editCx + gapCx);
        items[std::size_t(2 * i)] = {
            ids[std::size_t(i)], DlgKind::Edit, "", left, y, editCx, 13, EDIT};
        if (i < 3)
            items[std::size_t(2 * i + 1)] = {-1,    DlgKind::Static, "--", left + editCx,
                                             y + 2, gapCx,           9,    SS_CENTER};
    }
    return items;
}

/// The shared layout, 271 x 66 dialog units; the edits are plain edits unless the dialog's
/// control factory makes them otherwise.
constexpr std::array<DlgItem, 12> PasswordWindowItems(const SPasswordWindowIds &ids)
{
    return JoinItems(
        std::array<DlgItem, 1>{
            {{ids.prompt, DlgKind::Static, "Please enter password(HEX):", 8, 6, 255, 10, 0}}},
        PairRowItems(ids.edits, 40, 20, 30, 12),
        std::array<DlgItem, 4>{{
            {ids.toggle, DlgKind::PushButton, "", 204, 19, 22, 15, BS_BITMAP | WS_TABSTOP},
            {ids.example, DlgKind::Static, "Example: 0x1A2B3C4D is entered as 1A-2B-3C-4D", 8, 38,
             255, 9, 0},
            {ids.ok, DlgKind::DefPushButton, "确定", 80, 49, 50, 14, WS_TABSTOP},
            {ids.cancel, DlgKind::PushButton, "取消", 141, 49, 50, 14, WS_TABSTOP},
        }});
}

/// Shows the edit's characters as '*' and offers no copy menu.
void SetUpPasswordEdit(QLineEdit *edit);

/// Tells the user, in a tip owned by `owner`, why the stored setting `key` cannot be checked.
/// False when `check` is a plain match or mismatch, so nothing was shown.
bool ShowSettingProblem(QWidget *owner, PasswordCheck check, const char *key);
/// The tip message with the "Tips" caption of the current language.
void ShowTip(QWidget *owner, const QString &text);

class CPasswordDlgBase : public CInitDialog
{
    Q_OBJECT

public:
    /// Bitmaps of the show/hide button.
    static constexpr int IDB_PASSWORD_SHOWN = 250;
    static constexpr int IDB_PASSWORD_HIDDEN = 251;

    /// A pair as the processor's byte: its first two characters (one when it holds one) read
    /// as hexadecimal up to the first character that is no hex digit; 0 without a digit.
    static std::uint8_t PasswordByte(const QString &text);

    /// Inverts m_showPassword and shows or hides the characters of every edit.
    void OnBnClickedShowPassword();

    /// 1 while the characters are shown.
    int m_showPassword = 0;

protected:
    explicit CPasswordDlgBase(QWidget *parent);

    /// Sets up the edits (two characters, '*', in this order), the toggle button and the
    /// focus moves (edit id, next edit id). Called once the template is built.
    void SetUpPasswordControls(std::span<const int> editIds, int toggleId,
                               std::span<const std::array<int, 2>> advance);
    void ShowTip(const LangText &text);
    /// The texts of a password window (the layout above) in the current language.
    void SetPasswordWindowTexts(const SPasswordWindowIds &ids, const LangText &caption);
    QString EditText(int id) const;
    /// Closes and forgets what was typed.
    void done(int result) override;

private:
    void OnEnChange(QLineEdit *edit, int nextId);

    std::span<const int> m_editIds;
    QPushButton *m_toggle = nullptr;
};
