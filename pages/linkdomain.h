#pragma once

// The channels that a page's changes are copied to: the other channels of its pair whose
// entry in the pair's link-group array equals the page channel's entry. The array is read at
// each copy, so a link chosen on one page holds for the other page at once.

// One pair of channels and the group array that links them.
struct SLinkDomain
{
    int firstChannel; // model index of the first channel of the domain
    int channelCount;
    int *groups;     // the pair's link-group array
    int groupOffset; // channel c's entry is groups[c - groupOffset]

    /// Calls copy(partner) for every other channel of the domain, in ascending order, whose
    /// group equals that of channel; a channel outside the domain has no partners.
    template <class F> void ForEachPartner(int channel, F &&copy) const
    {
        if (!Contains(channel))
            return;
        for (int i = firstChannel; i < firstChannel + channelCount; ++i) {
            if (i != channel && groups[i - groupOffset] == groups[channel - groupOffset])
                copy(i);
        }
    }

    bool Contains(int channel) const
    {
        return channel >= firstChannel && channel < firstChannel + channelCount;
    }
};

// The four domains of the pages.
extern const SLinkDomain MUSIC_LINK_DOMAIN;    // inputs 0..1, g_musicLinkGroup
extern const SLinkDomain MIC_LINK_DOMAIN;      // inputs 2..3, g_micLinkGroup[i - 2]
extern const SLinkDomain MAIN_OUT_LINK_DOMAIN; // outputs 0..1, g_outLinkGroup
extern const SLinkDomain OTG_LINK_DOMAIN;      // outputs 3..4, g_outLinkGroup
