/*
 * Main output 1 page: COutputDlg run from a row naming MAIN_OUT1_TEMPLATE, channel OUT_CH_MAIN_L,
 * its tab, the main-output strip and link domain, and 0.
 */
#include "pages/mainout1dlg.h"

#include "model/audiooutdata.h"
#include "model/channeltab.h"
#include "pages/linkdomain.h"
#include "pages/pageglobals.h"

namespace {

const SOutputPageRow MAIN_OUT1_ROW = {
    &MAIN_OUT1_TEMPLATE, OUT_CH_MAIN_L, TAB_MAIN_OUT1, &MAIN_OUT_STRIP, &MAIN_OUT_LINK_DOMAIN, 0,
};

} // namespace

CMainOut1Dlg::CMainOut1Dlg(CAudioData *model)
    : COutputDlg(model, MAIN_OUT1_ROW)
{
}
