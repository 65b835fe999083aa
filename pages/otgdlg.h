#pragma once

// The OTG page: output OUT_CH_OTG_L with seven EQ bands on one page and six routing levels.
// OTG right has no page; it follows every change the page applies (never a load) through the
// link copies. The page also holds a hidden volume row that only shows the model's volume.

#include "pages/eqcolumnstrip.h"
#include "pages/outputrows.h"
#include "pages/pagedialog.h"
#include "pages/sliderrow.h"

class CAudioOutData;

class COTGDlg : public CPageDialog
{
    Q_OBJECT

public:
    explicit COTGDlg(CAudioData *model);

    void LoadChannel(int channel) override;
    /// A band dragged on the graph (0..6).
    void UpdateBandFromPlot(int band) override { m_strip.UpdateBandFromPlot(band); }

    CEqColumnStrip &Strip() { return m_strip; }
    CAudioOutData *m_pChannel = nullptr;

protected:
    const DlgTemplate &Template() const override;
    bool OnInitDialog() override;
    void OnCommand(int id, unsigned code) override;

private:
    CEqColumnStrip m_strip;
    CRoutingRows m_routing;
    const SBoundSliderRow *m_volume = nullptr;
};

/// Its EQ strip: seven bands on one band page, no paging, no link.
extern const SEqStripConfig OTG_STRIP;
