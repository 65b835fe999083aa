#pragma once

// The password window: four pairs checked against the password the processor reported or
// the stored master password. Built, but no command opens it.

#include "app/passworddlgbase.h"

class CPasswordDlg : public CPasswordDlgBase
{
    Q_OBJECT

public:
    /// `masterHash`: the MasterPasswordHash setting; empty when none is configured.
    explicit CPasswordDlg(const QString &masterHash, QWidget *parent = nullptr);

    bool OnInitDialog() override;
    void OnBnClickedOk();

private:
    QString m_masterHash;
};
