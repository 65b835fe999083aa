/*
 * Checks QueueEqBatch against a LinkHarness. While g_connected is set, a batch lands on the
 * harness's command queue with sequence numbers 0 upward, a batch-mode progress window is shown
 * and activated once, and some batch kinds clear g_fastPump. While disconnected, nothing is queued
 * or shown. Queued drains the queue head by head so the frames can be read back. SetUp and
 * TearDown reset the link groups, because a test links channels through g_outLinkGroup.
 */
#include "app/commandbatch.h"

#include "controls/gradientprogressctrl.h"
#include "model/audiooutdata.h"
#include "tests/support/linkhost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using linktest::LinkHarness;

/// The queued frames' tags, sequence numbers and channel codes, head first.
struct SQueued
{
    std::vector<int> tags;
    std::vector<int> sequences;
    std::vector<int> codes;
};

// Pops every frame while holding CSceneImageLock, so the command's queue is empty afterwards. Byte
// 4 of each frame's data is kept as its channel code.
SQueued Queued(CCommand &command)
{
    SQueued q;
    CSceneImageLock lock;
    while (CSendData *head = command.GetHead()) {
        q.tags.push_back(head->GetCommandTag());
        q.sequences.push_back(head->GetSequence());
        q.codes.push_back(head->GetData()[4]);
        command.PopHead();
    }
    return q;
}

class CommandBatchTest : public ::testing::Test
{
protected:
    void SetUp() override { h.model->InitLinkGroups(); }
    void TearDown() override { h.model->InitLinkGroups(); }

    LinkHarness h;
};

TEST_F(CommandBatchTest, EqBatchIsQueuedNumberedAndShownWhileConnected)
{
    g_connected = 1;
    g_fastPump = 1;
    g_outLinkGroup[1] = g_outLinkGroup[0]; // main outputs linked
    QueueEqBatch(*h.link, EEqBatch::OutputReset, 5);

    // Linked main outputs give two channels of ten frames each, so 20 frames in all. The bar's
    // range therefore runs from 0 to 19.
    EXPECT_EQ(h.link->BatchCount(), 20);
    EXPECT_EQ(g_fastPump, 0);
    ASSERT_NE(h.link->ProgressWindow(), nullptr);
    EXPECT_TRUE(h.link->ProgressWindow()->isVisible());
    EXPECT_EQ(h.link->ProgressWindow()->GetMode(), PROGRESS_MODE_BATCH);
    EXPECT_EQ(h.link->ProgressWindow()->Bar()->GetRangeUpper(), 19);
    EXPECT_EQ(h.link->Count("activate"), 1);

    const SQueued q = Queued(h.command);
    EXPECT_EQ(q.tags, std::vector<int>(20, BT_EQRESET_OUTCH));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(q.sequences[std::size_t(i)], i);
        EXPECT_EQ(q.codes[std::size_t(i)], i < 10 ? 10 : 9); // right first, then left
    }
}

TEST_F(CommandBatchTest, EffectBypassLeavesThePumpsPace)
{
    g_connected = 1;
    const struct
    {
        EEqBatch kind;
        int fastPumpAfter;
    } cases[] = {
        {EEqBatch::EchoBypass, 1},
        {EEqBatch::ReverbBypass, 1},
        {EEqBatch::EchoReset, 0},
        {EEqBatch::InputBypass, 0},
    };
    // EchoBypass and ReverbBypass leave g_fastPump at 1, while EchoReset and InputBypass clear it.
    // Each case drains the queue with Queued, so the next case starts from an empty queue.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        g_fastPump = 1;
        QueueEqBatch(*h.link, c.kind, c.kind == EEqBatch::InputBypass ? 0 : 3);
        EXPECT_EQ(g_fastPump, c.fastPumpAfter);
        Queued(h.command);
    }
}

TEST_F(CommandBatchTest, NothingWhileNotConnected)
{
    g_connected = 0;
    QueueEqBatch(*h.link, EEqBatch::InputReset, 0);
    // With g_connected at 0, the call returns without queuing a frame, making a progress window or
    // activating the window.
    EXPECT_EQ(h.command.GetQueueCount(), 0);
    EXPECT_EQ(h.link->ProgressWindow(), nullptr);
    EXPECT_EQ(h.link->Count("activate"), 0);
}

} // namespace
