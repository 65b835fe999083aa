/*
 * A slider drawn from bitmaps on a QLabel: a channel picture, optionally split at the thumb into
 * an active part and a plain part, with a thumb picture centred on the pixel the value maps to.
 * Loading the channel resizes the widget to its picture and fixes the client rect; a thumb loaded
 * with no channel in place measures its travel over the widget's rect. Mouse, key and wheel input
 * reach the value through SetValue, which clamps it, and post WM_BITMAPSLIDER_MOVED to the parent
 * with the control id and the value. During a drag, a timer posts WM_BITMAPSLIDER_MOVING at most
 * once per tick, and only after the value has moved.
 */
#include "controls/bitmapslider.h"

#include "controls/mymemdc.h"
#include "res/resources.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Tick of the drag timer, which sets the most frequent rate of MOVING notices.
constexpr UINT MOVING_INTERVAL_MS = 50;
// A transparent colour equal to this makes LoadMasked take the key colour from pixel (x, y) of the
// picture itself.
constexpr COLORREF COLOR_OF_PIXEL = 0xFF000000;
// One wheel notch in angleDelta units; any other delta leaves the value alone but still posts a
// notice.
constexpr int WHEEL_STEP = 120;

} // namespace

CBitmapSlider::CBitmapSlider(QWidget *parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CBitmapSlider::SetValueRange(int min, int max, bool redraw)
{
    // The minimum is set without a redraw, so the pair costs at most one update.
    SetValueMin(min, false);
    SetValueMax(max, redraw);
}

void CBitmapSlider::SetValueMin(int min, bool redraw)
{
    m_min = min;
    if (redraw)
        update();
}

void CBitmapSlider::SetValueMax(int max, bool redraw)
{
    m_max = max;
    if (redraw)
        update();
}

// Clamps to the maximum first and then to the minimum, so with m_min above m_max the value ends at
// m_min. Example: range 0..10, SetValue(15) gives 10.
void CBitmapSlider::SetValue(int value)
{
    m_value = value;
    if (m_value > m_max)
        m_value = m_max;
    if (m_value < m_min)
        m_value = m_min;
    update();
}

int CBitmapSlider::SetPageStep(int step)
{
    const int previous = m_pageStep;
    m_pageStep = step;
    return previous;
}

void CBitmapSlider::SetMargins(int left, int top, int right, int bottom)
{
    m_marginLeft = left;
    m_marginTop = top;
    m_marginRight = right;
    m_marginBottom = bottom;
}

void CBitmapSlider::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // Disabling in the middle of a drag ends it and releases the grab, without posting a notice.
    if (!enabled && m_dragging) {
        m_dragging = false;
        releaseMouse();
    }
    update();
}

void CBitmapSlider::ShowFocusRect(bool show, bool redraw)
{
    m_showFocusRect = show;
    if (redraw)
        update();
}

QPixmap CBitmapSlider::LoadMasked(unsigned id, bool transparent, COLORREF transparentColor, int x,
                                  int y)
{
    QPixmap pixmap = ResourceBitmap(int(id));
    // A null or non-transparent picture is returned without a mask.
    if (pixmap.isNull() || !transparent)
        return pixmap;
    const QImage image = pixmap.toImage();
    QColor key = ToQColor(transparentColor);
    if (transparentColor == COLOR_OF_PIXEL)
        key = image.valid(x, y) ? image.pixelColor(x, y) : QColor(Qt::black);
    // Pixels of the key colour become transparent.
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskOutColor)));
    return pixmap;
}

// Fails if either picture fails to load; activeId 0 leaves the active picture null and still
// succeeds. The callers copy the results only on success.
bool CBitmapSlider::LoadMaskedPair(unsigned id, unsigned activeId, bool transparent,
                                   COLORREF transparentColor, int x, int y, QPixmap &normal,
                                   QPixmap &active)
{
    normal = LoadMasked(id, transparent, transparentColor, x, y);
    if (normal.isNull())
        return false;
    active = QPixmap();
    if (activeId != 0) {
        active = LoadMasked(activeId, transparent, transparentColor, x, y);
        if (active.isNull())
            return false;
    }
    return true;
}

bool CBitmapSlider::LoadChannelBitmaps(unsigned id, unsigned activeId, bool transparent,
                                       COLORREF transparentColor, int x, int y)
{
    // Id 0 removes the channel and succeeds.
    if (id == 0) {
        m_hasChannel = false;
        m_channelBitmap = QPixmap();
        m_activeChannelBitmap = QPixmap();
        return true;
    }
    QPixmap channel;
    QPixmap active;
    // On failure the slider keeps its previous pictures and size.
    if (!LoadMaskedPair(id, activeId, transparent, transparentColor, x, y, channel, active))
        return false;
    m_channelBitmap = channel;
    m_activeChannelBitmap = active;
    m_hasActiveChannel = !active.isNull();
    m_width = channel.width();
    m_height = channel.height();
    resize(m_width, m_height);
    m_clientRect = rect();
    m_transparentChannel = transparent;
    m_hasChannel = true;
    return true;
}

