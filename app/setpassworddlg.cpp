/*
 * Collects a four-byte password typed twice, one byte per edit, in two rows of four. The
 * constructor builds the rows with LimitEdit boxes and hands the edits, the toggle button and the
 * focus-advance pairs to the base class. OK reads both rows through ReadRow and keeps the bytes in
 * m_password only when the two rows agree. The local byte copies are zeroed on every path, and
 * m_password is zeroed by WipePassword and again by the destructor.
 */
#include "app/setpassworddlg.h"

#include "app/dialogtexts.h"
#include "controls/limitedit.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"

#include <string.h>

namespace {

constexpr std::array<int, 4> FIRST_ROW = {613, 614, 615, 616};
constexpr std::array<int, 4> SECOND_ROW = {618, 619, 620, 621};
constexpr std::array<int, 8> EDITS = {613, 614, 615, 616, 618, 619, 620, 621};
constexpr int ID_FIRST_LABEL = 601;
constexpr int ID_SECOND_LABEL = 603;
constexpr int ID_TOGGLE = 617;
constexpr int ID_OK = 622;
constexpr int ID_CANCEL = 623;
// Each pair names an edit and the edit after it. No pair leads from 616 to 618, so the two rows
// are not chained.
constexpr std::array<std::array<int, 2>, 6> ADVANCE = {
    {{613, 614}, {614, 615}, {615, 616}, {618, 619}, {619, 620}, {620, 621}}};

constexpr auto ITEMS = JoinItems(
    std::array<DlgItem, 1>{{{ID_FIRST_LABEL, DlgKind::Static, "密码:", 6, 14, 86, 10, SS_RIGHT}}},
    PairRowItems(FIRST_ROW, 96, 12, 26, 8),
    std::array<DlgItem, 1>{
        {{ID_SECOND_LABEL, DlgKind::Static, "重复密码:", 6, 36, 86, 10, SS_RIGHT}}},
    PairRowItems(SECOND_ROW, 96, 34, 26, 8),
    std::array<DlgItem, 3>{{
        {ID_TOGGLE, DlgKind::PushButton, "", 232, 22, 22, 15, BS_BITMAP | WS_TABSTOP},
        {ID_OK, DlgKind::DefPushButton, "确定", 80, 58, 50, 14, WS_TABSTOP},
        {ID_CANCEL, DlgKind::PushButton, "取消", 141, 58, 50, 14, WS_TABSTOP},
    }});
constexpr DlgTemplate TEMPLATE = {270, 82, "Dialog", "Arial", 9, ITEMS};

} // namespace

CSetPasswordDlg::CSetPasswordDlg(QWidget *parent)
    : CPasswordDlgBase(parent)
{
    CreateDialogFromTemplate(this, TEMPLATE, [](const DlgItem &item, QWidget *parent) -> QWidget * {
        return item.kind == DlgKind::Edit ? new LimitEdit(parent) : nullptr;
    });
    SetUpPasswordControls(EDITS, ID_TOGGLE, ADVANCE);
    OnButtonClicked(ID_OK, [this] { OnBnClickedOk(); });
    OnButtonClicked(ID_CANCEL, [this] { done(IDCANCEL); });
}

CSetPasswordDlg::~CSetPasswordDlg()
{
    WipePassword();
}

bool CSetPasswordDlg::OnInitDialog()
{
    setWindowTitle(LangString(TEXT_SET_PASSWORD_CAPTION, g_language));
    SetDlgItemText(this, ID_FIRST_LABEL, LangString(TEXT_SET_PASSWORD_FIRST_ROW, g_language));
    SetDlgItemText(this, ID_SECOND_LABEL, LangString(TEXT_SET_PASSWORD_SECOND_ROW, g_language));
    SetDlgItemText(this, ID_OK, LangString(TEXT_DIALOG_OK, g_language));
    SetDlgItemText(this, ID_CANCEL, LangString(TEXT_DIALOG_CANCEL, g_language));
    return true;
}

bool CSetPasswordDlg::ReadRow(const std::array<int, 4> &ids, std::array<std::uint8_t, 4> &bytes)
{
    for (std::size_t i = 0; i < ids.size(); ++i) {
        QString text = EditText(ids[i]);
        // The first empty box stops the row with a tip. Bytes read before it stay in the caller's
        // array, which the caller zeroes.
        if (text.isEmpty()) {
            ShowTip(TEXT_PASSWORD_EMPTY);
            return false;
        }
        bytes[i] = PasswordByte(text);
        WipeString(text);
    }
    return true;
}

void CSetPasswordDlg::OnBnClickedOk()
{
    std::array<std::uint8_t, 4> first{};
    std::array<std::uint8_t, 4> second{};
    // Because of the &&, the second row is read only when the first row is complete, so one empty
    // box gives one tip.
    if (ReadRow(FIRST_ROW, first) && ReadRow(SECOND_ROW, second)) {
        if (first == second) {
            m_password = first;
            done(IDOK);
        } else {
            ShowTip(TEXT_PASSWORD_MISMATCH);
        }
    }
    // Reached on a match, a mismatch and an empty box alike; on a match the bytes have already
    // been copied into m_password.
    explicit_bzero(first.data(), first.size());
    explicit_bzero(second.data(), second.size());
}

void CSetPasswordDlg::WipePassword()
{
    // Also run by the destructor, so the bytes are zeroed even when the caller never calls it.
    explicit_bzero(m_password.data(), m_password.size());
}
