#pragma once

#include "pages/outputdlg.h"

// The main output 2 page: output OUT_CH_MAIN_R, joined with the other main output through its link
// combo.
class CMainOut2Dlg : public COutputDlg
{
    Q_OBJECT

public:
    explicit CMainOut2Dlg(CAudioData *model);
};
