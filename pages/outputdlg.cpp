/*
 * Builds and runs the main-output and sub-output pages. OutputItems turns an SOutLayout into the
 * control list of a dialog template, and each of the three templates comes from one layout.
 * COutputDlg hands its controls to shared components: the EQ strip, the level block, the limiter,
 * the routing rows and the crossovers. Each component reads the page's current channel through
 * Context(), so m_channel must be set before any component loads or applies a value. On the main
 * outputs, choosing an entry in the link combo records a group in g_outLinkGroup. If the other
 * main output already holds that group, its settings are copied into this output, shown on the
 * page, set again and sent.
 */
#include "pages/outputdlg.h"

#include "model/audiodata.h"
#include "model/audiooutdata.h"
#include "model/channeltab.h"
#include "model/filter.h"
#include "pages/linkdomain.h"
#include "pages/pageglobals.h"
#include "pages/pagetexts.h"
#include "platform/logging.h"
#include "platform/notify.h"
#include "platform/textfit.h"

#include <QComboBox>
#include <QLabel>

#include <vector>

namespace {

constexpr int IDC_CHANNEL_NAME = 695;
constexpr int IDC_LINK_CAPTION = 731;
constexpr int IDC_LINK_COMBO = 732;

// The close button and the limiter switch caption come first, then the five limiter sliders
// (684..688) and their labels (679..683), the same ids that the limiter loop in OutputItems
// creates.
const SDynamicsIds OUT_DYNAMICS = {673, 740, {684, 685, 686, 687, 688}, {679, 680, 681, 682, 683}};

// CreatePageControl builds each static listed here as a DoubleLabel. This list includes the level,
// limiter and routing labels, and CRoutingRows::ShowLock only greys labels that are DoubleLabels.
constexpr int DOUBLE_LABELS[] = {690, 693, 698, 679, 680, 681, 682, 683,
                                 734, 737, 704, 707, 710, 713, 716, 724};

// Where the blocks of an output template sit, in dialog units; the templates differ only here.
struct SOutLayout
{
    const SEqStripConfig *strip;
    int pagingX; // 0: no PREV/NEXT
    int levelY;
    int limiterY;
    int xoverY;
    int linkX; // 0: no link caption and combo
};

// One x position for each EQ column of the grid and one for each column label.
constexpr int COLUMN_X[] = {25, 53, 81, 109, 138, 166};
constexpr int LABEL_X[] = {30, 60, 88, 116, 144, 172};

const SEqGridLayout OUT_GRID = {
    .columnX = COLUMN_X,
    .labelX = LABEL_X,
};

// Builds the whole control list of one output page. Only the strip, the paging buttons, the y
// offsets of three blocks and the link position come from the layout; the rest is fixed.
std::vector<DlgItem> OutputItems(const SOutLayout &l)
{
    std::vector<DlgItem> items = {{600, DlgKind::Static, "EQ", 3, 6, 20, 8, 0}};
    AppendEqGrid(items, *l.strip, OUT_GRID);
    if (l.pagingX != 0) {
        // These ids match prevId and nextId of MAIN_OUT_STRIP, so the strip finds its paging
        // buttons.
        items.push_back({671, DlgKind::PushButton, "PREV", l.pagingX, 7, 23, 16, BS_BITMAP});
        items.push_back({672, DlgKind::PushButton, "NEXT", l.pagingX, 33, 23, 16, BS_BITMAP});
    }

    // Level block: a framed labelled slider per value, the output's name with the mute button.
    auto labelledRow = [&](int group, int label, int slider, int x, int y, int height,
                           const char *text, unsigned sliderStyle) {
        items.push_back({group, DlgKind::GroupBox, "", x, y, 121, height, 0});
        items.push_back({label, DlgKind::Static, text, x + 2, y + 4, 116, 8, 0});
        items.push_back({slider, DlgKind::TrackBar, "", x + 2, y + 13, 116, 10, sliderStyle});
    };
    // The level block stacks at fixed offsets from levelY. With levelY 15, phase is at 15, volume
    // at 40, the name at 70, mute at 80 and delay at 94. The 25-unit frames abut.
    labelledRow(689, 690, 691, 222, l.levelY, 25, "相位", TBS_NOTICKS);
    labelledRow(692, 693, 694, 222, l.levelY + 25, 25, "音量", 0);
    // The output's name, on one line however long.
    items.push_back({IDC_CHANNEL_NAME, DlgKind::Static, "左通道：", 224, l.levelY + 55, 116, 8,
                     SS_CENTERIMAGE});
    items.push_back({696, DlgKind::PushButton, "静音", 224, l.levelY + 65, 40, 12, 0});
    labelledRow(697, 698, 699, 222, l.levelY + 79, 25, "延时", TBS_NOTICKS);
    // Only the main outputs get a link combo. On the sub output, the lookups in OnInitDialog and
    // FillLinkCombo find nothing and do nothing.
    if (l.linkX != 0) {
        items.push_back({IDC_LINK_CAPTION, DlgKind::Static, "通道联调:", l.linkX, 124, 60, 8, 0});
        items.push_back({IDC_LINK_COMBO, DlgKind::ComboBox, "", l.linkX, 133, 80, 60,
                         CBS_DROPDOWNLIST | WS_TABSTOP});
    }

    items.push_back({673, DlgKind::PushButton, "关闭", 429, 3, 40, 14, 0});
    items.push_back({740, DlgKind::Static, "压限开关:", 350, 7, 75, 8, 0});
    static const char *const LIMITER[] = {"压限启动电平", "压限比例", "压限软拐点", "压限启动时间",
                                          "压限释放时间"};
    // The limiter rows are 26 units apart. With limiterY 15, they sit at 15, 41, 67, 93 and 119.
    for (int i = 0; i < 5; ++i)
        labelledRow(674 + i, 679 + i, 684 + i, 348, l.limiterY + 26 * i, 26, LIMITER[i],
                    TBS_NOTICKS);

    static constexpr int ROUTE_GROUPS[] = {733, 736, 703, 706, 709, 712};
    static const char *const ROUTES[] = {"路由话筒1",  "路由话筒2",  "路由效果左",
                                         "路由效果右", "路由音乐左", "路由音乐右"};
    // The routing rows ignore the layout: they sit at y 15 + 22*i, from 15 down to 125. Their ids
    // come from OUT_ROUTING_IDS so that CRoutingRows addresses the same controls.
    for (std::size_t i = 0; i < 6; ++i)
        labelledRow(ROUTE_GROUPS[i], OUT_ROUTING_IDS.labels[i], OUT_ROUTING_IDS.sliders[i], 472,
                    15 + 22 * int(i), 22, ROUTES[i], 0);

    // Crossovers: the high-pass half and the low-pass half below it.
    items.push_back({739, DlgKind::PushButton, "高通", 634, 3, 40, 14, 0});
    static const char *const XOVER_TEXTS[2][3] = {{"高通频率", "高通类型", "高通斜率"},
                                                  {"低通频率", "低通类型", "低通斜率"}};
    static constexpr int FRAMES[] = {715, 723};
    // k 0 is the high-pass half and k 1 the low-pass half, 61 units below it. With xoverY 17, the
    // frames start at 17 and 78.
    for (int k = 0; k < 2; ++k) {
        const SXoverIds &ids = XOVER_IDS[k];
        const int y = l.xoverY + 61 * k;
        items.push_back({FRAMES[k], DlgKind::GroupBox, "", 596, y, 125, 60, 0});
        items.push_back({ids.label, DlgKind::Static, XOVER_TEXTS[k][0], 600, y + 5, 116, 8, 0});
        items.push_back({ids.slider, DlgKind::TrackBar, "", 600, y + 15, 77, 12, TBS_NOTICKS});
        items.push_back({ids.edit, DlgKind::Edit, "", 680, y + 15, 37, 12,
                         ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP});
        items.push_back(
            {ids.familyCaption, DlgKind::Static, XOVER_TEXTS[k][1], 600, y + 36, 45, 8, 0});
        items.push_back({ids.familyCombo, DlgKind::ComboBox, "", 647, y + 34, 70, 60,
                         CBS_DROPDOWNLIST | WS_TABSTOP});
        items.push_back(
            {ids.slopeCaption, DlgKind::Static, XOVER_TEXTS[k][2], 600, y + 51, 45, 8, 0});
        items.push_back({ids.slopeCombo, DlgKind::ComboBox, "", 647, y + 49, 70, 60,
                         CBS_DROPDOWNLIST | WS_TABSTOP});
    }
    return items;
}

// The two main layouts differ by a unit or two. The sub layout has zeros for paging and link, so
// it gets neither.
const std::vector<DlgItem> MAIN_OUT1_ITEMS = OutputItems({&MAIN_OUT_STRIP, 196, 15, 15, 15, 224});
const std::vector<DlgItem> MAIN_OUT2_ITEMS = OutputItems({&MAIN_OUT_STRIP, 197, 17, 17, 17, 222});
const std::vector<DlgItem> BASS_OUT_ITEMS = OutputItems({&BASS_OUT_STRIP, 0, 18, 18, 18, 0});

} // namespace

