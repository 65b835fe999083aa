/*
 * Builds and runs the microphone page shared by both microphone inputs. One template holds an EQ
 * strip, a compressor and gate section, feedback-control and link combos and two volume sliders;
 * the twin row supplies the channel, the link combo's first selection, whether the
 * feedback-control combo shows, and the object name. The constructor ties the strip, the dynamics
 * section and the slider rows to MIC_LINK_DOMAIN, OnInitDialog sets their controls up, and
 * LoadChannel fills them from the channel's model values. Choosing a link group writes
 * g_micLinkGroup; when both microphones then share a group, this page's microphone takes the
 * other's settings, shows them and rewrites them through its setters.
 */
#include "pages/micdlg.h"

#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/channeltab.h"
#include "model/filter.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "pages/linkdomain.h"
#include "pages/pageglobals.h"
#include "pages/pagetexts.h"
#include "platform/logging.h"
#include "platform/notify.h"

#include <QComboBox>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Ids after the EQ grid's last control (670), matching the items of MIC_ITEMS.
constexpr int IDC_FBC_CAPTION = 703;
constexpr int IDC_FBC_MODE = 704;
constexpr int IDC_LINK_CAPTION = 707;
constexpr int IDC_LINK_GROUP = 708;
constexpr int IDC_EFFECT_VOLUME_LABEL = 710;
constexpr int IDC_EFFECT_VOLUME = 711;
constexpr int IDC_DIRECT_VOLUME_LABEL = 713;
constexpr int IDC_DIRECT_VOLUME = 714;
// Items of the feedback-control combo; FbcItemOfCode yields only 0..3.
constexpr int FBC_MODE_COUNT = 4;

// With firstId 605 and stride 6, control k of column c is 605 + 6k + c: the gain boxes are
// 611..616 and the high-shelf buttons 665..670, so the grid ends just before the dynamics ids at
// 671. Six shown columns over fifteen bands make three band pages, the last holding bands 13-15.
const SEqStripConfig MIC_STRIP = {
    .firstId = 605,
    .idStride = 6,
    .templateColumns = 6,
    .shownColumns = 6,
    .bandCount = 15, // bands: pages 1-6, 7-12, 13-15
    .prevId = 705,
    .nextId = 706,
    .graphMode = EQ_OWNER_INPUT,
    .graphTarget = EqGraphTarget::InputChannel,
    .bandLabels = BandLabels::ByPage,
    .boxHeight = 20, // the boxes are 20 px high
};

// Dynamics ids as laid out in MIC_ITEMS: the compressor's switch 671 and caption 715, its five
// sliders and five labels, then the gate's switch 687, caption 716, sliders and labels.
const SDynamicsIds MIC_DYNAMICS = {
    671, 715, {682, 683, 684, 685, 686}, {677, 678, 679, 680, 681},
    687, 716, {698, 699, 700, 701, 702}, {693, 694, 695, 696, 697},
};

// The five compressor labels, the five gate labels and the two volume labels, handed to the page
// base.
constexpr int DOUBLE_LABELS[] = {677,
                                 678,
                                 679,
                                 680,
                                 681,
                                 693,
                                 694,
                                 695,
                                 696,
                                 697,
                                 IDC_EFFECT_VOLUME_LABEL,
                                 IDC_DIRECT_VOLUME_LABEL};

// Column left edges in dialog units; each band-number label sits 5 units right of its column's
// boxes.
constexpr int COLUMN_X[] = {26, 54, 82, 110, 139, 167};
constexpr int LABEL_X[] = {31, 59, 87, 115, 144, 172};

// Row captions take two lines where a language needs them ("Biên độ", "Độ nhọn").
const SEqGridLayout MIC_GRID = {
    .columnX = COLUMN_X,
    .labelX = LABEL_X,
    .spins = {{{.y = 160, .text = "Spin1"},
               {.y = 160, .dx = 12, .text = "Spin1"},
               {.y = 176, .text = "Spin2"}}},
};

