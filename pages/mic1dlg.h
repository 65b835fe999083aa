#pragma once

#include "pages/micdlg.h"

// The microphone 1 page: input channel IN_CH_MIC1, with the feedback-control mode of both
// microphones.
class CMIC1Dlg : public CMicDlg
{
    Q_OBJECT

public:
    explicit CMIC1Dlg(CAudioData *model);
};

/// Its row of the twin table.
extern const SMicTwin MIC1_TWIN;
