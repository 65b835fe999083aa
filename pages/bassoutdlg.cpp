/*
 * Builds the sub output page by handing the shared output page one fixed row: template, output,
 * tab and strip.
 */
#include "pages/bassoutdlg.h"

#include "model/audiooutdata.h"
#include "model/channeltab.h"
#include "pages/pageglobals.h"

namespace {

const SOutputPageRow BASS_OUT_ROW = {
    &BASS_OUT_TEMPLATE, OUT_CH_SUB, TAB_BASS_OUT, &BASS_OUT_STRIP, nullptr, 0,
};

} // namespace

CBassOutDlg::CBassOutDlg(CAudioData *model)
    : COutputDlg(model, BASS_OUT_ROW)
{
}
