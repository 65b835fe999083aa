/*
 * Builds and drives the echo and reverb effect page. Its dialog template is the echo EQ grid, then
 * the reverb EQ grid, then the fixed items. EFFECT_PARAMS is a table of sixteen parameter sliders;
 * each is bound through get and set lambdas to the model's echo or reverb data, and the two
 * CEqColumnStrip objects run the three-band EQs. The constructor registers the strips and binds
 * every table entry into m_rows. OnInitDialog sets up the controls, and LoadChannel pushes model
 * values into them. Slider moves arrive through OnHScroll and go to ApplyParam, which routes the
 * four high-pass and low-pass sliders through ApplyFilterRow so they also move filter 3 or 4 of
 * the effect EQ.
 */
#include "pages/effect1dlg.h"

#include "controls/customerdrawstatic.h"
#include "controls/eqplot.h"
#include "globaldefinelib/freqgrid.h"
#include "link/command.h"
#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioreverbdata.h"
#include "model/filter.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "pages/pageglobals.h"
#include "pages/pagetexts.h"
#include "platform/mfcbutton.h"

#include <QSlider>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Control ids that the code addresses by name. The two headings ids are the first caption statics
// of each grid, and they are passed to ShowRowCaptions.
constexpr int IDC_ECHO_LEGEND = 600;
constexpr int IDC_REVERB_LEGEND = 638;
constexpr int IDC_EFFECT_SWITCH = 676;
constexpr int IDC_SEPARATOR = 679;
constexpr int IDC_ECHO_DELAY = 695;
constexpr int IDC_ECHO_CURVE = 728;
constexpr int IDC_REVERB_CURVE = 729;
constexpr int IDC_ECHO_HEADINGS = 601;
constexpr int IDC_REVERB_HEADINGS = 639;

// The two effects' curve colours, shown by their legends and curve buttons.
constexpr COLORREF ECHO_COLOR = 0x00FF00;
constexpr COLORREF REVERB_COLOR = 0x00FFFF;

// The echo delay reaches 500 ms only on processors that report the delay lock.
constexpr int ECHO_DELAY_MAX = 380;
// LoadChannel applies this ceiling on every load: g_delayLock == 1 picks 500, and any other value
// picks 380. The template row itself starts with a maximum of ECHO_DELAY_MAX.
constexpr int ECHO_DELAY_MAX_LOCKED = 500;

// Effect indexes stored in m_curEffect and SFilterRow::effect and passed to EffectFilter. In those
// ternaries, any value other than ECHO selects the reverb.
constexpr int ECHO = 0;
constexpr int REVERB = 1;

// Filters 3 and 4 of an effect EQ; band records 0 and 4 of the effect's image record.
constexpr int HIGH_PASS_FILTER = 3;
constexpr int LOW_PASS_FILTER = 4;
constexpr int HIGH_PASS_RECORD = 0;
constexpr int LOW_PASS_RECORD = 4;
// Slider ends that mean the filter is off. FormatHighPass and FormatLowPass print OFF at exactly
// these values, and both filter rows start there: 20 is the high-pass minimum and 20000 is the
// low-pass maximum.
constexpr int HIGH_PASS_OFF = 20;
constexpr int LOW_PASS_OFF = 20000;

// Echo EQ strip. Control ids start at 605 with a stride of 3 per control kind, and all three
// template columns are shown. Because selectEqOnEdit is set, each edit puts the graph back on the
// echo EQ before selecting the band.
const SEqStripConfig ECHO_STRIP = {
    .firstId = 605,
    .idStride = 3,
    .templateColumns = 3,
    .shownColumns = 3,
    .bandCount = 3, // bands; the high-pass and low-pass filters are rows of their own
    .graphMode = EQ_OWNER_ECHO,
    .graphTarget = EqGraphTarget::Echo,
    .selectEqOnEdit = true,
    .bandLabels = BandLabels::Never,
    .boxHeight = 20,
};

// Reverb EQ strip: the same shape as the echo strip, starting at id 643, drawn on the reverb EQ.
const SEqStripConfig REVERB_STRIP = {
    .firstId = 643,
    .idStride = 3,
    .templateColumns = 3,
    .shownColumns = 3,
    .bandCount = 3,
    .graphMode = EQ_OWNER_REVERB,
    .graphTarget = EqGraphTarget::Reverb,
    .selectEqOnEdit = true,
    .bandLabels = BandLabels::Never,
    .boxHeight = 20,
};

// The parameter caption statics 680 to 686 and 701 to 709, handed to CPageDialog as its double
// labels.
constexpr int DOUBLE_LABELS[] = {680, 681, 682, 683, 684, 685, 686, 701,
                                 702, 703, 704, 705, 706, 707, 708, 709};
