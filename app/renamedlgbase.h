#pragma once

// What the rename dialogs share: the red warning line that asks for a restart, and the
// one-name dialog shape of the channel and title renames (prompt, edit, OK, Cancel).

#include "app/initdialog.h"
#include "app/languages.h"

class QLabel;

/// Arial 10 pt, red on the dialog's own background.
void SetUpWarningLine(QLabel *label);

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
