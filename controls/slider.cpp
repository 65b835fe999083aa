#include "controls/slider.h"

#include "platform/colorref.h"
#include "res/resources.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace {

constexpr int BITMAP_THUMB_HORIZONTAL = 231;
constexpr int BITMAP_THUMB_HORIZONTAL_DISABLED = 232;
constexpr int BITMAP_THUMB_VERTICAL = 233;
constexpr int CHANNEL_THICKNESS = 4;
// The channel and thumb of a vertical slider sit right of centre, leaving the labels room.
constexpr int VERTICAL_SHIFT = 8;

// Makes the style's thumb as long as our thumb bitmap, so that mouse hits, the painted
// thumb and the label rows all use the same travel.
class CThumbSizeStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_SliderLength) {
            const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
            const bool vertical = slider != nullptr && slider->orientation == Qt::Vertical;
            return vertical ? ResourceBitmap(BITMAP_THUMB_VERTICAL).height()
                            : ResourceBitmap(BITMAP_THUMB_HORIZONTAL).width();
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // The slider paints its thumb and channel away from where the style lays them out, so
    // presses are judged by what is painted.
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     const QPoint &pos, const QWidget *widget) const override
    {
        if (const auto *slider = qobject_cast<const Slider *>(widget);
            slider != nullptr && control == CC_Slider)
            return slider->HitTest(pos);
        return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
    }
};

QStyle *ThumbSizeStyle()
{
    static CThumbSizeStyle *style = [] {
        auto *s = new CThumbSizeStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

} // namespace

Slider::Slider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    setStyle(ThumbSizeStyle());
    if (orientation == Qt::Vertical) {
        setInvertedAppearance(true);
        setInvertedControls(true);
    }
}

int Slider::GetNumTics() const
{
    if (tickPosition() == NoTicks)
        return 0;
    const long long span = (long long)maximum() - minimum();
    if (span <= 0)
        return 1;
    const long long step = tickInterval() > 0 ? tickInterval() : 1;
    return int((span + step - 1) / step + 1);
}

QRect Slider::GetChannelRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    if (orientation() == Qt::Horizontal)
        return QRect(groove.left(), groove.center().y() - CHANNEL_THICKNESS / 2, groove.width(),
                     CHANNEL_THICKNESS);
    return QRect(0, 0, groove.height(), CHANNEL_THICKNESS);
}

QRect Slider::GetThumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

const QPixmap &Slider::ThumbBitmap() const
{
    if (orientation() == Qt::Vertical)
        return ResourceBitmap(BITMAP_THUMB_VERTICAL);
    return ResourceBitmap(isEnabled() ? BITMAP_THUMB_HORIZONTAL : BITMAP_THUMB_HORIZONTAL_DISABLED);
}

QRect Slider::ChannelClientRect() const
{
    const QRect reported = GetChannelRect();
    if (orientation() == Qt::Horizontal)
        return reported;
    // The reported rectangle turned on its side and centred in the window.
    const QRect wr = rect();
    const int ch = reported.height();
    const int cw = reported.width();
    return QRect(wr.left() + (wr.width() - ch) / 2, wr.top() + (wr.height() - cw) / 2, ch, cw);
}

QRect Slider::PaintedThumbRect(const QRect &cr) const
{
    const QSize bitmap = ThumbBitmap().size();
    const QRect tr = GetThumbRect();
    int left = 0;
    if (orientation() == Qt::Vertical) {
        left = cr.left() + (cr.width() - bitmap.width()) / 2 + VERTICAL_SHIFT;
        if (left % 2 != 0)
            left -= 1;
    } else {
        left = tr.left() + (tr.width() - bitmap.width()) / 2;
    }
    const int top = tr.top() + (tr.height() - bitmap.height()) / 2;
    return QRect(QPoint(left, top), bitmap);
}

QRect Slider::PaintedChannelRect(const QRect &cr) const
{
    return orientation() == Qt::Vertical ? cr.translated(VERTICAL_SHIFT, 0) : cr;
}

QStyle::SubControl Slider::HitTest(QPoint pos) const
{
    const QRect cr = ChannelClientRect();
    const QRect thumb = PaintedThumbRect(cr);
    if (thumb.contains(pos))
        return QStyle::SC_SliderHandle;
    // The channel pages along its length, across the breadth of the thumb.
    const QRect channel = PaintedChannelRect(cr);
    const QRect band = orientation() == Qt::Vertical
                           ? QRect(thumb.left(), channel.top(), thumb.width(), channel.height())
                           : QRect(channel.left(), thumb.top(), channel.width(), thumb.height());
    return band.united(channel).contains(pos) ? QStyle::SC_SliderGroove : QStyle::SC_None;
}