// Statics handed to CPageDialog as custom statics. They include the two legends that OnInitDialog
// casts to CCustomerDrawStatic and colours.
constexpr int CUSTOM_STATICS[] = {IDC_ECHO_LEGEND, IDC_REVERB_LEGEND, 677, 678, IDC_SEPARATOR};

// Dialog-unit x positions for each grid column. The spin arrays give one x per column, so
// AppendEqGrid places each spin at these values and does not use the column x plus dx.
constexpr int ECHO_COLUMN_X[] = {25, 53, 81};
constexpr int ECHO_LABEL_X[] = {30, 60, 88};
constexpr int ECHO_SPIN_X[] = {31, 42, 53};
constexpr int REVERB_COLUMN_X[] = {392, 420, 448};
constexpr int REVERB_LABEL_X[] = {397, 427, 455};
constexpr int REVERB_SPIN_X[] = {101, 112, 123};

// Captions take two lines where a language needs them ("Biên độ", "Độ nhọn").
constexpr SEqGridLayout EffectGrid(std::span<const int> columnX, std::span<const int> labelX,
                                   int captionX, std::span<const int> spinX,
                                   std::array<int, 3> spinY)
{
    // Every spin row reuses the same x list and differs only in y; for example, the echo spins sit
    // at y 238, 256 and 273. AppendEqGrid gives its four caption statics captionY[0] to
    // captionY[3] in order.
    return {
        .columnX = columnX,
        .labelX = labelX,
        .labelY = 17,
        .labelWidth = 13,
        .captionX = captionX,
        .captionWidth = 24,
        .captionY = {28, 92, 116, 130},
        .gainY = 31,
        .freqY = 121,
        .qY = 136,
        .boxStyle = ES_CENTER | WS_BORDER,
        .sliderY = 41,
        .typeY = 87,
        .spins = {{{.y = spinY[0], .x = spinX},
                   {.y = spinY[1], .x = spinX},
                   {.y = spinY[2], .x = spinX}}},
    };
}

// The items after the two EQ grids of template 134, in tab order.
const DlgItem EFFECT_ITEMS[] = {
    {676, DlgKind::PushButton, "关闭", 332, 2, 50, 12, 0},
    {677, DlgKind::Static, "回声", 134, 176, 40, 10, WS_HIDDEN},
    {678, DlgKind::Static, "混响", 496, 178, 40, 10, WS_HIDDEN},
    {679, DlgKind::Static, "", 356, 21, 2, 126, WS_BORDER},
    {680, DlgKind::Static, "回声效果音量", 111, 25, 116, 8, 0},
    {681, DlgKind::Static, "回声延时时间", 111, 49, 116, 8, 0},
    {682, DlgKind::Static, "回声重复比", 111, 74, 116, 8, 0},
    {683, DlgKind::Static, "回声湿音音量", 111, 100, 116, 8, 0},
    {684, DlgKind::Static, "回声干音音量", 234, 25, 116, 8, 0},
    {685, DlgKind::Static, "回声高通", 234, 49, 116, 8, 0},
    {686, DlgKind::Static, "回声低通", 234, 74, 116, 8, 0},
    {687, DlgKind::GroupBox, "", 110, 19, 120, 28, 0},
    {688, DlgKind::GroupBox, "", 110, 44, 120, 28, 0},
    {689, DlgKind::GroupBox, "", 110, 69, 120, 28, 0},
    {690, DlgKind::GroupBox, "", 110, 94, 120, 28, 0},
    {691, DlgKind::GroupBox, "", 232, 19, 120, 28, 0},
    {692, DlgKind::GroupBox, "", 232, 44, 120, 28, 0},
    {693, DlgKind::GroupBox, "", 232, 69, 120, 28, 0},
    {694, DlgKind::TrackBar, "", 111, 34, 116, 12, TBS_NOTICKS},
    {695, DlgKind::TrackBar, "", 111, 58, 116, 12, TBS_NOTICKS},
    {696, DlgKind::TrackBar, "", 111, 83, 116, 12, TBS_NOTICKS},
    {697, DlgKind::TrackBar, "", 111, 108, 116, 12, TBS_NOTICKS},
    {698, DlgKind::TrackBar, "", 233, 34, 116, 12, TBS_NOTICKS},
    {699, DlgKind::TrackBar, "", 233, 58, 116, 12, TBS_NOTICKS},
    {700, DlgKind::TrackBar, "", 233, 83, 116, 12, TBS_NOTICKS},
    {701, DlgKind::Static, "混响效果音量", 482, 24, 116, 8, 0},
    {702, DlgKind::Static, "房间大小", 482, 48, 116, 8, 0},
    {703, DlgKind::Static, "立体声宽度", 482, 73, 116, 8, 0},
    {704, DlgKind::Static, "混响预延时", 482, 99, 116, 8, 0},
    {705, DlgKind::Static, "混响湿音音量", 482, 124, 116, 8, 0},
    {706, DlgKind::Static, "混响干音音量", 604, 24, 116, 8, 0},
    {707, DlgKind::Static, "干湿比", 604, 48, 116, 8, 0},
    {708, DlgKind::Static, "混响高通", 604, 73, 116, 8, 0},
    {709, DlgKind::Static, "混响低通", 604, 99, 116, 8, 0},
    {710, DlgKind::GroupBox, "", 481, 18, 120, 28, 0},
    {711, DlgKind::GroupBox, "", 481, 43, 120, 28, 0},
    {712, DlgKind::GroupBox, "", 481, 68, 120, 28, 0},
    {713, DlgKind::GroupBox, "", 481, 93, 120, 28, 0},
    {714, DlgKind::GroupBox, "", 481, 118, 120, 28, 0},
    {715, DlgKind::GroupBox, "", 603, 18, 120, 28, 0},
    {716, DlgKind::GroupBox, "", 603, 43, 120, 28, 0},
    {717, DlgKind::GroupBox, "", 603, 68, 120, 28, 0},
    {718, DlgKind::GroupBox, "", 603, 93, 120, 28, 0},
    {719, DlgKind::TrackBar, "", 482, 33, 116, 12, TBS_NOTICKS},
    {720, DlgKind::TrackBar, "", 482, 57, 116, 12, TBS_NOTICKS},
    {721, DlgKind::TrackBar, "", 482, 82, 116, 12, TBS_NOTICKS},
    {722, DlgKind::TrackBar, "", 482, 108, 116, 12, TBS_NOTICKS},
    {723, DlgKind::TrackBar, "", 482, 132, 116, 12, TBS_NOTICKS},
    {724, DlgKind::TrackBar, "", 604, 33, 116, 12, TBS_NOTICKS},
    {725, DlgKind::TrackBar, "", 604, 57, 116, 12, TBS_NOTICKS},
    {726, DlgKind::TrackBar, "", 604, 82, 116, 12, TBS_NOTICKS},
    {727, DlgKind::TrackBar, "", 604, 108, 116, 12, TBS_NOTICKS},
    {728, DlgKind::PushButton, "Echo", 145, 2, 50, 12, 0},
    {729, DlgKind::PushButton, "Reverb", 527, 2, 50, 12, 0},
};

