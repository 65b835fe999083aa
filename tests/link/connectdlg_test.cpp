// The progress window on its own: texts per mode and language, the step timer's ticks, the
// messages that end its waits, and how it looks.

#include "link/connectdlg.h"

#include "controls/customerdrawstatic.h"
#include "controls/gradientprogressctrl.h"
#include "globaldefinelib/freqgrid.h"
#include "model/sharedglobals.h"
#include "platform/messages.h"
#include "tests/support/linktimes.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// The main window's stand-in: records what the window sends and posts to it.
class Host : public QWidget, public MessageTarget
{
public:
    // One recorded message: its id and wParam. lParam is dropped, so tests can check an id and its
    // first argument only, such as the scene number that travels with WM_RESYNC_DEVICE.
    struct SMessage
    {
        UINT msg;
        WPARAM wParam;
    };
    // Kept in arrival order, so back() is the latest message. Tests clear it between table rows so
    // that Count sees only the current row's traffic.
    std::vector<SMessage> messages;
    // Optional hook. OnMessage runs it after the message is recorded, so the hook already finds
    // that message in the list.
    std::function<void(UINT)> onMessage;

    // Every message the window sends or posts to the host lands here. It is recorded first, then
    // handed to the hook, and 0 is returned whatever the message.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM) override
    {
        messages.push_back({msg, wParam});
        if (onMessage)
            onMessage(msg);
        return 0;
    }
    // Counts the recorded messages with this id. A test can then tell "not yet sent" (0) from
    // "sent exactly once" (1) after each tick.
    int Count(UINT msg) const
    {
        return int(std::count_if(messages.begin(), messages.end(),
                                 [msg](const SMessage &m) { return m.msg == msg; }));
    }
};

// Each test gets a fresh host and a fresh window. TearDown resets the globals a test may change,
// so language and scene never leak between tests.
class ConnectIndicatorTest : public ::testing::Test
{
protected:
    // The label, size, position and main-window registration all come before the window is built.
    // The first test expects the new window to show this label's text right away.
    void SetUp() override
    {
        // Slot 35 holds the text that StartsHidden... expects the window to show while the mode is
        // still idle.
        g_paramLabels[35] = QStringLiteral("从设备同步数据中...");
        m_host.resize(1280, 726);
        m_host.move(100, 50);
        SetMainWnd(&m_host);
        m_dlg = new CConnectIndicatorDlg(&m_host);
    }
    // The window is deleted before the main window is unregistered and the globals are reset.
    // Language 0 and scene 0 are the values the next SetUp relies on.
    void TearDown() override
    {
        delete m_dlg;
        SetMainWnd(nullptr);
        g_language = 0;
        g_selectedScene = 0;
        g_paramLabels[35].clear();
    }
    QString Text() const { return m_dlg->Text()->text(); }
    // True while the window's step timer is registered, whether it was started by SetMode,
    // ShowIndicator or the test.
    bool TimerRuns() const { return IsTimerSet(m_dlg, PROGRESS_TIMER_STEP); }
    /// Steps the window's timer as its 100 ms tick would.
    void Tick(int count = 1)
    {
        // Each tick is a synchronous WM_TIMER with the step id, so a test advances the window
        // without waiting. Tests kill the real timer first, so only these ticks move the position.
        for (int i = 0; i < count; ++i)
            SendMessage(m_dlg, WM_TIMER, PROGRESS_TIMER_STEP, 0);
    }

    // m_host outlives m_dlg. The window is created with the host as parent and is deleted in
    // TearDown while the host still exists.
    Host m_host;
    CConnectIndicatorDlg *m_dlg = nullptr;
};

// Written out once more here, by language: a slip in the window's table shows as a mismatch.
const char *const SYNC_TEXTS[] = {"从设备同步数据中...", "Synchronize data from devices...",
                                  "ซิงค์ข้อมูลจากอุปกรณ์ ...", "Từ dữ liệu đồng bộ thiết bị...",
                                  "Sinkronisasi data dari perangkat..."};
