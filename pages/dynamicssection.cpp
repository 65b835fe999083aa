#include "pages/dynamicssection.h"

#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "pages/linkdomain.h"
#include "platform/dialogtemplate.h"

namespace {

QString FormatRatio(int position)
{
    return position == 1 ? QStringLiteral("OFF") : QString::number(position) + QLatin1String(":1");
}

template <class TChannel> TChannel *ChannelAt(CAudioData *model, int index);
template <> CAudioInData *ChannelAt<CAudioInData>(CAudioData *model, int index)
{
    return model->GetInData(index);
}
template <> CAudioOutData *ChannelAt<CAudioOutData>(CAudioData *model, int index)
{
    return model->GetOutData(index);
}

// One parameter of a section: range, start, text, caption and the model accessors.
template <class TChannel> struct SParam
{
    int minimum;
    int maximum;
    int initial;
    QString (*format)(int);
    int (TChannel::*get)() const;
    std::function<void(TChannel *, int)> set;
};

QString FormatDb(int v)
{
    return FormatWithUnit(v, "db");
}
QString FormatMs(int v)
{
    return FormatWithUnit(v, "ms");
}

template <class TChannel> std::array<SParam<TChannel>, 5> CompParams()
{
    return {{
        {-96, 0, 0, FormatDb, &TChannel::GetCompThreshold,
         [](TChannel *c, int v) { c->SetCompThreshold(v); }},
        // The output channel's setter takes the ratio as a double; the int converts.
        {1, 100, 2, FormatRatio, &TChannel::GetCompRatio,
         [](TChannel *c, int v) { c->SetCompRatio(v); }},
        {0, 30, 0, FormatNumber, &TChannel::GetCompKnee,
         [](TChannel *c, int v) { c->SetCompKnee(v); }},
        {1, 3000, 119, FormatMs, &TChannel::GetCompAttack,
         [](TChannel *c, int v) { c->SetCompAttack(v); }},
        {1, 5000, 140, FormatMs, &TChannel::GetCompRelease,
         [](TChannel *c, int v) { c->SetCompRelease(v); }},
    }};
}

std::array<SParam<CAudioInData>, 5> GateParams()
{
    return {{
        {-80, 0, -80, FormatDb, &CAudioInData::GetGateStartLevel,
         [](CAudioInData *c, int v) { c->SetGateStartLevel(v); }},
        {-80, 0, -80, FormatDb, &CAudioInData::GetGateEndLevel,
         [](CAudioInData *c, int v) { c->SetGateEndLevel(v); }},
        {0, 5000, 100, FormatMs, &CAudioInData::GetGateHold,
         [](CAudioInData *c, int v) { c->SetGateHold(v); }},
        {0, 100, 11, FormatMs, &CAudioInData::GetGateAttack,
         [](CAudioInData *c, int v) { c->SetGateAttack(v); }},
        {0, 100, 20, FormatMs, &CAudioInData::GetGateRelease,
         [](CAudioInData *c, int v) { c->SetGateRelease(v); }},
    }};
}

// A copy of one value from the page's channel to each linked partner, through the partner's
// setter; both channel objects are fetched anew at each copy.
template <class TChannel>
std::function<void()> LinkCopy(CAudioData *model, std::function<int()> channel,
                               const SLinkDomain *link, int (TChannel::*get)() const,
                               std::function<void(TChannel *, int)> set)
{
    if (link == nullptr)
        return {};
    return [model, channel, link, get, set] {
        const int own = channel();
        link->ForEachPartner(own, [&](int partner) {
            set(ChannelAt<TChannel>(model, partner), (ChannelAt<TChannel>(model, own)->*get)());
        });
    };
}

template <class TChannel>
const SSliderRow *AddRow(CSliderRowTable &rows, CAudioData *model, std::function<int()> channel,
                         const SLinkDomain *link, const SParam<TChannel> &param, int sliderId,
                         int labelId, const LangText &caption)
{
    SSliderRow row;
    row.sliderId = sliderId;
    row.labelId = labelId;
    row.minimum = param.minimum;
    row.maximum = param.maximum;
    row.initial = param.initial;
    row.caption = &caption;
    row.format = param.format;
    row.get = [model, channel, get = param.get] {
        return (ChannelAt<TChannel>(model, channel())->*get)();
    };
    row.set = [model, channel, set = param.set](int v) {
        set(ChannelAt<TChannel>(model, channel()), v);
    };
    row.link = LinkCopy<TChannel>(model, channel, link, param.get, param.set);
    row.policy = LinkPolicy::Always;
    return &rows.Add(std::move(row));
}

template <class TChannel>
SSwitch MakeSwitch(int id, CAudioData *model, std::function<int()> channel, const SLinkDomain *link,
                   int (TChannel::*get)() const, std::function<void(TChannel *, int)> set)
{
    SSwitch sw;
    sw.id = id;
    sw.get = [model, channel, get] { return (ChannelAt<TChannel>(model, channel())->*get)(); };
    sw.set = [model, channel, set](int v) { set(ChannelAt<TChannel>(model, channel()), v); };
    sw.link = LinkCopy<TChannel>(model, channel, link, get, set);
    return sw;
}

} // namespace

