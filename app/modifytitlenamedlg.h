#pragma once

// Asks for a new title name of the current language.

#include "app/renamedlgbase.h"

class CModifyTitleNameDlg : public CRenameDlgBase
{
    Q_OBJECT

public:
    explicit CModifyTitleNameDlg(QWidget *parent = nullptr);
};
