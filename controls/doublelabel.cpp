/*
 * Label that paints a caption on the left and a value on the right over a grey face. The value is
 * drawn whole at the right edge first, and the caption gets only the room left of it and the gap.
 * Fitting the caption into that room is costly, so the last fit is kept and is redone only when
 * the caption, the font or the room changes.
 */
#include "controls/doublelabel.h"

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
    SetCaption(SNamedText{{}, caption, {}});
}

void DoubleLabel::SetCaption(const SNamedText &caption)
{
    // An equal caption keeps the cached fit, so repeated calls with the same text cost no refit.
    if (caption != m_caption) {
        m_caption = caption;
        m_fitCurrent = false;
    }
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
    if (m_caption.Whole().isEmpty() && m_value.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // Centred: where the label is shorter than a line, marks above and below lose the same.
    QPainter painter(this);
    // The parent's font is used so the label matches the surrounding text.
    if (QWidget *parent = parentWidget())
        painter.setFont(parent->font());
    const QFont font = painter.font();
    const QRect client = rect();
    painter.fillRect(client, ToQColor(FACE_COLOR));
    painter.setPen(ToQColor(m_textColor));
    painter.drawText(client, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_value);
    // Example: a value 24 pixels wide takes 28 pixels with the gap, so on a 150-pixel label the
    // caption gets 122.
    const int valueWidth =
        m_value.isEmpty() ? 0 : painter.fontMetrics().horizontalAdvance(m_value) + CAPTION_GAP;
    const QRect room = client.adjusted(0, 0, -valueWidth, 0);
    if (m_caption.Whole().isEmpty() || room.isEmpty())
        return;
    // The fit is redone whenever the caption, the font or the room differs from the one it was
    // made for.
    if (!m_fitCurrent || font != m_fittedFont || room.size() != m_fittedRoom) {
        m_fitted = FitLine(font, m_caption, room.size());
        m_fittedFont = font;
        m_fittedRoom = room.size();
        m_fitCurrent = true;
    }
    painter.setFont(m_fitted.font);
    // The clip keeps a caption that still overruns from drawing into the value.
    painter.setClipRect(room);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_fitted.text);
}

void DoubleLabel::paintEvent(QPaintEvent *event)
{
    OnPaint(event);
}
