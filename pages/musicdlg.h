#pragma once

// The music page: the stereo music input, edited on music left and copied to music right while
// the two share a link group. Ten EQ bands on two band pages, the compressor and noise gate,
// the input-source radios, the virtual bass, and the loudness and bass-enhance switches that
// every load hides.

#include "pages/dynamicssection.h"
#include "pages/eqcolumnstrip.h"
#include "pages/pagedialog.h"
#include "pages/sliderrow.h"

class CAudioInData;

class CMusicDlg : public CPageDialog
{
    Q_OBJECT

public:
    explicit CMusicDlg(CAudioData *model);

    void LoadChannel(int channel) override;
    /// A music band dragged on the graph (any band the graph reports).
    void UpdateBandFromPlot(int band) override { m_strip.UpdateBandFromPlot(band); }
    /// The processor reported its music source: that radio checked, hidden ones included;
    /// a source outside 0..9 changes nothing. The model is not written.
    void SetInputSource(int source) override;

    void SelectSource(int source);
    void OnBnClickedLoudness();
    void OnBnClickedBassEnhance();
    void OnBnClickedVBassSwitch() { ClickSwitch(this, m_vbassSwitch); }

    CEqColumnStrip &Strip() { return m_strip; }
    CAudioInData *m_pChannel = nullptr;

protected:
    const DlgTemplate &Template() const override;
    bool OnInitDialog() override;
    void OnCommand(int id, unsigned code) override;

private:
    void ShowLoudnessSwitches();
    void EnableLoudnessSwitches(int loudness, int bassEnhance);
    void ShowVBassControls();

    CEqColumnStrip m_strip;
    CDynamicsSection m_dynamics;
    std::array<const SBoundSliderRow *, 5> m_vbassRows{}; // 742, 743, 744, 745, 741
    SSwitch m_vbassSwitch;
    SSwitch m_loudness;
    SSwitch m_bassEnhance;
};
