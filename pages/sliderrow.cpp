#include "pages/sliderrow.h"

#include "controls/doublelabel.h"
#include "platform/dialogtemplate.h"
#include "platform/messages.h"
#include "platform/mfcbutton.h"

#include <QSlider>

SSliderRow &CSliderRowTable::Add(SSliderRow row)
{
    return m_rows.emplace_back(std::move(row));
}

SSliderRow &CSliderRowTable::Add(const SModelSliderRow &entry, CAudioData *model)
{
    SSliderRow row;
    row.sliderId = entry.slider;
    row.labelId = entry.label;
    row.minimum = entry.minimum;
    row.maximum = entry.maximum;
    row.initial = entry.initial;
    row.tickFrequency = entry.tickFrequency;
    row.caption = entry.caption;
    row.format = entry.format;
    row.get = [model, get = entry.get] { return get(*model); };
    row.set = [model, set = entry.set](int v) { set(*model, v); };
    return Add(std::move(row));
}

const SSliderRow *CSliderRowTable::Find(int sliderId) const
{
    for (const SSliderRow &row : m_rows) {
        if (row.sliderId == sliderId)
            return &row;
    }
    return nullptr;
}

bool CSliderRowTable::OnHScroll(QWidget *page, QWidget *scrollBar) const
{
    if (scrollBar == nullptr)
        return false;
    const SSliderRow *row = Find(GetDlgCtrlID(scrollBar));
    if (row == nullptr)
        return false;
    ApplySliderRow(page, *row, true);
    return true;
}

void ApplySliderRow(QWidget *page, const SSliderRow &row, bool apply)
{
    auto *slider = qobject_cast<QSlider *>(GetDlgItem(page, row.sliderId));
    if (slider == nullptr)
        return;
    const int position = slider->value();
    if (auto *label = qobject_cast<DoubleLabel *>(GetDlgItem(page, row.labelId))) {
        label->SetCaption(row.captionBuilder ? row.captionBuilder()
                          : row.caption      ? LangString(*row.caption)
                                             : QString());
        label->SetValue(row.format(position));
    }
    if (apply)
        row.set(position);
    if (row.link
        && (row.policy == LinkPolicy::Always || (row.policy == LinkPolicy::WhenApplying && apply)))
        row.link();
}

void SetUpSliderRow(QWidget *page, const SSliderRow &row)
{
    auto *slider = qobject_cast<QSlider *>(GetDlgItem(page, row.sliderId));
    if (slider == nullptr)
        return;
    slider->setRange(row.minimum, row.maximum);
    if (row.tickFrequency > 0)
        slider->setTickInterval(row.tickFrequency);
    slider->setValue(row.initial);
}

void LoadSliderRow(QWidget *page, const SSliderRow &row)
{
    if (auto *slider = qobject_cast<QSlider *>(GetDlgItem(page, row.sliderId)))
        slider->setValue(row.get());
    ApplySliderRow(page, row, false);
}

QString FormatNumber(int value)
{
    return QString::number(value);
}

QString FormatWithUnit(int value, const char *unit)
{
    return QString::number(value) + QLatin1String(unit);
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
