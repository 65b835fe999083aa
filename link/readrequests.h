#pragma once

// The read-all: every read request that fills the scene image from the processor, in the
// order the processor is asked. The last request, the output mixer, is the one whose answer
// completes the read.

#include <memory>
#include <vector>

class CAudioData;
class CSendData;

enum class EReadAllKind {
    Full,      // at connection and after a factory reset: 47 requests
    Short,     // after a scene load: without the scene-number and identify queries, 45
    SceneRead, // one scene of the all-scenes read: also without the version query, 43
};

/// Builds the requests untagged, as the builders mark them; the batch tags, numbers and queues
/// them.
std::vector<std::unique_ptr<CSendData>> BuildReadAllRequests(CAudioData &data, EReadAllKind kind);
