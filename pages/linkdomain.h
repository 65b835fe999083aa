#pragma once

// The channels that a page's changes are copied to: the other channels of its pair whose
// entry in the pair's link-group array equals the page channel's entry. The array is read at
// each copy, so a link chosen on one page holds for the other page at once.

#include <cstddef>
#include <vector>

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

// After a link copy, which sets only model values: the copied values written again through the
// setters, so that the scene image follows, and their change flags lowered, as the link's
// batch sends them. For CAudioInData and CAudioOutData alike.

/// The channel's EQ enable, then bands 0..bandCount-1 with their values and own enables.
template <class TChannel> void ReapplyEq(TChannel *channel, int bandCount)
{
    // The EQ enable switches every band's enable; each band then takes its own copied one.
    std::vector<int> enables;
    for (int b = 0; b < bandCount; ++b)
        enables.push_back(channel->GetBand(b)->GetEnable());
    channel->SetEqEnable(channel->GetEqEnable());
    channel->SetEqEnableChanged(0);
    for (int b = 0; b < bandCount; ++b) {
        auto *band = channel->GetBand(b);
        band->SetFreq(band->GetFreq());
        band->SetGain(band->GetGainIndex());
        band->SetQ(band->GetQIndex());
        band->SetType(band->GetType());
        band->SetEnable(enables[std::size_t(b)]);
        band->SetFreqChanged(0);
        band->SetGainChanged(0);
        band->SetQChanged(0);
        band->SetTypeChanged(0);
        band->SetEnableChanged(0);
    }
}

/// The compressor of target set to source's.
template <class TChannel> void ReapplyCompressor(TChannel *target, const TChannel *source)
{
    target->SetCompOn(source->GetCompOn());
    target->SetCompThreshold(source->GetCompThreshold());
    target->SetCompRatio(source->GetCompRatio());
    target->SetCompKnee(source->GetCompKnee());
    target->SetCompAttack(source->GetCompAttack());
    target->SetCompRelease(source->GetCompRelease());
    target->SetCompOnChanged(0);
    target->SetCompThresholdChanged(0);
    target->SetCompRatioChanged(0);
    target->SetCompKneeChanged(0);
    target->SetCompAttackChanged(0);
    target->SetCompReleaseChanged(0);
}

// The four domains of the pages.
extern const SLinkDomain MUSIC_LINK_DOMAIN;    // inputs 0..1, g_musicLinkGroup
extern const SLinkDomain MIC_LINK_DOMAIN;      // inputs 2..3, g_micLinkGroup[i - 2]
extern const SLinkDomain MAIN_OUT_LINK_DOMAIN; // outputs 0..1, g_outLinkGroup
extern const SLinkDomain OTG_LINK_DOMAIN;      // outputs 3..4, g_outLinkGroup
