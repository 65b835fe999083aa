#include "pages/sliderrow.h"

#include "controls/doublelabel.h"
#include "model/audiodata.h"
#include "pages/linkdomain.h"
#include "platform/dialogtemplate.h"
#include "platform/messages.h"
#include "platform/mfcbutton.h"

#include <QSlider>

template <> CAudioInData *ChannelOf<CAudioInData>(CAudioData &model, int channel)
{
    return model.GetInData(channel);
}

template <> CAudioOutData *ChannelOf<CAudioOutData>(CAudioData &model, int channel)
{
    return model.GetOutData(channel);
}

void SBoundSliderRow::CopyToPartners() const
{
    if (link == nullptr)
        return;
    const int own = context.channel();
    CAudioData &model = *context.model;
    link->ForEachPartner(own, [&](int partner) { set(model, partner, get(model, own)); });
}

const SBoundSliderRow &CSliderRowTable::Add(const SSliderRow &row, const SPageContext &context,
                                            const SLinkDomain *link, LinkPolicy policy)
{
    return m_rows.emplace_back(SBoundSliderRow{row, context, link, policy});
}

const SBoundSliderRow *CSliderRowTable::Find(int sliderId) const
{
    for (const SBoundSliderRow &row : m_rows) {
        if (row.sliderId == sliderId)
            return &row;
    }
    return nullptr;
}

bool CSliderRowTable::OnHScroll(QWidget *scrollBar) const
{
    if (scrollBar == nullptr)
        return false;
    const SBoundSliderRow *row = Find(GetDlgCtrlID(scrollBar));
    if (row == nullptr)
        return false;
    ApplySliderRow(*row, true);
    return true;
}

void ApplySliderRow(const SBoundSliderRow &row, bool apply)
{
    QWidget *page = row.context.page;
    auto *slider = qobject_cast<QSlider *>(GetDlgItem(page, row.sliderId));
    if (slider == nullptr)
        return;
    const int position = slider->value();
    if (auto *label = qobject_cast<DoubleLabel *>(GetDlgItem(page, row.labelId))) {
        if (row.captionBuilder)
            label->SetCaption(row.captionBuilder());
        else
            label->SetCaption(row.caption != nullptr ? LangString(*row.caption) : QString());
        label->SetValue(row.format(position));
    }
    if (apply)
        row.Set(position);
    if (row.policy == LinkPolicy::Always || apply)
        row.CopyToPartners();
}

void SetUpSliderRow(const SBoundSliderRow &row)
{
    auto *slider = qobject_cast<QSlider *>(GetDlgItem(row.context.page, row.sliderId));
    if (slider == nullptr)
        return;
    slider->setRange(row.minimum, row.maximum);
    if (row.tickFrequency > 0)
        slider->setTickInterval(row.tickFrequency);
    slider->setValue(row.initial);
}

void LoadSliderRow(const SBoundSliderRow &row)
{
    if (auto *slider = qobject_cast<QSlider *>(GetDlgItem(row.context.page, row.sliderId)))
        slider->setValue(row.Get());
    ApplySliderRow(row, false);
}

QString FormatNumber(int value)
{
    return QString::number(value);
}

QString FormatWithUnit(int value, const char *unit)
{
    return QString::number(value) + QLatin1String(unit);
}

QString FormatPercent(int value)
{
    return FormatWithUnit(value, "%");
}

QString FormatMs(int value)
{
    return FormatWithUnit(value, "ms");
}

void SetUpSwitch(QWidget *page, int id, unsigned face)
{
    if (auto *button = qobject_cast<CMFCButton *>(GetDlgItem(page, id))) {
        button->SetFaceColor(face, true);
        button->m_bTransparent = false;
        button->m_bDontUseWinXPTheme = true;
    }
}

void ShowSwitch(QWidget *page, const SSwitch &sw, int on)
{
    auto *button = qobject_cast<CMFCButton *>(GetDlgItem(page, sw.id));
    if (button == nullptr)
        return;
    button->SetFaceColor(on != 0 ? SWITCH_FACE_ON : SWITCH_FACE_OFF, true);
    const LangText *caption = on != 0 ? sw.onText : sw.offText;
    if (caption != nullptr)
        button->setText(LangString(*caption));
}

int ClickSwitch(QWidget *page, const SSwitch &sw)
{
    const int on = sw.get() != 0 ? 0 : 1;
    ShowSwitch(page, sw, on);
    sw.set(on);
    if (sw.link)
        sw.link();
    return on;
}