// All three templates share one size in dialog units and the same font; only their item lists
// differ.
const DlgTemplate MAIN_OUT1_TEMPLATE = {756, 212, "", "Arial", 9, MAIN_OUT1_ITEMS};
const DlgTemplate MAIN_OUT2_TEMPLATE = {756, 212, "", "Arial", 9, MAIN_OUT2_ITEMS};
const DlgTemplate BASS_OUT_TEMPLATE = {756, 212, "", "Arial", 9, BASS_OUT_ITEMS};

// Ten PEQ bands but six columns, so this strip names the PREV/NEXT ids that the main layouts
// create.
const SEqStripConfig MAIN_OUT_STRIP = {
    .firstId = 605,
    .idStride = 6,
    .templateColumns = 6,
    .shownColumns = 6,
    .bandCount = 10, // PEQ bands
    .prevId = 671,
    .nextId = 672,
    .graphMode = EQ_OWNER_OUTPUT,
    .graphTarget = EqGraphTarget::OutputChannel,
    .bandLabels = BandLabels::ByPage,
    .boxHeight = 20,
};

// Five bands in five columns with no paging ids, which matches the zero pagingX of the sub layout.
const SEqStripConfig BASS_OUT_STRIP = {
    .firstId = 605,
    .idStride = 6,
    .templateColumns = 5,
    .shownColumns = 5,
    .bandCount = 5,
    .graphMode = EQ_OWNER_OUTPUT,
    .graphTarget = EqGraphTarget::OutputChannel,
    .bandLabels = BandLabels::Never,
    .boxHeight = 20,
};

