/*
 * The shared password-dialog machinery. SetUpPasswordControls, called once the template exists,
 * limits each edit to two masked characters, connects textChanged to the focus moves and puts the
 * hidden bitmap on the toggle. The toggle then flips the echo mode of every recorded edit.
 * PasswordByte turns a pair into a byte, and done clears the edits before closing.
 */
#include "app/passworddlgbase.h"

#include "app/dialogtexts.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"
#include "res/resources.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int PAIR_LENGTH = 2;

// Returns -1 for any character that is not a hex digit, which stops PasswordByte.
int HexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

void SetToggleBitmap(QPushButton *button, int bitmapId)
{
    // The icon size comes from the pixmap, so the bitmap is shown at its own size.
    const QPixmap &bitmap = ResourceBitmap(bitmapId);
    button->setIcon(QIcon(bitmap));
    button->setIconSize(bitmap.size());
}

} // namespace

CPasswordDlgBase::CPasswordDlgBase(QWidget *parent)
    : CInitDialog(parent)
{
}

std::uint8_t CPasswordDlgBase::PasswordByte(const QString &text)
{
    int value = 0;
    // For example, "1G" reads '1' and stops at 'G', giving 0x01. "f" gives 0x0F, "FF" gives 255,
    // and an empty text gives 0.
    for (qsizetype i = 0; i < std::min<qsizetype>(text.size(), PAIR_LENGTH); ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return std::uint8_t(value);
}

void CPasswordDlgBase::SetUpPasswordControls(std::span<const int> editIds, int toggleId,
                                             std::span<const std::array<int, 2>> advance)
{
    // Only the span is kept, so the id array it views must outlive the dialog, as a namespace
    // constant does.
    m_editIds = editIds;
    for (int id : editIds) {
        auto *edit = static_cast<QLineEdit *>(GetDlgItem(this, id));
        edit->setMaxLength(PAIR_LENGTH);
        SetUpPasswordEdit(edit);
    }
    for (const auto &[id, next] : advance) {
        auto *edit = static_cast<QLineEdit *>(GetDlgItem(this, id));
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, next = next] { OnEnChange(edit, next); });
    }
    m_toggle = static_cast<QPushButton *>(GetDlgItem(this, toggleId));
    SetToggleBitmap(m_toggle, IDB_PASSWORD_HIDDEN);
    connect(m_toggle, &QPushButton::clicked, this, &CPasswordDlgBase::OnBnClickedShowPassword);
}

void CPasswordDlgBase::OnEnChange(QLineEdit *edit, int nextId)
{
    // More than one character means the edit is full at its limit of two. An unknown next id moves
    // nothing.
    if (edit->text().size() > 1) {
        if (QWidget *next = GetDlgItem(this, nextId))
            next->setFocus(Qt::OtherFocusReason);
    }
}

void CPasswordDlgBase::OnBnClickedShowPassword()
{
    m_showPassword = !m_showPassword;
    SetToggleBitmap(m_toggle, m_showPassword ? IDB_PASSWORD_SHOWN : IDB_PASSWORD_HIDDEN);
    for (int id : m_editIds) {
        auto *edit = static_cast<QLineEdit *>(GetDlgItem(this, id));
        edit->setEchoMode(m_showPassword ? QLineEdit::Normal : QLineEdit::Password);
        edit->update();
    }
}

void SetUpPasswordEdit(QLineEdit *edit)
{
    // The masking character is '*', not the platform's dot.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
}

void ShowTip(QWidget *owner, const QString &text)
{
    MessageBox(owner, {text, LangString(TEXT_TIPS, g_language), MB_OK, 0, g_language});
}

bool ShowSettingProblem(QWidget *owner, PasswordCheck check, const char *key)
{
    switch (check) {
    case PasswordCheck::Match:
    case PasswordCheck::Mismatch:
        return false;
    case PasswordCheck::NotConfigured:
        ShowTip(owner, LangString(TEXT_SECRET_NOT_CONFIGURED, g_language).arg(QLatin1String(key)));
        return true;
    case PasswordCheck::Malformed:
        break;
    }
    // Malformed leaves the switch and reaches this malformed-setting tip.
    ShowTip(owner, LangString(TEXT_SECRET_MALFORMED, g_language).arg(QLatin1String(key)));
    return true;
}

void CPasswordDlgBase::ShowTip(const LangText &text)
{
    ::ShowTip(this, LangString(text, g_language));
}

QString CPasswordDlgBase::EditText(int id) const
{
    return static_cast<QLineEdit *>(GetDlgItem(this, id))->text();
}

void CPasswordDlgBase::done(int result)
{
    // Every edit is emptied before the dialog closes, whichever result it closes with.
    for (int id : m_editIds)
        static_cast<QLineEdit *>(GetDlgItem(this, id))->clear();
    QDialog::done(result);
}

void CPasswordDlgBase::SetPasswordWindowTexts(const SPasswordWindowIds &ids,
                                              const LangText &caption)
{
    setWindowTitle(LangString(caption, g_language));
    SetDlgItemText(this, ids.prompt, LangString(TEXT_PASSWORD_PROMPT, g_language));
    SetDlgItemText(this, ids.example, LangString(TEXT_PASSWORD_EXAMPLE, g_language));
    SetDlgItemText(this, ids.ok, LangString(TEXT_DIALOG_OK, g_language));
    SetDlgItemText(this, ids.cancel, LangString(TEXT_DIALOG_CANCEL, g_language));
}
