/*
 * Drives the crossover controls of an output page as two halves that run the same routines and
 * differ only by XoverKind, which selects their control ids, their CFilter section and their graph
 * band. SetUp fills ranges and placeholder items once at creation. Each load runs LoadCaptions and
 * then Load, which copies each section into its controls through Apply without marking the
 * frequency for sending. User input (slider scroll, typed edit, combos, toggle) writes the
 * section, recomputes its response and selects the band on the shared EQ graph. When a link domain
 * was given, the same field is then copied into each partner output's section.
 */
#include "pages/crossovergroup.h"

#include "controls/doublelabel.h"
#include "controls/eqplot.h"
#include "globaldefinelib/freqgrid.h"
#include "model/audiodata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "pages/linkdomain.h"
#include "pages/pageglobals.h"
#include "pages/pagetexts.h"
#include "pages/sliderrow.h"
#include "platform/dialogtemplate.h"
#include "platform/notify.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>

namespace {

// The slider range of both halves and the bounds of a typed value; SetUp starts the high-pass at
// the minimum and the low-pass at the maximum, so the halves begin at opposite ends.
constexpr int XOVER_MIN_HZ = 20;
constexpr int XOVER_MAX_HZ = 20000;

// Family items as the template fills them at creation, before any language is chosen.
constexpr const char *TEMPLATE_FAMILY_ITEMS[] = {"贝塞尔", "巴特沃斯", "宁克"};
// Slope lists: 6 dB steps for Bessel and Butterworth, 12 dB steps for Linkwitz-Riley. Item 0 is
// the disabled section, so item k stands for slope index k - 1 in its own list.
constexpr const char *SLOPES_6DB_STEPS[] = {"OFF", "6db", "12db", "18db", "24db"};
constexpr const char *SLOPES_12DB_STEPS[] = {"OFF", "12db", "24db"};

const SXoverIds &Ids(XoverKind kind)
{
    return XOVER_IDS[int(kind)];
}

// The page control with this id as T, or nullptr when the control is missing or of another type.
template <class T> T *Item(QWidget *page, int id)
{
    return qobject_cast<T *>(GetDlgItem(page, id));
}

// Replaces every item; a missing combo is skipped, so callers need not check it.
void SetItems(QComboBox *combo, std::span<const char *const> items)
{
    if (combo == nullptr)
        return;
    combo->clear();
    for (const char *item : items)
        combo->addItem(QString::fromUtf8(item));
}

// The section's response follows each change; the two kinds recompute alike.
void Recompute(CFilter *section, XoverKind kind)
{
    if (kind == XoverKind::HighPass)
        section->OnHpFreqChanged();
    else
        section->OnLpFreqChanged();
}

// The half's controls that the toggle enables and disables together.
void EnableHalf(QWidget *page, XoverKind kind, bool enable)
{
    // Ids with no control on the page are skipped.
    const SXoverIds &ids = Ids(kind);
    for (int id : {ids.slider, ids.label, ids.edit, ids.familyCombo, ids.slopeCombo,
                   ids.familyCaption, ids.slopeCaption}) {
        if (QWidget *control = GetDlgItem(page, id))
            control->setEnabled(enable);
    }
}

} // namespace

// Reads digits up to the first non-digit. For example, "25000" grows to 2, 25, 250 and 2500, then
// saturates at 20001 and clamps to 20000; "12Hz" gives 12 and clamps up to 20; empty text gives 0
// and so 20.
int ParseTypedXoverFrequency(const QString &text)
{
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = std::min(value * 10 + (c.unicode() - u'0'), XOVER_MAX_HZ + 1);
    }
    return std::clamp(value, XOVER_MIN_HZ, XOVER_MAX_HZ);
}