// The components take Context(), whose channel is read from m_channel at each call, so setting
// m_channel after they are built is enough. The level block gets the output's channel as its
// g_outputDbMode entry.
COutputDlg::COutputDlg(CAudioData *model, const SOutputPageRow &row)
    : CPageDialog(model, DOUBLE_LABELS)
    , m_row(row)
    , m_strip(Context(), *row.strip, row.link)
    , m_dynamics(CDynamicsSection::ForOutput(Context(), row.link, OUT_DYNAMICS, m_rows))
    , m_level(Context(), row.link, row.tab, row.channel, OUT_LEVEL_IDS, m_rows)
    , m_routing(Context(), row.link, LinkPolicy::Always, OUT_ROUTING_IDS, m_rows)
    , m_crossover(Context(), row.link)
{
    // The strip and crossover are registered before Create, so the control factory makes the
    // crossover's own controls and the scroll routing reaches both.
    AddEqStrip(m_strip);
    AddCrossover(m_crossover);
    m_channel = row.channel;
}

bool COutputDlg::OnInitDialog()
{
    // The channel and model pointer are set before any SetUp, because the components read the
    // model through the channel.
    m_channel = m_row.channel;
    m_pChannel = m_pAudioData->GetOutData(m_channel);
    m_strip.SetUp();
    m_level.SetUp();
    m_dynamics.SetUp();
    m_routing.SetUp();
    m_crossover.SetUp();
    // These placeholder entries last only until the first load: FillLinkCombo replaces them with
    // the channel names.
    if (auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_LINK_COMBO))) {
        combo->clear();
        combo->addItems({QStringLiteral("OUT1"), QStringLiteral("OUT2")});
        combo->setCurrentIndex(m_row.linkSelection);
    }
    return true;
}

