#pragma once

// What the rename dialogs share: the red warning line that asks for a restart, and the
// one-name dialog shape of the channel and title renames (prompt, edit, OK, Cancel), and the
// name box of every rename.

#include "app/initdialog.h"
#include "app/languages.h"

class QLabel;
class QLineEdit;

/// Arial 10 pt, red on the dialog's own background.
void SetUpWarningLine(QLabel *label);

/// Makes `edit` a name box. A name is one line of config.ini: of text that reaches the box with
/// line breaks (CR LF, CR or LF) or NUL, pasted, dropped or from an input method, those at its
/// ends are dropped and each one inside becomes one space, so the name stored is the text shown.
/// A paste stays one step that Ctrl+Z takes back. The box takes a name of any length whole.
void SetUpNameEdit(QLineEdit *edit);

class CRenameDlgBase : public CInitDialog
{
    Q_OBJECT

public:
    struct STexts
    {
        const LangText &caption;
        const LangText &warning;
        const LangText &prompt;
    };

    bool OnInitDialog() override;
    /// OK (also Enter): takes the edit's text as m_name and closes with IDOK.
    void OnBnClickedOk();
    void OnBnClickedCancel();

    /// The typed name; set only when the dialog ends with IDOK.
    QString m_name;

protected:
    CRenameDlgBase(const STexts &texts, QWidget *parent);

private:
    STexts m_texts;
};
