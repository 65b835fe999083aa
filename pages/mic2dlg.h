#pragma once

#include "pages/micdlg.h"

// The microphone 2 page: input channel IN_CH_MIC2; its feedback-control combo stays hidden.
class CMIC2Dlg : public CMicDlg
{
    Q_OBJECT

public:
    explicit CMIC2Dlg(CAudioData *model);
};

/// Its row of the twin table.
extern const SMicTwin MIC2_TWIN;