void Slider::OnPaint()
{
    QPainter painter(this);
    const bool vertical = orientation() == Qt::Vertical;
    const bool enabled = isEnabled();
    const QPixmap &thumb = ThumbBitmap();
    const int bw = thumb.width();
    const int bh = thumb.height();
    const QRect wr = rect();
    painter.fillRect(wr, ToQColor(SYSCOLOR_BTNFACE));

    // Channel rectangle cr, kept as Windows edges: right and bottom exclusive.
    const QRect cr = ChannelClientRect();
    const int crLeft = cr.left();
    const int crTop = cr.top();
    const int crRight = cr.left() + cr.width();
    const int crBottom = cr.top() + cr.height();
    const int ch = GetChannelRect().height();

    // Labels need a divider and at least two ticks that are a whole label step apart;
    // otherwise none are drawn (no division by zero, no endless loop).
    const int ticks = GetNumTics();
    if (vertical && tickPosition() != NoTicks && m_divider != 0 && ticks > 1) {
        const int first = int(-(long long)minimum() / m_divider);
        const int span = int(((long long)maximum() - minimum()) / m_divider);
        const int step = span / (ticks - 1);
        const float k = (float(crBottom - crTop) - float(bh)) / float(span);
        const int xt = ch / 2 + crLeft - bw / 2 - wr.width() / 16 + 8;
        const int xe = wr.width() / 16 + crRight;
        float y = float(crTop) + float(bh) / 2.0f;
        if (step > 0 && k > 0) {
            QFont font(QStringLiteral("宋体"));
            font.setPointSizeF(6.4);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QFontMetrics metrics(font);
            int label = first;
            for (int i = 0; i <= span; i += step) {
                const QString text = QString::number(label);
                const int tw = metrics.horizontalAdvance(text);
                const int th = metrics.height();
                const int top = int(y - float(th / 2));
                painter.drawText(QRect(xt - tw, top, tw, th), Qt::AlignRight | Qt::AlignTop, text);
                const int a = (i / step) % 2 != 0 ? wr.width() / 32 : 0;
                const int b = i / step == ticks / 2 ? wr.width() * 3 / 16 : 0;
                painter.drawLine(xt + a, int(y), xe - b, int(y));
                label -= step;
                y = float(step) * k + y;
            }
        }
    }

    const QColor channelColor = enabled ? QColor(Qt::black) : ToQColor(SYSCOLOR_INACTIVECAPTION);
    painter.setPen(channelColor);
    painter.setBrush(channelColor);
    // QPainter strokes a rectangle one pixel wider and taller than it is.
    painter.drawRoundedRect(PaintedChannelRect(cr).adjusted(0, 0, -1, -1), 2, 2);

    const QRect thumbRect = PaintedThumbRect(cr);
    painter.drawPixmap(thumbRect.topLeft(), thumb);

    if (thumbRect != m_lastThumbRect) {
        update(m_lastThumbRect);
        update(thumbRect);
        m_lastThumbRect = thumbRect;
    }
}

void Slider::keyPressEvent(QKeyEvent *event)
{
    // A trackbar steps the same way in both orientations: Left, Up and Page Up toward the
    // minimum, Right, Down and Page Down toward the maximum. Qt would raise a horizontal
    // slider on Up and Page Up, and a vertical one with its minimum at the top on Left.
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QSlider::keyPressEvent(event);
        return;
    }
    // A trackbar already at the end it is sent toward neither moves nor tells its owner.
    const bool towardMinimum =
        action == SliderSingleStepSub || action == SliderPageStepSub || action == SliderToMinimum;
    if (value() != (towardMinimum ? minimum() : maximum()))
        triggerAction(action);
    event->accept();
}

void Slider::wheelEvent(QWheelEvent *event)
{
    // Qt reports a move to the owner even when the wheel turns toward the end the slider is
    // at; like the keys above, a turn that cannot move tells nobody. The direction is Qt's:
    // a horizontal wheel turns the other way, and inverted controls turn it back.
    const QPoint delta = event->angleDelta();
    int towardMaximum = delta.y() != 0 ? delta.y() : -delta.x();
    if (event->inverted())
        towardMaximum = -towardMaximum;
    if (invertedControls())
        towardMaximum = -towardMaximum;
    if ((towardMaximum > 0 && value() == maximum())
        || (towardMaximum < 0 && value() == minimum())) {
        event->accept();
        return;
    }
    QSlider::wheelEvent(event);
}

void Slider::paintEvent(QPaintEvent *)
{
    OnPaint();
}