void COutputDlg::LoadChannel(int channel)
{
    // This comes first, because every component below reads the channel through the context.
    m_channel = channel;
    m_pChannel = m_pAudioData->GetOutData(channel);
    m_strip.Load(channel);
    ShowRowCaptions(601);
    SetDlgItemText(this, 696, LangString(MUTE_TEXT));
    ShowOutputName();
    m_crossover.LoadCaptions();
    m_level.Load();
    m_dynamics.Load();
    m_routing.Load();
    m_crossover.Load();
    SetDlgItemText(this, IDC_LINK_CAPTION, LangString(OUT_LINK_CAPTION));
    FillLinkCombo();
    // This runs after m_level.Load, so under the delay lock it overrides the delay position that
    // the load has just set.
    m_level.ApplyDelayLock();
}

void COutputDlg::ShowOutputName()
{
    auto *label = qobject_cast<QLabel *>(GetDlgItem(this, IDC_CHANNEL_NAME));
    if (label == nullptr)
        return;
    // FitLine returns a font and text that fit the label's content rectangle on one line, and both
    // are applied.
    const SFittedLine line =
        FitLine(font(), {{}, ChannelName(m_row.tab), {}}, label->contentsRect().size());
    label->setFont(line.font);
    label->setText(line.text);
}

void COutputDlg::FillLinkCombo()
{
    auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_LINK_COMBO));
    if (combo == nullptr)
        return;
    combo->clear();
    combo->addItem(ChannelName(TAB_MAIN_OUT1));
    combo->addItem(ChannelName(TAB_MAIN_OUT2));
    // The combo index is this output's recorded group, so groups are the item indices 0 and 1.
    combo->setCurrentIndex(g_outLinkGroup[m_channel]);
}

void COutputDlg::OnCommand(int id, unsigned code)
{
    // Each handler returns whether it owned the id, so the first one that claims an id stops the
    // chain.
    if (m_strip.OnCommand(id) || m_dynamics.OnCommand(id) || m_crossover.OnCommand(id, code))
        return;
    // The mute toggles only on a click notification, not on any other code from the same id.
    if (code == BN_CLICKED && m_level.OnCommand(id))
        return;
    if (id == IDC_LINK_COMBO && code == CBN_SELCHANGE)
        OnCbnSelchangeLink();
}

void COutputDlg::OnCbnSelchangeLink()
{
    auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_LINK_COMBO));
    // The chosen index is passed as the group, together with the page's current channel.
    const int selected = combo->currentIndex();
    ApplyLinkGroup(selected, m_channel);
    qCDebug(lcPages, "Link Sel:%d", selected);
}

void COutputDlg::SelectLinkEntry(int index)
{
    if (auto *combo = qobject_cast<QComboBox *>(GetDlgItem(this, IDC_LINK_COMBO)))
        combo->setCurrentIndex(index);
}

void COutputDlg::SetLinkGroup(int slot, int group)
{
    // This only records the group; it touches no control and copies nothing.
    g_outLinkGroup[slot] = group;
}