// The items after the EQ grid of templates 132 and 133, in tab order.
const DlgItem MIC_ITEMS[] = {
    {671, DlgKind::PushButton, "关闭", 321, 3, 40, 14, 0},
    {672, DlgKind::GroupBox, "", 240, 18, 121, 26, 0},
    {673, DlgKind::GroupBox, "", 240, 44, 121, 26, 0},
    {674, DlgKind::GroupBox, "", 240, 70, 121, 26, 0},
    {675, DlgKind::GroupBox, "", 240, 96, 121, 26, 0},
    {676, DlgKind::GroupBox, "", 240, 122, 121, 26, 0},
    {677, DlgKind::Static, "压限启动电平", 242, 22, 116, 8, 0},
    {678, DlgKind::Static, "压限比例", 242, 48, 116, 8, 0},
    {679, DlgKind::Static, "压限软拐点", 242, 74, 116, 8, 0},
    {680, DlgKind::Static, "压限启动时间", 242, 100, 116, 8, 0},
    {681, DlgKind::Static, "压限释放时间", 242, 126, 116, 8, 0},
    {682, DlgKind::TrackBar, "", 242, 31, 116, 12, TBS_NOTICKS},
    {683, DlgKind::TrackBar, "", 242, 57, 116, 12, TBS_NOTICKS},
    {684, DlgKind::TrackBar, "", 242, 83, 116, 12, TBS_NOTICKS},
    {685, DlgKind::TrackBar, "", 242, 109, 116, 12, TBS_NOTICKS},
    {686, DlgKind::TrackBar, "", 242, 135, 116, 12, TBS_NOTICKS},
    {687, DlgKind::PushButton, "关闭", 452, 3, 40, 14, 0},
    {688, DlgKind::GroupBox, "", 371, 18, 121, 26, 0},
    {689, DlgKind::GroupBox, "", 371, 44, 121, 26, 0},
    {690, DlgKind::GroupBox, "", 371, 70, 121, 26, 0},
    {691, DlgKind::GroupBox, "", 371, 96, 121, 26, 0},
    {692, DlgKind::GroupBox, "", 371, 122, 121, 26, 0},
    {693, DlgKind::Static, "噪声门进入电平", 373, 22, 116, 8, 0},
    {694, DlgKind::Static, "噪声门退出电平", 373, 48, 116, 8, 0},
    {695, DlgKind::Static, "噪声门保持时间", 373, 74, 116, 8, 0},
    {696, DlgKind::Static, "噪声门启动时间", 373, 100, 116, 8, 0},
    {697, DlgKind::Static, "噪声门释放时间", 373, 126, 116, 8, 0},
    {698, DlgKind::TrackBar, "", 373, 31, 116, 12, TBS_NOTICKS},
    {699, DlgKind::TrackBar, "", 373, 57, 116, 12, TBS_NOTICKS},
    {700, DlgKind::TrackBar, "", 373, 83, 116, 12, TBS_NOTICKS},
    {701, DlgKind::TrackBar, "", 373, 109, 116, 12, TBS_NOTICKS},
    {702, DlgKind::TrackBar, "", 373, 135, 116, 12, TBS_NOTICKS},
    {703, DlgKind::Static, "反馈抑制:", 501, 6, 100, 8, 0},
    {704, DlgKind::ComboBox, "", 501, 20, 100, 60, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP},
    {705, DlgKind::PushButton, "PREV", 205, 7, 23, 16, BS_BITMAP},
    {706, DlgKind::PushButton, "NEXT", 205, 33, 23, 16, BS_BITMAP},
    {707, DlgKind::Static, "通道联调:", 501, 40, 100, 8, 0},
    {708, DlgKind::ComboBox, "", 501, 54, 100, 60, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP},
    {709, DlgKind::GroupBox, "", 501, 73, 117, 26, 0},
    {710, DlgKind::Static, "麦克风效果音量", 503, 77, 113, 8, 0},
    {711, DlgKind::TrackBar, "", 503, 86, 113, 12, TBS_NOTICKS},
    {712, DlgKind::GroupBox, "", 501, 101, 117, 26, 0},
    {713, DlgKind::Static, "麦克风直达声音量", 503, 105, 113, 8, 0},
    {714, DlgKind::TrackBar, "", 503, 114, 113, 12, TBS_NOTICKS},
    {715, DlgKind::Static, "压限开关:", 240, 7, 78, 8, 0},
    {716, DlgKind::Static, "噪声门开关:", 371, 7, 78, 8, 0},
};

