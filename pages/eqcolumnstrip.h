#pragma once

// The EQ band columns of a page: per column a band number, gain box and slider, frequency
// box, Q box (each box with its hidden spin as the stepper) and three type buttons, shown
// six bands at a time where the EQ has more bands than columns. One row of configuration
// describes a page's strip; a page may hold two strips (echo and reverb).

#include "pages/pagecontext.h"
#include "platform/dialogtemplate.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

class CEqChannel;
class CFilter;
class QWidget;
struct SLinkDomain;

/// Which EQ of the model the strip edits and the graph shows for it.
enum class EqGraphTarget {
    InputChannel,
    OutputChannel,
    Echo,
    Reverb,
};

/// Which band-number labels a page rewrites.
enum class BandLabels {
    ByPage, // paged strips: "%d" of page x 6 + column + 1, after every page change and load
    Fixed,  // "1".."n" at every load and drag
    Never,  // the template's numbers stand
};

/// The controls of an EQ column, in the order of their ids in every template.
enum class EqColumnControl {
    Label,
    GainBox,
    GainSpin,
    GainSlider,
    FreqBox,
    FreqSpin,
    QBox,
    QSpin,
    PeqButton,
    LowShelfButton,
    HighShelfButton,
};

// One page's values of the column pattern: control k of column c has the id
// firstId + k x idStride + c.
struct SEqStripConfig
{
    int firstId;         // the band-number label of column 0
    int idStride;        // from one control of a column to the next
    int templateColumns; // columns the template holds
    int shownColumns;    // columns a full band page shows (the others stay hidden)
    int bandCount;       // EQ bands the columns edit (crossover sections not counted)
    int prevId = 0;      // PREV and NEXT buttons, 0 without paging
    int nextId = 0;
    int graphMode; // EqOwnerKind
    EqGraphTarget graphTarget;
    bool selectEqOnEdit = false; // every edit first switches the graph to this strip's EQ
    BandLabels bandLabels;
    int boxHeight = 0; // pixels; 0 keeps the template's height

    /// The id of `control` in column 0.
    constexpr int Id(EqColumnControl control) const { return firstId + int(control) * idStride; }
};

/// A row of hidden spins of the grid: at each column's x plus dx, or at the given x.
struct SEqSpinRow
{
    int y;
    int dx = 0;
    const char *text = "";
    std::span<const int> x = {};
};

// Where a page template puts its EQ grid, in dialog units: the four row captions (gain, type,
// frequency, Q) and the strip's columns. The defaults are the grid of the music, microphone and
// output pages.
struct SEqGridLayout
{
    std::span<const int> columnX; // left edge of each column's boxes
    std::span<const int> labelX;  // band-number labels
    int labelY = 6;
    int labelWidth = 16;
    int captionX = 1;
    int captionWidth = 25;
    std::array<int, 4> captionY = {19, 86, 115, 128};
    int gainY = 20; // boxes
    int freqY = 116;
    int qY = 133;
    int boxHeight = 12;
    unsigned boxStyle = ES_CENTER; // besides ES_AUTOHSCROLL on column 0
    int sliderY = 33;
    int typeY = 79; // the first type button; the others 9 apart
    std::array<SEqSpinRow, 3> spins = {{{.y = 158}, {.y = 170}, {.y = 182}}}; // gain, freq, Q
};

/// Appends the template items of the grid in tab order: the captions (the four ids before the
/// first label), then each control of the columns, column by column.
void AppendEqGrid(std::vector<DlgItem> &items, const SEqStripConfig &config,
                  const SEqGridLayout &layout);

// The strip of one page. It edits the bands of the page's channel through their setters,
// keeps the graph on the band being edited and copies each change to linked partners.
class CEqColumnStrip
{
public:
    /// link: the page's link domain or nullptr; onEdit: runs at the start of every edit and
    /// drag update (may be empty).
    CEqColumnStrip(const SPageContext &context, const SEqStripConfig &config,
                   const SLinkDomain *link, std::function<void()> onEdit = {});

    /// Creation: every template column set up, the columns beyond those shown hidden, the
    /// first-page state of PREV and NEXT.
    void SetUp();
    /// The load's part: band page 0 shown, labels, the graph on band 0 of this EQ (its
    /// select call given graphArgument: the channel, or the value SelectEcho takes).
    void Load(int graphArgument);

    void ShowBandPage(int page);
    void SetBandGain(int column);
    void SetBandFreq(int column);
    void SetBandQ(int column);
    void SetBandType(int column, int type);
    void OnBnClickedPrev();
    void OnBnClickedNext();
    /// A band dragged on the graph: its page shown and its frequency and gain copied.
    void UpdateBandFromPlot(int band);

    void LinkBandFreq(int band);
    void LinkBandGain(int band);
    void LinkBandQ(int band);
    void LinkBandType(int band);

    /// WM_COMMAND from a control of the strip; false for another control.
    bool OnCommand(int id);
    /// WM_VSCROLL: a gain slider of the strip moved by the user, while the page is shown;
    /// false for another control.
    bool OnVScroll(QWidget *scrollBar);

    int m_page = 0; // band page shown (0 = bands 1-6, 1 = bands 7-12, 2 = bands 13-15)
    int PageCount() const;

private:
    int BandOf(int column) const { return m_page * m_config.shownColumns + column; }
    /// The band list the strip edits for a model channel (the effect EQs have one only).
    CEqChannel *Eq(int channel) const;
    /// The page's band, or nullptr for a column or band the EQ does not have.
    CFilter *Band(int column) const;
    CFilter *PartnerBand(int channel, int band) const;
    QWidget *Control(EqColumnControl control, int column) const;
    int ColumnOf(int id, EqColumnControl control) const;
    void ShowType(int column, int type);
    void LoadColumn(int column, const CFilter *band);
    void ShowColumn(int column, bool show);
    void ShowPagingButtons();
    void WriteBandLabels();
    void SelectOnGraph(int band);
    /// A gain edit of the column's band from its box (GainSpin) or its slider (GainSlider):
    /// the other control follows, then the band, the graph and the linked band.
    void EditBandGain(int column, EqColumnControl source);
    void SelectEqOnGraph(int graphArgument);
    /// A value typed into a box of the strip and not committed yet goes to the band it was
    /// typed for (commit) or is dropped, before the page changes under it.
    void CommitPendingBoxes();
    void DiscardPendingBoxes();
    template <class F> void ForEachPartnerBand(int band, F &&copy);

    SPageContext m_context;
    SEqStripConfig m_config;
    const SLinkDomain *m_link;
    std::function<void()> m_onEdit;
};