// Item order sets the tab order and the ids. The echo legend is 600, then the echo grid follows
// (captions 601 to 604, columns from 605). The reverb legend is 638, then the reverb grid follows
// (captions 639 to 642, columns from 643). EFFECT_ITEMS comes last.
std::vector<DlgItem> EffectItems()
{
    std::vector<DlgItem> items = {{600, DlgKind::Static, "Echo", 6, 241, 19, 10, 0}};
    AppendEqGrid(items, ECHO_STRIP,
                 EffectGrid(ECHO_COLUMN_X, ECHO_LABEL_X, 1, ECHO_SPIN_X, {238, 256, 273}));
    items.push_back({638, DlgKind::Static, "Reverb", 68, 236, 25, 10, 0});
    AppendEqGrid(items, REVERB_STRIP,
                 EffectGrid(REVERB_COLUMN_X, REVERB_LABEL_X, 367, REVERB_SPIN_X, {239, 254, 269}));
    items.insert(items.end(), std::begin(EFFECT_ITEMS), std::end(EFFECT_ITEMS));
    return items;
}

// Template 134, 765 x 301 dialog units.
const std::vector<DlgItem> EFFECT_TEMPLATE_ITEMS = EffectItems();
// Defined after EFFECT_TEMPLATE_ITEMS in the same translation unit, so the item vector is already
// initialised when the template refers to it.
const DlgTemplate EFFECT_TEMPLATE = {765, 301, "", "Arial", 9, EFFECT_TEMPLATE_ITEMS};

// For example, 20 becomes OFF and 21 is formatted as 21 with the Hz unit. FormatLowPass does the
// same at 20000.
QString FormatHighPass(int v)
{
    return v == HIGH_PASS_OFF ? QStringLiteral("OFF") : FormatWithUnit(v, "Hz");
}
QString FormatLowPass(int v)
{
    return v == LOW_PASS_OFF ? QStringLiteral("OFF") : FormatWithUnit(v, "Hz");
}

