/*
 * Steps a CNumEdit's raw value by one from the arrows or the box's Up and Down keys, clamps it to
 * the range set through SetRange32, and for some value types moves it along the frequency grid or
 * a grouped ratio scale. A press marks the button held, takes one step and starts a 100 ms Qt
 * repeat timer. While held, steps only set a pending flag, which the platform repeat timer
 * (m_repeatMs, 400 ms) and the release each turn into one parent notice. A hold whose release
 * never arrived is ended on the next tick of either timer.
 */
#include "controls/numspin.h"

#include "controls/numedit.h"
#include "globaldefinelib/conversions.h"
#include "globaldefinelib/freqgrid.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimerEvent>

#include <algorithm>

namespace {

// Steps while an arrow is held, as the platform control repeats them.
constexpr int AUTO_REPEAT_MS = 100;

} // namespace

CNumSpin::CNumSpin(QWidget *parent)
    : QWidget(parent)
{
    // Clicking the arrows must leave the focus in the box, or no step would be taken.
    setFocusPolicy(Qt::NoFocus);
}

CNumEdit *CNumSpin::BuddyEdit() const
{
    // Null when no buddy is set, when it has been destroyed, or when it is not a CNumEdit, so
    // every caller checks the result.
    return qobject_cast<CNumEdit *>(m_buddyWindow.data());
}

QWidget *CNumSpin::SetBuddy(CNumEdit *buddy)
{
    QWidget *previous = m_buddyWindow.data();
    // The filter moves with the buddy, so keys typed in a former buddy no longer step this
    // control.
    if (previous != nullptr)
        previous->removeEventFilter(this);
    m_buddyWindow = buddy;
    // The box's Up and Down keys step through us, as with an arrow-keys up-down control.
    if (buddy != nullptr)
        buddy->installEventFilter(this);
    return previous;
}

QWidget *CNumSpin::GetBuddy() const
{
    return m_buddyWindow.data();
}

void CNumSpin::GetRange32(int &lower, int &upper) const
{
    lower = m_ownLower;
    upper = m_ownUpper;
}

void CNumSpin::SetRange32(int lower, int upper)
{
    // m_min and m_max bound SetValue and OnDeltaPos; until this is called both are 0, so only 0 is
    // accepted. The type is read only here, so a later type change on the box is not seen by the
    // stepping.
    m_min = lower;
    m_max = upper;
    m_buddy = BuddyEdit();
    if (m_buddy != nullptr) {
        m_buddy->SetRange(lower, upper);
        m_type = m_buddy->GetValueType();
    }
    m_ownLower = lower;
    m_ownUpper = upper;
}

int CNumSpin::GetValue()
{
    // Re-read from the box on each call, so the cached m_value follows what the box holds.
    m_buddy = BuddyEdit();
    if (m_buddy != nullptr)
        m_value = m_buddy->GetValue();
    return m_value;
}

void CNumSpin::SetValue(int value)
{
    m_buddy = BuddyEdit();
    if (value > m_max || value < m_min)
        return;
    m_value = value;
    if (m_buddy != nullptr)
        m_buddy->SetValue(value);
}

int CNumSpin::IsBuddyModified()
{
    m_buddy = BuddyEdit();
    return m_buddy != nullptr ? m_buddy->IsModified() : 0;
}

void CNumSpin::OnDeltaPos(int delta)
{
    // Uses the cached m_buddy, so callers refresh it first; a step is dropped unless the box has
    // the keyboard focus.
    if (m_buddy == nullptr || QApplication::focusWidget() != m_buddy)
        return;
    // Step from what the user typed, not from the last committed value; wide enough that
    // a step at the ends of the int range cannot overflow.
    long long v = IsBuddyModified() ? GetValue() : m_value;
    if (m_type == NUMEDIT_TYPE_RATIO_ONE_TO || m_type == NUMEDIT_TYPE_RATIO_TO_ONE) {
        // The ratio display groups the raw values above 11 in fives.
        if (v > 11) {
            // Example: 11 up gives 16, and 16 down gives 11 through the five-step branch.
            if (delta == 1)
                v += 5;
            else if (delta == -1)
                v -= 5;
        } else if (v == 11 && delta == 1) {
            v = 16;
        } else {
            v += delta;
        }
    } else {
        v += delta;
    }
    if (v > m_max)
        v = m_max;
    if (v < m_min)
        v = m_min;
    // Only a real change marks a notice pending; a step clamped at an end leaves it clear, though
    // the parent is still told below when no button is held.
    if (v != m_value) {
        m_value = int(v);
        m_changePending = 1;
    }
    // For these type codes the stepped value only sets the direction; StepOnFreqGrid replaces it
    // with the neighbouring grid point.
    if (m_type == 4 || m_type == 8 || m_type == 9)
        StepOnFreqGrid();
    m_buddy = BuddyEdit();
    if (m_buddy != nullptr)
        m_buddy->SetValue(m_value);
    // During a hold the notice waits for the repeat timer or the release, so a held arrow does not
    // flood the parent.
    if (!m_buttonHeld)
        NotifyParent(this);
}

