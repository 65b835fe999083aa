/*
 * Builds and drives the music page. The dialog template is assembled once at static initialisation
 * from the shared EQ grid and a fixed item table. The page binds music left at creation and
 * rebinds on each load. The EQ strip and the dynamics section own their controls and get the first
 * chance at each click in OnCommand; clicks they don't take go to the source radios and the three
 * switches. The virtual-bass rows and the switches read and write the whole model rather than the
 * bound channel, so loading another channel reloads them but never redirects them.
 */
#include "pages/musicdlg.h"

#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/filter.h"
#include "model/sceneimage.h"
#include "pages/linkdomain.h"
#include "pages/pageglobals.h"
#include "pages/pagetexts.h"
#include "platform/notify.h"

#include <QAbstractButton>

#include <iterator>
#include <vector>

namespace {

// The group box whose caption LoadChannel rewrites in the current language on each load.
constexpr int IDC_SOURCE_GROUP = 682;
// OnCommand and SetInputSource convert between radio id and source by this offset, so the ten
// radios (683..692) must keep consecutive ids in MUSIC_ITEMS.
constexpr int IDC_SOURCE_FIRST = 683; // radio of source 0; source k is 683 + k
constexpr int SOURCE_COUNT = 10;
constexpr int IDC_LOUDNESS = 725;
constexpr int IDC_BASS_ENHANCE = 726;
// Caption and button of the virtual-bass switch. ShowVBassControls shows or hides them together
// with the four value rows.
constexpr int IDC_VBASS_CAPTION = 746;
constexpr int IDC_VBASS_SWITCH = 747;
// Frame, label and slider of the switch row. LoadChannel hides all three on every load, so button
// 747 is the only visible form of the switch.
constexpr int IDC_VBASS_SWITCH_FRAME = 731;
constexpr int IDC_VBASS_SWITCH_LABEL = 736;
constexpr int IDC_VBASS_SWITCH_SLIDER = 741;

// Radios of sources 7, 8 and 9 (COA, FM, LINEIN): never shown, though the device may report them.
constexpr int HIDDEN_SOURCES[] = {690, 691, 692};

// Ten bands share six shown columns of a seven-column grid, so buttons 729 and 730 page through
// them. The graph edits this strip as an input channel.
const SEqStripConfig MUSIC_STRIP = {
    .firstId = 605,
    .idStride = 7,
    .templateColumns = 7, // the seventh is always hidden
    .shownColumns = 6,
    .bandCount = 10,
    .prevId = 729,
    .nextId = 730,
    .graphMode = EQ_OWNER_INPUT,
    .graphTarget = EqGraphTarget::InputChannel,
    .bandLabels = BandLabels::ByPage,
};

// The compressor comes first (switch 693, caption 727, sliders 704..708, labels 699..703), then
// the noise gate (709, 728, sliders 720..724, labels 715..719). These ids match the items in
// MUSIC_ITEMS.
const SDynamicsIds MUSIC_DYNAMICS = {
    693, 727, {704, 705, 706, 707, 708}, {699, 700, 701, 702, 703},
    709, 728, {720, 721, 722, 723, 724}, {715, 716, 717, 718, 719},
};

// The fifteen row captions of the compressor, the gate and the virtual bass, handed to the base
// page.
constexpr int DOUBLE_LABELS[] = {699, 700, 701, 702, 703, 715, 716, 717,
                                 718, 719, 736, 737, 738, 739, 740};

// One x position per template column, seven in all. Each label sits five units right of its
// column, for example column 26 and label 31.
constexpr int COLUMN_X[] = {26, 54, 82, 110, 139, 167, 195};
constexpr int LABEL_X[] = {31, 59, 87, 115, 144, 172, 200};

// Row captions take two lines where a language needs them ("Biên độ", "Độ nhọn").
const SEqGridLayout MUSIC_GRID = {
    .columnX = COLUMN_X,
    .labelX = LABEL_X,
    .boxHeight = 10,
    .spins = {{{.y = 100}, {.y = 100, .dx = 12}, {.y = 100}}},
};

// The items after the EQ grid of template 131, in tab order.
const DlgItem MUSIC_ITEMS[] = {
    {729, DlgKind::PushButton, "PREV", 198, 7, 23, 16, BS_BITMAP},
    {730, DlgKind::PushButton, "NEXT", 198, 33, 23, 16, BS_BITMAP},
    {682, DlgKind::GroupBox, "音乐输入", 225, 3, 106, 142, 0},
    {683, DlgKind::RadioButton, "AUX", 232, 18, 48, 10, WS_GROUP | WS_TABSTOP},
    {684, DlgKind::RadioButton, "BT", 282, 18, 48, 10, 0},
    {685, DlgKind::RadioButton, "USB", 232, 36, 48, 10, 0},
    {686, DlgKind::RadioButton, "SD", 282, 36, 48, 10, 0},
    {687, DlgKind::RadioButton, "USBAUDIO", 232, 54, 48, 10, 0},
    {688, DlgKind::RadioButton, "SPDIF", 282, 54, 48, 10, 0},
    {689, DlgKind::RadioButton, "HDMI", 232, 72, 48, 10, 0},
    {690, DlgKind::RadioButton, "COA", 282, 72, 48, 10, 0},
    {691, DlgKind::RadioButton, "FM", 232, 90, 48, 10, 0},
    {692, DlgKind::RadioButton, "LINEIN", 282, 90, 48, 10, 0},
    {693, DlgKind::PushButton, "关闭", 416, 3, 40, 14, 0},
    {727, DlgKind::Static, "压限开关:", 337, 7, 75, 8, 0},
    {694, DlgKind::GroupBox, "", 335, 18, 121, 26, 0},
    {695, DlgKind::GroupBox, "", 335, 44, 121, 26, 0},
    {696, DlgKind::GroupBox, "", 335, 70, 121, 26, 0},
    {697, DlgKind::GroupBox, "", 335, 96, 121, 26, 0},
    {698, DlgKind::GroupBox, "", 335, 122, 121, 26, 0},
    {699, DlgKind::Static, "压限启动电平", 337, 22, 116, 8, 0},
    {700, DlgKind::Static, "压限比例", 337, 48, 116, 8, 0},
    {701, DlgKind::Static, "压限软拐点", 337, 74, 116, 8, 0},
    {702, DlgKind::Static, "压限启动时间", 337, 100, 116, 8, 0},
    {703, DlgKind::Static, "压限释放时间", 337, 126, 116, 8, 0},
    {704, DlgKind::TrackBar, "", 337, 31, 116, 12, TBS_NOTICKS},
    {705, DlgKind::TrackBar, "", 337, 57, 116, 12, TBS_NOTICKS},
    {706, DlgKind::TrackBar, "", 337, 83, 116, 12, TBS_NOTICKS},
    {707, DlgKind::TrackBar, "", 337, 109, 116, 12, TBS_NOTICKS},
    {708, DlgKind::TrackBar, "", 337, 135, 116, 12, TBS_NOTICKS},
    {709, DlgKind::PushButton, "关闭", 541, 3, 40, 14, 0},
    {728, DlgKind::Static, "噪声门开关:", 461, 7, 75, 8, 0},
    {710, DlgKind::GroupBox, "", 460, 18, 121, 26, 0},
    {711, DlgKind::GroupBox, "", 460, 44, 121, 26, 0},
    {712, DlgKind::GroupBox, "", 460, 70, 121, 26, 0},
    {713, DlgKind::GroupBox, "", 460, 96, 121, 26, 0},
    {714, DlgKind::GroupBox, "", 460, 122, 121, 26, 0},
    {715, DlgKind::Static, "噪声门进入电平", 462, 22, 116, 8, 0},
    {716, DlgKind::Static, "噪声门退出电平", 462, 48, 116, 8, 0},
    {717, DlgKind::Static, "噪声门保持时间", 462, 74, 116, 8, 0},
    {718, DlgKind::Static, "噪声门启动时间", 462, 100, 116, 8, 0},
    {719, DlgKind::Static, "噪声门释放时间", 462, 126, 116, 8, 0},
    {720, DlgKind::TrackBar, "", 462, 31, 116, 12, TBS_NOTICKS},
    {721, DlgKind::TrackBar, "", 462, 57, 116, 12, TBS_NOTICKS},
    {722, DlgKind::TrackBar, "", 462, 83, 116, 12, TBS_NOTICKS},
    {723, DlgKind::TrackBar, "", 462, 109, 116, 12, TBS_NOTICKS},
    {724, DlgKind::TrackBar, "", 462, 135, 116, 12, TBS_NOTICKS},
    {725, DlgKind::PushButton, "等响:关", 565, 167, 75, 14, 0},
    {726, DlgKind::PushButton, "低音增强:关", 642, 167, 75, 14, 0},
    {746, DlgKind::Static, "虚拟低音开关:", 586, 7, 75, 8, 0},
    {747, DlgKind::PushButton, "关闭", 666, 3, 40, 14, 0},
    {731, DlgKind::GroupBox, "", 585, 122, 121, 26, 0},
    {732, DlgKind::GroupBox, "", 585, 18, 121, 26, 0},
    {733, DlgKind::GroupBox, "", 585, 44, 121, 26, 0},
    {734, DlgKind::GroupBox, "", 585, 70, 121, 26, 0},
    {735, DlgKind::GroupBox, "", 585, 96, 121, 26, 0},
    {736, DlgKind::Static, "虚拟低音开关", 587, 126, 116, 8, 0},
    {737, DlgKind::Static, "虚拟低音低通截止频率", 587, 22, 116, 8, 0},
    {738, DlgKind::Static, "虚拟低音高通频率", 587, 48, 116, 8, 0},
    {739, DlgKind::Static, "虚拟低音强度", 587, 74, 116, 8, 0},
    {740, DlgKind::Static, "虚拟低音增益", 587, 100, 116, 8, 0},
    {741, DlgKind::TrackBar, "", 587, 135, 116, 12, TBS_NOTICKS},
    {742, DlgKind::TrackBar, "", 587, 31, 116, 12, TBS_NOTICKS},
    {743, DlgKind::TrackBar, "", 587, 57, 116, 12, TBS_NOTICKS},
    {744, DlgKind::TrackBar, "", 587, 83, 116, 12, TBS_NOTICKS},
    {745, DlgKind::TrackBar, "", 587, 109, 116, 12, TBS_NOTICKS},
};

// The EQ caption 600 comes first, then the grid generated from MUSIC_STRIP and MUSIC_GRID, then
// the fixed items. This order is the page's tab order.
std::vector<DlgItem> MusicItems()
{
    std::vector<DlgItem> items = {{600, DlgKind::Static, "EQ", 3, 6, 20, 8, 0}};
    AppendEqGrid(items, MUSIC_STRIP, MUSIC_GRID);
    items.insert(items.end(), std::begin(MUSIC_ITEMS), std::end(MUSIC_ITEMS));
    return items;
}

// Template 131, 778 x 212 dialog units.
const std::vector<DlgItem> MUSIC_TEMPLATE_ITEMS = MusicItems();
// Refers to MUSIC_TEMPLATE_ITEMS, which is defined just above in the same file, so that vector is
// already initialised when this line runs.
const DlgTemplate MUSIC_TEMPLATE = {778, 212, "", "Arial", 9, MUSIC_TEMPLATE_ITEMS};

} // namespace

