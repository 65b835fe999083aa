/*
 * Main output 2 page: COutputDlg run from a row naming MAIN_OUT2_TEMPLATE, channel OUT_CH_MAIN_R,
 * its tab, the main-output strip and link domain, and 1.
 */
#include "pages/mainout2dlg.h"

#include "model/audiooutdata.h"
#include "model/channeltab.h"
#include "pages/linkdomain.h"
#include "pages/pageglobals.h"

namespace {

const SOutputPageRow MAIN_OUT2_ROW = {
    &MAIN_OUT2_TEMPLATE, OUT_CH_MAIN_R, TAB_MAIN_OUT2, &MAIN_OUT_STRIP, &MAIN_OUT_LINK_DOMAIN, 1,
};

} // namespace

CMainOut2Dlg::CMainOut2Dlg(CAudioData *model)
    : COutputDlg(model, MAIN_OUT2_ROW)
{
}