// filter is the band index within the effect EQ, and indexes 3 and 4 are its high-pass and
// low-pass filters. Any effect other than ECHO reads the reverb.
CFilter *EffectFilter(CAudioData &d, int effect, int filter)
{
    return effect == ECHO ? d.GetEcho()->GetBand(filter) : d.GetReverb()->GetBand(filter);
}

// The parameter sliders in set-up order. The echo delay's range follows the delay lock at
// each load.
const SSliderRow EFFECT_PARAMS[] = {
    {.sliderId = 694,
     .labelId = 680,
     .minimum = 0,
     .maximum = 100,
     .initial = 64,
     .tickFrequency = 1,
     .caption = &ECHO_VOLUME_CAPTION,
     .format = FormatPercent,
     .get = [](CAudioData &d, int) { return d.GetEcho()->GetVolume(); },
     .set = [](CAudioData &d, int, int v) { d.GetEcho()->SetVolume(v); }},
    {.sliderId = IDC_ECHO_DELAY,
     .labelId = 681,
     .minimum = 0,
     .maximum = ECHO_DELAY_MAX,
     .initial = 50,
     .tickFrequency = 1,
     .caption = &ECHO_DELAY_CAPTION,
     .format = FormatMs,
     .get = [](CAudioData &d, int) { return d.GetEcho()->GetDelay(); },
     .set = [](CAudioData &d, int, int v) { d.GetEcho()->SetDelay(v); }},
    {.sliderId = 696,
     .labelId = 682,
     .minimum = 0,
     .maximum = 90,
     .initial = 75,
     .tickFrequency = 1,
     .caption = &ECHO_DECAY_CAPTION,
     .format = FormatPercent,
     .get = [](CAudioData &d, int) { return d.GetEcho()->GetDecay(); },
     .set = [](CAudioData &d, int, int v) { d.GetEcho()->SetDecay(v); }},
    {.sliderId = 697,
     .labelId = 683,
     .minimum = 0,
     .maximum = 100,
     .initial = 62,
     .tickFrequency = 1,
     .caption = &ECHO_WET_CAPTION,
     .format = FormatPercent,
     .get = [](CAudioData &d, int) { return d.GetEcho()->GetWet(); },
     .set = [](CAudioData &d, int, int v) { d.GetEcho()->SetWet(v); }},
    {.sliderId = 698,
     .labelId = 684,
     .minimum = 0,
     .maximum = 100,
     .initial = 79,
     .tickFrequency = 1,
     .caption = &ECHO_DRY_CAPTION,
     .format = FormatPercent,
     .get = [](CAudioData &d, int) { return d.GetEcho()->GetDry(); },
     .set = [](CAudioData &d, int, int v) { d.GetEcho()->SetDry(v); }},
    {.sliderId = 699,
     .labelId = 685,
     .minimum = HIGH_PASS_OFF,
     .maximum = 1000,
     .initial = HIGH_PASS_OFF,
     .tickFrequency = 10,
     .caption = &ECHO_HIGH_PASS_CAPTION,
     .format = FormatHighPass,
     .get = [](CAudioData &d,
               int) { return EffectFilter(d, ECHO, HIGH_PASS_FILTER)->GetXoverFreq(); },
     .set = [](CAudioData &d, int, int v) { d.GetEcho()->SetHpFreq(v); }},
    {.sliderId = 700,
     .labelId = 686,
     .minimum = 5000,
     .maximum = LOW_PASS_OFF,
     .initial = LOW_PASS_OFF,
     .tickFrequency = 10,
     .caption = &ECHO_LOW_PASS_CAPTION,
     .format = FormatLowPass,
     .get = [](CAudioData &d,
               int) { return EffectFilter(d, ECHO, LOW_PASS_FILTER)->GetXoverFreq(); },
     .set = [](CAudioData &d, int, int v) { d.GetEcho()->SetLpFreq(v); }},
    {.sliderId = 719,
     .labelId = 701,
     .minimum = 0,
     .maximum = 100,
     .initial = 100,
     .tickFrequency = 1,
     .caption = &REVERB_VOLUME_CAPTION,
     .format = FormatPercent,
     .get = [](CAudioData &d, int) { return d.GetReverb()->GetVolume(); },
     .set = [](CAudioData &d, int, int v) { d.GetReverb()->SetVolume(v); }},
    {.sliderId = 720,
     .labelId = 702,
     .minimum = 0,
     .maximum = 100,
     .initial = 80,
     .tickFrequency = 1,
     .caption = &REVERB_ROOM_SIZE_CAPTION,
     .format = FormatMs,
     .get = [](CAudioData &d, int) { return d.GetReverb()->GetRoomSize(); },
     .set = [](CAudioData &d, int, int v) { d.GetReverb()->SetRoomSize(v); }},
    {.sliderId = 721,
     .labelId = 703,
     .minimum = 0,
     .maximum = 100,
     .initial = 100,
     .tickFrequency = 1,
     .caption = &REVERB_WIDTH_CAPTION,
     .format = FormatPercent,
     .get = [](CAudioData &d, int) { return d.GetReverb()->GetWidth(); },
     .set = [](CAudioData &d, int, int v) { d.GetReverb()->SetWidth(v); }},
    {.sliderId = 722,
     .labelId = 704,
     .minimum = 0,
     .maximum = 50,
     .initial = 40,
     .tickFrequency = 1,
     .caption = &REVERB_PRE_DELAY_CAPTION,
     .format = FormatMs,
     .get = [](CAudioData &d, int) { return d.GetReverb()->GetPreDelay(); },
     .set = [](CAudioData &d, int, int v) { d.GetReverb()->SetPreDelay(v); }},
    {.sliderId = 723,
     .labelId = 705,
     .minimum = 0,
     .maximum = 100,
     .initial = 79,
     .tickFrequency = 1,
     .caption = &REVERB_WET_CAPTION,
     .format = FormatPercent,
     .get = [](CAudioData &d, int) { return d.GetReverb()->GetWet(); },
     .set = [](CAudioData &d, int, int v) { d.GetReverb()->SetWet(v); }},
    {.sliderId = 724,
     .labelId = 706,
     .minimum = 0,
     .maximum = 100,
     .initial = 76,
     .tickFrequency = 1,
     .caption = &REVERB_DRY_CAPTION,
     .format = FormatPercent,
     .get = [](CAudioData &d, int) { return d.GetReverb()->GetDry(); },
     .set = [](CAudioData &d, int, int v) { d.GetReverb()->SetDry(v); }},
    {.sliderId = 725,
     .labelId = 707,
     .minimum = 0,
     .maximum = 100,
     .initial = 0,
     .tickFrequency = 1,
     .caption = &REVERB_DRY_WET_RATIO_CAPTION,
     .format = FormatPercent,
     .get = [](CAudioData &d, int) { return d.GetReverb()->GetDryWetRatio(); },
     .set = [](CAudioData &d, int, int v) { d.GetReverb()->SetDryWetRatio(v); }},
    {.sliderId = 726,
     .labelId = 708,
     .minimum = HIGH_PASS_OFF,
     .maximum = 1000,
     .initial = HIGH_PASS_OFF,
     .tickFrequency = 10,
     .caption = &REVERB_HIGH_PASS_CAPTION,
     .format = FormatHighPass,
     .get = [](CAudioData &d,
               int) { return EffectFilter(d, REVERB, HIGH_PASS_FILTER)->GetXoverFreq(); },
     .set = [](CAudioData &d, int, int v) { d.GetReverb()->SetHpFreq(v); }},
    {.sliderId = 727,
     .labelId = 709,
     .minimum = 5000,
     .maximum = LOW_PASS_OFF,
     .initial = LOW_PASS_OFF,
     .tickFrequency = 10,
     .caption = &REVERB_LOW_PASS_CAPTION,
     .format = FormatLowPass,
     .get = [](CAudioData &d,
               int) { return EffectFilter(d, REVERB, LOW_PASS_FILTER)->GetXoverFreq(); },
     .set = [](CAudioData &d, int, int v) { d.GetReverb()->SetLpFreq(v); }},
};

} // namespace

