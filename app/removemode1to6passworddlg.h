#pragma once

// The factory-settings permission: a six-digit access code that, when it matches the stored
// one, releases scenes 1 to 6 for saving and renaming until the next disconnect.

#include "app/initdialog.h"

class QLineEdit;

class CRemoveMode1To6PasswordDlg : public CInitDialog
{
    Q_OBJECT

public:
    /// `storedHash`: the FactoryCodeHash setting, the built-in default when config.ini has none.
    explicit CRemoveMode1To6PasswordDlg(const QString &storedHash, QWidget *parent = nullptr);

    bool OnInitDialog() override;
    /// Button 602: compares the code unless the permission is already given, then closes with
    /// IDOK whatever the code. A wrong code gives no message.
    void OnBnClickedRelease();
    void OnBnClickedExit();

protected:
    /// Enter in the code edit compares the code and closes only on a match; Esc moves the
    /// focus to the dialog; neither presses a button or closes the dialog.
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    /// Sets g_mode1To6Unlocked when the edit holds the code. A setting that cannot be checked
    /// is reported.
    bool CheckCode();

    QString m_storedHash;
    QLineEdit *m_edit = nullptr;
};
