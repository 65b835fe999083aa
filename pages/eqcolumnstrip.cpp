/*
 * Builds and runs a column grid of EQ band controls: a number label, a gain box with spin and
 * slider, frequency and Q boxes with spins, and three type buttons, shared by pages that edit
 * different EQs. AppendEqGrid emits the template items. A CEqColumnStrip then gets its controls
 * configured once by SetUp, and Load fills them from the model and selects its EQ on the graph.
 * Control ids are config.Id(control) plus the column, so ColumnOf turns an id back into a column
 * for OnCommand and OnVScroll. Edits write the band, run the onEdit callback, select the band on
 * the graph and copy the change to link partners; with prevId set, the columns page through more
 * bands than are shown.
 */
#include "pages/eqcolumnstrip.h"

#include "controls/eqplot.h"
#include "controls/numedit.h"
#include "controls/numspin.h"
#include "controls/picturebutton.h"
#include "controls/slider.h"
#include "controls/xpbutton.h"
#include "globaldefinelib/conversions.h"
#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/audioreverbdata.h"
#include "model/eqchannel.h"
#include "model/filter.h"
#include "pages/linkdomain.h"
#include "pages/pageglobals.h"
#include "platform/dialogtemplate.h"

#include <algorithm>

namespace {

// Gain slider positions: 240 - gain index, so +12 dB (index 360) sits at the top.
constexpr int GAIN_SLIDER_ZERO = EQ_GAIN_INDEX_0DB;
// The slider range is the gain-index range mirrored about the 0 dB index. The minimum comes from
// the largest index and the maximum from the smallest, so slider = ZERO - index maps each end of
// one range onto the other.
constexpr int GAIN_SLIDER_MIN = GAIN_SLIDER_ZERO - EQ_GAIN_INDEX_MAX;
constexpr int GAIN_SLIDER_MAX = GAIN_SLIDER_ZERO - EQ_GAIN_INDEX_MIN;
constexpr int GAIN_SLIDER_TICKS = 40;
constexpr int GAIN_SLIDER_DIVIDER = 10;
// Maximum characters accepted by each number box, applied through setMaxLength.
constexpr int BOX_TEXT_LIMIT = 8;

// Bitmaps of the type buttons (unchecked, checked) and of the paging buttons.
constexpr unsigned TYPE_BITMAPS[3][2] = {{239, 240}, {241, 242}, {243, 244}};
constexpr int BITMAP_NEXT_DISABLED = 245;
constexpr int BITMAP_NEXT_ENABLED = 246;
constexpr int BITMAP_PREV_DISABLED = 247;
constexpr int BITMAP_PREV_ENABLED = 248;

/// A value the spin's range does not hold is shown at the nearest end, so the box never
/// keeps the text of the band it showed before; the model keeps its value.
void SetSpinClamped(CNumSpin *spin, int value)
{
    // A null spin is ignored. Example: with a Q range of 4 to 1280, a value of 2000 shows as 1280.
    if (spin == nullptr)
        return;
    int lower = 0;
    int upper = 0;
    spin->GetRange32(lower, upper);
    spin->SetValue(std::clamp(value, lower, upper));
}

// Both controls must exist or nothing is set up. The spin is hidden, so the box is what the user
// sees, while the spin holds the range and value. A height of 0 or less keeps the template height.
void SetUpBox(CNumSpin *spin, CNumEdit *box, int lower, int upper, double scale, double offset,
              int type, int height)
{
    if (spin == nullptr || box == nullptr)
        return;
    spin->SetBuddy(box);
    spin->SetRange32(lower, upper);
    box->SetScale(scale);
    box->SetOffset(offset);
    box->SetValueType(type);
    box->setMaxLength(BOX_TEXT_LIMIT);
    spin->hide();
    if (height > 0)
        box->resize(box->width(), height);
}

} // namespace