CMusicDlg::CMusicDlg(CAudioData *model)
    : CPageDialog(model, DOUBLE_LABELS)
    , m_strip(Context(), MUSIC_STRIP, &MUSIC_LINK_DOMAIN)
{
    AddEqStrip(m_strip);
    SetHasBackground(true);
    // The dynamics section adds its rows to the same m_rows collection that the virtual-bass rows
    // join below.
    m_dynamics = CDynamicsSection::ForInput(Context(), &MUSIC_LINK_DOMAIN, MUSIC_DYNAMICS, m_rows);

    // Virtual bass: model-wide values, never copied. Set up in this order: 742..745, then 741.
    static const SSliderRow VBASS_ROWS[] = {
        {.sliderId = 742,
         .labelId = 737,
         .minimum = 20,
         .maximum = 300,
         .initial = 20,
         .caption = &VBASS_LOW_PASS_CAPTION,
         .format = [](int v) { return FormatWithUnit(v, "Hz"); },
         .get = [](CAudioData &d, int) { return d.GetVBassLowPassFreq(); },
         .set = [](CAudioData &d, int, int v) { d.SetVBassLowPassFreq(v); }},
        {.sliderId = 743,
         .labelId = 738,
         .minimum = 20,
         .maximum = 300,
         .initial = 20,
         .caption = &VBASS_HIGH_PASS_CAPTION,
         .format = [](int v) { return FormatWithUnit(v, "Hz"); },
         .get = [](CAudioData &d, int) { return d.GetVBassHighPassFreq(); },
         .set = [](CAudioData &d, int, int v) { d.SetVBassHighPassFreq(v); }},
        {.sliderId = 744,
         .labelId = 739,
         .minimum = 0,
         .maximum = 200,
         .initial = 0,
         .caption = &VBASS_INTENSITY_CAPTION,
         .format = FormatPercent,
         .get = [](CAudioData &d, int) { return d.GetVBassIntensity(); },
         .set = [](CAudioData &d, int, int v) { d.SetVBassIntensity(v); }},
        {.sliderId = 745,
         .labelId = 740,
         .minimum = -72,
         .maximum = 18,
         .initial = -72,
         .caption = &VBASS_PREGAIN_CAPTION,
         .format = [](int v) { return FormatWithUnit(v, "dB"); },
         .get = [](CAudioData &d, int) { return d.GetVBassPreGain(); },
         .set = [](CAudioData &d, int, int v) { d.SetVBassPreGain(v); }},
        {.sliderId = IDC_VBASS_SWITCH_SLIDER,
         .labelId = IDC_VBASS_SWITCH_LABEL,
         .minimum = 0,
         .maximum = 1,
         .initial = 0,
         .caption = &VBASS_SWITCH_CAPTION,
         .format = [](int v) { return v != 0 ? QStringLiteral("ON") : QStringLiteral("OFF"); },
         .get = [](CAudioData &d, int) { return d.GetVBassSwitch(); },
         .set = [](CAudioData &d, int, int v) { d.SetVBassSwitch(v); }},
    };
    // m_vbassRows keeps the rows in VBASS_ROWS order. Indices 0..3 are the value rows 742..745 and
    // index 4 is the switch slider 741. LoadChannel relies on this order when it loads only the
    // first four.
    for (std::size_t i = 0; i < std::size(VBASS_ROWS); ++i)
        m_vbassRows[i] = &m_rows.Add(VBASS_ROWS[i], Context());

    // The button writes the same model value as the hidden slider 741, and both read
    // GetVBassSwitch.
    m_vbassSwitch.id = IDC_VBASS_SWITCH;
    m_vbassSwitch.get = [this] { return m_pAudioData->GetVBassSwitch(); };
    m_vbassSwitch.set = [this](int v) { m_pAudioData->SetVBassSwitch(v); };
    // Loudness and bass enhance are model-wide on/off switches. Each one's caption alternates
    // between its on text and its off text.
    m_loudness.id = IDC_LOUDNESS;
    m_loudness.get = [this] { return m_pAudioData->GetLoudness(); };
    m_loudness.set = [this](int v) { m_pAudioData->SetLoudness(v); };
    m_loudness.onText = &LOUDNESS_ON_TEXT;
    m_loudness.offText = &LOUDNESS_OFF_TEXT;
    m_bassEnhance.id = IDC_BASS_ENHANCE;
    m_bassEnhance.get = [this] { return m_pAudioData->GetBassEnhance(); };
    m_bassEnhance.set = [this](int v) { m_pAudioData->SetBassEnhance(v); };
    m_bassEnhance.onText = &BASS_ENHANCE_ON_TEXT;
    m_bassEnhance.offText = &BASS_ENHANCE_OFF_TEXT;
}