// A high-pass or low-pass row: besides its setter it moves the effect EQ's filter, which the
// graph draws, and the frequency of the effect's band record.
struct CEffect1Dlg::SFilterRow
{
    // Slider id of the row; it matches the sliderId of an EFFECT_PARAMS entry.
    int slider;
    // ECHO or REVERB; it picks the EQ, the scene-image record and the graph mode.
    int effect;
    int filter; // HIGH_PASS_FILTER or LOW_PASS_FILTER
    int record; // HIGH_PASS_RECORD or LOW_PASS_RECORD
};

// Linear search over the four fixed rows. The pointer returned points into a function-local static
// array, so it stays valid after the call. A plain parameter slider such as 694 gets nullptr.
const CEffect1Dlg::SFilterRow *CEffect1Dlg::FilterRowOf(int sliderId)
{
    static const SFilterRow rows[] = {
        {699, ECHO, HIGH_PASS_FILTER, HIGH_PASS_RECORD},
        {700, ECHO, LOW_PASS_FILTER, LOW_PASS_RECORD},
        {726, REVERB, HIGH_PASS_FILTER, HIGH_PASS_RECORD},
        {727, REVERB, LOW_PASS_FILTER, LOW_PASS_RECORD},
    };
    for (const SFilterRow &row : rows) {
        if (row.slider == sliderId)
            return &row;
    }
    return nullptr;
}

