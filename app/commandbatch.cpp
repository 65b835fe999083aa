#include "app/commandbatch.h"

#include "link/senddata.h"
#include "link/v6dialoglink.h"

void QueueEqBatch(CV6DialogLink &link, EEqBatch kind, int tab)
{
    if (!g_connected)
        return;
    if (kind != EEqBatch::EchoBypass && kind != EEqBatch::ReverbBypass)
        g_fastPump = 0;
    link.QueueBatch(EqBatchTag(kind), EBatchWindow::Eq,
                    [&] { return BuildEqBatch(link.AudioData(), kind, tab).frames; });
}