QWidget *CreateXoverControl(const DlgItem &item, QWidget *parent)
{
    // Only the two frequency edits are replaced. The validator admits digits only and, being
    // parented to the edit, is deleted with it.
    if (item.id != XOVER_IDS[0].edit && item.id != XOVER_IDS[1].edit)
        return nullptr;
    auto *edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setMaxLength(6);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

CCrossoverGroup::CCrossoverGroup(const SPageContext &context, const SLinkDomain *link)
    : m_context(context)
    , m_link(link)
{
}

CAudioOutData *CCrossoverGroup::Channel() const
{
    return m_context.model->GetOutData(m_context.channel());
}

CFilter *CCrossoverGroup::Section(XoverKind kind) const
{
    return kind == XoverKind::HighPass ? Channel()->GetCrossoverHp() : Channel()->GetCrossoverLp();
}

int CCrossoverGroup::Band(XoverKind kind) const
{
    // The crossovers sit on the last two bands of the channel's graph: with 12 bands the high-pass
    // is band 10 and the low-pass band 11, so the two halves never share a band.
    return Channel()->GetBandCount() - (kind == XoverKind::HighPass ? 2 : 1);
}

void CCrossoverGroup::SelectBand(XoverKind kind) const
{
    // Without a graph only the page and the model change.
    if (g_eqPlot != nullptr)
        g_eqPlot->SelectBand(Band(kind));
}

// Creation-time state only. The family items here are the template's and are replaced by
// LoadCaptions, and both slope combos start on the 6 dB list whatever family is loaded later.
void CCrossoverGroup::SetUp()
{
    for (XoverKind kind : {XoverKind::HighPass, XoverKind::LowPass}) {
        const SXoverIds &ids = Ids(kind);
        const int initial = kind == XoverKind::HighPass ? XOVER_MIN_HZ : XOVER_MAX_HZ;
        if (auto *slider = Item<QAbstractSlider>(m_context.page, ids.slider)) {
            slider->setRange(XOVER_MIN_HZ, XOVER_MAX_HZ);
            slider->setValue(initial);
        }
        if (auto *edit = Item<QLineEdit>(m_context.page, ids.edit))
            edit->setText(QString::number(initial));
        SetItems(Item<QComboBox>(m_context.page, ids.familyCombo), TEMPLATE_FAMILY_ITEMS);
        SetItems(Item<QComboBox>(m_context.page, ids.slopeCombo), SLOPES_6DB_STEPS);
        for (int id : {ids.familyCombo, ids.slopeCombo}) {
            if (auto *combo = Item<QComboBox>(m_context.page, id))
                combo->setCurrentIndex(0);
        }
    }
    // The toggle starts on its on face with the high-pass half active, which m_hpActive records.
    SetUpSwitch(m_context.page, IDC_XOVER_TOGGLE, SWITCH_FACE_ON);
    m_hpActive = 1;
}

// Runs before Load, so that LoadHalf selects the section's family by index in the refilled,
// translated list.
void CCrossoverGroup::LoadCaptions()
{
    for (XoverKind kind : {XoverKind::HighPass, XoverKind::LowPass}) {
        const SXoverIds &ids = Ids(kind);
        if (QWidget *caption = GetDlgItem(m_context.page, ids.familyCaption))
            SetWindowText(caption, LangString(XOVER_FAMILY_CAPTION));
        if (QWidget *caption = GetDlgItem(m_context.page, ids.slopeCaption))
            SetWindowText(caption, LangString(XOVER_SLOPE_CAPTION));
        if (auto *combo = Item<QComboBox>(m_context.page, ids.familyCombo)) {
            combo->clear();
            for (const LangText &name : XOVER_FAMILY_NAMES)
                combo->addItem(LangString(name));
        }
    }
}

// The toggle is hidden after every load, so it can be clicked only between SetUp and the first
// load.
void CCrossoverGroup::Load()
{
    ReloadSections();
    if (QWidget *toggle = GetDlgItem(m_context.page, IDC_XOVER_TOGGLE))
        toggle->hide();
}

void CCrossoverGroup::ReloadSections()
{
    LoadHalf(XoverKind::HighPass);
    LoadHalf(XoverKind::LowPass);
}

// The slider is set before Apply because Apply reads the frequency back from it. The slider keeps
// to 20..20000, so a section frequency outside that range returns to the section clamped. The
// slope list is refilled for the family before its item is chosen.
void CCrossoverGroup::LoadHalf(XoverKind kind)
{
    const SXoverIds &ids = Ids(kind);
    CFilter *section = Section(kind);
    if (auto *combo = Item<QComboBox>(m_context.page, ids.familyCombo))
        combo->setCurrentIndex(section->GetXoverFamily());
    if (auto *slider = Item<QAbstractSlider>(m_context.page, ids.slider))
        slider->setValue(section->GetXoverFreq());
    Apply(kind, false);
    if (auto *edit = Item<QLineEdit>(m_context.page, ids.edit))
        edit->setText(QString::number(section->GetXoverFreq()));
    FillSlopeList(kind, section->GetXoverFamily());
    if (auto *combo = Item<QComboBox>(m_context.page, ids.slopeCombo)) {
        // A slope the family's list has no item for leaves the combo without a selection.
        const int item = section->GetXoverEnable() ? section->GetXoverSlope() + 1 : 0;
        // For example, an enabled Linkwitz-Riley section with slope 1 selects item 2 (24db); with
        // slope 2, item 3 is past the list's three items and gives -1.
        combo->setCurrentIndex(item < combo->count() ? item : -1);
    }
    if (kind == XoverKind::HighPass)
        m_hpActive = section->GetXoverEnable() ? 1 : 0;
}

// Writes the frequency, grid index and value from the slider, then recomputes the response, so the
// response reflects the new frequency. A user change also selects the band on the graph. Every
// call, load or user change, copies the frequency to partners.
void CCrossoverGroup::Apply(XoverKind kind, bool apply)
{
    Show(kind);
    const int hz = Item<QAbstractSlider>(m_context.page, Ids(kind).slider)->value();
    CFilter *section = Section(kind);
    // A load rewrites the section from the slider, but a frequency still waiting to be sent
    // (a graph drag, a partner's copy) stays marked.
    const int pending = section->GetXoverFreqChanged();
    section->SetXoverFreq(hz);
    section->SetXoverGridIndex(FindGridIndex(hz));
    section->SetXoverFreqValue(hz);
    Recompute(section, kind);
    // Written last, so the mark ends as 1 after a user change, or as it was before the call on a
    // load, whatever the calls above did.
    section->SetXoverFreqChanged(apply ? 1 : pending);
    if (apply)
        SelectBand(kind);
    LinkFreq(kind);
}

void CCrossoverGroup::Show(XoverKind kind)
{
    const SXoverIds &ids = Ids(kind);
    auto *slider = Item<QAbstractSlider>(m_context.page, ids.slider);
    if (slider == nullptr)
        return;
    const int hz = slider->value();
    if (auto *label = Item<DoubleLabel>(m_context.page, ids.label)) {
        label->SetCaption(LangString(XOVER_FREQ_CAPTIONS[int(kind)]));
        label->SetValue(QString::number(hz) + QStringLiteral("Hz"));
    }
    if (auto *edit = Item<QLineEdit>(m_context.page, ids.edit))
        edit->setText(QString::number(hz));
}

// A family outside the three known ones leaves the list as it was.
void CCrossoverGroup::FillSlopeList(XoverKind kind, int family)
{
    auto *combo = Item<QComboBox>(m_context.page, Ids(kind).slopeCombo);
    if (family == XOVER_LINKWITZ_RILEY)
        SetItems(combo, SLOPES_12DB_STEPS);
    else if (family == XOVER_BESSEL || family == XOVER_BUTTERWORTH)
        SetItems(combo, SLOPES_6DB_STEPS);
}

// Every slider movement applies at once, so the section and its partners follow the drag.
bool CCrossoverGroup::OnHScroll(QWidget *scrollBar)
{
    for (XoverKind kind : {XoverKind::HighPass, XoverKind::LowPass}) {
        if (scrollBar == GetDlgItem(m_context.page, Ids(kind).slider)) {
            Apply(kind, true);
            return true;
        }
    }
    return false;
}

// The toggle and the four combos are claimed for every notification code, so the page does not
// handle them again; only a click or a selection change acts.
bool CCrossoverGroup::OnCommand(int id, unsigned code)
{
    if (id == IDC_XOVER_TOGGLE) {
        if (code == BN_CLICKED)
            OnToggle();
        return true;
    }
    for (XoverKind kind : {XoverKind::HighPass, XoverKind::LowPass}) {
        const SXoverIds &ids = Ids(kind);
        if (id != ids.familyCombo && id != ids.slopeCombo)
            continue;
        if (code == CBN_SELCHANGE) {
            if (id == ids.familyCombo)
                OnFamilyChanged(kind);
            else
                OnSlopeChanged(kind);
        }
        return true;
    }
    return false;
}

// Both Enter and Esc commit the typed text. The parsed value moves the slider, and Apply then
// rewrites the edit from the slider, so a typed "0" shows as 20.
void CCrossoverGroup::OnEnterOrEscape(QWidget *focus)
{
    for (XoverKind kind : {XoverKind::HighPass, XoverKind::LowPass}) {
        const SXoverIds &ids = Ids(kind);
        auto *edit = Item<QLineEdit>(m_context.page, ids.edit);
        if (edit == nullptr || focus != edit)
            continue;
        Item<QAbstractSlider>(m_context.page, ids.slider)
            ->setValue(ParseTypedXoverFrequency(edit->text()));
        Apply(kind, true);
    }
}

// The graph has already written the section, so the slider is set from it and only Show and the
// partner copy run. Apply is not called, so the section's grid index and send mark stay as the
// drag left them.
void CCrossoverGroup::UpdateFromPlot(int band)
{
    for (XoverKind kind : {XoverKind::HighPass, XoverKind::LowPass}) {
        if (band != Band(kind))
            continue;
        Item<QAbstractSlider>(m_context.page, Ids(kind).slider)
            ->setValue(Section(kind)->GetXoverFreq());
        Show(kind);
        LinkFreq(kind);
    }
}

// Reselecting the current family does nothing. A new family enables the section at 12 dB:
// Linkwitz-Riley takes item 1 and slope index 0, the others take item 2 and slope index 1. Family
// and slope are then copied to partners; the enable is not.
void CCrossoverGroup::OnFamilyChanged(XoverKind kind)
{
    const SXoverIds &ids = Ids(kind);
    const int family = Item<QComboBox>(m_context.page, ids.familyCombo)->currentIndex();
    CFilter *section = Section(kind);
    if (family == section->GetXoverFamily())
        return;
    FillSlopeList(kind, family);
    // Every family starts again at 12 dB per octave.
    const int item = family == XOVER_LINKWITZ_RILEY ? 1 : 2;
    Item<QComboBox>(m_context.page, ids.slopeCombo)->setCurrentIndex(item);
    section->SetXoverEnable(1);
    section->SetXoverEnableChanged(0);
    section->SetXoverFamily(family);
    section->SetXoverSlope(item - 1);
    Recompute(section, kind);
    SelectBand(kind);
    LinkFamily(kind);
    LinkSlope(kind);
}

// For example, 18db on the 6 dB list is item 3 and slope index 2. The enable goes to partners in
// both branches, the slope only when the section is enabled.
void CCrossoverGroup::OnSlopeChanged(XoverKind kind)
{
    const int item = Item<QComboBox>(m_context.page, Ids(kind).slopeCombo)->currentIndex();
    CFilter *section = Section(kind);
    if (item == 0) {
        section->SetXoverEnable(0);
        Recompute(section, kind);
        LinkEnable(kind);
    } else {
        // The slope's frame carries the enable as well.
        section->SetXoverEnable(1);
        section->SetXoverEnableChanged(0);
        section->SetXoverSlope(item - 1);
        Recompute(section, kind);
        LinkEnable(kind);
        LinkSlope(kind);
    }
    SelectBand(kind);
}

// Only one half is live at a time: the other half is disabled on the page, its slope combo is set
// to OFF, and its section is switched off and recomputed. No partner is updated here. The toggle
// shows text entry 0 while the high-pass half is active.
void CCrossoverGroup::OnToggle()
{
    m_hpActive = 1 - m_hpActive;
    if (QWidget *toggle = GetDlgItem(m_context.page, IDC_XOVER_TOGGLE))
        SetWindowText(toggle, LangString(XOVER_TOGGLE_TEXTS[m_hpActive ? 0 : 1]));
    const XoverKind active = m_hpActive ? XoverKind::HighPass : XoverKind::LowPass;
    const XoverKind idle = m_hpActive ? XoverKind::LowPass : XoverKind::HighPass;
    EnableHalf(m_context.page, active, true);
    EnableHalf(m_context.page, idle, false);
    if (auto *combo = Item<QComboBox>(m_context.page, Ids(idle).slopeCombo))
        combo->setCurrentIndex(0);
    Section(idle)->SetXoverEnable(0);
    Recompute(Section(idle), idle);
    SelectBand(active);
}

// Copies one field of this output's section into the same-kind section of each partner, then
// recomputes that partner's response; with no link domain it does nothing.
template <class F> void CCrossoverGroup::ForEachPartnerSection(XoverKind kind, F &&copy) const
{
    if (m_link == nullptr)
        return;
    const CFilter *own = Section(kind);
    m_link->ForEachPartner(m_context.channel(), [&](int partner) {
        CAudioOutData *out = m_context.model->GetOutData(partner);
        CFilter *section =
            kind == XoverKind::HighPass ? out->GetCrossoverHp() : out->GetCrossoverLp();
        copy(own, section);
        Recompute(section, kind);
    });
}

void CCrossoverGroup::LinkEnable(XoverKind kind) const
{
    ForEachPartnerSection(kind, [](const CFilter *own, CFilter *partner) {
        partner->SetXoverEnable(own->GetXoverEnable());
    });
}

void CCrossoverGroup::LinkFreq(XoverKind kind) const
{
    // The partner's grid index is left as it is.
    ForEachPartnerSection(kind, [](const CFilter *own, CFilter *partner) {
        partner->SetXoverFreq(own->GetXoverFreq());
        partner->SetXoverFreqValue(own->GetXoverFreq());
    });
}

void CCrossoverGroup::LinkSlope(XoverKind kind) const
{
    ForEachPartnerSection(kind, [](const CFilter *own, CFilter *partner) {
        partner->SetXoverSlope(own->GetXoverSlope());
    });
}

void CCrossoverGroup::LinkFamily(XoverKind kind) const
{
    ForEachPartnerSection(kind, [](const CFilter *own, CFilter *partner) {
        partner->SetXoverFamily(own->GetXoverFamily());
    });
}