// Emits, in this order: four captions, then per column the labels, gain boxes, gain spins, gain
// sliders, frequency boxes and spins, Q boxes and spins, and type buttons. Ids are
// config.Id(control) plus the column. NUMBERS covers at most seven columns.
void AppendEqGrid(std::vector<DlgItem> &items, const SEqStripConfig &config,
                  const SEqGridLayout &layout)
{
    static const char *const CAPTIONS[] = {"增益", "类型", "频率", "Q值"};
    static const char *const NUMBERS[] = {"1", "2", "3", "4", "5", "6", "7"};
    for (int i = 0; i < 4; ++i) {
        // The captions take the four ids below firstId. With firstId 605 they are 601 to 604; the
        // fourth caption is 17 units tall and the others 14.
        items.push_back({config.firstId - 4 + i, DlgKind::Static, CAPTIONS[i], layout.captionX,
                         layout.captionY[std::size_t(i)], layout.captionWidth, i == 3 ? 17 : 14,
                         0});
    }
    const int columns = config.templateColumns;
    auto id = [&config](EqColumnControl control, int column) {
        return config.Id(control) + column;
    };
    auto x = [&layout](int column) { return layout.columnX[std::size_t(column)]; };
    auto boxes = [&](EqColumnControl control, int y) {
        for (int c = 0; c < columns; ++c) {
            // Only column 0's boxes get ES_AUTOHSCROLL.
            const unsigned first = c == 0 ? ES_AUTOHSCROLL : 0;
            items.push_back({id(control, c), DlgKind::Edit, "", x(c), y, 26, layout.boxHeight,
                             layout.boxStyle | first});
        }
    };
    auto spins = [&](EqColumnControl control, const SEqSpinRow &row) {
        for (int c = 0; c < columns; ++c) {
            // An empty x list places each spin at its column x plus dx; otherwise the spin uses
            // its column's own entry.
            const int spinX = row.x.empty() ? x(c) + row.dx : row.x[std::size_t(c)];
            items.push_back({id(control, c), DlgKind::UpDown, row.text, spinX, row.y, 11, 14, 0});
        }
    };
    for (int c = 0; c < columns; ++c) {
        items.push_back({id(EqColumnControl::Label, c), DlgKind::Static, NUMBERS[c],
                         layout.labelX[std::size_t(c)], layout.labelY, layout.labelWidth, 8,
                         SS_CENTER});
    }
    boxes(EqColumnControl::GainBox, layout.gainY);
    spins(EqColumnControl::GainSpin, layout.spins[0]);
    for (int c = 0; c < columns; ++c) {
        // The vertical gain slider sits 8 units right of its column's x.
        items.push_back({id(EqColumnControl::GainSlider, c), DlgKind::TrackBar, "", x(c) + 8,
                         layout.sliderY, 18, 79, TBS_VERT});
    }
    boxes(EqColumnControl::FreqBox, layout.freqY);
    spins(EqColumnControl::FreqSpin, layout.spins[1]);
    boxes(EqColumnControl::QBox, layout.qY);
    spins(EqColumnControl::QSpin, layout.spins[2]);
    const EqColumnControl types[3] = {EqColumnControl::PeqButton, EqColumnControl::LowShelfButton,
                                      EqColumnControl::HighShelfButton};
    for (int t = 0; t < 3; ++t) {
        for (int c = 0; c < columns; ++c)
            items.push_back(
                {id(types[t], c), DlgKind::Custom, "", x(c), layout.typeY + 9 * t, 8, 8, 0});
    }
}

// link may be nullptr, which turns off partner copying, and onEdit may be empty; both are checked
// before use.
CEqColumnStrip::CEqColumnStrip(const SPageContext &context, const SEqStripConfig &config,
                               const SLinkDomain *link, std::function<void()> onEdit)
    : m_context(context)
    , m_config(config)
    , m_link(link)
    , m_onEdit(std::move(onEdit))
{
}

// The target in the config picks the model object; the channel matters only for input and output
// targets.
CEqChannel *CEqColumnStrip::Eq(int channel) const
{
    CAudioData &model = *m_context.model;
    switch (m_config.graphTarget) {
    case EqGraphTarget::InputChannel:
        return model.GetInData(channel);
    case EqGraphTarget::OutputChannel:
        return model.GetOutData(channel);
    case EqGraphTarget::Echo:
        return model.GetEcho();
    case EqGraphTarget::Reverb:
        return model.GetReverb();
    }
    return nullptr;
}