// Each strip's edit callback records which effect was touched last, so m_curEffect follows the
// strip the user edits. Neither strip gets a link domain, so their partner copies do nothing.
CEffect1Dlg::CEffect1Dlg(CAudioData *model, QWidget *parent)
    : CPageDialog(model, DOUBLE_LABELS, CUSTOM_STATICS)
    , m_echoStrip(Context(), ECHO_STRIP, nullptr, [this] { m_curEffect = ECHO; })
    , m_reverbStrip(Context(), REVERB_STRIP, nullptr, [this] { m_curEffect = REVERB; })
{
    AddEqStrip(m_echoStrip);
    AddEqStrip(m_reverbStrip);
    setObjectName(QStringLiteral("CEffect1Dlg"));
    SetHasBackground(true);
    // With a parent, the page is hidden before it is reparented, so it does not appear as a
    // visible child.
    if (parent != nullptr) {
        setVisible(false);
        setParent(parent);
    }
    // Binds each parameter row to the page context. OnInitDialog and ApplyParam look the bound
    // rows up by slider id, and ApplyParam returns early for an id that was not bound here.
    for (const SSliderRow &param : EFFECT_PARAMS)
        m_rows.Add(param, Context());
}

const DlgTemplate &CEffect1Dlg::Template() const
{
    return EFFECT_TEMPLATE;
}

bool CEffect1Dlg::OnInitDialog()
{
    // The echo and reverb pointers are cached before any control is set up; LoadChannel reads them
    // again at every load.
    m_pEcho = m_pAudioData->GetEcho();
    m_pReverb = m_pAudioData->GetReverb();
    for (auto [id, color] :
         {std::pair{IDC_ECHO_LEGEND, ECHO_COLOR}, std::pair{IDC_REVERB_LEGEND, REVERB_COLOR}}) {
        // Legends are made opaque and filled with their effect's curve colour. A legend control
        // that is not a CCustomerDrawStatic is left alone.
        if (auto *legend = qobject_cast<CCustomerDrawStatic *>(GetDlgItem(this, id))) {
            legend->SetTransparent(false);
            legend->SetBkColor(color);
        }
    }
    m_echoStrip.SetUp();
    m_reverbStrip.SetUp();
    SetUpSwitch(this, IDC_EFFECT_SWITCH);
    // Each row is set up, then shown with apply false. That skips the model setter, but the four
    // filter rows still write the slider position into the effect EQ's filter and its scene-image
    // band record.
    for (const SSliderRow &param : EFFECT_PARAMS) {
        SetUpSliderRow(*m_rows.Find(param.sliderId));
        ApplyParam(param.sliderId, false);
    }
    // Set after the loop, because ApplyFilterRow changes m_curEffect for each filter row it shows.
    m_curEffect = ECHO;
    SetUpSwitch(this, IDC_ECHO_CURVE, ECHO_COLOR);
    SetUpSwitch(this, IDC_REVERB_CURVE, REVERB_COLOR);
    return true;
}

// Loads in this order: the strips load their bands and select their EQ on the graph; the sliders
// take model values and their texts; the graph is left on the echo with band 0; and the delay
// slider gets its lock-dependent range last.
void CEffect1Dlg::LoadChannel(int channel)
{
    m_channel = channel;
    m_pEcho = m_pAudioData->GetEcho();
    m_pReverb = m_pAudioData->GetReverb();
    // The graph argument is the effect's plot id rather than m_channel.
    m_echoStrip.Load(EQPLOT_ID_ECHO);
    m_reverbStrip.Load(EQPLOT_ID_REVERB);
    UpdateEffectSwitch();
    for (const SSliderRow &param : EFFECT_PARAMS) {
        // The slider is set from the model before ApplyParam reads its position. For a filter row,
        // ApplyParam then writes that position back into the effect EQ's filter.
        if (auto *slider = qobject_cast<QSlider *>(GetDlgItem(this, param.sliderId)))
            slider->setValue(param.get(*m_pAudioData, m_channel));
        ApplyParam(param.sliderId, false);
    }
    // ApplyFilterRow left m_curEffect on the reverb for the last rows, so it is reset here.
    m_curEffect = ECHO;
    if (g_eqPlot != nullptr) {
        g_eqPlot->SetMode(EQ_OWNER_ECHO);
        g_eqPlot->SelectEcho(m_channel);
        g_eqPlot->SelectBand(0);
    }
    ShowRowCaptions(IDC_ECHO_HEADINGS);
    ShowRowCaptions(IDC_REVERB_HEADINGS);
    SetDlgItemText(this, IDC_ECHO_CURVE, LangString(ECHO_NAME));
    SetDlgItemText(this, IDC_REVERB_CURVE, LangString(REVERB_NAME));

    // Example with a stored delay of 450: when unlocked, the range is 0 to 380 and the slider
    // shows 380 while the model keeps 450; when locked, the range is 0 to 500 and the slider shows
    // 450.
    if (auto *delay = qobject_cast<QSlider *>(GetDlgItem(this, IDC_ECHO_DELAY))) {
        const bool locked = g_delayLock == 1;
        delay->setRange(0, locked ? ECHO_DELAY_MAX_LOCKED : ECHO_DELAY_MAX);
        delay->setValue(locked ? m_pEcho->GetDelay()
                               : std::min(m_pEcho->GetDelay(), ECHO_DELAY_MAX));
    }
    // Refreshes the delay texts from the slider's final position without calling the setter.
    ApplyEchoDelay(false);
}

