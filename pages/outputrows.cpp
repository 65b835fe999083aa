#include "pages/outputrows.h"

#include "controls/doublelabel.h"
#include "link/command.h"
#include "model/audiodata.h"
#include "model/audiooutdata.h"
#include "model/channeltab.h"
#include "model/sharedglobals.h"
#include "pages/linkdomain.h"
#include "pages/pageglobals.h"
#include "pages/pagetexts.h"
#include "platform/dialogtemplate.h"

#include <QSlider>

namespace {

using Getter = int (CAudioOutData::*)() const;
using Setter = void (CAudioOutData::*)(int);

constexpr COLORREF ROUTE_LOCKED_COLOR = 0xA0A0A0;

// A value of the page's output: read, set, and copied to each linked output through the
// partner's setter; both outputs are fetched anew at each call.
struct SOutValue
{
    CAudioData *model;
    std::function<int()> channel;
    const SLinkDomain *link;
    Getter get;
    Setter set;

    std::function<int()> Get() const
    {
        return [m = model, c = channel, g = get] { return (m->GetOutData(c())->*g)(); };
    }
    std::function<void(int)> Set() const
    {
        return [m = model, c = channel, s = set](int v) { (m->GetOutData(c())->*s)(v); };
    }
    std::function<void()> Link() const
    {
        if (link == nullptr)
            return {};
        return [m = model, c = channel, l = link, g = get, s = set] {
            const int own = c();
            l->ForEachPartner(own, [&](int partner) {
                (m->GetOutData(partner)->*s)((m->GetOutData(own)->*g)());
            });
        };
    }
};

struct SRoute
{
    Getter get;
    Setter set;
    int tab;
    const LangText *side; // nullptr for the mono sources
};
const SRoute ROUTES[6] = {
    {&CAudioOutData::GetRouteMic1, &CAudioOutData::SetRouteMic1, TAB_MIC1, nullptr},
    {&CAudioOutData::GetRouteMic2, &CAudioOutData::SetRouteMic2, TAB_MIC2, nullptr},
    {&CAudioOutData::GetRouteEffectL, &CAudioOutData::SetRouteEffectL, TAB_EFFECT,
     &ROUTE_LEFT_WORD},
    {&CAudioOutData::GetRouteEffectR, &CAudioOutData::SetRouteEffectR, TAB_EFFECT,
     &ROUTE_RIGHT_WORD},
    {&CAudioOutData::GetRouteMusicL, &CAudioOutData::SetRouteMusicL, TAB_MUSIC, &ROUTE_LEFT_WORD},
    {&CAudioOutData::GetRouteMusicR, &CAudioOutData::SetRouteMusicR, TAB_MUSIC, &ROUTE_RIGHT_WORD},
};
constexpr int ROUTE_DEFAULTS[6] = {100, 100, 100, 0, 100, 0};

QSlider *SliderAt(QWidget *page, int id)
{
    return qobject_cast<QSlider *>(GetDlgItem(page, id));
}

} // namespace

QString RouteCaption(int row)
{
    const SRoute &route = ROUTES[row];
    QString caption = LangString(ROUTE_WORD);
    caption += ChannelName(route.tab);
    if (route.side != nullptr)
        caption += LangString(*route.side);
    caption += QLatin1Char(':');
    return caption;
}

CRoutingRows::CRoutingRows(const SPageContext &context, const SLinkDomain *link, LinkPolicy policy,
                           const SRoutingIds &ids, CSliderRowTable &rows)
    : m_page(context.page)
    , m_ids(ids)
{
    for (int i = 0; i < 6; ++i) {
        const SOutValue value{context.model, context.channel, link, ROUTES[i].get, ROUTES[i].set};
        SSliderRow row;
        row.sliderId = ids.sliders[std::size_t(i)];
        row.labelId = ids.labels[std::size_t(i)];
        row.minimum = 0;
        row.maximum = 100;
        row.initial = ROUTE_DEFAULTS[i];
        row.tickFrequency = 5;
        row.captionBuilder = [i] { return RouteCaption(i); };
        row.format = [](int v) { return FormatWithUnit(v, "%"); };
        row.get = value.Get();
        row.set = value.Set();
        row.link = value.Link();
        row.policy = policy;
        m_rows[std::size_t(i)] = &rows.Add(std::move(row));
    }
}

void CRoutingRows::SetUp() const
{
    for (const SSliderRow *row : m_rows)
        SetUpSliderRow(m_page, *row);
    if (g_routeLock == 1)
        ShowLock(true);
}

void CRoutingRows::Load() const
{
    for (const SSliderRow *row : m_rows)
        LoadSliderRow(m_page, *row);
    ShowLock(g_routeLock == 1);
}

void CRoutingRows::Reload() const
{
    Load();
}

