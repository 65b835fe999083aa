/*
 * Builds the routing rows and the level block that every output page shares, each as rows in the
 * page's slider-row table. The ROUTES table supplies the accessors and caption parts of each
 * routing row. CRoutingRows adds the six rows, loads them and greys them while routing is locked.
 * CLevelBlock adds phase, volume and delay rows plus a mute switch. Volume switches between
 * percent and dB by a shared mode flag that the reader thread sets, so its range is set again at
 * every load.
 */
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

using Out = CAudioOutData;

// This is the caption colour of locked routing labels; colour 0 is restored when the lock is
// released.
constexpr COLORREF ROUTE_LOCKED_COLOR = 0xA0A0A0;

// One routing source: the model getter and setter for the page's output, the tab whose name the
// caption shows, and the side word of a stereo source.
struct SRoute
{
    int (*get)(CAudioData &, int);
    void (*set)(CAudioData &, int, int);
    int tab;
    const LangText *side; // nullptr for the mono sources
};
const SRoute ROUTES[6] = {
    {GetChannelValue<Out, &Out::GetRouteMic1>, SetChannelValue<Out, &Out::SetRouteMic1>, TAB_MIC1,
     nullptr},
    {GetChannelValue<Out, &Out::GetRouteMic2>, SetChannelValue<Out, &Out::SetRouteMic2>, TAB_MIC2,
     nullptr},
    {GetChannelValue<Out, &Out::GetRouteEffectL>, SetChannelValue<Out, &Out::SetRouteEffectL>,
     TAB_EFFECT, &ROUTE_LEFT_WORD},
    {GetChannelValue<Out, &Out::GetRouteEffectR>, SetChannelValue<Out, &Out::SetRouteEffectR>,
     TAB_EFFECT, &ROUTE_RIGHT_WORD},
    {GetChannelValue<Out, &Out::GetRouteMusicL>, SetChannelValue<Out, &Out::SetRouteMusicL>,
     TAB_MUSIC, &ROUTE_LEFT_WORD},
    {GetChannelValue<Out, &Out::GetRouteMusicR>, SetChannelValue<Out, &Out::SetRouteMusicR>,
     TAB_MUSIC, &ROUTE_RIGHT_WORD},
};
// Starting positions: the mono sources and the left sides start at 100, and the right sides of
// effect and music start at 0.
constexpr int ROUTE_DEFAULTS[6] = {100, 100, 100, 0, 100, 0};

QSlider *SliderAt(QWidget *page, int id)
{
    return qobject_cast<QSlider *>(GetDlgItem(page, id));
}

} // namespace

// Row 3, for example, yields the route word, the effect channel's name and the right word followed
// by a colon. Row 0 has no side word, so only the colon follows the name.
SNamedText RouteCaption(int row)
{
    const SRoute &route = ROUTES[row];
    const QString side = route.side != nullptr ? LangString(*route.side) : QString();
    return {LangString(ROUTE_WORD), ChannelName(route.tab), side + QLatin1Char(':')};
}

CRoutingRows::CRoutingRows(const SPageContext &context, const SLinkDomain *link, LinkPolicy policy,
                           const SRoutingIds &ids, CSliderRowTable &rows)
    : m_page(context.page)
    , m_ids(ids)
{
    // Each caption lambda captures its own row index, so the caption is built anew in the current
    // language whenever the row asks for it.
    for (std::size_t i = 0; i < 6; ++i) {
        m_rows[i] = &rows.Add(
            {
                .sliderId = ids.sliders[i],
                .labelId = ids.labels[i],
                .maximum = 100,
                .initial = ROUTE_DEFAULTS[i],
                .tickFrequency = 5,
                .captionBuilder = [i] { return RouteCaption(int(i)); },
                .format = FormatPercent,
                .get = ROUTES[i].get,
                .set = ROUTES[i].set,
            },
            context, link, policy);
    }
}

// SetUp applies only a set lock. Releasing the lock is left to Load, which always applies the
// current state.
void CRoutingRows::SetUp() const
{
    for (const SBoundSliderRow *row : m_rows)
        SetUpSliderRow(*row);
    if (g_routeLock == 1)
        ShowLock(true);
}

void CRoutingRows::Load() const
{
    for (const SBoundSliderRow *row : m_rows)
        LoadSliderRow(*row);
    ShowLock(g_routeLock == 1);
}

void CRoutingRows::Reload() const
{
    Load();
}

