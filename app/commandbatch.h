#pragma once

// What the scene and EQ commands put behind the progress window: an EQ batch in the send
// queue, and the fixed waits that cover the processor's work on a scene save, a scene load
// and a factory reset. Both act on the link half of the main window.

#include "app/eqreset.h"

class CV6DialogLink;

/// Queues the frames of an EQ batch, numbered from 0, and shows the progress window over
/// them. Nothing happens while not connected. An echo or reverb bypass leaves the pump's
/// pace alone; every other batch sets it back to normal.
void QueueEqBatch(CV6DialogLink &link, EEqBatch kind, int tab);

enum class ESceneWait {
    Save,    // 100 bar steps; the window closes itself at the end
    Load,    // 60 steps, then the read-all of the loaded scene
    Factory, // 80 steps, then the read-all with the scene number
};

/// Shows the progress window centred on the main window for the wait.
void StartSceneWait(CV6DialogLink &link, ESceneWait wait);