// Ids not bound in m_rows are ignored, so OnHScroll can forward any horizontal scroll. Filter rows
// take the filter path, and all other rows take the plain slider-row path.
void CEffect1Dlg::ApplyParam(int sliderId, bool apply)
{
    const SBoundSliderRow *row = m_rows.Find(sliderId);
    if (row == nullptr)
        return;
    if (const SFilterRow *filter = FilterRowOf(sliderId))
        ApplyFilterRow(*filter, *row, apply);
    else
        ApplySliderRow(*row, apply);
}

// Does nothing unless sliderId is one of the four filter rows, is bound, and has a slider control.
void CEffect1Dlg::ShowFilterRow(int sliderId)
{
    const SFilterRow *filter = FilterRowOf(sliderId);
    const SBoundSliderRow *row = m_rows.Find(sliderId);
    auto *slider = qobject_cast<QSlider *>(GetDlgItem(this, sliderId));
    if (filter == nullptr || row == nullptr || slider == nullptr)
        return;
    ApplySliderRow(*row, false);
    // Record 0 or 4 of the effect's band records; for example, slider 727 writes
    // reverb.bands[4].freq with the slider position.
    SEqBandRecord &record = filter->effect == ECHO ? g_sceneImage.echo.bands[filter->record]
                                                   : g_sceneImage.reverb.bands[filter->record];
    // The reader thread writes the image too.
    WriteSceneField(record.freq, slider->value());
}

void CEffect1Dlg::ApplyFilterRow(const SFilterRow &filter, const SBoundSliderRow &row, bool apply)
{
    auto *slider = qobject_cast<QSlider *>(GetDlgItem(this, row.sliderId));
    if (slider == nullptr)
        return;
    // The position is read once and used for the texts, the filter and the setter, so all three
    // agree.
    const int position = slider->value();
    ShowFilterRow(row.sliderId);
    // The moved filter's effect becomes current even when apply is false.
    m_curEffect = filter.effect;
    CFilter *f = EffectFilter(*m_pAudioData, filter.effect, filter.filter);
    // The crossover frequency, its grid index from FindGridIndex and its value are all set from
    // the same position; then the high-pass or low-pass hook runs according to the filter index.
    f->SetXoverFreq(position);
    f->SetXoverGridIndex(FindGridIndex(position));
    f->SetXoverFreqValue(position);
    if (filter.filter == HIGH_PASS_FILTER)
        f->OnHpFreqChanged();
    else
        f->OnLpFreqChanged();
    // The graph switches to the moved filter's effect EQ whether or not the move is applied.
    if (g_eqPlot != nullptr) {
        g_eqPlot->SetMode(filter.effect == ECHO ? EQ_OWNER_ECHO : EQ_OWNER_REVERB);
        if (filter.effect == ECHO)
            g_eqPlot->SelectEcho(EQPLOT_ID_ECHO);
        else
            g_eqPlot->SelectReverb(EQPLOT_ID_REVERB);
    }
    // The filter itself is not sent: the effect's own high-pass or low-pass value is.
    f->SetXoverFreqChanged(0);
    // Only a user move (apply true) selects the filter as graph band 3 or 4 and hands the position
    // to the row's setter, which calls SetHpFreq or SetLpFreq on the effect.
    if (apply) {
        if (g_eqPlot != nullptr)
            g_eqPlot->SelectBand(filter.filter);
        row.Set(position);
    }
}

// Does nothing without a graph. The mode is set before the EQ is selected, and the band is
// selected last.
void CEffect1Dlg::SelectEffectBand(int effect, int band)
{
    if (g_eqPlot == nullptr)
        return;
    if (effect == ECHO) {
        g_eqPlot->SetMode(EQ_OWNER_ECHO);
        g_eqPlot->SelectEcho(EQPLOT_ID_ECHO);
    } else {
        g_eqPlot->SetMode(EQ_OWNER_REVERB);
        g_eqPlot->SelectReverb(EQPLOT_ID_REVERB);
    }
    g_eqPlot->SelectBand(band);
}

