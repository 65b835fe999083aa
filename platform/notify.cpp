/*
 * Turns Qt signals of sliders, buttons and combo boxes into WM_HSCROLL, WM_VSCROLL and WM_COMMAND
 * messages sent synchronously to the control's parent widget. For a slider, actionTriggered gives
 * the step, page, top, bottom and track codes, sliderReleased ends a thumb drag, and an event
 * filter ends key and channel moves. The slider's own pointer travels in lParam, and ScrollControl
 * turns it back.
 */
#include "platform/notify.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

unsigned TrackbarCode(int action)
{
    // A thumb drag (SliderMove) and any other action fall to TB_THUMBTRACK; an Add step, which
    // raises the value, maps to the DOWN codes.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return TB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
        return TB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return TB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return TB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
        return TB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return TB_BOTTOM;
    default:
        return TB_THUMBTRACK;
    }
}

void SendScroll(QAbstractSlider *slider, unsigned code)
{
    const UINT msg = slider->orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
    // Only the tracking codes carry a position, masked to 16 bits: value 37 with TB_THUMBTRACK
    // gives wParam 0x00250005, and -1 would travel as 0xFFFF.
    const unsigned position =
        code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? unsigned(slider->value()) : 0;
    // The pointer is cast as a QWidget* so that ScrollControl's cast back to QWidget* yields the
    // same address.
    SendMessage(slider->parentWidget(), msg, MAKEWPARAM(code, position),
                reinterpret_cast<LPARAM>(static_cast<QWidget *>(slider)));
}

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// Sends TB_ENDTRACK when a step key or the mouse button comes up, as a trackbar does; a
// released thumb drag ends through sliderReleased instead, after its TB_THUMBPOSITION.
class CEndTrackFilter : public QObject
{
public:
    explicit CEndTrackFilter(QAbstractSlider *slider)
        : QObject(slider)
        , m_slider(slider)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Auto-repeat releases are skipped, so a held arrow key sends one TB_ENDTRACK, on the
            // real release.
            if (!key->isAutoRepeat() && IsNavigationKey(key->key()))
                SendScroll(m_slider, TB_ENDTRACK);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The filter sees the release before the slider does, so isSliderDown is still true at
            // the end of a thumb drag; that case is left to sliderReleased.
            if (mouse->button() == Qt::LeftButton && !m_slider->isSliderDown())
                SendScroll(m_slider, TB_ENDTRACK);
        }
        // Returning false lets the slider handle the event as usual.
        return false;
    }

private:
    QAbstractSlider *m_slider;
};

} // namespace

void NotifyScrollFromSlider(QAbstractSlider *slider)
{
    // actionTriggered comes before QAbstractSlider stores the new value; store it first, so
    // that the parent reads the position the action leads to, as after a trackbar's move.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider](int action) {
        // Without this the parent would read the old value on a step or page move.
        slider->setValue(slider->sliderPosition());
        SendScroll(slider, TrackbarCode(action));
    });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [slider] {
        // TB_THUMBPOSITION then TB_ENDTRACK, in the order a trackbar sends them.
        SendScroll(slider, TB_THUMBPOSITION);
        SendScroll(slider, TB_ENDTRACK);
    });
    // The filter is the slider's child and goes with it; calling this twice on one slider doubles
    // every message.
    slider->installEventFilter(new CEndTrackFilter(slider));
}

QWidget *ScrollControl(LPARAM lParam)
{
    // Valid only for an lParam made by SendScroll, while that slider still exists.
    return reinterpret_cast<QWidget *>(lParam);
}

void NotifyClickFromButton(QAbstractButton *button)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button] { NotifyParent(button, BN_CLICKED); });
}

void NotifySelChangeFromCombo(QComboBox *combo)
{
    // activated comes after the new index is stored, so a parent that reads currentIndex sees the
    // user's choice.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo] { NotifyParent(combo, CBN_SELCHANGE); });
}
