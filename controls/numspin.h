#pragma once

// Up-down control bound to a CNumEdit, its buddy: the Up and Down keys typed in the box, or
// the arrows, step the box's raw value, and the parent hears of each step with
// WM_COMMAND(id, 0). While an arrow is held the parent is told at most once per tick of
// the repeat timer and once more on release.

#include "platform/messages.h"

#include <QPointer>
#include <QWidget>

class CNumEdit;

constexpr UINT NUMSPIN_TIMER_REPEAT = 550;

class CNumSpin : public QWidget, public MessageTarget
{
    Q_OBJECT

public:
    explicit CNumSpin(QWidget *parent = nullptr);

    /// Makes the box the buddy; returns the previous buddy.
    virtual QWidget *SetBuddy(CNumEdit *buddy);
    virtual QWidget *GetBuddy() const;
    virtual void GetRange32(int &lower, int &upper) const;
    virtual void SetRange32(int lower, int upper);
    /// The buddy's committed value (an edited text is committed silently first).
    virtual int GetValue();
    /// A value outside the range is ignored.
    virtual void SetValue(int value);
    virtual int IsBuddyModified();

    /// One step of delta (+1 up, -1 down) as the platform control reports it.
    void OnDeltaPos(int delta);
    void OnLButtonDown();
    void OnLButtonUp();
    void OnTimer(UINT id);
    /// Moves the value to the next frequency-grid point in its direction.
    void StepOnFreqGrid();
    /// Moves the value to the next compressor-ratio entry in its direction.
    void StepOnRatioTable();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void StepOnTable(const double *table, int count, int (*findIndex)(double));
    /// Ends a hold whose button came up where we never heard of it (a modal box took the
    /// mouse): the release's notice is sent and the arrows stop repeating. True if so.
    bool EndLostHold();
    int ArrowDelta(int y) const;

    CNumEdit *m_buddy = nullptr;
    int m_value = 0;
    int m_min = 0;
    int m_max = 0;
    QWidget *m_parent = nullptr;
    int m_repeatMs = 400;
    int m_buttonHeld = 0;
    int m_changePending = 0;
    int m_type = 0;

    CNumEdit *BuddyEdit() const;

    // State of the platform up-down control itself. Held as a plain widget: the buddy may
    // be half destroyed when its last events reach our filter.
    QPointer<QWidget> m_buddyWindow;
    int m_ownLower = 0;
    int m_ownUpper = 0;
    int m_heldDelta = 0;
    int m_autoRepeatTimer = 0;
};
