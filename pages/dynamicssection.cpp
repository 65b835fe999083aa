/*
 * Assembles the limiter section of input and output pages, and the noise gate of input pages, from
 * five-row slider templates. Build gives each template row its control ids and caption, adds it to
 * the page's shared row table and keeps the addresses of the stored rows. It also binds the on/off
 * switches to the channel's getters and setters, together with the link domain used for partner
 * copies. SetUp runs once at creation and Load on every channel load, and OnCommand routes the
 * switch clicks. The gate exists only on inputs whose ids give a nonzero gate switch.
 */
#include "pages/dynamicssection.h"

#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "pages/linkdomain.h"
#include "platform/dialogtemplate.h"

namespace {

// Position 1 reads OFF, since a 1:1 ratio does not compress; position 4 reads 4:1.
QString FormatRatio(int position)
{
    return position == 1 ? QStringLiteral("OFF") : QString::number(position) + QLatin1String(":1");
}

QString FormatDb(int v)
{
    return FormatWithUnit(v, "db");
}

// The compressor's rows without their ids and captions: threshold, ratio, knee, attack, release.
template <class TChannel> std::array<SSliderRow, 5> CompRows()
{
    // The output channel's ratio setter takes a double; the int converts.
    return {{
        {.minimum = -96,
         .maximum = 0,
         .initial = 0,
         .format = FormatDb,
         .get = GetChannelValue<TChannel, &TChannel::GetCompThreshold>,
         .set = SetChannelValue<TChannel, &TChannel::SetCompThreshold>},
        {.minimum = 1,
         .maximum = 100,
         .initial = 2,
         .format = FormatRatio,
         .get = GetChannelValue<TChannel, &TChannel::GetCompRatio>,
         .set = SetChannelValue<TChannel, &TChannel::SetCompRatio>},
        {.minimum = 0,
         .maximum = 30,
         .initial = 0,
         .format = FormatNumber,
         .get = GetChannelValue<TChannel, &TChannel::GetCompKnee>,
         .set = SetChannelValue<TChannel, &TChannel::SetCompKnee>},
        {.minimum = 1,
         .maximum = 3000,
         .initial = 119,
         .format = FormatMs,
         .get = GetChannelValue<TChannel, &TChannel::GetCompAttack>,
         .set = SetChannelValue<TChannel, &TChannel::SetCompAttack>},
        {.minimum = 1,
         .maximum = 5000,
         .initial = 140,
         .format = FormatMs,
         .get = GetChannelValue<TChannel, &TChannel::GetCompRelease>,
         .set = SetChannelValue<TChannel, &TChannel::SetCompRelease>},
    }};
}

// The noise gate's rows without their ids and captions: start level, end level, hold, attack,
// release.
std::array<SSliderRow, 5> GateRows()
{
    using In = CAudioInData;
    // Row order must match the gate's slider and label id arrays, start level first, because
    // AddRows pairs them by index.
    return {{
        {.minimum = -80,
         .maximum = 0,
         .initial = -80,
         .format = FormatDb,
         .get = GetChannelValue<In, &In::GetGateStartLevel>,
         .set = SetChannelValue<In, &In::SetGateStartLevel>},
        {.minimum = -80,
         .maximum = 0,
         .initial = -80,
         .format = FormatDb,
         .get = GetChannelValue<In, &In::GetGateEndLevel>,
         .set = SetChannelValue<In, &In::SetGateEndLevel>},
        {.minimum = 0,
         .maximum = 5000,
         .initial = 100,
         .format = FormatMs,
         .get = GetChannelValue<In, &In::GetGateHold>,
         .set = SetChannelValue<In, &In::SetGateHold>},
        {.minimum = 0,
         .maximum = 100,
         .initial = 11,
         .format = FormatMs,
         .get = GetChannelValue<In, &In::GetGateAttack>,
         .set = SetChannelValue<In, &In::SetGateAttack>},
        {.minimum = 0,
         .maximum = 100,
         .initial = 20,
         .format = FormatMs,
         .get = GetChannelValue<In, &In::GetGateRelease>,
         .set = SetChannelValue<In, &In::SetGateRelease>},
    }};
}

/// The rows of a section joined to the page's table, with their ids and captions.
void AddRows(std::array<SSliderRow, 5> section, const std::array<int, 5> &sliders,
             const std::array<int, 5> &labels, const LangText *captions,
             const SPageContext &context, const SLinkDomain *link, CSliderRowTable &rows,
             std::array<const SBoundSliderRow *, 5> &added)
{
    // Rows, ids and captions are paired by index, so each array must list its controls in row
    // order. The section is a copy, so the templates themselves never carry ids.
    for (std::size_t i = 0; i < section.size(); ++i) {
        section[i].sliderId = sliders[i];
        section[i].labelId = labels[i];
        // The caption is kept by address into the caption array, not copied.
        section[i].caption = &captions[i];
        // Keeps the address of the row stored in the table, which Add returns, not of the local
        // copy.
        added[i] = &rows.Add(section[i], context, link);
    }
}

} // namespace

