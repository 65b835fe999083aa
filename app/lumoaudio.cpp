#include "app/lumoaudio.h"

#include "app/v6dialog.h"
#include "link/command.h"
#include "link/serialport.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"

#include <QPointer>
#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

CLumoAudioApp theApp;

namespace {

// SIGINT and SIGTERM arrive on any thread at any moment: the handler only writes a byte to
// a socket that the user-interface thread watches, and the prompts and the window close from
// there.
int g_signalSocket[2] = {-1, -1};

void OnQuitSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalSocket[0], &byte, 1);
}

/// When SIGINT or SIGTERM arrives, until the returned notifier goes: cancels the prompts open
/// above `window`, then closes it as its close box does.
std::unique_ptr<QSocketNotifier> CloseOnQuitSignals(QDialog *window)
{
    if (g_signalSocket[0] < 0
        && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSocket) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(g_signalSocket[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, window, [window] {
        char byte;
        [[maybe_unused]] const auto read = ::read(g_signalSocket[1], &byte, 1);
        CancelOpenPrompts([window = QPointer<QDialog>(window)] {
            if (window != nullptr)
                window->reject();
        });
    });
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return notifier;
}

} // namespace

CLumoAudioApp::CLumoAudioApp() = default;
CLumoAudioApp::~CLumoAudioApp() = default;

void CLumoAudioApp::InitObjects()
{
    FillDefaultEqFreqs();
    g_language = 0;
    BuildLabelTables(g_language);
    m_pAudioData = std::make_unique<CAudioData>();
    m_pAudioData->InitLinkGroups();
    m_pAudioData->LoadFactoryDefaults();
    m_pAudioData->LoadFromScene(&g_sceneImage);
    m_pSerialPort = std::make_unique<CSerialPort>();
    m_pCommand = std::make_unique<CCommand>();
}

int CLumoAudioApp::InitInstance()
{
    InitObjects();
    CV6Dialog dialog;
    const auto quitSignals = CloseOnQuitSignals(&dialog);
    dialog.DoModal();
    return 0;
}
