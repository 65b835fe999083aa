#pragma once

// The administrator check before a device password change: four pairs typed into plain
// edits, accepted only when they match the stored administrator password.

#include "app/passworddlgbase.h"

class CAdminPasswordDlg : public CPasswordDlgBase
{
    Q_OBJECT

public:
    /// `storedHash`: the AdminPasswordHash setting; empty when none is configured.
    explicit CAdminPasswordDlg(const QString &storedHash, QWidget *parent = nullptr);

    bool OnInitDialog() override;
    /// Closes with IDOK when the four pairs match; else tells why and stays open.
    void OnBnClickedOk();
    void OnBnClickedCancel();

private:
    QString m_storedHash;
};
