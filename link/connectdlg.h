#pragma once

// The progress window: one line of text and a bar while a batch goes out, and the counted
// waits after a scene load, a factory reset and a scene save. When a wait is over it asks the
// main window to read the processor back (WM_RESYNC_DEVICE) or to close it (WM_CLOSE_PROGRESS).

#include "platform/messages.h"

#include <QDialog>
#include <QString>

class CCustomerDrawStatic;
class CGradientProgressCtrl;

/// What the window shows and what its step timer does.
enum ProgressMode {
    PROGRESS_MODE_IDLE = 0,
    PROGRESS_MODE_SEARCH = 1,
    PROGRESS_MODE_SYNC = 2,
    PROGRESS_MODE_SYNC_LOOP = 3,
    PROGRESS_MODE_LOAD_SCENE = 4,
    PROGRESS_MODE_SAVE_SCENE = 5,
    PROGRESS_MODE_BATCH = 6,
    PROGRESS_MODE_SYNC_UNTIL_DONE = 7,
    PROGRESS_MODE_SYNC_STILL = 8,
    PROGRESS_MODE_WAIT_NOTIFY = 9,
};

constexpr UINT PROGRESS_TIMER_STEP = 2;
constexpr UINT PROGRESS_TIMER_STEP_MS = 100;

constexpr int IDD_CONNECT_INDICATOR = 950;
constexpr int IDC_INDICATOR_BAR = 951;
constexpr int IDC_INDICATOR_TEXT = 952;

/// The texts of the window by kind and language (g_language).
enum class EIndicatorText { Sync, Search, Waiting };
QString IndicatorText(EIndicatorText text, int language);

// Modeless, frameless, on the user-interface thread. Created hidden by its owner, which
// deletes it when the batch or wait it shows is over.
class CConnectIndicatorDlg : public QDialog, public MessageTarget
{
    Q_OBJECT

public:
    /// Builds the window from template 950 as a child window of `parent` (the main dialog),
    /// hidden, and initialises it.
    explicit CConnectIndicatorDlg(QWidget *parent);
    ~CConnectIndicatorDlg() override;

    int OnInitDialog();
    void SetMode(int mode);
    void SetMaxSteps(int steps);
    void SetTotal(int total);
    void ShowIndicator();
    /// Shows the window over a batch of `count` frames, the bar at the first of them.
    void ShowBatch(int count);
    /// Moves the bar to frame `position` of the batch shown.
    void StepTo(int position);
    void HideIndicator();
    int GetMode() const { return m_mode; }
    void UpdateText();
    int GetMaximum() const { return m_maximum; }
    int GetPosition() const { return m_position; }
    void SetDone(int done) { m_done = done; }
    /// Moves the window to the centre of its parent.
    void CenterWindow();

    const CGradientProgressCtrl *Bar() const { return m_bar; }
    CCustomerDrawStatic *Text() const { return m_text; }

    void OnPaint();
    void OnTimer(UINT id);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetTextFor(EIndicatorText text);
    void ResetPosition();

    CCustomerDrawStatic *m_text = nullptr; // control 952, a child
    int m_mode = PROGRESS_MODE_IDLE;
    int m_total = 0;
    int m_position = 0;
    int m_maximum = 0;
    int m_done = 0;
    CGradientProgressCtrl *m_bar = nullptr; // control 951, a child
};
