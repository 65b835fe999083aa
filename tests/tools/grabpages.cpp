// Saves a picture of every channel page in every UI language, each page as the main window
// holds it (loaded from the start-up model, above the EQ graph, with the channel names a
// fresh config.ini gives), for a person to look at:
//   QT_QPA_PLATFORM=offscreen <build>/tests/grabpages <folder>
// writes <folder>/<tab>-<language>.png, tab 0..7, language 0..4.

#include "app/config.h"
#include "controls/eqplot.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "model/uilanguage.h"
#include "pages/pagefactory.h"
#include "pages/pageglobals.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: grabpages <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "grabpages: no folder %s\n", argv[1]);
        return 1;
    }

    for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab) {
        for (int language = 0; language < UI_LANGUAGE_COUNT; ++language)
            g_channelNames[tab][language] = DefaultChannelName(tab, language);
    }
    FillDefaultEqFreqs();
    auto model = std::make_unique<CAudioData>();
    model->InitLinkGroups();
    model->LoadFactoryDefaults();
    model->LoadFromScene(&g_sceneImage);
    model->SetAllChangedFlags(0);

    QWidget window;
    window.resize(1270, 640);
    auto *plot = new CEQPlot(&window);
    plot->setGeometry(5, 350, 1257, 286);
    plot->AttachData(model.get());
    plot->InitPlot();
    g_eqPlot = plot;

    CChannelPage *pages[CHANNEL_TAB_COUNT] = {};
    for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab) {
        pages[tab] = CreateChannelPage(ChannelTab(tab), model.get(), &window);
        pages[tab]->Window()->setGeometry(5, 70, 1260, 275);
    }
    window.show();
    for (int language = 0; language < UI_LANGUAGE_COUNT; ++language) {
        g_language = language;
        for (int tab = 0; tab < CHANNEL_TAB_COUNT; ++tab) {
            for (int t = 0; t < CHANNEL_TAB_COUNT; ++t)
                pages[t]->Window()->setVisible(t == tab);
            pages[tab]->LoadChannel(PAGE_CHANNEL[std::size_t(tab)]);
            QCoreApplication::processEvents();
            const QString name = QStringLiteral("%1-%2.png").arg(tab).arg(language);
            if (!window.grab().save(folder.filePath(name))) {
                std::fprintf(stderr, "grabpages: cannot write %s\n", qPrintable(name));
                return 1;
            }
        }
    }
    g_eqPlot = nullptr;
    return 0;
}
