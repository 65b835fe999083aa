#pragma once

// The microphone pages, one implementation for both twins: a 15-band EQ on three band pages,
// the compressor and noise gate, the microphone's effect and direct volumes, the device-wide
// feedback-control mode and the link combo that joins the two microphones. CMIC1Dlg and
// CMIC2Dlg only give their row of differences.

#include "pages/dynamicssection.h"
#include "pages/eqcolumnstrip.h"
#include "pages/pagedialog.h"
#include "pages/sliderrow.h"

class CAudioInData;

/// What differs between the two microphone pages.
struct SMicTwin
{
    int templateId;    // 132 or 133
    int channel;       // EInputChannel the page binds at creation
    int linkSelection; // item of the link combo after creation
    bool showFbc;      // the feedback-control caption and combo (microphone 1 only)
    int eqPlotId;      // the graph's notify id for this microphone's drags
    const char *name;  // the class name, as the page's object name
};

class CMicDlg : public CPageDialog
{
    Q_OBJECT

public:
    CMicDlg(CAudioData *model, const SMicTwin &twin);

    void LoadChannel(int channel) override;
    /// A band of this microphone dragged on the graph (any band the graph reports).
    void UpdateBandFromPlot(int band) override { m_strip.UpdateBandFromPlot(band); }

    /// Selects the link combo's entry (the main window's re-selection): runs no link.
    void SelectLinkEntry(int index) override;
    void SetLinkGroup(int slot, int group);
    void SetFbcSelection(int item);

    void OnCbnSelchangeFbcMode();
    void OnCbnSelchangeLinkGroup();
    /// Records microphone mic's group and, when the other microphone has that group, copies
    /// the other microphone into this one and sends the joined channel while connected.
    void ApplyLinkGroup(int group, int mic);

    void ApplyEffectVolume(bool apply) { ApplySliderRow(*m_effectVolume, apply); }
    void ApplyDirectVolume(bool apply) { ApplySliderRow(*m_directVolume, apply); }

    const SMicTwin &Twin() const { return m_twin; }
    CEqColumnStrip &Strip() { return m_strip; }
    CAudioInData *m_pChannel = nullptr;

protected:
    const DlgTemplate &Template() const override;
    bool OnInitDialog() override;
    void OnCommand(int id, unsigned code) override;

private:
    /// Empties combo 704 and fills it with the four modes of the current language, item 0
    /// selected.
    void FillFbcCombo();
    /// Every band's values and enables, the EQ enable, the compressor, gate and volumes of
    /// the page's channel written again through the setters, so that the scene image follows
    /// a copy that only set the model values.
    void ReapplyChannel(CAudioInData *own, const CAudioInData *other);

    SMicTwin m_twin;
    CEqColumnStrip m_strip;
    CDynamicsSection m_dynamics;
    const SBoundSliderRow *m_effectVolume = nullptr;
    const SBoundSliderRow *m_directVolume = nullptr;
};