// Like SYNC_TEXTS, this is indexed by g_language 0..4. Row i of each table must be in the same
// language.
const char *const SEARCH_TEXTS[] = {"搜索串口设备...", "Search for serial port devices...",
                                    "ค้นหาอุปกรณ์พอร์ตอนุกรม ...", "Tìm kiếm thiết bị nối tiếp...",
                                    "Cari perangkat port berantai..."};
const char *const WAITING_TEXTS[] = {"等待同步数据", "Waiting for synchronized data",
                                     "รอการประสานข้อมูล", "Chờ đồng bộ hóa dữ liệu",
                                     "Menunggu data sinkronisasi"};

// A new window is a hidden, frameless top-level window. It is idle, has a 0..100 bar at 0 and no
// running timer.
TEST_F(ConnectIndicatorTest, StartsHiddenFramelessWithTheActiveLabelAndAnEmptyBar)
{
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_TRUE(m_dlg->isWindow());
    EXPECT_TRUE(m_dlg->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Text(), QString::fromUtf8("从设备同步数据中..."));
    EXPECT_EQ(m_dlg->GetMode(), PROGRESS_MODE_IDLE);
    EXPECT_EQ(m_dlg->Bar()->minimum(), 0);
    EXPECT_EQ(m_dlg->Bar()->maximum(), 100);
    EXPECT_EQ(m_dlg->Bar()->value(), 0);
    EXPECT_FALSE(TimerRuns());
}

// Each row gives a mode, its text table, whether SetMode puts the position back to 0 and whether
// SetMode leaves the step timer running.
TEST_F(ConnectIndicatorTest, EachModeSetsItsTextInEveryLanguagePositionAndTimer)
{
    struct SRow
    {
        int mode;
        const char *const *texts;
        bool resetsPosition;
        bool timer;
    };
    const SRow rows[] = {
        {PROGRESS_MODE_SEARCH, SEARCH_TEXTS, true, true},
        {PROGRESS_MODE_SYNC, SYNC_TEXTS, true, false},
        {PROGRESS_MODE_SYNC_LOOP, SYNC_TEXTS, false, true},
        {PROGRESS_MODE_LOAD_SCENE, WAITING_TEXTS, true, true},
        {PROGRESS_MODE_SAVE_SCENE, WAITING_TEXTS, true, true},
        {PROGRESS_MODE_BATCH, SYNC_TEXTS, false, true},
        {PROGRESS_MODE_SYNC_UNTIL_DONE, SYNC_TEXTS, true, true},
        {PROGRESS_MODE_SYNC_STILL, SYNC_TEXTS, true, true},
        {PROGRESS_MODE_WAIT_NOTIFY, WAITING_TEXTS, true, true},
    };
    for (const SRow &row : rows) {
        for (int language = 0; language < 5; ++language) {
            SCOPED_TRACE("mode " + std::to_string(row.mode) + " language "
                         + std::to_string(language));
            g_language = language;
            // Same starting point for every row: at most 10 steps, 3 LOAD_SCENE ticks put the
            // position at 3, then the timer is killed. After that, TimerRuns and the kept position
            // 3 show only what the row's SetMode did.
            m_dlg->HideIndicator();
            m_dlg->SetMaxSteps(10);
            m_dlg->SetMode(PROGRESS_MODE_LOAD_SCENE);
            Tick(3); // position 3
            KillTimer(m_dlg, PROGRESS_TIMER_STEP);

            m_dlg->SetMode(row.mode);
            EXPECT_EQ(Text(), QString::fromUtf8(row.texts[language]));
            EXPECT_EQ(m_dlg->GetMode(), row.mode);
            // Only SYNC_LOOP and BATCH keep the 3 from before. Every other mode starts its bar
            // from 0 again.
            EXPECT_EQ(m_dlg->GetPosition(), row.resetsPosition ? 0 : 3);
            EXPECT_EQ(m_dlg->Bar()->value(), row.resetsPosition ? 0 : 3);
            EXPECT_EQ(TimerRuns(), row.timer);
        }
    }
    // A value outside the table is only stored.
    m_dlg->SetMode(PROGRESS_MODE_SYNC);
    m_dlg->SetMode(42);
    EXPECT_EQ(m_dlg->GetMode(), 42);
    // Index 4 because the loop above left g_language at 4. The text is still the SYNC text set
    // just before, since 42 picks no new text.
    EXPECT_EQ(Text(), QString::fromUtf8(SYNC_TEXTS[4]));
}