void COutputDlg::ApplyLinkGroup(int group, int output)
{
    if (group == output)
        SetLinkGroup(output, group);
    // This scans the two main outputs. Reaching the page's own output only records the group. The
    // first other output already in the same group becomes the source. If you pick the index the
    // other output holds, its settings are taken over; if no other output holds it, the group is
    // just recorded.
    for (int i = OUT_CH_MAIN_L; i <= OUT_CH_MAIN_R; ++i) {
        if (i == output) {
            SetLinkGroup(output, group);
            continue;
        }
        if (g_outLinkGroup[i] != group)
            continue;
        const CAudioOutData *source = m_pAudioData->GetOutData(i);
        CAudioOutData *target = m_pAudioData->GetOutData(output);
        // The copy is followed by UpdateCurve, so the target's response matches the copied values
        // before the page shows them.
        target->CopySettingsFrom(source);
        target->UpdateCurve();
        SetLinkGroup(output, group);

        // The page shows the copy; the refreshes copy the shown values back into the
        // source, which marks them changed there.
        m_strip.ShowBandPage(m_strip.m_page);
        for (const SBoundSliderRow *row : {&m_level.PhaseRow(), &m_level.VolumeRow()})
            LoadSliderRow(*row);
        // The mute face is taken from the target, which now holds the source's mute state.
        ShowSwitch(this, m_level.Mute(), target->GetMute());
        m_dynamics.Load();
        m_routing.Load();
        m_crossover.ReloadSections();
        // This follows the refreshes, so its setters and flag clears are the last writes to the
        // target before the send.
        ReapplyLinked(target, source);
        // The copied delay is shown under the delay lock and waits for the change scan.
        m_level.ApplyDelayLock();

        // The whole output is sent as one message only while connected. Otherwise the values stay
        // in the model.
        if (g_connected == 1)
            SendMessage(AfxGetMainWnd(), WM_SEND_OUTPUT_CHANNEL, 0, output);
        // Only the first matching source is used.
        return;
    }
}

void COutputDlg::ReapplyLinked(CAudioOutData *target, const CAudioOutData *source)
{
    ReapplyEq(target, target->GetBandCount() - 2);
    target->SetPhase(source->GetPhase());
    target->SetVolume(source->GetVolume());
    target->SetMute(source->GetMute());
    // The changed flags are cleared because the batch sent after the link already carries these
    // values.
    target->SetPhaseChanged(0);
    target->SetVolumeChanged(0);
    target->SetMuteChanged(0);
    ReapplyCompressor(target, source);
    target->SetRouteMic1(source->GetRouteMic1());
    target->SetRouteMic2(source->GetRouteMic2());
    target->SetRouteEffectL(source->GetRouteEffectL());
    target->SetRouteEffectR(source->GetRouteEffectR());
    target->SetRouteMusicL(source->GetRouteMusicL());
    target->SetRouteMusicR(source->GetRouteMusicR());
    target->SetRouteMic1Changed(0);
    target->SetRouteMic2Changed(0);
    target->SetRouteEffectLChanged(0);
    target->SetRouteEffectRChanged(0);
    target->SetRouteMusicLChanged(0);
    target->SetRouteMusicRChanged(0);
    // Each section is set from its own values, which CopySettingsFrom already brought over, and
    // then its flags are cleared.
    for (CFilter *section : {target->GetCrossoverHp(), target->GetCrossoverLp()}) {
        section->SetXoverFamily(section->GetXoverFamily());
        section->SetXoverFreq(section->GetXoverFreq());
        section->SetXoverSlope(section->GetXoverSlope());
        section->SetXoverEnable(section->GetXoverEnable());
        section->SetXoverFamilyChanged(0);
        section->SetXoverFreqChanged(0);
        section->SetXoverSlopeChanged(0);
        section->SetXoverEnableChanged(0);
    }
    // The delay is set last and its flag is left alone, so the change scan still sends it.
    target->SetDelay(source->GetDelay());
}
