/*
 * Queues one EQ batch on the link, but only while connected; a callback builds its frames from the
 * link's audio data, and an echo or reverb bypass keeps the pump's current pace.
 */
#include "app/commandbatch.h"

#include "link/senddata.h"
#include "link/v6dialoglink.h"

void QueueEqBatch(CV6DialogLink &link, EEqBatch kind, int tab)
{
    if (!g_connected)
        return;
    const bool bypassOfEffect = kind == EEqBatch::EchoBypass || kind == EEqBatch::ReverbBypass;
    link.QueueBatch(EqBatchTag(kind), EBatchWindow::Eq,
                    bypassOfEffect ? EBatchPace::Kept : EBatchPace::Normal,
                    [&] { return BuildEqBatch(link.AudioData(), kind, tab).frames; });
}