// Tab order: the "EQ" caption 600, then the grid (row captions 601..604, columns 605..670), then
// ids 671..716 from MIC_ITEMS.
std::vector<DlgItem> MicItems()
{
    std::vector<DlgItem> items = {{600, DlgKind::Static, "EQ", 3, 6, 20, 8, 0}};
    AppendEqGrid(items, MIC_STRIP, MIC_GRID);
    items.insert(items.end(), std::begin(MIC_ITEMS), std::end(MIC_ITEMS));
    return items;
}

// Templates 132 and 133, 667 x 212 dialog units; the two differ only in their id.
const std::vector<DlgItem> MIC_TEMPLATE_ITEMS = MicItems();
// Empty title and the Arial 9 font; both microphone pages return this one template from
// Template().
const DlgTemplate MIC_TEMPLATE = {667, 212, "", "Arial", 9, MIC_TEMPLATE_ITEMS};

/// The combo item that a feedback-control frequency code of the scene header stands for: a
/// code of either family selects its mode, any other code "off".
int FbcItemOfCode(int code)
{
    // Several codes lead to one item: 140, 40 and 30 all give item 2, while 0 or any unlisted code
    // gives item 0.
    switch (code) {
    case 170:
    case 70:
        return 1;
    case 140:
    case 40:
    case 30:
        return 2;
    case 110:
    case 10:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// The strip gets MIC_LINK_DOMAIN and no onEdit callback.
CMicDlg::CMicDlg(CAudioData *model, const SMicTwin &twin)
    : CPageDialog(model, DOUBLE_LABELS)
    , m_twin(twin)
    , m_strip(Context(), MIC_STRIP, &MIC_LINK_DOMAIN)
{
    // Registers the strip with the page base; its controls are set up only in OnInitDialog.
    AddEqStrip(m_strip);
    // The twin row's name tells apart the two pages built from this class.
    setObjectName(QLatin1String(twin.name));
    // The dynamics section adds its rows to m_rows ahead of the two volume rows below.
    m_dynamics = CDynamicsSection::ForInput(Context(), &MIC_LINK_DOMAIN, MIC_DYNAMICS, m_rows);

    using In = CAudioInData;
    // Both volume sliders have a maximum of 100, read and write the channel through its getter and
    // setter, and copy edits to the linked microphone; the row that Add returns is kept by address
    // for later setup and loads.
    m_effectVolume = &m_rows.Add(
        {
            .sliderId = IDC_EFFECT_VOLUME,
            .labelId = IDC_EFFECT_VOLUME_LABEL,
            .maximum = 100,
            .caption = &MIC_EFFECT_VOLUME_CAPTION,
            .format = FormatNumber,
            .get = GetChannelValue<In, &In::GetEffectVolume>,
            .set = SetChannelValue<In, &In::SetEffectVolume>,
        },
        Context(), &MIC_LINK_DOMAIN);
    m_directVolume = &m_rows.Add(
        {
            .sliderId = IDC_DIRECT_VOLUME,
            .labelId = IDC_DIRECT_VOLUME_LABEL,
            .maximum = 100,
            .caption = &MIC_DIRECT_VOLUME_CAPTION,
            .format = FormatNumber,
            .get = GetChannelValue<In, &In::GetDirectVolume>,
            .set = SetChannelValue<In, &In::SetDirectVolume>,
        },
        Context(), &MIC_LINK_DOMAIN);
}

const DlgTemplate &CMicDlg::Template() const
{
    return MIC_TEMPLATE;
}

// Sets the controls up; their values are filled by LoadChannel.
bool CMicDlg::OnInitDialog()
{
    // The channel comes from the twin row, so the setup below already sees this page's microphone.
    m_channel = m_twin.channel;
    m_pChannel = m_pAudioData->GetInData(m_channel);
    m_strip.SetUp();
    m_dynamics.SetUp();
    // Fills only the four mode items; the selection from the scene header is applied in
    // LoadChannel.
    FillFbcCombo();
    if (auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_LINK_GROUP))) {
        combo->clear();
        combo->insertItem(0, QStringLiteral("MIC1"));
        combo->insertItem(1, QStringLiteral("MIC2"));
        // The twin row's first selection; LoadChannel rebuilds the items with channel names and
        // selects the group array's entry.
        combo->setCurrentIndex(m_twin.linkSelection);
    }
    for (const SBoundSliderRow *row : {m_effectVolume, m_directVolume}) {
        SetUpSliderRow(*row);
        ApplySliderRow(*row, false);
    }
    // Starts the strip on band page 0, bands 1-6.
    m_strip.m_page = 0;
    // A page whose twin row clears showFbc hides the feedback-control caption and combo; the mode
    // itself is set on the whole model.
    if (!m_twin.showFbc) {
        for (int id : {IDC_FBC_CAPTION, IDC_FBC_MODE}) {
            if (QWidget *control = GetDlgItem(this, id))
                control->hide();
        }
    }
    return true;
}

