#pragma once

// Asks for a new channel name of the current language.

#include "app/renamedlgbase.h"

class CModifyCHNameDlg : public CRenameDlgBase
{
    Q_OBJECT

public:
    explicit CModifyCHNameDlg(QWidget *parent = nullptr);
};
