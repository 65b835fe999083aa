/*
 * Shows a frameless progress window, built from a dialog template, with a text line above a
 * gradient bar. SetMode looks up the caller's mode in MODE_ROWS, which chooses the text, whether
 * the position resets, whether the percent shows and whether the step timer starts. OnTimer then
 * advances the bar on each tick. When a flag is raised or the maximum is reached, it hides the
 * window or sends a message to the main window, depending on the mode. SetMaxSteps, SetTotal and
 * ShowBatch set the bar range. ShowIndicator and HideIndicator report the change to the main
 * window with WM_PROGRESS_VISIBILITY.
 */
#include "link/connectdlg.h"

#include "controls/customerdrawstatic.h"
#include "controls/gradientprogressctrl.h"
#include "globaldefinelib/freqgrid.h"
#include "model/sharedglobals.h"
#include "model/uilanguage.h"
#include "platform/dialogtemplate.h"
#include "platform/logging.h"

#include <QFont>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr DlgItem INDICATOR_ITEMS[] = {
    {IDC_INDICATOR_TEXT, DlgKind::Static, "连机", 12, 6, 237, 12, 0},
    {IDC_INDICATOR_BAR, DlgKind::Progress, "", 11, 25, 244, 14, 0},
};

constexpr DlgTemplate INDICATOR_TEMPLATE = {266, 51, "", "Arial", 9, INDICATOR_ITEMS};

constexpr COLORREF TEXT_COLOR = RGB(255, 255, 255);
constexpr COLORREF BAR_COLOR = RGB(9, 228, 248);
constexpr COLORREF BACKGROUND_COLOR = RGB(160, 160, 160);
constexpr int LABEL_INDEX = 35;

// By EIndicatorText.
const LangText INDICATOR_TEXTS[] = {
    {"从设备同步数据中...", "Synchronize data from devices...", "ซิงค์ข้อมูลจากอุปกรณ์ ...",
     "Từ dữ liệu đồng bộ thiết bị...", "Sinkronisasi data dari perangkat..."},
    {"搜索串口设备...", "Search for serial port devices...", "ค้นหาอุปกรณ์พอร์ตอนุกรม ...",
     "Tìm kiếm thiết bị nối tiếp...", "Cari perangkat port berantai..."},
    {"等待同步数据", "Waiting for synchronized data", "รอการประสานข้อมูล", "Chờ đồng bộ hóa dữ liệu",
     "Menunggu data sinkronisasi"},
};

/// Per mode 1..9: its text, whether the position goes back to 0, the percent text and
/// whether the step timer starts.
struct SModeRow
{
    EIndicatorText text;
    bool resetPosition;
    bool percent;
    bool timer;
};

// Indexed by mode minus one, so SetMode(4) reads MODE_ROWS[3]: waiting text, position back to 0,
// no percent, timer started. The rows must stay in mode order.
constexpr SModeRow MODE_ROWS[] = {
    {EIndicatorText::Search, true, false, true},  // 1 search
    {EIndicatorText::Sync, true, true, false},    // 2 sync
    {EIndicatorText::Sync, false, false, true},   // 3 sync loop
    {EIndicatorText::Waiting, true, false, true}, // 4 load scene
    {EIndicatorText::Waiting, true, false, true}, // 5 save scene
    {EIndicatorText::Sync, false, true, true},    // 6 batch
    {EIndicatorText::Sync, true, false, true},    // 7 sync until done
    {EIndicatorText::Sync, true, false, true},    // 8 sync still
    {EIndicatorText::Waiting, true, false, true}, // 9 wait notify
};

} // namespace

QString IndicatorText(EIndicatorText text, int language)
{
    // Rows are picked by the enum's value, so the order of INDICATOR_TEXTS must follow
    // EIndicatorText; LangString then picks the language column.
    return LangString(INDICATOR_TEXTS[std::size_t(text)], language);
}

CConnectIndicatorDlg::CConnectIndicatorDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Closing the window does not delete the object, so the same dialog can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    CreateDialogFromTemplate(this, INDICATOR_TEMPLATE,
                             [this](const DlgItem &item, QWidget *dialogParent) -> QWidget * {
                                 if (item.id == IDC_INDICATOR_TEXT)
                                     return m_text = new CCustomerDrawStatic(dialogParent);
                                 if (item.id == IDC_INDICATOR_BAR)
                                     return m_bar = new CGradientProgressCtrl(dialogParent);
                                 return nullptr;
                             });
    OnInitDialog();
}

CConnectIndicatorDlg::~CConnectIndicatorDlg()
{
    KillTimer(this, PROGRESS_TIMER_STEP);
}

int CConnectIndicatorDlg::OnInitDialog()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    m_text->setFont(font);
    m_text->SetTextColor(TEXT_COLOR);
    m_bar->SetStartColor(BAR_COLOR);
    m_bar->SetEndColor(BAR_COLOR);
    m_bar->ShowPercent(true);
    m_bar->SetRange(0, 100);
    m_bar->SetStep(1);
    m_bar->SetPos(0);
    // All counters start at zero; UpdateText then replaces the template's caption with an entry of
    // g_paramLabels.
    m_total = m_position = m_mode = m_done = m_maximum = 0;
    UpdateText();
    return 1;
}

void CConnectIndicatorDlg::SetTextFor(EIndicatorText text)
{
    m_text->setText(IndicatorText(text, g_language));
    m_text->SetTextColor(TEXT_COLOR);
}

void CConnectIndicatorDlg::ResetPosition()
{
    m_position = 0;
    m_bar->SetPos(0);
}

