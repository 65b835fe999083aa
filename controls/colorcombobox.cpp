/*
 * CColorControl keeps a normal and a hot pair of text and background colours and builds a brush
 * for each background. CColorComboBox adds its own item list next to the box's entries, recording
 * where each entry landed. Every paint first passes the current pair into the palette through
 * CtlColor, then OnPaint draws the border, the current text and the arrow into an off-screen
 * pixmap and copies it to the widget in one step.
 */
#include "controls/colorcombobox.h"

#include "platform/textfit.h"
#include "res/resources.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

void CColorControl::SetColors(COLORREF normalText, COLORREF normalBack, COLORREF hotText,
                              COLORREF hotBack)
{
    m_normalText = normalText;
    m_normalBack = normalBack;
    m_hotText = hotText;
    m_hotBack = hotBack;
    // The brushes are built here once, so CtlColor only picks one at each paint.
    m_normalBrush = QBrush(ToQColor(normalBack));
    m_hotBrush = QBrush(ToQColor(hotBack));
}

void CColorControl::SetExtraColors(COLORREF first, COLORREF second)
{
    m_extraColor1 = first;
    m_extraColor2 = second;
}

CColorComboBox::CColorComboBox(QWidget *parent)
    : QComboBox(parent)
{
    m_font.setFamily(QStringLiteral("宋体"));
    m_font.setPixelSize(12);
    setFont(m_font);
}

void CColorComboBox::AddItem(const QString &text, unsigned iconId, std::uint32_t value)
{
    Item item;
    if (iconId != 0)
        item.icon = QIcon(ResourceBitmap(int(iconId)));
    item.text = text;
    item.value = value;
    addItem(item.icon, text);
    // addItem appends, so the new entry sits at the last position: with three entries already in
    // the box, index becomes 3.
    item.index = count() - 1;
    m_items.push_back(item);
}

void CColorComboBox::SetArrowMetrics(int size, int rightMargin, int top)
{
    m_arrowSize = size;
    m_arrowRightMargin = rightMargin;
    m_arrowTop = top;
}

void CColorComboBox::SetBorderColor(COLORREF color)
{
    m_borderColor = color;
    m_borderPen = QPen(ToQColor(color), 1);
}

void CColorComboBox::RepaintInParent()
{
    // Example: at (10, 10) and 100 x 20, the parent repaints (12, 12) and 96 x 16.
    if (QWidget *parent = parentWidget())
        parent->update(geometry().adjusted(2, 2, -2, -2));
}

void CColorComboBox::CtlColor()
{
    const QColor text = ToQColor(m_hot ? m_hotText : m_normalText);
    const QBrush &back = m_hot ? m_hotBrush : m_normalBrush;
    QPalette pal = palette();
    // Skipping an unchanged palette matters because this runs inside paintEvent, and setting a
    // palette schedules another paint.
    if (pal.color(QPalette::Text) == text && pal.brush(QPalette::Base) == back)
        return;
    pal.setColor(QPalette::Text, text);
    pal.setBrush(QPalette::Base, back);
    setPalette(pal);
    // The drop-down list gets the same colours as the edit part.
    view()->setPalette(pal);
}

void CColorComboBox::OnPaint()
{
    QPainter painter(this);
    const QRect client = rect();
    QPixmap surface(client.size());
    {
        QPainter mem(&surface);
        mem.setPen(m_borderPen);
        mem.setBrush(ToQColor(m_faceColor));
        // A 1-pixel pen draws one pixel past the rectangle's right and bottom, so the rectangle is
        // shrunk to keep the border inside the pixmap.
        mem.drawRect(client.adjusted(0, 0, -1, -1));
        // Painting needs a current selection; without one the face stays empty.
        if (currentIndex() >= 0) {
            mem.setFont(font());
            mem.setPen(Qt::black);
            const QRect textRect = client.adjusted(3, 0, 0, 0);
            mem.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         ElidedAtTheEnd(mem.font(), currentText(), textRect.width()));
        }
        if (!m_arrowPicture.isNull()) {
            // The picture takes the 14 x 14 square 16 pixels in from the right edge: at width 100
            // it starts at x = 84, y = 2.
            mem.drawPixmap(QRect(client.right() + 1 - 16, client.top() + 2, 14, 14),
                           m_arrowPicture);
        } else {
            const double s = m_arrowSize;
            // Triangle pointing down: with the defaults (size 8, margin 4, top 5) and width 100,
            // the corners are (88, 5), (96, 5) and the tip (92, 10).
            const double x = client.right() + 1 - s - m_arrowRightMargin;
            const double y = m_arrowTop;
            QPainterPath arrow;
            arrow.moveTo(x, y);
            arrow.lineTo(x + s, y);
            arrow.lineTo(x + s / 2, y + s / 2 + 1);
            arrow.closeSubpath();
            mem.setRenderHint(QPainter::Antialiasing);
            mem.setPen(QPen(Qt::black, 1.0));
            mem.setBrush(Qt::black);
            mem.drawPath(arrow);
        }
    }
    painter.drawPixmap(0, 0, surface);
}

void CColorComboBox::paintEvent(QPaintEvent *)
{
    // The palette must be current before the face is drawn.
    CtlColor();
    OnPaint();
}