// channel must be IN_CH_MIC1 or the channel after it, since the link combo indexes g_micLinkGroup
// by channel - IN_CH_MIC1.
void CMicDlg::LoadChannel(int channel)
{
    m_channel = channel;
    m_pChannel = m_pAudioData->GetInData(channel);
    // The channel is the strip's graph-select argument; Load also shows band page 0.
    m_strip.Load(channel);
    // 601 is the first of the four row-caption ids placed before label 605.
    ShowRowCaptions(601);
    m_dynamics.Load();

    // The refill brings the items into the current language and resets the selection to 0, so the
    // header's mode has to be applied after it.
    FillFbcCombo();
    // The reader thread writes the header when the processor reports its feedback control.
    SetFbcSelection(FbcItemOfCode(ReadLinkShared(g_sceneImage.header.ffs_fc)));
    SetDlgItemText(this, IDC_FBC_CAPTION, LangString(FBC_CAPTION));
    SetDlgItemText(this, IDC_LINK_CAPTION, LangString(MIC_LINK_CAPTION));

    if (auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_LINK_GROUP))) {
        combo->clear();
        combo->insertItem(0, ChannelName(TAB_MIC1));
        combo->insertItem(1, ChannelName(TAB_MIC2));
        // Shows this microphone's group: entry 0 for IN_CH_MIC1, entry 1 for the next channel.
        combo->setCurrentIndex(g_micLinkGroup[channel - IN_CH_MIC1]);
    }
    LoadSliderRow(*m_effectVolume);
    LoadSliderRow(*m_directVolume);
}

// Items go in at indexes 0..3, and that index is what SetFbcMode receives and FbcItemOfCode
// returns.
void CMicDlg::FillFbcCombo()
{
    auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_FBC_MODE));
    if (combo == nullptr)
        return;
    combo->clear();
    for (int mode = 0; mode < FBC_MODE_COUNT; ++mode)
        combo->insertItem(mode, LangString(FBC_MODE_ITEMS[mode]));
    combo->setCurrentIndex(0);
}

// Moves only the combo's shown entry; the group array changes only through SetLinkGroup.
void CMicDlg::SelectLinkEntry(int index)
{
    if (auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_LINK_GROUP)))
        combo->setCurrentIndex(index);
}

// slot is the microphone's index (0 or 1), not its channel; MIC_LINK_DOMAIN reads this array at
// each copy, so the new group governs the very next edit.
void CMicDlg::SetLinkGroup(int slot, int group)
{
    g_micLinkGroup[slot] = group;
}

void CMicDlg::SetFbcSelection(int item)
{
    if (auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_FBC_MODE)))
        combo->setCurrentIndex(item);
}

// The combo index goes straight to the model as the feedback-control mode.
void CMicDlg::OnCbnSelchangeFbcMode()
{
    if (auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_FBC_MODE)))
        m_pAudioData->SetFbcMode(combo->currentIndex());
}

