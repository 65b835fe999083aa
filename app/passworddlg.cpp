/*
 * Password window: reads four hex pairs as bytes. It accepts them when they match the password the
 * processor reported in this connection, and otherwise checks them against the stored master hash.
 * A match closes with IDOK; any other result shows a tip and leaves the window open.
 */
#include "app/passworddlg.h"

#include "app/config.h"
#include "app/dialogtexts.h"
#include "controls/limitedit.h"
#include "link/command.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"

#include <mutex>

#include <string.h>

namespace {

// The fields are, in order: edits 608 to 611, toggle 612, prompt 606, example 607, OK 604 and
// cancel 605.
constexpr SPasswordWindowIds IDS = {{608, 609, 610, 611}, 612, 606, 607, 604, 605};
constexpr auto ITEMS = PasswordWindowItems(IDS);
constexpr DlgTemplate TEMPLATE = {271, 66, "Password window", "Arial", 9, ITEMS};
// When one of the first three edits is full, focus moves to the next. The last edit has no
// successor.
constexpr std::array<std::array<int, 2>, 3> ADVANCE = {{{608, 609}, {609, 610}, {610, 611}}};

/// True when the processor reported a password in this connection and it equals `bytes`;
/// every byte is compared whatever the others gave.
bool MatchesDevicePassword(const std::array<std::uint8_t, 4> &bytes)
{
    // The lock is held while the shared device-password state is read.
    CSceneImageLock lock;
    if (!g_devicePasswordValid)
        return false;
    // The XORs are ORed together, so any differing byte leaves a nonzero result.
    unsigned diff = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        diff |= unsigned(bytes[i] ^ g_devicePassword[i]);
    return diff == 0;
}

} // namespace

CPasswordDlg::CPasswordDlg(const QString &masterHash, QWidget *parent)
    : CPasswordDlgBase(parent)
    , m_masterHash(masterHash)
{
    CreateDialogFromTemplate(this, TEMPLATE, [](const DlgItem &item, QWidget *parent) -> QWidget * {
        return item.kind == DlgKind::Edit ? new LimitEdit(parent) : nullptr;
    });
    SetUpPasswordControls(IDS.edits, IDS.toggle, ADVANCE);
    OnButtonClicked(IDS.ok, [this] { OnBnClickedOk(); });
    OnButtonClicked(IDS.cancel, [this] { done(IDCANCEL); });
}

bool CPasswordDlg::OnInitDialog()
{
    SetPasswordWindowTexts(IDS, TEXT_PASSWORD_CAPTION);
    return true;
}

void CPasswordDlg::OnBnClickedOk()
{
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        QString text = EditText(IDS.edits[i]);
        // On an empty edit, the bytes already read are wiped and a tip is shown. The window stays
        // open.
        if (text.isEmpty()) {
            explicit_bzero(bytes.data(), bytes.size());
            ShowTip(TEXT_PASSWORD_EMPTY);
            return;
        }
        bytes[i] = PasswordByte(text);
        WipeString(text);
    }
    const bool device = MatchesDevicePassword(bytes);
    // The master hash is checked only when the device password did not match.
    const PasswordCheck master =
        device ? PasswordCheck::Mismatch
               : CheckPasswordHash(m_masterHash, QByteArrayView(bytes.data(), 4));
    explicit_bzero(bytes.data(), bytes.size());
    // NotConfigured and Mismatch both end in the plain error tip. Malformed shows the setting
    // problem instead, because ShowSettingProblem then returns true.
    if (device || master == PasswordCheck::Match)
        done(IDOK);
    else if (master == PasswordCheck::NotConfigured
             || !ShowSettingProblem(this, master, CONFIG_KEY_MASTER_PASSWORD_HASH))
        ShowTip(TEXT_PASSWORD_ERROR);
}
