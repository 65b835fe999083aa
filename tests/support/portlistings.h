#pragma once

// Counts the full listings of the ports: the port watcher's, after it saw a node change, and
// those of a connection starting. A test waits on it for the watcher's look after a change.

#include "link/portenum.h"

#include <atomic>
#include <vector>

class PortListings
{
public:
    /// Counts from 0 from now on. The machine's own ports stay out of the listing.
    static void Count()
    {
        s_count = 0;
        SetSystemPortLister([] {
            ++s_count;
            return std::vector<SSerInfo>{};
        });
    }
    static int Counted() { return s_count; }

private:
    static inline std::atomic<int> s_count{0};
};