// Labels that are not DoubleLabels are skipped, but their sliders are still enabled or disabled.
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

// In dB mode, position 900 shows "0.0dB", 1000 shows "10.0dB" and 0 shows "-90.0dB".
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
    // With maximum 1 the slider has two positions, which the label shows as 0 and 180.
    m_phase = &rows.Add(
        {
            .sliderId = ids.phaseSlider,
            .labelId = ids.phaseLabel,
            .maximum = 1,
            .caption = &PHASE_CAPTION,
            .format = [](int v) { return FormatNumber(v * 180); },
            .get = GetChannelValue<Out, &Out::GetPhase>,
            .set = SetChannelValue<Out, &Out::SetPhase>,
        },
        context, link);
    // The range of 100 set here holds until Load, which widens it to 1000 in dB mode.
    m_volume = &rows.Add({
                             .sliderId = ids.volumeSlider,
                             .labelId = ids.volumeLabel,
                             .maximum = 100,
                             .initial = 100,
                             .tickFrequency = 5,
                             .captionBuilder =
                                 [this, tab] {
                                     // The mode is read at each caption build, so the word follows
                                     // the processor's form without a rebuild.
                                     const LangText &word = DbMode() ? GAIN_WORD : VOLUME_WORD;
                                     return SNamedText{{}, ChannelName(tab), LangString(word)};
                                 },
                             .format = [this](int v) { return FormatOutputVolume(v, DbMode()); },
                             .get = GetChannelValue<Out, &Out::GetVolume>,
                             .set = SetChannelValue<Out, &Out::SetVolume>,
                         },
                         context, link);
    // Steps of 0.1 ms, so the maximum of 300 shows "30.0ms".
    m_delay = &rows.Add(
        {
            .sliderId = ids.delaySlider,
            .labelId = ids.delayLabel,
            .maximum = 300,
            .caption = &DELAY_CAPTION,
            .format = [](int v) { return QString::number(v * 0.1, 'f', 1) + QStringLiteral("ms"); },
            .get = GetChannelValue<Out, &Out::GetDelay>,
            .set = SetChannelValue<Out, &Out::SetDelay>,
        },
        context, link);
    // Clearing both texts keeps the button's caption the same in either state.
    m_mute = ChannelSwitch<Out>(ids.muteButton, context, link, &Out::GetMute, &Out::SetMute);
    m_mute.onText = nullptr; // the caption is the mute word in either state
    m_mute.offText = nullptr;
}

// The shared flag is read through ReadLinkShared because another thread writes it.
bool CLevelBlock::DbMode() const
{
    // The reader thread sets the form when the processor reports it.
    return ReadLinkShared(g_outputDbMode[m_dbModeEntry]) != 0;
}

void CLevelBlock::SetUp() const
{
    for (const SBoundSliderRow *row : {m_phase, m_volume, m_delay}) {
        SetUpSliderRow(*row);
        ApplySliderRow(*row, false);
    }
    // Until the first load the button shows the muted face.
    SetUpSwitch(m_page, m_ids.muteButton, SWITCH_FACE_ON);
}

void CLevelBlock::Load() const
{
    if (QSlider *volume = SliderAt(m_page, m_ids.volumeSlider)) {
        // The range is set before LoadSliderRow. QSlider clamps a value to its range, so a dB
        // position such as 950 would otherwise stop at 100.
        volume->setRange(0, DbMode() ? 1000 : 100);
        volume->setTickInterval(DbMode() ? 10 : 5);
    }
    LoadSliderRow(*m_phase);
    LoadSliderRow(*m_volume);
    ShowSwitch(m_page, m_mute, m_mute.get());
    LoadSliderRow(*m_delay);
}

void CLevelBlock::ApplyDelayLock() const
{
    QSlider *delay = SliderAt(m_page, m_ids.delaySlider);
    if (delay == nullptr)
        return;
    // Under the lock the slider shows 0 and is disabled. The model's delay is not changed, so
    // releasing the lock shows it again.
    const bool locked = g_delayLock == 1;
    delay->setEnabled(!locked);
    delay->setValue(locked ? 0 : m_delay->Get());
    ApplySliderRow(*m_delay, false);
}

bool CLevelBlock::OnCommand(int id) const
{
    // An id of 0 means the page has no mute button, so it never matches.
    if (id != m_ids.muteButton || id == 0)
        return false;
    ClickSwitch(m_page, m_mute);
    return true;
}