void CConnectIndicatorDlg::SetMode(int mode)
{
    m_mode = mode;
    // A mode outside 1..9 is still stored, so it changes what the next tick does, but the text,
    // bar and timer stay as they were.
    if (mode < PROGRESS_MODE_SEARCH || mode > PROGRESS_MODE_WAIT_NOTIFY)
        return;
    const SModeRow &row = MODE_ROWS[mode - 1];
    SetTextFor(row.text);
    if (row.resetPosition)
        ResetPosition();
    m_bar->ShowPercent(row.percent);
    // A row without a timer does not stop a running one; OnTimer kills it on its next tick for
    // modes that have no steps.
    if (row.timer)
        SetTimer(this, PROGRESS_TIMER_STEP, PROGRESS_TIMER_STEP_MS);
}

void CConnectIndicatorDlg::SetMaxSteps(int steps)
{
    m_position = 0;
    m_maximum = steps;
    m_bar->SetPos(0);
    m_bar->ShowPercent(false);
    m_bar->SetRange(0, steps);
}

void CConnectIndicatorDlg::SetTotal(int total)
{
    m_position = 0;
    m_total = total;
    m_bar->ShowPercent(false);
    m_bar->SetPos(0);
    // The range is counted in hundreds: a total of 2500 gives 0..25, and any total under 100 gives
    // a maximum of 0.
    m_maximum = total / 100;
    m_bar->SetRange(0, m_maximum);
}

void CConnectIndicatorDlg::ShowIndicator()
{
    show();
    // wParam 0 means shown and 1 means hidden; SendMessage returns after the main window has
    // handled it.
    SendMessage(AfxGetMainWnd(), WM_PROGRESS_VISIBILITY, 0, 0);
}

void CConnectIndicatorDlg::ShowBatch(int count)
{
    ShowIndicator();
    // The range ends at count - 1, so with 10 items StepTo(9) fills the bar.
    m_bar->SetRange(0, count - 1);
    m_bar->SetPos(0);
}

void CConnectIndicatorDlg::StepTo(int position)
{
    m_bar->SetPos(position);
}

void CConnectIndicatorDlg::HideIndicator()
{
    m_total = m_position = m_mode = m_done = m_maximum = 0;
    m_bar->SetPos(0);
    KillTimer(this, PROGRESS_TIMER_STEP);
    hide();
    SendMessage(AfxGetMainWnd(), WM_PROGRESS_VISIBILITY, 1, 0);
}

void CConnectIndicatorDlg::UpdateText()
{
    m_text->setText(g_paramLabels[LABEL_INDEX]);
}

void CConnectIndicatorDlg::CenterWindow()
{
    const QWidget *owner = parentWidget();
    if (owner == nullptr)
        return;
    const QRect area = owner->frameGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void CConnectIndicatorDlg::OnPaint()
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(BACKGROUND_COLOR));
}

void CConnectIndicatorDlg::OnTimer(UINT id)
{
    if (id != PROGRESS_TIMER_STEP)
        return;
    const auto step = [this] {
        m_position += 1;
        m_bar->SetPos(m_position);
    };
    switch (m_mode) {
    case PROGRESS_MODE_IDLE:
    case PROGRESS_MODE_SYNC:
    case PROGRESS_MODE_BATCH:
    case PROGRESS_MODE_SYNC_STILL:
        KillTimer(this, PROGRESS_TIMER_STEP);
        break;
    case PROGRESS_MODE_SEARCH:
    case PROGRESS_MODE_SYNC_LOOP:
    case PROGRESS_MODE_SYNC_UNTIL_DONE:
        // For search and sync loop, the bar is filled and the timer killed before hiding; sync
        // until done hides at once, and HideIndicator kills the timer and zeroes the counters
        // anyway.
        if (m_done != 0) {
            if (m_mode != PROGRESS_MODE_SYNC_UNTIL_DONE) {
                m_bar->SetPos(m_maximum);
                m_position = 0;
                m_maximum = 0;
                KillTimer(this, PROGRESS_TIMER_STEP);
            }
            HideIndicator();
            break;
        }
        // The position runs one past the maximum and then wraps: with a maximum of 5, the ticks
        // give 1..6 and then 1 again.
        if (m_position > m_maximum)
            m_position = 0;
        step();
        break;
    case PROGRESS_MODE_LOAD_SCENE:
        // At the maximum the timer keeps running, so every later tick sends WM_RESYNC_DEVICE again
        // for the selected scene until the mode changes or the window hides.
        if (m_position >= m_maximum)
            SendMessage(AfxGetMainWnd(), WM_RESYNC_DEVICE, WPARAM(g_selectedScene), 0);
        else
            step();
        break;
    case PROGRESS_MODE_SAVE_SCENE:
        // The window is hidden first, which stops the timer; the close message is posted, so the
        // main window handles it after this tick.
        if (m_position >= m_maximum) {
            HideIndicator();
            qCDebug(lcLink, "关闭进度条对话框");
            PostMessage(AfxGetMainWnd(), WM_CLOSE_PROGRESS, 0, 0);
        } else {
            step();
        }
        break;
    case PROGRESS_MODE_WAIT_NOTIFY:
        // As with load scene, WM_PROGRESS_WAIT_DONE is sent again on every tick once the maximum
        // is reached.
        if (m_position >= m_maximum)
            SendMessage(AfxGetMainWnd(), WM_PROGRESS_WAIT_DONE, 0, 0);
        else
            step();
        break;
    default:
        break;
    }
}

LRESULT CConnectIndicatorDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // Only WM_TIMER is acted on; every message returns 0.
    if (msg == WM_TIMER)
        OnTimer(UINT(wParam));
    return 0;
}

void CConnectIndicatorDlg::paintEvent(QPaintEvent *)
{
    OnPaint();
}

void CConnectIndicatorDlg::keyPressEvent(QKeyEvent *event)
{
    // The window only reports; Esc and Enter must not close it under a running batch.
    event->accept();
}
