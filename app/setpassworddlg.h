#pragma once

// The new device password, typed twice as four pairs of hex digits; yields four bytes.

#include "app/passworddlgbase.h"

class CSetPasswordDlg : public CPasswordDlgBase
{
    Q_OBJECT

public:
    explicit CSetPasswordDlg(QWidget *parent = nullptr);
    ~CSetPasswordDlg() override;

    bool OnInitDialog() override;
    /// Closes with IDOK and fills m_password when both rows give the same four bytes.
    void OnBnClickedOk();
    /// Zeroes m_password; the caller calls it once it has passed the bytes on.
    void WipePassword();

    /// The new password, first pair first; valid after IDOK.
    std::array<std::uint8_t, 4> m_password{};

private:
    bool ReadRow(const std::array<int, 4> &ids, std::array<std::uint8_t, 4> &bytes);
};
