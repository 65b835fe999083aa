/*
 * Microphone 2 page: the shared microphone page, set up from its twin row.
 */
#include "pages/mic2dlg.h"

#include "model/audioindata.h"

const SMicTwin MIC2_TWIN = {133, IN_CH_MIC2, 1, false, 3, "CMIC2Dlg"};

CMIC2Dlg::CMIC2Dlg(CAudioData *model)
    : CMicDlg(model, MIC2_TWIN)
{
}
