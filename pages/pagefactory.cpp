#include "pages/pagefactory.h"

#include "app/lumoaudio.h"
#include "app/v6dialog.h"
#include "controls/eqplot.h"
#include "model/filter.h"
#include "pages/effect1dlg.h"
#include "pages/mic1dlg.h"
#include "pages/mic2dlg.h"
#include "pages/musicdlg.h"

#include <QWidget>

namespace {

// A page not built yet: an empty frame whose load points the graph at its channel's EQ, so
// that the main window, its tabs and the graph work end to end.
class CEmptyPage : public QWidget, public CChannelPage
{
public:
    CEmptyPage(ChannelTab tab, QWidget *parent)
        : QWidget(parent)
        , m_tab(tab)
    {
        setObjectName(QStringLiteral("page%1").arg(PAGE_TEMPLATE_IDS[tab]));
        hide();
    }

    QWidget *Window() override { return this; }

    void LoadChannel(int channel) override
    {
        if (!g_eqPlot)
            return;
        switch (m_tab) {
        case TAB_MUSIC:
        case TAB_MIC1:
        case TAB_MIC2:
            g_eqPlot->SetMode(EQ_OWNER_INPUT);
            g_eqPlot->SelectInputChannel(channel);
            break;
        case TAB_EFFECT:
            g_eqPlot->SetMode(EQ_OWNER_ECHO);
            g_eqPlot->SelectEcho(0);
            break;
        case TAB_MAIN_OUT1:
        case TAB_MAIN_OUT2:
        case TAB_BASS_OUT:
        case TAB_OTG:
            g_eqPlot->SetMode(EQ_OWNER_OUTPUT);
            g_eqPlot->SelectOutputChannel(channel);
            break;
        }
        g_eqPlot->SelectBand(-1);
    }

private:
    ChannelTab m_tab;
};

} // namespace

CChannelPage *CreateChannelPage(ChannelTab tab, QWidget *parent)
{
    CAudioData *model = theApp.m_pAudioData.get();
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
    default:
        return new CEmptyPage(tab, parent);
    }
    page->Create(parent);
    return page;
}