// An unpaged strip has one page; otherwise the count is rounded up. Example: 7 bands with 3 shown
// gives (7 + 2) / 3 = 3 pages.
int CEqColumnStrip::PageCount() const
{
    if (m_config.prevId == 0)
        return 1;
    return (m_config.bandCount + m_config.shownColumns - 1) / m_config.shownColumns;
}

QWidget *CEqColumnStrip::Control(EqColumnControl control, int column) const
{
    return GetDlgItem(m_context.page, m_config.Id(control) + column);
}

// Returns -1 when the id lies outside this control's templateColumns ids. With three columns,
// Id(GainBox)+2 gives column 2 and Id(GainBox)+3 gives -1.
int CEqColumnStrip::ColumnOf(int id, EqColumnControl control) const
{
    const int column = id - m_config.Id(control);
    return column >= 0 && column < m_config.templateColumns ? column : -1;
}

// Returns nullptr for a column outside the template, for a band at or past bandCount (such as the
// empty columns of a last page), or for a band the EQ does not have.
CFilter *CEqColumnStrip::Band(int column) const
{
    const int band = BandOf(column);
    if (column < 0 || column >= m_config.templateColumns || band < 0 || band >= m_config.bandCount)
        return nullptr;
    CEqChannel *eq = Eq(m_context.channel());
    return band < eq->GetBandCount() ? eq->GetBand(band) : nullptr;
}

// Addresses the same band index on another channel with no column mapping; a band the partner EQ
// lacks gives nullptr.
CFilter *CEqColumnStrip::PartnerBand(int channel, int band) const
{
    CEqChannel *eq = Eq(channel);
    return band >= 0 && band < eq->GetBandCount() ? eq->GetBand(band) : nullptr;
}

// For each column: the gain box gets the gain-index range with scale 0.1 and offset 24; the slider
// gets its mirrored range; the PEQ button starts checked; frequency takes 20 to 20000; and Q takes
// index 4 to 1280 with scale 0.1.
void CEqColumnStrip::SetUp()
{
    for (int c = 0; c < m_config.templateColumns; ++c) {
        const int height = m_config.boxHeight;
        SetUpBox(qobject_cast<CNumSpin *>(Control(EqColumnControl::GainSpin, c)),
                 qobject_cast<CNumEdit *>(Control(EqColumnControl::GainBox, c)), EQ_GAIN_INDEX_MIN,
                 EQ_GAIN_INDEX_MAX, 0.1, 24.0, NUMEDIT_TYPE_GAIN, height);
        if (auto *slider = qobject_cast<Slider *>(Control(EqColumnControl::GainSlider, c))) {
            slider->setRange(GAIN_SLIDER_MIN, GAIN_SLIDER_MAX);
            slider->setTickInterval(GAIN_SLIDER_TICKS);
            slider->setValue(0);
            slider->SetDivider(GAIN_SLIDER_DIVIDER);
        }
        const EqColumnControl typeIds[3] = {EqColumnControl::PeqButton,
                                            EqColumnControl::LowShelfButton,
                                            EqColumnControl::HighShelfButton};
        for (int t = 0; t < 3; ++t) {
            if (auto *button = qobject_cast<CXPButton *>(Control(typeIds[t], c))) {
                const unsigned off = TYPE_BITMAPS[t][0];
                const unsigned on = TYPE_BITMAPS[t][1];
                button->SetBitmaps(off, off, off, on, on, on);
                button->SetChecked(t == 0);
            }
        }
        SetUpBox(qobject_cast<CNumSpin *>(Control(EqColumnControl::FreqSpin, c)),
                 qobject_cast<CNumEdit *>(Control(EqColumnControl::FreqBox, c)), 20, 20000, 1.0,
                 0.0, NUMEDIT_TYPE_FREQ, height);
        SetUpBox(qobject_cast<CNumSpin *>(Control(EqColumnControl::QSpin, c)),
                 qobject_cast<CNumEdit *>(Control(EqColumnControl::QBox, c)), 4, 1280, 0.1, 0.0,
                 NUMEDIT_TYPE_Q, height);
    }
    // Template columns beyond shownColumns are hidden here, and ShowBandPage only ever touches the
    // shown columns.
    for (int c = m_config.shownColumns; c < m_config.templateColumns; ++c)
        ShowColumn(c, false);
    ShowPagingButtons();
}