template <class TChannel>
CDynamicsSection CDynamicsSection::Build(const SPageContext &context, const SLinkDomain *link,
                                         const SDynamicsIds &ids, CSliderRowTable &rows,
                                         bool withGate)
{
    CAudioData *model = context.model;
    const std::function<int()> &channel = context.channel;
    CDynamicsSection section;
    section.m_page = context.page;
    section.m_ids = ids;
    const auto comp = CompParams<TChannel>();
    for (std::size_t i = 0; i < comp.size(); ++i)
        section.m_comp[i] =
            AddRow<TChannel>(rows, model, channel, link, comp[i], ids.compSliders[i],
                             ids.compLabels[i], COMP_CAPTIONS[i]);
    section.m_compSwitch =
        MakeSwitch<TChannel>(ids.compSwitch, model, channel, link, &TChannel::GetCompOn,
                             [](TChannel *c, int v) { c->SetCompOn(v); });
    if constexpr (std::is_same_v<TChannel, CAudioInData>) {
        if (withGate) {
            const auto gate = GateParams();
            for (std::size_t i = 0; i < gate.size(); ++i)
                section.m_gate[i] =
                    AddRow<CAudioInData>(rows, model, channel, link, gate[i], ids.gateSliders[i],
                                         ids.gateLabels[i], GATE_CAPTIONS[i]);
            section.m_gateSwitch = MakeSwitch<CAudioInData>(
                ids.gateSwitch, model, channel, link, &CAudioInData::GetGateOn,
                [](CAudioInData *c, int v) { c->SetGateOn(v); });
        }
    }
    return section;
}

CDynamicsSection CDynamicsSection::ForInput(const SPageContext &context, const SLinkDomain *link,
                                            const SDynamicsIds &ids, CSliderRowTable &rows)
{
    return Build<CAudioInData>(context, link, ids, rows, ids.gateSwitch != 0);
}

CDynamicsSection CDynamicsSection::ForOutput(const SPageContext &context, const SLinkDomain *link,
                                             const SDynamicsIds &ids, CSliderRowTable &rows)
{
    SDynamicsIds compOnly = ids;
    compOnly.gateSwitch = 0;
    return Build<CAudioOutData>(context, link, compOnly, rows, false);
}

void CDynamicsSection::SetUp() const
{
    for (const SSliderRow *row : m_comp) {
        SetUpSliderRow(m_page, *row);
        ApplySliderRow(m_page, *row, false);
    }
    if (HasGate()) {
        for (const SSliderRow *row : m_gate) {
            SetUpSliderRow(m_page, *row);
            ApplySliderRow(m_page, *row, false);
        }
    }
    SetUpSwitch(m_page, m_ids.compSwitch);
    if (HasGate())
        SetUpSwitch(m_page, m_ids.gateSwitch);
}

void CDynamicsSection::Load() const
{
    for (const SSliderRow *row : m_comp)
        LoadSliderRow(m_page, *row);
    if (HasGate()) {
        for (const SSliderRow *row : m_gate)
            LoadSliderRow(m_page, *row);
    }
    ShowSwitch(m_page, m_compSwitch, m_compSwitch.get());
    if (HasGate())
        ShowSwitch(m_page, m_gateSwitch, m_gateSwitch.get());
    SetDlgItemText(m_page, m_ids.compCaption, LangString(COMP_SWITCH_CAPTION));
    if (HasGate())
        SetDlgItemText(m_page, m_ids.gateCaption, LangString(GATE_SWITCH_CAPTION));
}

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