// In each waiting mode, max steps ticks only fill the bar. The message goes out on the tick after
// that, exactly once. Scene save also hides the window.
TEST_F(ConnectIndicatorTest, WaitsCountTheirStepsThenSendTheirMessage)
{
    struct SRow
    {
        const char *name;
        int mode;
        UINT message;
        bool hides;
    };
    const SRow rows[] = {
        {"scene load", PROGRESS_MODE_LOAD_SCENE, WM_RESYNC_DEVICE, false},
        {"scene save", PROGRESS_MODE_SAVE_SCENE, WM_CLOSE_PROGRESS, true},
        {"wait notify", PROGRESS_MODE_WAIT_NOTIFY, WM_PROGRESS_WAIT_DONE, false},
    };
    // Scene load must pass this scene number to the host as wParam.
    g_selectedScene = 7;
    for (const SRow &row : rows) {
        SCOPED_TRACE(row.name);
        m_host.messages.clear();
        // Scene save takes its step count from SetTotal: 400 counted in hundredths gives the same
        // 4 steps that the other rows set directly.
        if (row.mode == PROGRESS_MODE_SAVE_SCENE)
            m_dlg->SetTotal(400); // 4 steps
        else
            m_dlg->SetMaxSteps(4);
        m_dlg->SetMode(row.mode);
        m_dlg->ShowIndicator();
        // ShowIndicator may start the real 100 ms timer. Killing it keeps the count to exactly the
        // ticks below.
        KillTimer(m_dlg, PROGRESS_TIMER_STEP); // the test ticks it
        Tick(4);
        EXPECT_EQ(m_dlg->Bar()->value(), 4);
        // Lets anything the window posted reach the host before counting. After 4 ticks of 4 steps
        // nothing may have arrived yet.
        QCoreApplication::processEvents();
        EXPECT_EQ(m_host.Count(row.message), 0);
        Tick();
        QCoreApplication::processEvents();
        // ASSERT, because the wParam check below reads messages.back() and needs at least one
        // recorded message.
        ASSERT_EQ(m_host.Count(row.message), 1);
        if (row.message == WM_RESYNC_DEVICE) {
            EXPECT_EQ(m_host.messages.back().wParam, 7u);
        }
        EXPECT_EQ(m_dlg->isVisible(), !row.hides);
    }
}

// For these modes SetMode does not start the timer, so the test starts it by hand. The first tick
// must then stop it and leave the bar at the value given by StepTo.
TEST_F(ConnectIndicatorTest, SyncAndBatchModesStopTheTimerOnTheirFirstTick)
{
    for (const int mode : {PROGRESS_MODE_SYNC, PROGRESS_MODE_BATCH, PROGRESS_MODE_SYNC_STILL}) {
        SCOPED_TRACE(mode);
        SetTimer(m_dlg, PROGRESS_TIMER_STEP, PROGRESS_TIMER_STEP_MS);
        m_dlg->SetMode(mode);
        m_dlg->StepTo(5);
        Tick();
        EXPECT_FALSE(TimerRuns());
        EXPECT_EQ(m_dlg->Bar()->value(), 5);
    }
}

// Looping modes go round instead of ending. Only SetDone makes the next tick hide the window, set
// it idle and stop the timer.
TEST_F(ConnectIndicatorTest, LoopingModesWrapAndHideWhenDone)
{
    m_dlg->SetMaxSteps(2);
    m_dlg->SetMode(PROGRESS_MODE_SEARCH);
    m_dlg->ShowIndicator();
    std::vector<int> positions;
    for (int i = 0; i < 5; ++i) {
        Tick();
        positions.push_back(m_dlg->GetPosition());
    }
    // With max 2 the position climbs to 3 (max + 1), then starts again at 1.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 1, 2}));
    m_dlg->SetDone(1);
    Tick();
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->GetMode(), PROGRESS_MODE_IDLE);
    EXPECT_FALSE(TimerRuns());
}