// Resets to page 0, fills the columns and labels, puts the graph on this EQ and selects band 0.
void CEqColumnStrip::Load(int graphArgument)
{
    // The reload shows the model, whatever was being typed.
    DiscardPendingBoxes();
    m_page = 0;
    ShowBandPage(0);
    WriteBandLabels();
    SelectEqOnGraph(graphArgument);
    if (g_eqPlot != nullptr)
        g_eqPlot->SelectBand(0);
}

// Example, paged with 3 shown and 7 bands: page 2 holds bands 6, 7 and 8, so only column 0 is
// filled and columns 1 and 2 are hidden. An unpaged strip never hides columns here.
void CEqColumnStrip::ShowBandPage(int page)
{
    const bool paged = m_config.prevId != 0;
    for (int c = 0; c < m_config.shownColumns && c < m_config.templateColumns; ++c) {
        const int band = page * m_config.shownColumns + c;
        const bool filled = band < m_config.bandCount;
        if (filled) {
            CEqChannel *eq = Eq(m_context.channel());
            if (band < eq->GetBandCount())
                LoadColumn(c, eq->GetBand(band));
        }
        if (paged)
            ShowColumn(c, filled);
    }
    ShowPagingButtons();
}

// band must be non-null. The gain slider is set to the mirrored gain index.
void CEqColumnStrip::LoadColumn(int column, const CFilter *band)
{
    SetSpinClamped(qobject_cast<CNumSpin *>(Control(EqColumnControl::GainSpin, column)),
                   band->GetGainIndex());
    if (auto *slider = qobject_cast<QSlider *>(Control(EqColumnControl::GainSlider, column)))
        slider->setValue(GAIN_SLIDER_ZERO - band->GetGainIndex());
    SetSpinClamped(qobject_cast<CNumSpin *>(Control(EqColumnControl::FreqSpin, column)),
                   band->GetFreq());
    SetSpinClamped(qobject_cast<CNumSpin *>(Control(EqColumnControl::QSpin, column)),
                   band->GetQIndex());
    ShowType(column, band->GetType());
}

// A type outside PEQ to high shelf leaves the buttons as they are; otherwise button t is checked
// only when t equals type.
void CEqColumnStrip::ShowType(int column, int type)
{
    if (type < FILTER_PEQ || type > FILTER_HIGH_SHELF)
        return;
    const EqColumnControl typeIds[3] = {EqColumnControl::PeqButton, EqColumnControl::LowShelfButton,
                                        EqColumnControl::HighShelfButton};
    for (int t = 0; t < 3; ++t) {
        if (auto *button = qobject_cast<CXPButton *>(Control(typeIds[t], column)))
            button->SetChecked(t == type);
    }
}

// Spins are not listed because SetUp hides them once for good.
void CEqColumnStrip::ShowColumn(int column, bool show)
{
    const EqColumnControl ids[] = {
        EqColumnControl::Label,          EqColumnControl::GainBox,
        EqColumnControl::GainSlider,     EqColumnControl::FreqBox,
        EqColumnControl::QBox,           EqColumnControl::PeqButton,
        EqColumnControl::LowShelfButton, EqColumnControl::HighShelfButton};
    for (EqColumnControl id : ids) {
        if (QWidget *control = Control(id, column))
            control->setVisible(show);
    }
}

// Example with 3 pages: on page 0, prev is disabled with its disabled bitmap and next is enabled;
// page 2 is the reverse. A single page disables both.
void CEqColumnStrip::ShowPagingButtons()
{
    if (m_config.prevId == 0)
        return;
    const bool first = m_page <= 0;
    const bool last = m_page >= PageCount() - 1;
    if (QWidget *prev = GetDlgItem(m_context.page, m_config.prevId)) {
        prev->setEnabled(!first);
        SetButtonBitmap(prev, first ? BITMAP_PREV_DISABLED : BITMAP_PREV_ENABLED);
    }
    if (QWidget *next = GetDlgItem(m_context.page, m_config.nextId)) {
        next->setEnabled(!last);
        SetButtonBitmap(next, last ? BITMAP_NEXT_DISABLED : BITMAP_NEXT_ENABLED);
    }
}

