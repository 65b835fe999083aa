#pragma once

// The compressor section (shown as the limiter) of the input and output pages, and the noise
// gate of the input pages: a switch with its caption and five labelled sliders each, their
// captions and value texts, and the copies to the linked partner channel.

#include "pages/pagecontext.h"
#include "pages/sliderrow.h"

#include <array>
#include <functional>

class CAudioData;
struct SLinkDomain;

// Control ids of one page's section; a gate switch of 0 means the page has no gate.
struct SDynamicsIds
{
    int compSwitch;
    int compCaption;
    std::array<int, 5> compSliders; // threshold, ratio, knee, attack, release
    std::array<int, 5> compLabels;
    int gateSwitch = 0;
    int gateCaption = 0;
    std::array<int, 5> gateSliders{}; // start level, end level, hold, attack, release
    std::array<int, 5> gateLabels{};
};

class CDynamicsSection
{
public:
    /// Compressor and gate of an input channel; its rows join the page's table.
    static CDynamicsSection ForInput(const SPageContext &context, const SLinkDomain *link,
                                     const SDynamicsIds &ids, CSliderRowTable &rows);
    /// Compressor of an output channel, whose model takes the ratio as a double.
    static CDynamicsSection ForOutput(const SPageContext &context, const SLinkDomain *link,
                                      const SDynamicsIds &ids, CSliderRowTable &rows);

    /// Creation: ranges, initial positions and the routines without applying (their copies
    /// run), then the switches' faces.
    void SetUp() const;
    /// Load: sliders from the model and their routines without applying, then the
    /// switches' faces and words and the captions beside them.
    void Load() const;

    /// BN_CLICKED of the compressor or the gate switch.
    void OnBnClickedCompSwitch() const { ClickSwitch(m_page, m_compSwitch); }
    void OnBnClickedGateSwitch() const { ClickSwitch(m_page, m_gateSwitch); }
    /// Runs the click of the switch with this id; false for another id.
    bool OnCommand(int id) const;

    const SBoundSliderRow &CompRow(int i) const { return *m_comp[std::size_t(i)]; }
    const SBoundSliderRow &GateRow(int i) const { return *m_gate[std::size_t(i)]; }
    bool HasGate() const { return m_ids.gateSwitch != 0; }

private:
    template <class TChannel>
    static CDynamicsSection Build(const SPageContext &context, const SLinkDomain *link,
                                  const SDynamicsIds &ids, CSliderRowTable &rows, bool withGate);

    QWidget *m_page = nullptr;
    SDynamicsIds m_ids{};
    std::array<const SBoundSliderRow *, 5> m_comp{};
    std::array<const SBoundSliderRow *, 5> m_gate{};
    SSwitch m_compSwitch;
    SSwitch m_gateSwitch;
};