bool CBitmapSlider::LoadThumbBitmaps(unsigned id, unsigned activeId, bool transparent,
                                     COLORREF transparentColor, int x, int y)
{
    if (id == 0) {
        m_hasThumb = false;
        m_thumbBitmap = QPixmap();
        m_activeThumbBitmap = QPixmap();
        return true;
    }
    QPixmap thumb;
    QPixmap active;
    if (!LoadMaskedPair(id, activeId, transparent, transparentColor, x, y, thumb, active))
        return false;
    m_thumbBitmap = thumb;
    m_activeThumbBitmap = active;
    m_hasActiveThumb = !active.isNull();
    m_thumbWidth = thumb.width();
    m_thumbHeight = thumb.height();
    // Without a channel, the travel is measured over the widget's own rect.
    if (!m_hasChannel) {
        m_clientRect = rect();
        m_width = m_clientRect.width();
        m_height = m_clientRect.height();
    }
    m_transparentThumb = transparent;
    m_hasThumb = true;
    return true;
}

// Maps a value to the pixel of the thumb's centre along the travel, without clamping. Example:
// width 100, no margins, thumb 10 wide, range 0..100, value 50 gives int(90 * 0.5) + 0 + 5 = 50.
int CBitmapSlider::ValueToPixel(int value) const
{
    // An empty range has one position: the start of the travel.
    const double span = double(m_max) - m_min;
    const double fraction = span == 0.0 ? 0.0 : (value - double(m_min)) / span;
    if (m_vertical)
        return m_thumbHeight / 2 + m_marginTop
               + int(fraction * (m_height - m_marginTop - m_marginBottom - m_thumbHeight));
    return int((m_width - m_marginLeft - m_marginRight - m_thumbWidth) * fraction) + m_marginLeft
           + m_thumbWidth / 2;
}

// The inverse of ValueToPixel, truncated toward zero and not clamped. Example, same sizes: pixel
// 50 gives 0 + (50 - 5) / 90 * 100 = 50.
int CBitmapSlider::PixelToValue(int pixel) const
{
    const double travel = m_vertical
                              ? double(m_height) - m_marginBottom - m_marginTop - m_thumbHeight
                              : double(m_width) - m_marginRight - m_marginLeft - m_thumbWidth;
    // No travel, when the thumb fills the channel, leaves only the minimum.
    if (travel <= 0.0)
        return m_min;
    const int start =
        m_vertical ? m_marginTop + m_thumbHeight / 2 : m_marginLeft + m_thumbWidth / 2;
    return int(m_min + (pixel - start) / travel * (double(m_max) - m_min));
}

void CBitmapSlider::OnPaint()
{
    QPainter painter(this);
    const QRect client = m_hasChannel ? m_clientRect : rect();
    CMyMemDC mem(&painter, &client, m_transparentChannel || !m_hasChannel);
    const int c = ValueToPixel(m_value);
    if (m_hasChannel) {
        // Without an active picture, or while disabled, the plain channel is drawn whole.
        // Otherwise the active picture covers from the start to the thumb centre c and the plain
        // one covers the rest.
        if (!m_hasActiveChannel || !m_enabled) {
            mem.drawPixmap(0, 0, m_channelBitmap);
        } else if (m_vertical) {
            mem.drawPixmap(QPoint(0, c), m_channelBitmap, QRect(0, c, m_width, m_height - c));
            mem.drawPixmap(QPoint(0, 0), m_activeChannelBitmap, QRect(0, 0, m_width, c));
        } else {
            mem.drawPixmap(QPoint(c, 0), m_channelBitmap, QRect(c, 0, m_width - c, m_height));
            mem.drawPixmap(QPoint(0, 0), m_activeChannelBitmap, QRect(0, 0, c, m_height));
        }
    }
    if (m_hasThumb && m_enabled) {
        // The active thumb shows only with focus and with the focus rect enabled.
        const bool active = m_hasActiveThumb && m_focused && m_showFocusRect;
        const QPoint at = m_vertical ? QPoint(m_marginLeft, c - m_thumbHeight / 2)
                                     : QPoint(c - m_thumbWidth / 2, m_marginTop);
        mem.drawPixmap(at, active ? m_activeThumbBitmap : m_thumbBitmap);
    }
    if (m_showFocusRect && m_focused && m_enabled) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = client;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &mem, this);
    }
}

void CBitmapSlider::PostToParent(UINT msg)
{
    // wParam carries the control id and lParam the current value.
    PostMessage(parentWidget(), msg, WPARAM(GetDlgCtrlID(this)), LPARAM(m_value));
}

