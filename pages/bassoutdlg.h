#pragma once

#include "pages/outputdlg.h"

// The sub output page: output OUT_CH_SUB with five EQ bands on one page and no link.
class CBassOutDlg : public COutputDlg
{
    Q_OBJECT

public:
    explicit CBassOutDlg(CAudioData *model);
};
