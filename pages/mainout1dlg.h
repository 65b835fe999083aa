#pragma once

#include "pages/outputdlg.h"

// The main output 1 page: output OUT_CH_MAIN_L, joined with the other main output through its link
// combo.
class CMainOut1Dlg : public COutputDlg
{
    Q_OBJECT

public:
    explicit CMainOut1Dlg(CAudioData *model);
};
