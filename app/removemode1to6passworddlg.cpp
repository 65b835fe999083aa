/*
 * Asks for the six-digit code that unlocks scenes 1 to 6. The constructor builds the controls from
 * the template and connects the two buttons, and OnInitDialog sets the language texts and the
 * six-character limit. CheckCode is the only place that compares the typed code against the stored
 * hash. On a match it sets the shared g_mode1To6Unlocked flag, which SaveScene reads. The Release
 * button and Enter in the code edit both lead to CheckCode, and the closes made here all go
 * through done, which empties the edit.
 */
#include "app/removemode1to6passworddlg.h"

#include "app/config.h"
#include "app/dialogtexts.h"
#include "app/passworddlgbase.h"
#include "model/sharedglobals.h"
#include "platform/dialogtemplate.h"
#include "platform/prompts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

constexpr int ID_PROMPT = 600;
constexpr int ID_CODE = 601;
constexpr int ID_RELEASE = 602;
constexpr int ID_EXIT = 603;
constexpr int CODE_LENGTH = 6;

constexpr DlgItem ITEMS[] = {
    {ID_PROMPT, DlgKind::Static, "解除1~6修改权限(密码)", 10, 12, 230, 10, SS_CENTER},
    {ID_CODE, DlgKind::Edit, "", 75, 30, 100, 14,
     ES_PASSWORD | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP},
    {ID_RELEASE, DlgKind::PushButton, "解除", 60, 54, 50, 14, WS_TABSTOP},
    {ID_EXIT, DlgKind::PushButton, "退出", 140, 54, 50, 14, WS_TABSTOP},
};
constexpr DlgTemplate TEMPLATE = {250, 80, "Dialog", "Arial", 9, ITEMS};

} // namespace

CRemoveMode1To6PasswordDlg::CRemoveMode1To6PasswordDlg(const QString &storedHash, QWidget *parent)
    : CInitDialog(parent)
    , m_storedHash(storedHash)
{
    CreateDialogFromTemplate(this, TEMPLATE);
    m_edit = static_cast<QLineEdit *>(GetDlgItem(this, ID_CODE));
    // Digits only, also when pasted.
    m_edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
    SetUpPasswordEdit(m_edit);
    // Enter on a focused button must not press it: only the code edit takes Enter here.
    SetNoDefaultButton();
    OnButtonClicked(ID_RELEASE, [this] { OnBnClickedRelease(); });
    OnButtonClicked(ID_EXIT, [this] { OnBnClickedExit(); });
}

bool CRemoveMode1To6PasswordDlg::OnInitDialog()
{
    setWindowTitle(LangString(TEXT_PERMISSION_CAPTION, g_language));
    SetDlgItemText(this, ID_PROMPT, LangString(TEXT_PERMISSION_PROMPT, g_language));
    SetDlgItemText(this, ID_RELEASE, LangString(TEXT_DIALOG_OK, g_language));
    SetDlgItemText(this, ID_EXIT, LangString(TEXT_DIALOG_CANCEL, g_language));
    m_edit->setMaxLength(CODE_LENGTH);
    return true;
}

bool CRemoveMode1To6PasswordDlg::CheckCode()
{
    // The code goes to the hash check as UTF-8 bytes, and this local copy is wiped right after the
    // check, whether or not it matched.
    QByteArray code = m_edit->text().toUtf8();
    const PasswordCheck check = CheckPasswordHash(m_storedHash, code);
    WipeBytes(code);
    if (check == PasswordCheck::Match) {
        g_mode1To6Unlocked = 1;
        return true;
    }
    ShowSettingProblem(this, check, CONFIG_KEY_FACTORY_CODE_HASH);
    return false;
}

void CRemoveMode1To6PasswordDlg::OnBnClickedRelease()
{
    // Once the permission is given, no comparison is made. The button closes with IDOK whatever
    // CheckCode returned.
    if (!g_mode1To6Unlocked)
        CheckCode();
    done(IDOK);
}

void CRemoveMode1To6PasswordDlg::OnBnClickedExit()
{
    done(IDCANCEL);
}

void CRemoveMode1To6PasswordDlg::keyPressEvent(QKeyEvent *event)
{
    // Keys reach the dialog only when the focused control left them; the buttons here are no
    // default buttons, so Enter on a button ends up here too and does nothing.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a button, or while already unlocked, is swallowed. Only a match closes the
        // dialog, so a wrong code leaves it open for another try.
        if (focusWidget() == m_edit && !g_mode1To6Unlocked && CheckCode())
            done(IDOK);
        event->accept();
        return;
    case Qt::Key_Escape:
        // QDialog's own Escape handling would reject and close the dialog. Accepting the key here
        // without calling the base keeps the dialog open and only takes the focus off the edit.
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    default:
        CInitDialog::keyPressEvent(event);
    }
}

void CRemoveMode1To6PasswordDlg::done(int result)
{
    // Empties the edit before any close, so the typed code does not stay in the widget after the
    // dialog ends.
    m_edit->clear();
    CInitDialog::done(result);
}