const DlgTemplate &CMusicDlg::Template() const
{
    return MUSIC_TEMPLATE;
}

bool CMusicDlg::OnInitDialog()
{
    // The page starts bound to music left, and LoadChannel may rebind it later.
    m_channel = IN_CH_MUSIC_L;
    m_pChannel = m_pAudioData->GetInData(IN_CH_MUSIC_L);
    m_strip.SetUp();
    m_dynamics.SetUp();
    SetUpSwitch(this, IDC_LOUDNESS);
    SetUpSwitch(this, IDC_BASS_ENHANCE);
    // Source 0 (AUX) is checked as the starting state until SetInputSource reports the processor's
    // source.
    if (auto *aux = qobject_cast<QAbstractButton *>(GetDlgItem(this, IDC_SOURCE_FIRST)))
        aux->setChecked(true);
    // Radios 7..9 stay in the template so the id arithmetic holds, but they are hidden here.
    for (int id : HIDDEN_SOURCES) {
        if (QWidget *radio = GetDlgItem(this, id))
            radio->hide();
    }
    // Each virtual-bass row, including the switch slider 741, is set up and applied with false
    // before the switch button is set up.
    for (const SBoundSliderRow *row : m_vbassRows) {
        SetUpSliderRow(*row);
        ApplySliderRow(*row, false);
    }
    SetUpSwitch(this, IDC_VBASS_SWITCH);
    return true;
}

