/*
 * Microphone 1 page: the shared microphone page, set up from its twin row.
 */
#include "pages/mic1dlg.h"

#include "model/audioindata.h"

const SMicTwin MIC1_TWIN = {132, IN_CH_MIC1, 0, true, 2, "CMIC1Dlg"};

CMIC1Dlg::CMIC1Dlg(CAudioData *model)
    : CMicDlg(model, MIC1_TWIN)
{
}
