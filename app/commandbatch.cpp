#include "app/commandbatch.h"

#include "controls/gradientprogressctrl.h"
#include "link/command.h"
#include "link/connectdlg.h"
#include "link/senddata.h"
#include "link/v6dialoglink.h"
#include "model/sceneimage.h"

#include <mutex>

namespace {

constexpr int SAVE_WAIT_TOTAL = 10000; // 100 bar steps
constexpr int LOAD_WAIT_STEPS = 60;
constexpr int FACTORY_WAIT_STEPS = 80;

} // namespace

void QueueEqBatch(CV6DialogLink &link, EEqBatch kind, int tab)
{
    if (!g_connected)
        return;
    if (kind != EEqBatch::EchoBypass && kind != EEqBatch::ReverbBypass)
        g_fastPump = 0;
    link.m_batchCount = 0;
    int sequence = 0;
    {
        // Built and queued as one unit: the reader thread sees all of the batch or none.
        std::lock_guard lock(SceneImageMutex());
        SEqBatch batch = BuildEqBatch(*link.m_pAudioData, kind, tab);
        for (std::unique_ptr<CSendData> &frame : batch.frames) {
            frame->SetSequence(sequence++);
            link.m_pCommand->AddSendData(std::move(frame));
        }
    }
    link.m_batchCount = sequence;
    CConnectIndicatorDlg *window = link.TakeProgressWindow();
    if (sequence > 0) {
        window->ShowIndicator();
        window->SetMode(PROGRESS_MODE_BATCH);
        window->Bar()->SetRange(0, sequence - 1);
        window->Bar()->SetPos(0);
    }
    link.ActivateMainWindow();
}

void StartSceneWait(CV6DialogLink &link, ESceneWait wait)
{
    CConnectIndicatorDlg *window = link.TakeProgressWindow();
    window->CenterWindow();
    if (wait == ESceneWait::Save) {
        window->SetMode(PROGRESS_MODE_SAVE_SCENE);
        window->SetTotal(SAVE_WAIT_TOTAL);
    } else {
        window->SetMode(PROGRESS_MODE_LOAD_SCENE);
        window->SetMaxSteps(wait == ESceneWait::Load ? LOAD_WAIT_STEPS : FACTORY_WAIT_STEPS);
    }
    window->ShowIndicator();
}