// ByPage numbers the shown columns from the current page; for example, page 1 with 3 shown gives
// 4, 5 and 6. Fixed numbers every template column 1 upward, and Never keeps the template text.
void CEqColumnStrip::WriteBandLabels()
{
    switch (m_config.bandLabels) {
    case BandLabels::ByPage:
        for (int i = 0; i < m_config.shownColumns; ++i)
            SetWindowText(Control(EqColumnControl::Label, i),
                          QString::number(m_page * m_config.shownColumns + i + 1));
        break;
    case BandLabels::Fixed:
        for (int i = 0; i < m_config.templateColumns; ++i)
            SetWindowText(Control(EqColumnControl::Label, i), QString::number(i + 1));
        break;
    case BandLabels::Never:
        break;
    }
}

void CEqColumnStrip::SelectEqOnGraph(int graphArgument)
{
    if (g_eqPlot == nullptr)
        return;
    // The mode is set before the EQ is selected.
    g_eqPlot->SetMode(m_config.graphMode);
    switch (m_config.graphTarget) {
    case EqGraphTarget::InputChannel:
        g_eqPlot->SelectInputChannel(graphArgument);
        break;
    case EqGraphTarget::OutputChannel:
        g_eqPlot->SelectOutputChannel(graphArgument);
        break;
    case EqGraphTarget::Echo:
        g_eqPlot->SelectEcho(graphArgument);
        break;
    case EqGraphTarget::Reverb:
        g_eqPlot->SelectReverb(graphArgument);
        break;
    }
}

// With selectEqOnEdit, the strip first puts the graph back on its own effect EQ using the echo or
// reverb plot id, then selects the band.
void CEqColumnStrip::SelectOnGraph(int band)
{
    if (g_eqPlot == nullptr)
        return;
    if (m_config.selectEqOnEdit)
        SelectEqOnGraph(m_config.graphTarget == EqGraphTarget::Echo ? EQPLOT_ID_ECHO
                                                                    : EQPLOT_ID_REVERB);
    g_eqPlot->SelectBand(band);
}

void CEqColumnStrip::SetBandGain(int column)
{
    EditBandGain(column, EqColumnControl::GainSpin);
}

// The control that moved is the source, and the other is brought into line. A slider move gives
// value = ZERO - position and updates the spin, clamped; a spin move mirrors its value onto the
// slider. onEdit runs before the model changes.
void CEqColumnStrip::EditBandGain(int column, EqColumnControl source)
{
    CFilter *band = Band(column);
    if (band == nullptr)
        return;
    if (m_onEdit)
        m_onEdit();
    auto *spin = qobject_cast<CNumSpin *>(Control(EqColumnControl::GainSpin, column));
    auto *slider = qobject_cast<QSlider *>(Control(EqColumnControl::GainSlider, column));
    int value = 0;
    if (source == EqColumnControl::GainSlider) {
        // Reached with a slider source only from OnVScroll, which found the column from that
        // slider's id.
        value = GAIN_SLIDER_ZERO - slider->value();
        SetSpinClamped(spin, value);
    } else {
        value = spin->GetValue();
        if (slider != nullptr)
            slider->setValue(GAIN_SLIDER_ZERO - value);
    }
    band->SetGain(value);
    band->OnGainChanged();
    // Graph selection and link copying use the band index rather than the column, so paged strips
    // address the band actually shown.
    SelectOnGraph(BandOf(column));
    LinkBandGain(BandOf(column));
}

void CEqColumnStrip::SetBandFreq(int column)
{
    CFilter *band = Band(column);
    if (band == nullptr)
        return;
    if (m_onEdit)
        m_onEdit();
    // Reads the spin that the box is buddied to, not the box text.
    const int value =
        qobject_cast<CNumSpin *>(Control(EqColumnControl::FreqSpin, column))->GetValue();
    band->SetFreq(value);
    band->OnFreqChanged();
    SelectOnGraph(BandOf(column));
    LinkBandFreq(BandOf(column));
}

