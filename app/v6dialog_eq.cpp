// EQ RESET and EQ BYPASS of the main window: the two buttons, their four messages and the eight
// batch builders. The model side is eqreset's, the queueing commandbatch's.

#include "app/commandbatch.h"
#include "app/commandtexts.h"
#include "app/eqreset.h"
#include "app/v6dialog.h"
#include "controls/eqplot.h"
#include "model/sharedglobals.h"
#include "pages/pageglobals.h"
#include "platform/prompts.h"

// Asks for confirmation in the current language, then resets the shown tab's EQ in the model,
// moves the graph's selection to band 0, reloads the page and queues the matching batch; Cancel
// leaves everything unchanged.
void CV6Dialog::OnBnClickedEqReset()
{
    MessageBoxRequest request;
    request.text = CommandMessage(ECommandMessage::ResetEq, g_language);
    request.caption = CommandCaption(ECommandMessage::ResetEq, g_language);
    request.type = MB_OKCANCEL;
    request.messageId = int(ECommandMessage::ResetEq);
    request.language = g_language;
    if (MessageBox(this, request) != IDOK)
        return;

    const int tab = m_curTab;
    // The effect page's current effect is read on every tab; on the effect tab, 0 picks the echo
    // batch below and any other value the reverb one.
    const int curEffect = m_pages[TAB_EFFECT]->CurEffect();
    ResetTabEq(*m_pAudioData, tab, curEffect);
    g_eqPlot->SelectBand(0);
    SelectTab(tab); // reloads the shown page from the model
    if (tab == TAB_EFFECT) {
        if (curEffect == 0)
            SendEchoEqResetBatch(0);
        else
            SendReverbEqResetBatch(0);
        return;
    }
    // Sent, not posted: the batch is queued before the click returns.
    SendMessage(this, tab <= TAB_MIC2 ? WM_RESET_INPUT_EQ : WM_RESET_OUTPUT_EQ, WPARAM(tab), 0);
}

// Toggles without asking; the state BypassTabEq returns travels in the message's LPARAM to the
// input or output handler.
void CV6Dialog::OnBnClickedEqBypass()
{
    const int tab = m_curTab;
    const int curEffect = m_pages[TAB_EFFECT]->CurEffect();
    const int state = BypassTabEq(*m_pAudioData, tab, curEffect);
    g_eqPlot->SelectBand(0);
    if (tab == TAB_EFFECT) {
        if (curEffect == 0)
            SendEchoEqBypassBatch(0, state);
        else
            SendReverbEqBypassBatch(0, state);
        return;
    }
    // Posted, so the batch is queued only once the event loop delivers the message, after the
    // click returns; tabs up to TAB_MIC2 count as input, every other non-effect tab as output.
    PostMessage(this, tab <= TAB_MIC2 ? WM_BYPASS_INPUT_EQ : WM_BYPASS_OUTPUT_EQ, WPARAM(tab),
                LPARAM(state));
}

// The tab arrives in WPARAM; LPARAM is ignored.
LRESULT CV6Dialog::OnResetInputEq(WPARAM tab, LPARAM)
{
    SendInputEqResetBatch(int(tab));
    return 0;
}

LRESULT CV6Dialog::OnResetOutputEq(WPARAM tab, LPARAM)
{
    SendOutputEqResetBatch(int(tab));
    return 0;
}

// LPARAM holds the state from OnBnClickedEqBypass, narrowed back to int.
LRESULT CV6Dialog::OnBypassInputEq(WPARAM tab, LPARAM state)
{
    SendInputEqBypassBatch(int(tab), int(state));
    return 0;
}

LRESULT CV6Dialog::OnBypassOutputEq(WPARAM tab, LPARAM state)
{
    SendOutputEqBypassBatch(int(tab), int(state));
    return 0;
}

void CV6Dialog::SendInputEqResetBatch(int tab)
{
    QueueEqBatch(*this, EEqBatch::InputReset, tab);
}

void CV6Dialog::SendInputEqBypassBatch(int tab, int)
{
    QueueEqBatch(*this, EEqBatch::InputBypass, tab);
}

void CV6Dialog::SendOutputEqResetBatch(int tab)
{
    QueueEqBatch(*this, EEqBatch::OutputReset, tab);
}

void CV6Dialog::SendOutputEqBypassBatch(int tab, int)
{
    QueueEqBatch(*this, EEqBatch::OutputBypass, tab);
}

// The echo and reverb batches belong to the effect tab whatever the caller passes, so their tab
// arguments are dropped.
void CV6Dialog::SendEchoEqResetBatch(int)
{
    QueueEqBatch(*this, EEqBatch::EchoReset, TAB_EFFECT);
}

void CV6Dialog::SendEchoEqBypassBatch(int, int)
{
    QueueEqBatch(*this, EEqBatch::EchoBypass, TAB_EFFECT);
}

void CV6Dialog::SendReverbEqResetBatch(int)
{
    QueueEqBatch(*this, EEqBatch::ReverbReset, TAB_EFFECT);
}

void CV6Dialog::SendReverbEqBypassBatch(int, int)
{
    QueueEqBatch(*this, EEqBatch::ReverbBypass, TAB_EFFECT);
}
