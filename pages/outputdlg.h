#pragma once

// The main-output and sub-output pages: one implementation. Each edits one output: its EQ
// columns, the level block (phase, volume, mute, delay), the limiter, six routing levels and
// the high-pass and low-pass crossovers. The main outputs also carry the link combo that joins
// the two and copy every change to the joined partner; the sub output copies nothing. A page
// class is a row of the table of differences.

#include "pages/crossovergroup.h"
#include "pages/dynamicssection.h"
#include "pages/eqcolumnstrip.h"
#include "pages/outputrows.h"
#include "pages/pagedialog.h"
#include "pages/sliderrow.h"

#include <optional>

class CAudioOutData;

// What differs between the output pages.
struct SOutputPageRow
{
    const DlgTemplate *dlgTemplate;
    int channel; // the output bound at creation and loaded by its tab
    int tab;     // its channel tab, whose name the page shows
    const SEqStripConfig *strip;
    const SLinkDomain *link; // nullptr: no link combo, nothing copied
    int linkSelection;       // item of the link combo after creation
};

class COutputDlg : public CPageDialog
{
    Q_OBJECT

public:
    COutputDlg(CAudioData *model, const SOutputPageRow &row);

    void LoadChannel(int channel) override;
    /// A PEQ band dragged on the graph.
    void UpdateBandFromPlot(int band) override { m_strip.UpdateBandFromPlot(band); }
    /// A crossover handle dragged on the graph.
    void UpdateCrossoverFromPlot(int band) override { m_crossover.UpdateFromPlot(band); }

    /// The link combo's choice: records the group; joining the group of the other main
    /// output takes over its settings, shows them and, while connected, sends this output
    /// as one batch.
    void ApplyLinkGroup(int group, int output);
    static void SetLinkGroup(int slot, int group);
    /// Selects the link combo's entry (the main window's re-selection): runs no link.
    void SelectLinkEntry(int index) override;

    CEqColumnStrip &Strip() { return m_strip; }
    CCrossoverGroup &Crossover() { return m_crossover; }
    const CLevelBlock &Level() const { return m_level; }
    CAudioOutData *m_pChannel = nullptr;

protected:
    const DlgTemplate &Template() const override { return *m_row.dlgTemplate; }
    bool OnInitDialog() override;
    void OnCommand(int id, unsigned code) override;

private:
    void OnCbnSelchangeLink();
    /// The output's name on one line of its static, by the rule of a name in a fixed place.
    void ShowOutputName();
    void FillLinkCombo();
    /// After a link: every copied value of the target set again through the setters, its
    /// flags cleared (the batch sends them); the delay stays marked for the change scan.
    void ReapplyLinked(CAudioOutData *target, const CAudioOutData *source);

    SOutputPageRow m_row;
    CEqColumnStrip m_strip;
    CDynamicsSection m_dynamics;
    CLevelBlock m_level;
    CRoutingRows m_routing;
    CCrossoverGroup m_crossover;
};

// Dialog templates of the output pages, built from one layout.
extern const DlgTemplate MAIN_OUT1_TEMPLATE; // 135
extern const DlgTemplate MAIN_OUT2_TEMPLATE; // 136
extern const DlgTemplate BASS_OUT_TEMPLATE;  // 137
extern const SEqStripConfig MAIN_OUT_STRIP;
extern const SEqStripConfig BASS_OUT_STRIP;
