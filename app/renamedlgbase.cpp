#include "app/renamedlgbase.h"

#include "app/dialogtexts.h"
#include "model/sharedglobals.h"
#include "platform/colorref.h"
#include "platform/dialogtemplate.h"
#include "platform/prompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

constexpr int ID_PROMPT = 601;
constexpr int ID_NAME = 602;
constexpr int ID_OK = 603;
constexpr int ID_CANCEL = 604;
constexpr int ID_WARNING = 605;
constexpr COLORREF WARNING_TEXT = 0x0000FF;

// OK is the default button, so that Enter in the edit takes the typed name as OK does.
constexpr DlgItem ITEMS[] = {
    {ID_PROMPT, DlgKind::Static, "", 60, 22, 114, 9, SS_CENTER},
    {ID_NAME, DlgKind::Edit, "", 87, 38, 60, 13, ES_AUTOHSCROLL | WS_TABSTOP},
    {ID_OK, DlgKind::DefPushButton, "", 54, 57, 57, 15, WS_TABSTOP},
    {ID_CANCEL, DlgKind::PushButton, "", 124, 57, 57, 15, WS_TABSTOP},
    {ID_WARNING, DlgKind::Static, "", 5, 5, 225, 12, SS_CENTER},
};
constexpr DlgTemplate TEMPLATE = {235, 77, "Dialog", "Arial", 9, ITEMS};

bool EndsLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar(0);
}

// A single-line edit still takes the line breaks of a paste, and config.ini would hold the
// lines after the first as keys and sections of their own. Every change of the text passes
// here, whatever brought it.
class CNameValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        if (std::none_of(input.cbegin(), input.cend(), EndsLine))
            return Acceptable;
        QString line;
        line.reserve(input.size());
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (input[i] == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') {
                ++i; // the pair is one break
                if (i < pos)
                    --cursor;
            }
            line += EndsLine(input[i]) ? QChar(u' ') : input[i];
        }
        input = line;
        pos = cursor;
        return Acceptable;
    }
};

} // namespace

void SetUpWarningLine(QLabel *label)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(WARNING_TEXT));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

void SetUpNameEdit(QLineEdit *edit)
{
    // The edit's usual limit of 32,767 units would cut a long name, even inside a character.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new CNameValidator(edit));
}

CRenameDlgBase::CRenameDlgBase(const STexts &texts, QWidget *parent)
    : CInitDialog(parent)
    , m_texts(texts)
{
    CreateDialogFromTemplate(this, TEMPLATE);
    SetUpNameEdit(static_cast<QLineEdit *>(GetDlgItem(this, ID_NAME)));
    OnButtonClicked(ID_OK, [this] { OnBnClickedOk(); });
    OnButtonClicked(ID_CANCEL, [this] { OnBnClickedCancel(); });
}

bool CRenameDlgBase::OnInitDialog()
{
    SetUpWarningLine(static_cast<QLabel *>(GetDlgItem(this, ID_WARNING)));
    setWindowTitle(LangString(m_texts.caption, g_language));
    SetDlgItemText(this, ID_WARNING, LangString(m_texts.warning, g_language));
    SetDlgItemText(this, ID_PROMPT, LangString(m_texts.prompt, g_language));
    SetDlgItemText(this, ID_OK, LangString(TEXT_DIALOG_OK, g_language));
    SetDlgItemText(this, ID_CANCEL, LangString(TEXT_DIALOG_CANCEL, g_language));
    GetDlgItem(this, ID_NAME)->setFocus(Qt::OtherFocusReason);
    return true;
}

void CRenameDlgBase::OnBnClickedOk()
{
    m_name = GetDlgItemText(this, ID_NAME);
    done(IDOK);
}

void CRenameDlgBase::OnBnClickedCancel()
{
    done(IDCANCEL);
}
