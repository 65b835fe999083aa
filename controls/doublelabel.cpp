#include "controls/doublelabel.h"

#include "platform/textfit.h"

#include <QPainter>

namespace {

constexpr COLORREF FACE_COLOR = RGB(220, 220, 220);
constexpr int CAPTION_GAP = 4; // pixels kept between caption and value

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
    // Centred: where the label is shorter than a line, marks above and below lose the same.
    QPainter painter(this);
    if (QWidget *parent = parentWidget())
        painter.setFont(parent->font());
    const QRect client = rect();
    painter.fillRect(client, ToQColor(FACE_COLOR));
    painter.setPen(ToQColor(m_textColor));
    painter.drawText(client, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_value);
    // A caption longer than the room beside the value (a long translation) is fitted into it
    // instead of running under the value.
    const int valueWidth = painter.fontMetrics().horizontalAdvance(m_value);
    const int room = client.width() - (m_value.isEmpty() ? 0 : valueWidth + CAPTION_GAP);
    painter.setFont(FittedFont(painter.font(), m_caption, room));
    painter.drawText(client.adjusted(0, 0, -(client.width() - room), 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);
}

void DoubleLabel::paintEvent(QPaintEvent *event)
{
    OnPaint(event);
}
