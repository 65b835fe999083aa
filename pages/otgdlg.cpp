#include "pages/otgdlg.h"

#include "model/audiodata.h"
#include "model/audiooutdata.h"
#include "pages/linkdomain.h"
#include "pages/pagetexts.h"

#include <vector>

namespace {

constexpr int IDC_VOLUME_SLIDER = 684;
constexpr int IDC_VOLUME_LABEL = 683;

constexpr int DOUBLE_LABELS[] = {683, 686, 689, 692, 695, 698, 701};

std::vector<DlgItem> OtgItems()
{
    static constexpr int COLUMN_X[] = {25, 53, 81, 109, 138, 167, 196};
    static constexpr int LABEL_X[] = {30, 60, 88, 116, 144, 173, 202};
    static const char *const NUMBERS[] = {"1", "2", "3", "4", "5", "6", "7"};
    std::vector<DlgItem> items = {
        {600, DlgKind::Static, "EQ", 3, 6, 20, 8, 0},
        {601, DlgKind::Static, "增益", 1, 20, 25, 14, 0},
        {602, DlgKind::Static, "类型", 1, 87, 25, 14, 0},
        {603, DlgKind::Static, "频率", 1, 116, 25, 14, 0},
        {604, DlgKind::Static, "Q值", 1, 129, 25, 17, 0},
    };
    for (int c = 0; c < 7; ++c)
        items.push_back({605 + c, DlgKind::Static, NUMBERS[c], LABEL_X[c], 6, 16, 8, SS_CENTER});
    auto column = [&](int firstId, DlgKind kind, int y, int cx, int cy, unsigned style) {
        for (int c = 0; c < 7; ++c) {
            const unsigned first = c == 0 && kind == DlgKind::Edit ? ES_AUTOHSCROLL : 0;
            items.push_back({firstId + c, kind, "", COLUMN_X[c], y, cx, cy, style | first});
        }
    };
    column(612, DlgKind::Edit, 20, 26, 12, ES_CENTER);
    column(619, DlgKind::UpDown, 158, 11, 14, 0);
    for (int c = 0; c < 7; ++c)
        items.push_back({626 + c, DlgKind::TrackBar, "", COLUMN_X[c] + 8, 33, 18, 79, TBS_VERT});
    column(633, DlgKind::Edit, 116, 26, 12, ES_CENTER);
    column(640, DlgKind::UpDown, 170, 11, 14, 0);
    column(647, DlgKind::Edit, 133, 26, 12, ES_CENTER);
    column(654, DlgKind::UpDown, 182, 11, 14, 0);
    column(661, DlgKind::Custom, 79, 8, 8, 0);
    column(668, DlgKind::Custom, 88, 8, 8, 0);
    column(675, DlgKind::Custom, 97, 8, 8, 0);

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

COTGDlg::COTGDlg(CAudioData *model)
    : CPageDialog(model, DOUBLE_LABELS)
    , m_strip(Context(), OTG_STRIP, &OTG_LINK_DOMAIN)
    , m_routing(Context(), &OTG_LINK_DOMAIN, LinkPolicy::WhenApplying, OTG_ROUTING_IDS, m_rows)
{
    AddEqStrip(m_strip);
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
    m_strip.OnCommand(id);
}
