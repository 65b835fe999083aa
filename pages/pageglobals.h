#pragma once

// The link's connection state, as the pages read it, and the one way to read what the link's
// reader thread writes.

#include "link/v6dialoglink.h" // g_connected
#include "model/sceneimage.h"

/// A value that the reader thread writes (a field of g_sceneImage, g_outputDbMode,
/// g_fbcBaseFlag), read under the image lock. The lock is held for the read alone, never
/// across a setter or a message.
inline int ReadLinkShared(const int &value)
{
    CSceneImageWrite lock;
    return value;
}