void CRoutingRows::ShowLock(bool locked) const
{
    for (int i = 0; i < 6; ++i) {
        if (auto *label =
                qobject_cast<DoubleLabel *>(GetDlgItem(m_page, m_ids.labels[std::size_t(i)]))) {
            label->setEnabled(!locked);
            label->SetTextColor(locked ? ROUTE_LOCKED_COLOR : 0);
        }
        if (QWidget *slider = GetDlgItem(m_page, m_ids.sliders[std::size_t(i)]))
            slider->setEnabled(!locked);
    }
}

QString FormatOutputVolume(int position, bool dbMode)
{
    if (!dbMode)
        return FormatWithUnit(position, "%");
    return QString::number((position - 900) * 0.1, 'f', 1) + QStringLiteral("dB");
}

CLevelBlock::CLevelBlock(const SPageContext &context, const SLinkDomain *link, int tab,
                         int dbModeEntry, const SLevelIds &ids, CSliderRowTable &rows)
    : m_page(context.page)
    , m_dbModeEntry(dbModeEntry)
    , m_ids(ids)
{
    auto add = [&](int sliderId, int labelId, int maximum, int initial, Getter get, Setter set) {
        const SOutValue value{context.model, context.channel, link, get, set};
        SSliderRow row;
        row.sliderId = sliderId;
        row.labelId = labelId;
        row.maximum = maximum;
        row.initial = initial;
        row.get = value.Get();
        row.set = value.Set();
        row.link = value.Link();
        row.policy = LinkPolicy::Always;
        return row;
    };

    SSliderRow phase = add(ids.phaseSlider, ids.phaseLabel, 1, 0, &CAudioOutData::GetPhase,
                           &CAudioOutData::SetPhase);
    phase.caption = &PHASE_CAPTION;
    phase.format = [](int v) { return FormatNumber(v * 180); };
    m_phase = &rows.Add(std::move(phase));

    SSliderRow volume = add(ids.volumeSlider, ids.volumeLabel, 100, 100, &CAudioOutData::GetVolume,
                            &CAudioOutData::SetVolume);
    volume.tickFrequency = 5;
    volume.captionBuilder = [this, tab] {
        return ChannelName(tab) + LangString(DbMode() ? GAIN_WORD : VOLUME_WORD);
    };
    volume.format = [this](int v) { return FormatOutputVolume(v, DbMode()); };
    m_volume = &rows.Add(std::move(volume));

    SSliderRow delay = add(ids.delaySlider, ids.delayLabel, 300, 0, &CAudioOutData::GetDelay,
                           &CAudioOutData::SetDelay);
    delay.caption = &DELAY_CAPTION;
    delay.format = [](int v) { return QString::number(v * 0.1, 'f', 1) + QStringLiteral("ms"); };
    m_delay = &rows.Add(std::move(delay));

    const SOutValue mute{context.model, context.channel, link, &CAudioOutData::GetMute,
                         &CAudioOutData::SetMute};
    m_mute.id = ids.muteButton;
    m_mute.get = mute.Get();
    m_mute.set = mute.Set();
    m_mute.link = mute.Link();
    m_mute.onText = nullptr; // the caption is the mute word in either state
    m_mute.offText = nullptr;
}

bool CLevelBlock::DbMode() const
{
    // The reader thread sets the form when the processor reports it.
    return ReadLinkShared(g_outputDbMode[m_dbModeEntry]) != 0;
}

void CLevelBlock::SetUp() const
{
    for (const SSliderRow *row : {m_phase, m_volume, m_delay}) {
        SetUpSliderRow(m_page, *row);
        ApplySliderRow(m_page, *row, false);
    }
    // Until the first load the button shows the muted face.
    SetUpSwitch(m_page, m_ids.muteButton, SWITCH_FACE_ON);
}

void CLevelBlock::Load() const
{
    if (QSlider *volume = SliderAt(m_page, m_ids.volumeSlider)) {
        volume->setRange(0, DbMode() ? 1000 : 100);
        volume->setTickInterval(DbMode() ? 10 : 5);
    }
    LoadSliderRow(m_page, *m_phase);
    LoadSliderRow(m_page, *m_volume);
    ShowSwitch(m_page, m_mute, m_mute.get());
    LoadSliderRow(m_page, *m_delay);
}

void CLevelBlock::ApplyDelayLock() const
{
    QSlider *delay = SliderAt(m_page, m_ids.delaySlider);
    if (delay == nullptr)
        return;
    const bool locked = g_delayLock == 1;
    delay->setEnabled(!locked);
    delay->setValue(locked ? 0 : m_delay->get());
    ApplySliderRow(m_page, *m_delay, false);
}

bool CLevelBlock::OnCommand(int id) const
{
    if (id != m_ids.muteButton || id == 0)
        return false;
    ClickSwitch(m_page, m_mute);
    return true;
}