// One template serves both channel types. The gate code is compiled only for input channels, so
// the output model needs no gate accessors.
template <class TChannel>
CDynamicsSection CDynamicsSection::Build(const SPageContext &context, const SLinkDomain *link,
                                         const SDynamicsIds &ids, CSliderRowTable &rows,
                                         bool withGate)
{
    CDynamicsSection section;
    section.m_page = context.page;
    // HasGate reads this copy's gate switch, so withGate must agree with it, as it does in
    // ForInput and ForOutput.
    section.m_ids = ids;
    AddRows(CompRows<TChannel>(), ids.compSliders, ids.compLabels, COMP_CAPTIONS, context, link,
            rows, section.m_comp);
    section.m_compSwitch = ChannelSwitch<TChannel>(ids.compSwitch, context, link,
                                                   &TChannel::GetCompOn, &TChannel::SetCompOn);
    if constexpr (std::is_same_v<TChannel, CAudioInData>) {
        if (withGate) {
            AddRows(GateRows(), ids.gateSliders, ids.gateLabels, GATE_CAPTIONS, context, link, rows,
                    section.m_gate);
            section.m_gateSwitch = ChannelSwitch<CAudioInData>(
                ids.gateSwitch, context, link, &CAudioInData::GetGateOn, &CAudioInData::SetGateOn);
        }
    }
    return section;
}

CDynamicsSection CDynamicsSection::ForInput(const SPageContext &context, const SLinkDomain *link,
                                            const SDynamicsIds &ids, CSliderRowTable &rows)
{
    // A zero gate switch id means the page has no gate, which keeps withGate and HasGate in step.
    return Build<CAudioInData>(context, link, ids, rows, ids.gateSwitch != 0);
}

CDynamicsSection CDynamicsSection::ForOutput(const SPageContext &context, const SLinkDomain *link,
                                             const SDynamicsIds &ids, CSliderRowTable &rows)
{
    // The gate switch is cleared in the copy so that HasGate is false even when the ids name gate
    // controls.
    SDynamicsIds compOnly = ids;
    compOnly.gateSwitch = 0;
    return Build<CAudioOutData>(context, link, compOnly, rows, false);
}

// Each row gets its range and initial position, and its routine then runs without applying. The
// switches are set up after all rows.
void CDynamicsSection::SetUp() const
{
    for (const SBoundSliderRow *row : m_comp) {
        SetUpSliderRow(*row);
        ApplySliderRow(*row, false);
    }
    if (HasGate()) {
        for (const SBoundSliderRow *row : m_gate) {
            SetUpSliderRow(*row);
            ApplySliderRow(*row, false);
        }
    }
    SetUpSwitch(m_page, m_ids.compSwitch);
    if (HasGate())
        SetUpSwitch(m_page, m_ids.gateSwitch);
}

// Rows come from the model first, then each switch face from its getter, then the captions in the
// current language; gate parts appear only when HasGate is true.
void CDynamicsSection::Load() const
{
    for (const SBoundSliderRow *row : m_comp)
        LoadSliderRow(*row);
    if (HasGate()) {
        for (const SBoundSliderRow *row : m_gate)
            LoadSliderRow(*row);
    }
    ShowSwitch(m_page, m_compSwitch, m_compSwitch.get());
    if (HasGate())
        ShowSwitch(m_page, m_gateSwitch, m_gateSwitch.get());
    SetDlgItemText(m_page, m_ids.compCaption, LangString(COMP_SWITCH_CAPTION));
    if (HasGate())
        SetDlgItemText(m_page, m_ids.gateCaption, LangString(GATE_SWITCH_CAPTION));
}

// The gate switch is matched only when the page has a gate, so a gate id of 0 never matches a
// command.
bool CDynamicsSection::OnCommand(int id) const
{
    if (id == m_ids.compSwitch) {
        OnBnClickedCompSwitch();
        return true;
    }
    if (HasGate() && id == m_ids.gateSwitch) {
        OnBnClickedGateSwitch();
        return true;
    }
    return false;
}
