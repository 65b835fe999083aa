#include "pages/pagefactory.h"

#include "pages/bassoutdlg.h"
#include "pages/effect1dlg.h"
#include "pages/mainout1dlg.h"
#include "pages/mainout2dlg.h"
#include "pages/mic1dlg.h"
#include "pages/mic2dlg.h"
#include "pages/musicdlg.h"
#include "pages/otgdlg.h"

CChannelPage *CreateChannelPage(ChannelTab tab, CAudioData *model, QWidget *parent)
{
    CPageDialog *page = nullptr;
    switch (tab) {
    case TAB_MUSIC:
        page = new CMusicDlg(model);
        break;
    case TAB_MIC1:
        page = new CMIC1Dlg(model);
        break;
    case TAB_MIC2:
        page = new CMIC2Dlg(model);
        break;
    case TAB_EFFECT:
        page = new CEffect1Dlg(model);
        break;
    case TAB_MAIN_OUT1:
        page = new CMainOut1Dlg(model);
        break;
    case TAB_MAIN_OUT2:
        page = new CMainOut2Dlg(model);
        break;
    case TAB_BASS_OUT:
        page = new CBassOutDlg(model);
        break;
    case TAB_OTG:
        page = new COTGDlg(model);
        break;
    }
    page->Create(parent);
    return page;
}
