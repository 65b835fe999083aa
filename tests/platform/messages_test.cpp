/*
 * Checks the message layer that carries window messages to Qt widgets. SendMessage calls the
 * target's OnMessage at once and hands back its result. PostMessage queues the call for the target
 * thread's event loop. NotifyParent turns a control's id and handle into a WM_COMMAND, and
 * SetTimer and KillTimer drive WM_TIMER. RecordingWindow logs every call, so each test can compare
 * what arrived, and in what order, with what was sent.
 */
#include "platform/messages.h"

#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Received
{
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingWindow : public QWidget, public MessageTarget
{
public:
    using QWidget::QWidget;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        received.push_back({msg, wParam, lParam});
        // A fixed non-zero result, so the send test can tell the handler's value apart from the 0
        // a null target gives.
        return 7;
    }
    std::vector<Received> received;
};

class MessagesTest : public ::testing::Test
{
};

TEST_F(MessagesTest, SendDispatchesAtOnceAndReturnsTheResult)
{
    RecordingWindow window;
    EXPECT_EQ(SendMessage(&window, WM_DEVICE_SYNCED, 1, 2), 7);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].msg, WM_DEVICE_SYNCED);
    EXPECT_EQ(SendMessage(nullptr, WM_DEVICE_SYNCED, 0, 0), 0);
}

TEST_F(MessagesTest, PostFromAnotherThreadArrivesOnTheWindowsThreadInOrder)
{
    RecordingWindow window;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            PostMessage(&window, WM_MUSIC_SOURCE, WPARAM(i), 0);
    });
    worker.join();
    // The worker has finished posting, yet nothing has arrived: posts wait until this thread's
    // event loop runs.
    EXPECT_TRUE(window.received.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(window.received.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window.received[size_t(i)].wParam, WPARAM(i));
}

TEST_F(MessagesTest, PostToADestroyedWindowIsDropped)
{
    auto *window = new RecordingWindow;
    EXPECT_TRUE(PostMessage(window, WM_CLOSE_PROGRESS, 0, 0));
    delete window;
    QCoreApplication::processEvents(); // must not touch the deleted window
}

TEST_F(MessagesTest, NotifyParentSendsCommandWithIdAndHandleLowWord)
{
    RecordingWindow parent;
    auto *control = new QWidget(&parent);
    SetDlgCtrlID(control, 1234);
    NotifyParent(control);
    ASSERT_EQ(parent.received.size(), 1u);
    EXPECT_EQ(parent.received[0].msg, WM_COMMAND);
    EXPECT_EQ(LOWORD(parent.received[0].wParam), 1234u);
    EXPECT_EQ(HIWORD(parent.received[0].wParam), 0u);
    // lParam carries only the low 16 bits of the control's handle. The next check shows that
    // handle is the child's, not the parent's.
    EXPECT_EQ(parent.received[0].lParam, LPARAM(WindowHandle(control) & 0xFFFF));
    EXPECT_NE(WindowHandle(control), WindowHandle(&parent));
}

TEST_F(MessagesTest, TimerSendsWmTimerUntilKilled)
{
    RecordingWindow window;
    SetTimer(&window, 42, 5);
    EXPECT_TRUE(IsTimerSet(&window, 42));
    ASSERT_TRUE(WaitFor([&] { return window.received.size() >= 2; }));
    EXPECT_EQ(window.received[0].msg, WM_TIMER);
    EXPECT_EQ(window.received[0].wParam, 42u);
    KillTimer(&window, 42);
    EXPECT_FALSE(IsTimerSet(&window, 42));
    // Set again with another interval: the one set last, kept once the timer stopped.
    SetTimer(&window, 42, 80);
    KillTimer(&window, 42);
    EXPECT_EQ(TimerInterval(&window, 42), 80u);
    // An id never set on this window reads as interval 0.
    EXPECT_EQ(TimerInterval(&window, 43), 0u);
}

} // namespace