void CMusicDlg::LoadChannel(int channel)
{
    m_channel = channel;
    m_pChannel = m_pAudioData->GetInData(channel);
    m_strip.Load(channel);
    ShowRowCaptions(601);
    SetDlgItemText(this, IDC_SOURCE_GROUP, LangString(MUSIC_INPUT_CAPTION));
    m_dynamics.Load();
    // ShowLoudnessSwitches ends by hiding both buttons, so they are never visible after a load,
    // though their look and enables still follow the model.
    ShowLoudnessSwitches();
    ShowVBassControls();
    // The switch row is hidden on every load. ShowVBassControls never touches these three ids, so
    // the order of these two steps doesn't matter.
    for (int id : {IDC_VBASS_SWITCH_FRAME, IDC_VBASS_SWITCH_LABEL, IDC_VBASS_SWITCH_SLIDER}) {
        if (QWidget *control = GetDlgItem(this, id))
            control->hide();
    }
    // The hidden switch slider (741) is not loaded.
    for (std::size_t i = 0; i < 4; ++i)
        LoadSliderRow(*m_vbassRows[i]);
    // The button's look follows the model's switch value on every load.
    ShowSwitch(this, m_vbassSwitch, m_pAudioData->GetVBassSwitch());
}

void CMusicDlg::ShowLoudnessSwitches()
{
    const int loudness = m_pAudioData->GetLoudness();
    const int bassEnhance = m_pAudioData->GetBassEnhance();
    // 255 (the processor has no such feature) keeps the switch's look as it is.
    if (loudness == 0 || loudness == 1)
        ShowSwitch(this, m_loudness, loudness);
    if (bassEnhance == 0 || bassEnhance == 1)
        ShowSwitch(this, m_bassEnhance, bassEnhance);
    // Each button is enabled only while the other feature reads 0, so at most one feature can be
    // switched on from the page. With loudness 1 and bass enhance 0, loudness stays enabled and
    // bass enhance is disabled. A 255 reading on one side disables the other side's button.
    if (QWidget *button = GetDlgItem(this, IDC_LOUDNESS)) {
        button->setEnabled(bassEnhance == 0);
        button->hide();
    }
    if (QWidget *button = GetDlgItem(this, IDC_BASS_ENHANCE)) {
        button->setEnabled(loudness == 0);
        button->hide();
    }
}

