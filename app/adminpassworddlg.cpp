/*
 * Builds the administrator password window from a fixed template and wires its OK and Cancel
 * buttons. On OK it reads the four edits, joins them, checks the joined bytes against the stored
 * hash and closes with IDOK only on a match. Cancel closes with IDCANCEL.
 */
#include "app/adminpassworddlg.h"

#include "app/config.h"
#include "app/dialogtexts.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"

namespace {

constexpr SPasswordWindowIds IDS = {{628, 629, 630, 631}, 632, 626, 627, 624, 625};
constexpr auto ITEMS = PasswordWindowItems(IDS);
constexpr DlgTemplate TEMPLATE = {271, 66, "Password window", "Arial", 9, ITEMS};
// Three pairs of edit ids, each linking one edit to the next in IDS.edits order; they are handed
// to SetUpPasswordControls, and the last edit has no pair of its own.
constexpr std::array<std::array<int, 2>, 3> ADVANCE = {{{628, 629}, {629, 630}, {630, 631}}};

} // namespace

CAdminPasswordDlg::CAdminPasswordDlg(const QString &storedHash, QWidget *parent)
    : CPasswordDlgBase(parent)
    , m_storedHash(storedHash)
{
    CreateDialogFromTemplate(this, TEMPLATE);
    SetUpPasswordControls(IDS.edits, IDS.toggle, ADVANCE);
    OnButtonClicked(IDS.ok, [this] { OnBnClickedOk(); });
    OnButtonClicked(IDS.cancel, [this] { OnBnClickedCancel(); });
}

bool CAdminPasswordDlg::OnInitDialog()
{
    SetPasswordWindowTexts(IDS, TEXT_ADMIN_PASSWORD_CAPTION);
    return true;
}

void CAdminPasswordDlg::OnBnClickedOk()
{
    std::array<QString, 4> pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        pairs[i] = EditText(IDS.edits[i]);
        // Every one of the four edits must hold text; the first empty one shows the tip and
        // returns before anything is joined or hashed.
        if (pairs[i].isEmpty()) {
            ShowTip(TEXT_PASSWORD_EMPTY);
            return;
        }
    }
    QByteArray joined = JoinPasswordParts(pairs);
    for (QString &pair : pairs)
        WipeString(pair);
    const PasswordCheck check = CheckPasswordHash(m_storedHash, joined);
    WipeBytes(joined);
    // Any result other than Match goes first to ShowSettingProblem with the admin hash key; the
    // generic password error tip shows only when that returns false, and the dialog stays open
    // either way.
    if (check == PasswordCheck::Match)
        done(IDOK);
    else if (!ShowSettingProblem(this, check, CONFIG_KEY_ADMIN_PASSWORD_HASH))
        ShowTip(TEXT_PASSWORD_ERROR);
}

void CAdminPasswordDlg::OnBnClickedCancel()
{
    done(IDCANCEL);
}