void CNumSpin::StepOnTable(const double *table, int count, int (*findIndex)(double))
{
    if (m_buddy == nullptr)
        return;
    const int committed = m_buddy->GetValue();
    // The box still holds the value from before this step, so the comparison gives the direction;
    // with no change nothing moves.
    if (m_value == committed)
        return;
    int index = findIndex(m_value);
    // One entry past the one nearest the stepped value, kept inside the table: nearest index 5
    // stepping up gives 6, and the last entry stepping up stays on it.
    index = m_value > committed ? std::min(index + 1, count - 1) : std::max(index - 1, 0);
    int next = SaturatingTrunc(table[index]);
    if (next > m_max)
        next = m_max;
    if (next < m_min)
        next = m_min;
    SetValue(next);
}

void CNumSpin::StepOnFreqGrid()
{
    StepOnTable(g_freqGrid, g_freqGridCount, FindGridIndex);
}

void CNumSpin::StepOnRatioTable()
{
    StepOnTable(g_ratioTable, RATIO_TABLE_COUNT, FindRatioIndex);
}

void CNumSpin::OnLButtonDown()
{
    SetTimer(this, NUMSPIN_TIMER_REPEAT, UINT(m_repeatMs));
    // Set before the first step in mousePressEvent, so that step's notice waits for a timer tick
    // or the release.
    m_buttonHeld = 1;
}

void CNumSpin::OnLButtonUp()
{
    m_buttonHeld = 0;
    KillTimer(this, NUMSPIN_TIMER_REPEAT);
    if (m_changePending) {
        m_changePending = 0;
        NotifyParent(this);
    }
}

bool CNumSpin::EndLostHold()
{
    // Only a hold whose left button is no longer down counts as lost.
    if (!m_buttonHeld || (QGuiApplication::mouseButtons() & Qt::LeftButton))
        return false;
    if (m_autoRepeatTimer != 0) {
        killTimer(m_autoRepeatTimer);
        m_autoRepeatTimer = 0;
    }
    OnLButtonUp();
    return true;
}

void CNumSpin::OnTimer(UINT id)
{
    if (id == NUMSPIN_TIMER_REPEAT && EndLostHold())
        return;
    // Each platform tick sends at most one pending notice; with steps every 100 ms and ticks every
    // 400 ms, about four steps share one notice.
    if (id != NUMSPIN_TIMER_REPEAT || !m_changePending)
        return;
    m_parent = parentWidget();
    if (m_parent != nullptr) {
        m_changePending = 0;
        NotifyParent(this);
    }
}

LRESULT CNumSpin::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // Every message answers 0; only WM_TIMER is handled.
    if (msg == WM_TIMER)
        OnTimer(UINT(wParam));
    return 0;
}

bool CNumSpin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buddyWindow.data() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            m_buddy = BuddyEdit();
            OnDeltaPos(key == Qt::Key_Up ? 1 : -1);
            // Consumed so the box does not also act on the arrow key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int CNumSpin::ArrowDelta(int y) const
{
    // The upper half steps up: with height 20, y 0 to 9 gives +1 and 10 to 19 gives -1.
    return y < height() / 2 ? 1 : -1;
}

void CNumSpin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    OnLButtonDown();
    // The platform control's own handling: one step now, then repeated steps while held.
    m_heldDelta = ArrowDelta(int(event->position().y()));
    m_buddy = BuddyEdit();
    OnDeltaPos(m_heldDelta);
    // Started only once; a second press before the release keeps the running timer.
    if (m_autoRepeatTimer == 0)
        m_autoRepeatTimer = startTimer(AUTO_REPEAT_MS, Qt::PreciseTimer);
}

void CNumSpin::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    OnLButtonUp();
    if (m_autoRepeatTimer != 0) {
        killTimer(m_autoRepeatTimer);
        m_autoRepeatTimer = 0;
    }
}

void CNumSpin::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_autoRepeatTimer) {
        // A lost hold is ended instead of taking another step.
        if (!EndLostHold())
            OnDeltaPos(m_heldDelta);
    } else
        QWidget::timerEvent(event);
}

void CNumSpin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const int half = height() / 2;
    option.rect = QRect(0, 0, width(), half);
    style()->drawPrimitive(QStyle::PE_IndicatorSpinUp, &option, &painter, this);
    // The down arrow takes the odd pixel: height 21 gives 10 rows up and 11 down.
    option.rect = QRect(0, half, width(), height() - half);
    style()->drawPrimitive(QStyle::PE_IndicatorSpinDown, &option, &painter, this);
}
