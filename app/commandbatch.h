#pragma once

// What the EQ RESET and EQ BYPASS buttons put behind the progress window: the band frames of
// the tab's channels as one batch on the link half of the main window.

#include "app/eqreset.h"

class CV6DialogLink;

/// Queues the frames of an EQ batch, numbered from 0, and shows the progress window over
/// them. Nothing happens while not connected. An echo or reverb bypass leaves the pump's
/// pace alone; every other batch sets it back to normal.
void QueueEqBatch(CV6DialogLink &link, EEqBatch kind, int tab);
