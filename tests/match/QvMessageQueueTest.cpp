// Delayed event calls: due-time order, posting order for equal times, zero
// delays, listener filters, unsubscribed listeners, posts from workers.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "match/QvMessageQueue.h"
#include "match/states/QvMatchClock.h"

namespace {
class QueueWorld
{
public:
    QueueWorld() : m_pClock(std::make_unique<CQvMatchClock>()), m_pQueue(std::make_unique<CQvMessageQueue<int>>()) {}
    void At(float time) { m_pClock->m_fTime = time; }

    std::unique_ptr<CQvMatchClock> m_pClock;
    std::unique_ptr<CQvMessageQueue<int>> m_pQueue;
    CQvEvent<int> m_tEvent{1, "TEST"};
    std::vector<int> m_arrGot;
};
} // namespace

TEST(QvMessageQueueTest, MessagesArriveInDueOrderAfterTheirTimeHasPassed)
{
    QueueWorld w;
    int owner = 0;
    w.m_tEvent.SubscribeFn(&owner, [&](const int& v) { w.m_arrGot.push_back(v); });
    w.At(1.0f);
    w.m_tEvent.SendDelayed(&owner, 5, 0.5f, 0);
    w.m_tEvent.SendDelayed(&owner, 1, 0.1f, 0);
    w.m_tEvent.SendDelayed(&owner, 3, 0.3f, 0);
    w.m_tEvent.SendDelayed(&owner, 4, 0.3f, 0); // equal due time: posting order
    w.m_tEvent.SendDelayed(&owner, 0, 0.0f, 0);
    // A zero delay is not due in the same instant.
    w.m_pQueue->Deliver();
    EXPECT_TRUE(w.m_arrGot.empty());
    w.At(1.3f);
    w.m_pQueue->Deliver();
    EXPECT_EQ(w.m_arrGot, (std::vector<int>{0, 1}));
    w.At(2.0f);
    w.m_pQueue->Deliver();
    EXPECT_EQ(w.m_arrGot, (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(w.m_pQueue->GetCount(), 0u);
}

TEST(QvMessageQueueTest, OnlyTheObjectsListenersWithAMatchingKeyAreQueued)
{
    QueueWorld w;
    int a = 0, b = 0;
    w.m_tEvent.SubscribeFn(
        &a, [&](const int& v) { w.m_arrGot.push_back(v); }, 7);
    w.m_tEvent.SubscribeFn(&a, [&](const int& v) { w.m_arrGot.push_back(100 + v); });
    w.m_tEvent.SubscribeFn(&b, [&](const int& v) { w.m_arrGot.push_back(200 + v); });
    w.m_tEvent.SendDelayed(&a, 1, 0.0f, 7);
    w.m_tEvent.SendDelayed(&a, 2, 0.0f, 8);
    w.m_tEvent.SendDelayed(nullptr, 3, 0.0f, 0);
    int nobody = 0;
    w.m_tEvent.SendDelayed(&nobody, 4, 0.0f, 0);
    EXPECT_EQ(w.m_pQueue->GetCount(), 3u);
    w.At(1.0f);
    w.m_pQueue->Deliver();
    EXPECT_EQ(w.m_arrGot, (std::vector<int>{1, 101, 102}));
}

TEST(QvMessageQueueTest, AListenerGoneBeforeDeliveryIsSkippedAndACallMayPostAgain)
{
    QueueWorld w;
    int gone = 0, stays = 0;
    w.m_tEvent.SubscribeFn(&gone, [&](const int& v) { w.m_arrGot.push_back(v); });
    w.m_tEvent.SubscribeFn(&stays, [&](const int& v) {
        w.m_arrGot.push_back(v);
        // Posting to the queue that delivers this call, and leaving.
        if (v == 2)
            w.m_tEvent.SendDelayed(&stays, 3, 0.0f, 0);
    });
    w.m_tEvent.SendDelayed(&gone, 1, 0.0f, 0);
    w.m_tEvent.SendDelayed(&stays, 2, 0.1f, 0);
    w.m_tEvent.Unsubscribe(&gone);
    w.At(1.0f);
    w.m_pQueue->Deliver();
    EXPECT_EQ(w.m_arrGot, (std::vector<int>{2}));
    w.At(2.0f);
    w.m_pQueue->Deliver();
    EXPECT_EQ(w.m_arrGot, (std::vector<int>{2, 3}));
}

TEST(QvMessageQueueTest, ADeletedQueueDropsItsMessagesAndNoneIsInstalledAfter)
{
    QueueWorld w;
    int owner = 0;
    w.m_tEvent.SubscribeFn(&owner, [&](const int& v) { w.m_arrGot.push_back(v); });
    w.m_tEvent.SendDelayed(&owner, 1, 0.0f, 0);
    EXPECT_EQ(CQvMessageQueue<int>::GetQueue(), w.m_pQueue.get());
    // A second queue of the same type does not take over.
    {
        CQvMessageQueue<int> second;
        EXPECT_EQ(CQvMessageQueue<int>::GetQueue(), w.m_pQueue.get());
    }
    w.m_pQueue.reset();
    EXPECT_EQ(CQvMessageQueue<int>::GetQueue(), nullptr);
    w.m_tEvent.SendDelayed(&owner, 2, 0.0f, 0);
    EXPECT_TRUE(w.m_arrGot.empty());
}

TEST(QvMessageQueueTest, WorkersPostWhileTheMainThreadWaitsForThem)
{
    QueueWorld w;
    int owner = 0;
    w.m_tEvent.SubscribeFn(&owner, [&](const int& v) { w.m_arrGot.push_back(v); });
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                w.m_tEvent.SendDelayed(&owner, t * 1000 + i, 0.001f * static_cast<float>(i), 0);
        });
    for (std::thread& t : workers)
        t.join();
    ASSERT_EQ(w.m_pQueue->GetCount(), 200u);
    w.At(10.0f);
    w.m_pQueue->Deliver();
    ASSERT_EQ(w.m_arrGot.size(), 200u);
    // Due order across threads; within one thread (equal due times are
    // never posted twice by a thread) the posting order.
    for (size_t k = 1; k < w.m_arrGot.size(); ++k)
        EXPECT_LE(w.m_arrGot[k - 1] % 1000, w.m_arrGot[k] % 1000) << k;
}