void CMusicDlg::ShowVBassControls()
{
    // While the device is disconnected, the controls keep whatever visibility they already had.
    if (g_connected == 0)
        return;
    // A nonzero flag in the scene image shows the caption, the switch button and the four value
    // rows (frames, labels and sliders); a zero flag hides them all.
    const int answered = ReadLinkShared(g_sceneImage.header.vbass_flag);
    const int ids[] = {IDC_VBASS_CAPTION,
                       IDC_VBASS_SWITCH,
                       732,
                       733,
                       734,
                       735,
                       737,
                       738,
                       739,
                       740,
                       742,
                       743,
                       744,
                       745};
    for (int id : ids) {
        if (QWidget *control = GetDlgItem(this, id))
            control->setVisible(answered != 0);
    }
}

void CMusicDlg::SetInputSource(int source)
{
    if (source < 0 || source >= SOURCE_COUNT)
        return;
    // The radio id is 683 + source; for example, source 4 (USBAUDIO) maps to id 687.
    if (auto *radio = qobject_cast<QAbstractButton *>(GetDlgItem(this, IDC_SOURCE_FIRST + source)))
        radio->setChecked(true);
}

void CMusicDlg::SelectSource(int source)
{
    // Writes the model only, with no range check; OnCommand passes only 0..9.
    m_pAudioData->SetMusicSource(source);
}

