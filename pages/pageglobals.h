#pragma once

// The link's connection state, as the pages read it, the one way to read what the link's
// reader thread writes, and the main window's EQ graph that the pages drive.

#include "link/linkstate.h"
#include "model/sceneimage.h"

class CEQPlot;

/// The main window's single EQ graph, through which the channel pages drive it. The main
/// window sets it as it starts, before anything uses the graph, and clears it as it goes.
extern CEQPlot *g_eqPlot;

/// A value that the reader thread writes (a field of g_sceneImage, g_outputDbMode,
/// g_fbcBaseFlag), read under the image lock. The lock is held for the read alone, never
/// across a setter or a message.
inline int ReadLinkShared(const int &value)
{
    CSceneImageLock lock;
    return value;
}
