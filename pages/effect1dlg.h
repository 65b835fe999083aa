#pragma once

// The effect page: the echo on the left and the reverb on the right, each with a three-band
// EQ, its parameter sliders and its high-pass and low-pass sliders, which also move the EQ's
// filters on the graph; between them the effect on/off switch, which zeroes or restores the
// effect master volume. The page has no link partner.

#include "pages/eqcolumnstrip.h"
#include "pages/pagedialog.h"
#include "pages/sliderrow.h"

class CAudioEchoData;
class CAudioReverbData;

class CEffect1Dlg : public CPageDialog
{
    Q_OBJECT

public:
    /// A parent given here takes the page as a hidden child; the main window passes none and
    /// hands its own window to Create.
    explicit CEffect1Dlg(CAudioData *model, QWidget *parent = nullptr);

    void LoadChannel(int channel) override;

    void SetEchoBandGain(int band) { m_echoStrip.SetBandGain(band); }
    void SetEchoBandFreq(int band) { m_echoStrip.SetBandFreq(band); }
    void SetEchoBandQ(int band) { m_echoStrip.SetBandQ(band); }
    void SetEchoBandType(int band, int type) { m_echoStrip.SetBandType(band, type); }
    void SetReverbBandGain(int band) { m_reverbStrip.SetBandGain(band); }
    void SetReverbBandFreq(int band) { m_reverbStrip.SetBandFreq(band); }
    void SetReverbBandQ(int band) { m_reverbStrip.SetBandQ(band); }
    void SetReverbBandType(int band, int type) { m_reverbStrip.SetBandType(band, type); }

    /// Band 0..2 of the echo or reverb EQ dragged on the graph.
    void UpdateEchoBandFromPlot(int band) override { m_echoStrip.UpdateBandFromPlot(band); }
    void UpdateReverbBandFromPlot(int band) override { m_reverbStrip.UpdateBandFromPlot(band); }
    /// Filter 3 (high-pass) or 4 (low-pass) of the echo or reverb EQ dragged on the graph.
    void UpdateEchoCrossoverFromPlot(int index) override;
    void UpdateReverbCrossoverFromPlot(int index) override;

    void OnBnClickedEchoCurve();
    void OnBnClickedReverbCurve();
    void OnBnClickedEffectSwitch();
    /// Shows the model's effect state: on while the effect master volume is not 0.
    void UpdateEffectSwitch() override;

    /// The value routine of the parameter slider sliderId: texts always, the setter only
    /// when applying; the high-pass and low-pass rows also move their filter.
    void ApplyParam(int sliderId, bool apply);
    void ApplyEchoVolume(bool apply) { ApplyParam(694, apply); }
    void ApplyEchoDelay(bool apply) { ApplyParam(695, apply); }
    void ApplyEchoDecay(bool apply) { ApplyParam(696, apply); }
    void ApplyEchoWet(bool apply) { ApplyParam(697, apply); }
    void ApplyEchoDry(bool apply) { ApplyParam(698, apply); }
    void ApplyEchoHighPass(bool apply) { ApplyParam(699, apply); }
    void ApplyEchoLowPass(bool apply) { ApplyParam(700, apply); }
    void ApplyReverbVolume(bool apply) { ApplyParam(719, apply); }
    void ApplyReverbRoomSize(bool apply) { ApplyParam(720, apply); }
    void ApplyReverbWidth(bool apply) { ApplyParam(721, apply); }
    void ApplyReverbPreDelay(bool apply) { ApplyParam(722, apply); }
    void ApplyReverbWet(bool apply) { ApplyParam(723, apply); }
    void ApplyReverbDry(bool apply) { ApplyParam(724, apply); }
    void ApplyReverbDryWetRatio(bool apply) { ApplyParam(725, apply); }
    void ApplyReverbHighPass(bool apply) { ApplyParam(726, apply); }
    void ApplyReverbLowPass(bool apply) { ApplyParam(727, apply); }

    /// A filter row's texts and its frequency in the effect's band record, nothing else.
    void ShowFilterRow(int sliderId);
    void ShowEchoHighPass() { ShowFilterRow(699); }
    void ShowEchoLowPass() { ShowFilterRow(700); }
    void ShowReverbHighPass() { ShowFilterRow(726); }
    void ShowReverbLowPass() { ShowFilterRow(727); }

    CEqColumnStrip &EchoStrip() { return m_echoStrip; }
    CEqColumnStrip &ReverbStrip() { return m_reverbStrip; }

    int CurEffect() const override { return m_curEffect; }

    int m_curEffect = 0; // 0 echo, 1 reverb: the EQ the main window's reset and bypass act on
    CAudioEchoData *m_pEcho = nullptr;
    CAudioReverbData *m_pReverb = nullptr;

protected:
    const DlgTemplate &Template() const override;
    bool OnInitDialog() override;
    void OnCommand(int id, unsigned code) override;
    void OnHScroll(unsigned code, int position, QWidget *scrollBar) override;

private:
    struct SFilterRow;
    /// The filter row of a slider, nullptr for a plain row.
    static const SFilterRow *FilterRowOf(int sliderId);
    void ApplyFilterRow(const SFilterRow &filter, const SBoundSliderRow &row, bool apply);
    /// The echo (effect 0) or reverb EQ on the graph, with band b selected.
    void SelectEffectBand(int effect, int band);
    void ShowEffectSwitch(bool on);
    void UpdateEffectCrossoverFromPlot(int effect, int index);

    CEqColumnStrip m_echoStrip;
    CEqColumnStrip m_reverbStrip;
};
