/*
 * Builds and drives the OTG output page: seven EQ bands on a single band page, six routing rows,
 * and a volume row that is always hidden. The template is generated once at static initialisation
 * from the shared EQ grid followed by the routing and volume items. The page binds OTG left at
 * creation and rebinds on each LoadChannel, which reloads the strip, the volume row and the
 * routing rows. Only the strip receives commands.
 */
#include "pages/otgdlg.h"

#include "model/audiodata.h"
#include "model/audiooutdata.h"
#include "pages/linkdomain.h"
#include "pages/pagetexts.h"

#include <vector>

// Its strip: seven bands on one band page, no paging, no link.
const SEqStripConfig OTG_STRIP = {
    .firstId = 605,
    .idStride = 7,
    .templateColumns = 7,
    .shownColumns = 7,
    .bandCount = 7,
    .graphMode = EQ_OWNER_OUTPUT,
    .graphTarget = EqGraphTarget::OutputChannel,
    .bandLabels = BandLabels::Fixed,
    .boxHeight = 20,
};

namespace {

constexpr int IDC_VOLUME_SLIDER = 684;
constexpr int IDC_VOLUME_LABEL = 683;

// The volume caption 683, plus every third id from 686 to 701, which is the id after each routing
// group box.
constexpr int DOUBLE_LABELS[] = {683, 686, 689, 692, 695, 698, 701};

constexpr int COLUMN_X[] = {25, 53, 81, 109, 138, 167, 196};
constexpr int LABEL_X[] = {30, 60, 88, 116, 144, 173, 202};

const SEqGridLayout OTG_GRID = {
    .columnX = COLUMN_X,
    .labelX = LABEL_X,
    .captionY = {20, 87, 116, 129},
};

std::vector<DlgItem> OtgItems()
{
    std::vector<DlgItem> items = {{600, DlgKind::Static, "EQ", 3, 6, 20, 8, 0}};
    AppendEqGrid(items, OTG_STRIP, OTG_GRID);

    // Row i's group box is 685 + 3i at GROUP_Y[i], its label sits at y + 5 and its slider at y +
    // 13. For i = 2, the group is 691 at y 58, the label is at 63 and the slider at 71.
    static constexpr int GROUP_Y[] = {15, 36, 58, 78, 99, 119};
    static const char *const ROUTES[] = {"路由麦克风1",  "路由麦克风2",  "路由效果音左",
                                         "路由效果音右", "路由音乐音左", "路由音乐音右"};
    for (std::size_t i = 0; i < 6; ++i) {
        const int y = GROUP_Y[i];
        items.push_back({685 + 3 * int(i), DlgKind::GroupBox, "", 231, y, 122, 21, 0});
        items.push_back(
            {OTG_ROUTING_IDS.labels[i], DlgKind::Static, ROUTES[i], 232, y + 5, 118, 8, 0});
        items.push_back(
            {OTG_ROUTING_IDS.sliders[i], DlgKind::TrackBar, "", 232, y + 13, 118, 10, TBS_NOTICKS});
    }
    // The volume row, hidden in every state.
    items.push_back({682, DlgKind::GroupBox, "", 357, 12, 123, 28, WS_HIDDEN});
    items.push_back({IDC_VOLUME_LABEL, DlgKind::Static, "OTG音量", 358, 17, 116, 8, WS_HIDDEN});
    items.push_back(
        {IDC_VOLUME_SLIDER, DlgKind::TrackBar, "", 358, 27, 118, 12, TBS_NOTICKS | WS_HIDDEN});
    return items;
}

const std::vector<DlgItem> OTG_ITEMS = OtgItems();
const DlgTemplate OTG_TEMPLATE = {756, 212, "", "Arial", 9, OTG_ITEMS};

} // namespace

// The routing rows and the volume row both link in OTG_LINK_DOMAIN under WhenApplying, and both
// are added to m_rows.
COTGDlg::COTGDlg(CAudioData *model)
    : CPageDialog(model, DOUBLE_LABELS)
    , m_strip(Context(), OTG_STRIP, &OTG_LINK_DOMAIN)
    , m_routing(Context(), &OTG_LINK_DOMAIN, LinkPolicy::WhenApplying, OTG_ROUTING_IDS, m_rows)
{
    AddEqStrip(m_strip);
    // m_channel is set here and again in OnInitDialog, both times to OTG left.
    m_channel = OUT_CH_OTG_L;
    // Percent form only, whatever g_outputDbMode holds; applied only by a move, which the
    // hidden slider never gets.
    m_volume = &m_rows.Add(
        {
            .sliderId = IDC_VOLUME_SLIDER,
            .labelId = IDC_VOLUME_LABEL,
            .maximum = 100,
            .initial = 100,
            .tickFrequency = 5,
            .caption = &OTG_VOLUME_CAPTION,
            .format = FormatPercent,
            .get = GetChannelValue<CAudioOutData, &CAudioOutData::GetVolume>,
            .set = SetChannelValue<CAudioOutData, &CAudioOutData::SetVolume>,
        },
        Context(), &OTG_LINK_DOMAIN, LinkPolicy::WhenApplying);
}

const DlgTemplate &COTGDlg::Template() const
{
    return OTG_TEMPLATE;
}

bool COTGDlg::OnInitDialog()
{
    m_channel = OUT_CH_OTG_L;
    m_pChannel = m_pAudioData->GetOutData(m_channel);
    m_strip.SetUp();
    SetUpSliderRow(*m_volume);
    // The hidden volume row is set up and applied with false before the routing rows are set up.
    ApplySliderRow(*m_volume, false);
    m_routing.SetUp();
    return true;
}

void COTGDlg::LoadChannel(int channel)
{
    m_channel = channel;
    m_pChannel = m_pAudioData->GetOutData(channel);
    m_strip.Load(channel);
    ShowRowCaptions(601);
    LoadSliderRow(*m_volume);
    m_routing.Load();
}

void COTGDlg::OnCommand(int id, unsigned)
{
    // Every command id goes to the strip whatever its notification code, and nothing else on this
    // page takes commands.
    m_strip.OnCommand(id);
}