void CBitmapSlider::OnLButtonDown(QPoint point)
{
    grabMouse();
    setFocus(Qt::MouseFocusReason);
    m_dragging = true;
    const int along = Along(point);
    const int centre = ValueToPixel(m_value);
    const int half = (m_vertical ? m_thumbHeight : m_thumbWidth) / 2;
    // A grab on the thumb keeps its offset; a click beside it centres the thumb there.
    m_dragOffset = std::abs(along - centre) <= half ? along - centre : 0;
    // The press position is applied at once, so a click beside the thumb moves the value there.
    OnMouseMove(point);
    SetTimer(this, BITMAPSLIDER_TIMER_MOVING, MOVING_INTERVAL_MS);
    update();
}

// Catches a release the widget never received: if a drag is on but the left button is already up,
// this ends the drag as a release would, posting MOVED, and returns true.
bool CBitmapSlider::EndLostDrag()
{
    if (!m_dragging || (QGuiApplication::mouseButtons() & Qt::LeftButton))
        return false;
    OnLButtonUp();
    return true;
}

void CBitmapSlider::OnMouseMove(QPoint point)
{
    if (!m_dragging || !m_enabled || EndLostDrag())
        return;
    // The thumb centre follows the pointer less the grab offset, clamped to the ends of the
    // travel.
    int centre = Along(point) - m_dragOffset;
    const int lowest =
        m_vertical ? m_marginTop + m_thumbHeight / 2 : m_marginLeft + m_thumbWidth / 2;
    const int highest = m_vertical ? m_height - m_marginBottom - m_thumbHeight / 2
                                   : m_width - m_marginRight - m_thumbWidth / 2;
    centre = std::max(std::min(centre, highest), lowest);
    // Only a change of pixel sets the value and marks a MOVING notice as due.
    if (centre != ValueToPixel(m_value)) {
        SetValue(PixelToValue(centre));
        m_movedSinceNotice = true;
    }
}

void CBitmapSlider::OnLButtonUp()
{
    releaseMouse();
    m_dragging = false;
    update();
    // Every release posts MOVED, even when nothing moved. Clearing the due flag keeps the timer
    // from posting MOVING afterwards.
    PostToParent(WM_BITMAPSLIDER_MOVED);
    m_movedSinceNotice = false;
    KillTimer(this, BITMAPSLIDER_TIMER_MOVING);
}

void CBitmapSlider::OnKeyDown(int key)
{
    // Widened to long long so that adding the page step cannot overflow int before the clamp.
    // PageUp, Left and Up all lower the value.
    long long value = m_value;
    switch (key) {
    case Qt::Key_PageUp:
        value -= m_pageStep;
        break;
    case Qt::Key_PageDown:
        value += m_pageStep;
        break;
    case Qt::Key_End:
        value = m_max;
        break;
    case Qt::Key_Home:
        value = m_min;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        value -= 1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        value += 1;
        break;
    default:
        return;
    }
    // SetValue then clamps the result to the range.
    SetValue(int(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max())));
    PostToParent(WM_BITMAPSLIDER_MOVED);
}

void CBitmapSlider::OnMouseWheel(int delta)
{
    // Wheel up lowers the value, as the Up key does.
    if (delta == WHEEL_STEP)
        SetValue(m_value - 1);
    else if (delta == -WHEEL_STEP)
        SetValue(m_value + 1);
    PostToParent(WM_BITMAPSLIDER_MOVED);
}

void CBitmapSlider::OnTimer(UINT id)
{
    // A drag tick also detects a release that was lost.
    if (id == BITMAPSLIDER_TIMER_MOVING && EndLostDrag())
        return;
    if (id == BITMAPSLIDER_TIMER_MOVING && m_movedSinceNotice) {
        PostToParent(WM_BITMAPSLIDER_MOVING);
        m_movedSinceNotice = false;
    }
}

LRESULT CBitmapSlider::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_TIMER)
        OnTimer(UINT(wParam));
    return 0;
}

void CBitmapSlider::paintEvent(QPaintEvent *)
{
    OnPaint();
}

void CBitmapSlider::mousePressEvent(QMouseEvent *event)
{
    if (m_enabled && event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent *event)
{
    OnMouseMove(event->position().toPoint());
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_enabled && event->button() == Qt::LeftButton)
        OnLButtonUp();
}

void CBitmapSlider::keyPressEvent(QKeyEvent *event)
{
    if (!m_enabled)
        return;
    OnKeyDown(event->key());
    // The key is passed on to QLabel after the slider has handled it.
    QLabel::keyPressEvent(event);
}

void CBitmapSlider::wheelEvent(QWheelEvent *event)
{
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void CBitmapSlider::focusInEvent(QFocusEvent *event)
{
    m_focused = true;
    update();
    QLabel::focusInEvent(event);
}

void CBitmapSlider::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    m_focused = false;
    update();
}