void CEqColumnStrip::SetBandQ(int column)
{
    CFilter *band = Band(column);
    if (band == nullptr)
        return;
    if (m_onEdit)
        m_onEdit();
    const int value = qobject_cast<CNumSpin *>(Control(EqColumnControl::QSpin, column))->GetValue();
    band->SetQ(value);
    band->OnQChanged();
    SelectOnGraph(BandOf(column));
    LinkBandQ(BandOf(column));
}

void CEqColumnStrip::SetBandType(int column, int type)
{
    CFilter *band = Band(column);
    // Type indexes outside PEQ to high shelf are ignored before onEdit runs. The buttons are
    // updated before the model.
    if (band == nullptr || type < FILTER_PEQ || type > FILTER_HIGH_SHELF)
        return;
    if (m_onEdit)
        m_onEdit();
    ShowType(column, type);
    band->SetType(type);
    band->OnTypeChanged();
    SelectOnGraph(BandOf(column));
    LinkBandType(BandOf(column));
}

void CEqColumnStrip::OnBnClickedPrev()
{
    // Pending box text is committed to the band the column still shows, before the columns switch
    // to other bands; the page is clamped at 0.
    CommitPendingBoxes();
    m_page = std::max(m_page - 1, 0);
    ShowBandPage(m_page);
    WriteBandLabels();
}

void CEqColumnStrip::OnBnClickedNext()
{
    CommitPendingBoxes();
    // Clamped to the last page, so next on the last page only reloads it.
    m_page = std::min(m_page + 1, PageCount() - 1);
    ShowBandPage(m_page);
    WriteBandLabels();
}

void CEqColumnStrip::UpdateBandFromPlot(int band)
{
    // The main window hands over any band the graph reports.
    if (band < 0 || band >= m_config.bandCount)
        return;
    if (m_onEdit)
        m_onEdit();
    // Example, paged with 3 shown: band 5 goes to page 1, column 2. A page change commits pending
    // boxes and reloads the columns first.
    int column = band;
    if (m_config.prevId != 0) {
        const int page = band / m_config.shownColumns;
        column = band % m_config.shownColumns;
        if (page != m_page) {
            CommitPendingBoxes();
            m_page = page;
            ShowBandPage(page);
        }
    }
    if (column >= m_config.templateColumns)
        return;
    WriteBandLabels();
    // Only frequency and, for types PEQ to high shelf, gain are refreshed from the graph; Q and
    // the type buttons are left as they are.
    const CFilter *filter = Eq(m_context.channel())->GetBand(band);
    SetSpinClamped(qobject_cast<CNumSpin *>(Control(EqColumnControl::FreqSpin, column)),
                   filter->GetFreq());
    const int type = filter->GetType();
    if (type >= FILTER_PEQ && type <= FILTER_HIGH_SHELF) {
        SetSpinClamped(qobject_cast<CNumSpin *>(Control(EqColumnControl::GainSpin, column)),
                       filter->GetGainIndex());
        if (auto *slider = qobject_cast<QSlider *>(Control(EqColumnControl::GainSlider, column)))
            slider->setValue(GAIN_SLIDER_ZERO - filter->GetGainIndex());
    }
    LinkBandFreq(band);
    LinkBandGain(band);
}

template <class F> void CEqColumnStrip::ForEachPartnerBand(int band, F &&copy)
{
    // Nothing is copied without a link, for a band outside bandCount, or when the own channel
    // lacks the band.
    if (m_link == nullptr || band < 0 || band >= m_config.bandCount)
        return;
    const int own = m_context.channel();
    const CFilter *source = PartnerBand(own, band);
    if (source == nullptr)
        return;
    // copy runs once for each partner the link reports that has the band.
    m_link->ForEachPartner(own, [&](int partner) {
        if (CFilter *target = PartnerBand(partner, band))
            copy(*source, *target);
    });
}