// Puts the graph on the echo EQ with band 0 selected; m_curEffect is not changed here.
void CEffect1Dlg::OnBnClickedEchoCurve()
{
    SelectEffectBand(ECHO, 0);
}

void CEffect1Dlg::OnBnClickedReverbCurve()
{
    SelectEffectBand(REVERB, 0);
}

// Changes only the button's face colour and text; the model is not touched.
void CEffect1Dlg::ShowEffectSwitch(bool on)
{
    if (auto *button = qobject_cast<CMFCButton *>(GetDlgItem(this, IDC_EFFECT_SWITCH))) {
        button->SetFaceColor(on ? SWITCH_FACE_ON : SWITCH_FACE_OFF, true);
        button->setText(LangString(on ? EFFECT_SWITCH_ON_TEXT : EFFECT_SWITCH_OFF_TEXT));
    }
}

void CEffect1Dlg::UpdateEffectSwitch()
{
    // On exactly when the model's effect master volume is non-zero.
    ShowEffectSwitch(m_pAudioData->GetEffectVolume() != 0);
}

void CEffect1Dlg::OnBnClickedEffectSwitch()
{
    // Turns the effect off whenever it sounds, and on only when a volume to restore exists.
    const bool on = m_pAudioData->GetEffectVolume() == 0 && g_savedEffectVolume != 0;
    // Example: volume 0 with 70 saved turns the effect on and restores 70. Volume 0 with nothing
    // saved stays off and writes 0 again. Volume 55 turns it off and writes 0. g_savedEffectVolume
    // is not updated here.
    ShowEffectSwitch(on);
    const int volume = on ? g_savedEffectVolume : 0;
    m_pAudioData->SetEffectVolume(volume);
    // The new volume goes to the main window as the WPARAM of WM_EFFECT_VOLUME_CHANGED.
    PostMessage(AfxGetMainWnd(), WM_EFFECT_VOLUME_CHANGED, WPARAM(volume), 0);
}

void CEffect1Dlg::UpdateEffectCrossoverFromPlot(int effect, int index)
{
    // Only the filter indexes 3 and 4 map to a slider; the bands 0 to 2 dragged on the graph
    // arrive through the strips' UpdateBandFromPlot.
    if (index != HIGH_PASS_FILTER && index != LOW_PASS_FILTER)
        return;
    // Example: REVERB with LOW_PASS_FILTER gives slider 727.
    const int slider = effect == ECHO ? (index == HIGH_PASS_FILTER ? 699 : 700)
                                      : (index == HIGH_PASS_FILTER ? 726 : 727);
    // The filter already holds the dragged frequency. The slider, its texts, the scene record and
    // the effect's own high-pass or low-pass value then follow it.
    const int frequency = EffectFilter(*m_pAudioData, effect, index)->GetXoverFreq();
    if (auto *control = qobject_cast<QSlider *>(GetDlgItem(this, slider)))
        control->setValue(frequency);
    ShowFilterRow(slider);
    // Hands the frequency to the row's Set; the filter itself is not written again here.
    m_rows.Find(slider)->Set(frequency);
}

void CEffect1Dlg::UpdateEchoCrossoverFromPlot(int index)
{
    UpdateEffectCrossoverFromPlot(ECHO, index);
}

void CEffect1Dlg::UpdateReverbCrossoverFromPlot(int index)
{
    UpdateEffectCrossoverFromPlot(REVERB, index);
}

void CEffect1Dlg::OnCommand(int id, unsigned code)
{
    // Only button clicks are handled. The strips get the id first and consume any id in their
    // column ranges, so the fixed buttons are checked only afterwards.
    if (code != BN_CLICKED)
        return;
    if (m_echoStrip.OnCommand(id) || m_reverbStrip.OnCommand(id))
        return;
    switch (id) {
    case IDC_EFFECT_SWITCH:
        OnBnClickedEffectSwitch();
        break;
    case IDC_ECHO_CURVE:
        OnBnClickedEchoCurve();
        break;
    case IDC_REVERB_CURVE:
        OnBnClickedReverbCurve();
        break;
    default:
        break;
    }
}

// The scroll code and position are ignored. The scrolled control's id selects the row, and
// ApplyParam reads the slider itself with apply true, so every move reaches the model.
void CEffect1Dlg::OnHScroll(unsigned, int, QWidget *scrollBar)
{
    if (scrollBar != nullptr)
        ApplyParam(GetDlgCtrlID(scrollBar), true);
}
