#pragma once

// The rows every output page shares: six routing levels (microphone 1, microphone 2, effect
// left and right, music left and right) and the level block (phase, volume in percent or dB,
// mute, delay). Each value is a labelled slider row or switch bound to the page's output, with
// its copy to the linked outputs by the page's policy.

#include "pages/pagecontext.h"
#include "pages/sliderrow.h"
#include "platform/textfit.h"

#include <array>
#include <functional>

struct SLinkDomain;

// Slider and label ids of the six routing rows, in row order.
struct SRoutingIds
{
    std::array<int, 6> sliders;
    std::array<int, 6> labels;
};
inline constexpr SRoutingIds OUT_ROUTING_IDS = {{735, 738, 705, 708, 711, 714},
                                                {734, 737, 704, 707, 710, 713}};
inline constexpr SRoutingIds OTG_ROUTING_IDS = {{687, 690, 693, 696, 699, 702},
                                                {686, 689, 692, 695, 698, 701}};

/// Caption of routing row 0..5 in the current language: the route word, the source's channel
/// name, then the side word of the stereo sources and a colon.
SNamedText RouteCaption(int row);

class CRoutingRows
{
public:
    /// Adds the six rows to the page's table; link and policy: the copy to linked outputs.
    CRoutingRows(const SPageContext &context, const SLinkDomain *link, LinkPolicy policy,
                 const SRoutingIds &ids, CSliderRowTable &rows);

    /// Creation: ranges, tick frequency 5 and the default levels; the labels keep their
    /// template texts. The lock when the processor locks routing.
    void SetUp() const;
    /// Load: the six levels and their routines without applying, then the lock applied or
    /// released.
    void Load() const;
    /// The six routines without applying (after a link copied the partner's levels in).
    void Reload() const;

    const SBoundSliderRow &Row(int i) const { return *m_rows[std::size_t(i)]; }

private:
    /// Locked: the twelve controls disabled and the captions grey; else enabled and black.
    void ShowLock(bool locked) const;

    QWidget *m_page;
    SRoutingIds m_ids;
    std::array<const SBoundSliderRow *, 6> m_rows{};
};

// Ids of an output's level block; 0 for a control the page lacks.
struct SLevelIds
{
    int phaseSlider, phaseLabel;
    int volumeSlider, volumeLabel;
    int muteButton;
    int delaySlider, delayLabel;
};
inline constexpr SLevelIds OUT_LEVEL_IDS = {691, 690, 694, 693, 696, 699, 698};

/// Volume label value: "%d%%" in percent mode, else "%.1fdB" of (position - 900) / 10.
QString FormatOutputVolume(int position, bool dbMode);

class CLevelBlock
{
public:
    /// tab: the page's channel tab, whose name leads the volume caption; dbModeEntry: the
    /// page's g_outputDbMode entry.
    CLevelBlock(const SPageContext &context, const SLinkDomain *link, int tab, int dbModeEntry,
                const SLevelIds &ids, CSliderRowTable &rows);

    /// Creation: ranges, positions and routines without applying; the muted face.
    void SetUp() const;
    /// Load: phase, volume (range by the mode), mute face, delay from the model.
    void Load() const;
    /// The delay lock: disabled at 0 under it, else enabled at the model's delay.
    void ApplyDelayLock() const;
    /// BN_CLICKED of the mute button; false for another id.
    bool OnCommand(int id) const;

    const SBoundSliderRow &PhaseRow() const { return *m_phase; }
    const SBoundSliderRow &VolumeRow() const { return *m_volume; }
    const SBoundSliderRow &DelayRow() const { return *m_delay; }
    const SSwitch &Mute() const { return m_mute; }
    bool DbMode() const;

private:
    QWidget *m_page;
    int m_dbModeEntry;
    SLevelIds m_ids;
    const SBoundSliderRow *m_phase = nullptr;
    const SBoundSliderRow *m_volume = nullptr;
    const SBoundSliderRow *m_delay = nullptr;
    SSwitch m_mute;
};