void CEqColumnStrip::LinkBandFreq(int band)
{
    ForEachPartnerBand(band, [](const CFilter &source, CFilter &target) {
        target.SetFreq(source.GetFreq());
        target.OnFreqChanged();
    });
}

void CEqColumnStrip::LinkBandGain(int band)
{
    ForEachPartnerBand(band, [](const CFilter &source, CFilter &target) {
        target.SetGain(source.GetGainIndex());
        target.OnGainChanged();
    });
}

void CEqColumnStrip::LinkBandQ(int band)
{
    ForEachPartnerBand(band, [](const CFilter &source, CFilter &target) {
        target.SetQ(source.GetQIndex());
        target.OnQChanged();
    });
}

void CEqColumnStrip::LinkBandType(int band)
{
    // The partner's handles are not laid out again: only its response follows.
    ForEachPartnerBand(band, [](const CFilter &source, CFilter &target) {
        target.SetType(source.GetType());
        target.UpdateResponse();
    });
}

bool CEqColumnStrip::OnCommand(int id)
{
    // Checked in order: gain, frequency, Q, type buttons, then paging. A box and its spin route to
    // the same setter, and t is the type passed to SetBandType. false lets the page handle the id.
    int c = -1;
    if ((c = ColumnOf(id, EqColumnControl::GainBox)) >= 0
        || (c = ColumnOf(id, EqColumnControl::GainSpin)) >= 0) {
        SetBandGain(c);
        return true;
    }
    if ((c = ColumnOf(id, EqColumnControl::FreqBox)) >= 0
        || (c = ColumnOf(id, EqColumnControl::FreqSpin)) >= 0) {
        SetBandFreq(c);
        return true;
    }
    if ((c = ColumnOf(id, EqColumnControl::QBox)) >= 0
        || (c = ColumnOf(id, EqColumnControl::QSpin)) >= 0) {
        SetBandQ(c);
        return true;
    }
    const EqColumnControl typeIds[3] = {EqColumnControl::PeqButton, EqColumnControl::LowShelfButton,
                                        EqColumnControl::HighShelfButton};
    for (int t = 0; t < 3; ++t) {
        if ((c = ColumnOf(id, typeIds[t])) >= 0) {
            SetBandType(c, t);
            return true;
        }
    }
    if (m_config.prevId != 0 && id == m_config.prevId) {
        OnBnClickedPrev();
        return true;
    }
    if (m_config.nextId != 0 && id == m_config.nextId) {
        OnBnClickedNext();
        return true;
    }
    return false;
}

bool CEqColumnStrip::OnVScroll(QWidget *scrollBar)
{
    // Ignored while the page is hidden; sliders other than this strip's gain sliders return false.
    if (scrollBar == nullptr || !m_context.page->isVisible())
        return false;
    const int column = ColumnOf(GetDlgCtrlID(scrollBar), EqColumnControl::GainSlider);
    if (column < 0)
        return false;
    EditBandGain(column, EqColumnControl::GainSlider);
    return true;
}

void CEqColumnStrip::CommitPendingBoxes()
{
    const EqColumnControl boxIds[3] = {EqColumnControl::GainBox, EqColumnControl::FreqBox,
                                       EqColumnControl::QBox};
    // Only boxes flagged as modified are committed.
    for (int c = 0; c < m_config.templateColumns; ++c) {
        for (EqColumnControl id : boxIds) {
            auto *box = qobject_cast<CNumEdit *>(Control(id, c));
            // Commits now, to the band the box shows, and tells the page as a focus loss would.
            if (box != nullptr && box->IsModified())
                box->OnKillFocus();
        }
    }
}

void CEqColumnStrip::DiscardPendingBoxes()
{
    const EqColumnControl boxIds[3] = {EqColumnControl::GainBox, EqColumnControl::FreqBox,
                                       EqColumnControl::QBox};
    for (int c = 0; c < m_config.templateColumns; ++c) {
        for (EqColumnControl id : boxIds) {
            // Clearing the modified flag makes a later CommitPendingBoxes skip these boxes, so
            // stale text never reaches the newly loaded bands.
            if (auto *box = qobject_cast<CNumEdit *>(Control(id, c)))
                box->SetModified(0);
        }
    }
}