// SetTotal counts in hundredths with integer division: 150 gives 1 step and 10000 gives 100. Both
// the window's maximum and the bar's maximum follow.
TEST_F(ConnectIndicatorTest, TotalGivesHundredthSteps)
{
    m_dlg->SetTotal(150);
    EXPECT_EQ(m_dlg->GetMaximum(), 1);
    EXPECT_EQ(m_dlg->Bar()->maximum(), 1);
    m_dlg->SetTotal(10000);
    EXPECT_EQ(m_dlg->GetMaximum(), 100);
}

// Runs on the real timer, not on Tick. Three steps of PROGRESS_TIMER_STEP_MS, plus the margin from
// linktimes, must be enough for exactly one read-back request, with the position stopping at 3.
TEST_F(ConnectIndicatorTest, SceneLoadWaitEndsInTheReadBackOnTheRealTimer)
{
    m_dlg->SetMaxSteps(3);
    m_dlg->SetMode(PROGRESS_MODE_LOAD_SCENE);
    ASSERT_TRUE(
        WaitFor([&] { return m_host.Count(WM_RESYNC_DEVICE) > 0; },
                linktimes::WithMargin(3 * std::chrono::milliseconds(PROGRESS_TIMER_STEP_MS))));
    EXPECT_EQ(m_host.Count(WM_RESYNC_DEVICE), 1);
    EXPECT_EQ(m_dlg->GetPosition(), 3);
}

TEST_F(ConnectIndicatorTest, LooksGreyWithWhiteTextAndACyanBarWithItsPercent)
{
    m_dlg->SetMode(PROGRESS_MODE_SYNC);
    // After ShowBatch the bar draws its percent text. SetMaxSteps later turns it off, and the last
    // check looks for that.
    m_dlg->ShowBatch(11);
    m_dlg->StepTo(5);
    const QImage shot = m_dlg->grab().toImage();
    // Two pixels in from the top-left and bottom-right corners, so the edge pixels do not decide
    // the result.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(160, 160, 160));
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(160, 160, 160));

    // QRect's bottom() and right() are inclusive, so the loops cover the whole widget area. Text
    // and bar geometry are relative to the window, which is the same origin as the grab.
    const auto countPixels = [](const QImage &image, const QRect &area, auto match) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += match(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    const QRect textArea = m_dlg->Text()->geometry();
    // Near-white pixels inside the label: more than 20 means the text is drawn white.
    EXPECT_GT(countPixels(shot, textArea,
                          [](const QColor &c) {
                              return c.red() > 240 && c.green() > 240 && c.blue() > 240;
                          }),
              20);
    const QRect barArea = m_dlg->Bar()->geometry();
    // The exact cyan must fill over a quarter of the bar's area. At 5 steps of a batch of 11, the
    // filled part is about 45%.
    EXPECT_GT(countPixels(shot, barArea, [](const QColor &c) { return c == QColor(9, 228, 248); }),
              barArea.width() * barArea.height() / 4);
    // The percent text: dark pixels in the bar's middle, gone once it is switched off.
    const auto dark = [](const QColor &c) { return c.lightness() < 100; };
    EXPECT_GT(countPixels(shot, barArea, dark), 5);
    m_dlg->SetMaxSteps(10);
    m_dlg->StepTo(5);
    EXPECT_EQ(countPixels(m_dlg->grab().toImage(), barArea, dark), 0);
}

// Esc and both Enter keys, which can close a dialog, are sent directly (synchronously). The window
// must stay visible after each one.
TEST_F(ConnectIndicatorTest, EscAndEnterLeaveItOpen)
{
    m_dlg->ShowIndicator();
    for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_dlg, &press);
        EXPECT_TRUE(m_dlg->isVisible()) << key;
    }
}

} // namespace