// The chosen index becomes this microphone's group, in slot 0 for IN_CH_MIC1 and 1 for the other.
void CMicDlg::OnCbnSelchangeLinkGroup()
{
    auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_LINK_GROUP));
    if (combo == nullptr)
        return;
    const int selected = combo->currentIndex();
    ApplyLinkGroup(selected, m_channel - IN_CH_MIC1);
    qCDebug(lcPages, "Link Sel:%d", selected);
}

// Example: with entries {0, 1}, MIC1 choosing 1 gives {1, 1}, so MIC1 takes MIC2's settings;
// choosing 0 leaves {0, 1} and copies nothing.
void CMicDlg::ApplyLinkGroup(int group, int mic)
{
    SetLinkGroup(mic, group);
    const int otherMic = mic == 0 ? 1 : 0;
    // Parting the two only writes the array; neither microphone's values change.
    if (g_micLinkGroup[otherMic] != group)
        return;

    const CAudioInData *other = m_pAudioData->GetInData(otherMic + IN_CH_MIC1);
    CAudioInData *own = m_pAudioData->GetInData(mic + IN_CH_MIC1);
    // own, this page's microphone, takes the other's settings.
    own->CopySettingsFrom(other);
    own->UpdateCurve();

    // The page shows the copy; the refreshes copy the shown values back into the other
    // microphone, which marks them changed there.
    m_strip.ShowBandPage(m_strip.m_page);
    m_dynamics.Load();
    LoadSliderRow(*m_effectVolume);
    LoadSliderRow(*m_directVolume);

    // Rewrites own's values through its setters so the scene image follows, with their change
    // flags lowered.
    ReapplyChannel(own, other);

    // Only while connected: asks the main window to send the input channel, passing the
    // microphone's slot (0 or 1) as the last argument.
    if (g_connected != 0)
        SendMessage(AfxGetMainWnd(), WM_SEND_INPUT_CHANNEL, 0, mic);
}

// The EQ is rewritten from own's already copied values, while the compressor, gate and volumes are
// taken again from other.
void CMicDlg::ReapplyChannel(CAudioInData *own, const CAudioInData *other)
{
    // All fifteen bands: the batch and the change scan send bands 13 to 15 from the image.
    ReapplyEq(own, std::min(own->GetBandCount(), INPUT_EQ_FREQ_COUNT));
    // Compressor values from other through own's setters, flags lowered.
    ReapplyCompressor(own, other);

    // The gate likewise: six values through the setters, then all six flags lowered.
    own->SetGateOn(other->GetGateOn());
    own->SetGateStartLevel(other->GetGateStartLevel());
    own->SetGateEndLevel(other->GetGateEndLevel());
    own->SetGateHold(other->GetGateHold());
    own->SetGateAttack(other->GetGateAttack());
    own->SetGateRelease(other->GetGateRelease());
    own->SetGateOnChanged(0);
    own->SetGateStartLevelChanged(0);
    own->SetGateEndLevelChanged(0);
    own->SetGateHoldChanged(0);
    own->SetGateAttackChanged(0);
    own->SetGateReleaseChanged(0);

    // The input-channel batch carries no volume: their flags stay raised, so the change scan
    // sends the copied volumes.
    own->SetEffectVolume(other->GetEffectVolume());
    own->SetDirectVolume(other->GetDirectVolume());
}

// Selection changes go to the two combo handlers; any other code except BN_CLICKED is ignored.
// Clicks go to the strip first, and only those it does not claim reach the dynamics section.
void CMicDlg::OnCommand(int id, unsigned code)
{
    if (code == CBN_SELCHANGE) {
        if (id == IDC_FBC_MODE)
            OnCbnSelchangeFbcMode();
        else if (id == IDC_LINK_GROUP)
            OnCbnSelchangeLinkGroup();
        return;
    }
    if (code != BN_CLICKED)
        return;
    if (!m_strip.OnCommand(id))
        m_dynamics.OnCommand(id);
}
