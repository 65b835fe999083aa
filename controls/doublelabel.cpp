#include "controls/doublelabel.h"

#include <QPainter>

namespace {

constexpr COLORREF FACE_COLOR = RGB(220, 220, 220);

} // namespace

DoubleLabel::DoubleLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void DoubleLabel::SetCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void DoubleLabel::SetValue(const QString &value)
{
    m_value = value;
    update();
}

void DoubleLabel::SetTextColor(COLORREF color)
{
    m_textColor = color;
    update();
}

void DoubleLabel::OnPaint(QPaintEvent *event)
{
    // Until either part is set the label shows its own text like any static.
    if (m_caption.isEmpty() && m_value.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (QWidget *parent = parentWidget())
        painter.setFont(parent->font());
    const QRect client = rect();
    painter.fillRect(client, ToQColor(FACE_COLOR));
    painter.setPen(ToQColor(m_textColor));
    painter.drawText(client, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
    painter.drawText(client, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, m_value);
}

void DoubleLabel::paintEvent(QPaintEvent *event)
{
    OnPaint(event);
}