void CMusicDlg::EnableLoudnessSwitches(int loudness, int bassEnhance)
{
    // Unlike ShowLoudnessSwitches, any value other than 0 or 1 on either side leaves both enables
    // as they are.
    const bool known = (loudness == 0 || loudness == 1) && (bassEnhance == 0 || bassEnhance == 1);
    if (!known)
        return;
    if (QWidget *button = GetDlgItem(this, IDC_LOUDNESS))
        button->setEnabled(bassEnhance == 0);
    if (QWidget *button = GetDlgItem(this, IDC_BASS_ENHANCE))
        button->setEnabled(loudness == 0);
}

void CMusicDlg::OnBnClickedLoudness()
{
    // ClickSwitch returns loudness after the click, and bass enhance is read fresh from the model.
    // So turning loudness on (1) while bass enhance is 0 disables the bass-enhance button.
    const int loudness = ClickSwitch(this, m_loudness);
    EnableLoudnessSwitches(loudness, m_pAudioData->GetBassEnhance());
}

void CMusicDlg::OnBnClickedBassEnhance()
{
    // Mirror of the loudness click: the new bass-enhance value decides whether the loudness button
    // is enabled.
    const int bassEnhance = ClickSwitch(this, m_bassEnhance);
    EnableLoudnessSwitches(m_pAudioData->GetLoudness(), bassEnhance);
}

void CMusicDlg::OnCommand(int id, unsigned code)
{
    // Only button clicks are handled here; every other notification code is ignored.
    if (code != BN_CLICKED)
        return;
    // The strip (band buttons and paging) and the dynamics section (its two switches) come first,
    // and each returns true when the id is its own.
    if (m_strip.OnCommand(id) || m_dynamics.OnCommand(id))
        return;
    // Ids 683..692 map to sources 0..9, the hidden radios included.
    if (id >= IDC_SOURCE_FIRST && id < IDC_SOURCE_FIRST + SOURCE_COUNT) {
        SelectSource(id - IDC_SOURCE_FIRST);
        return;
    }
    switch (id) {
    case IDC_LOUDNESS:
        OnBnClickedLoudness();
        break;
    case IDC_BASS_ENHANCE:
        OnBnClickedBassEnhance();
        break;
    case IDC_VBASS_SWITCH:
        OnBnClickedVBassSwitch();
        break;
    default:
        break;
    }
}
