#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "support/FileFixtures.h"

namespace {

// Runs each test with a fresh manager.
class QvEventEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvEventManager::Shutdown();
        CQvEventManager::Init();
    }
    void TearDown() override { CQvEventManager::Shutdown(); }
};

// A listener that writes what it receives into a shared log.
struct Recorder
{
    std::string tag;
    std::vector<std::string>* log;

    void OnInt(const int& v) { log->push_back(tag + ":" + std::to_string(v)); }
    void OnBag(const CQvProperties& bag)
    {
        log->push_back(tag + ":" + std::to_string(bag.Get<int>("day")));
        // Changing the bag it got must not reach anybody else.
        const_cast<CQvProperties&>(bag).Set<int>("day", 99);
    }
};

TEST_F(QvEventEventTest, EventsAreMadeOnceByExactName)
{
    CQvEvent<int>* goal = CQvEventManager::GetEvent<int>("ON_GOAL");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->GetId(), 1);
    EXPECT_EQ(CQvEventManager::GetEvent<int>("ON_GOAL"), goal);
    CQvEvent<int>* lower = CQvEventManager::GetEvent<int>("on_goal");
    ASSERT_NE(lower, goal);
    EXPECT_EQ(lower->GetId(), 2);
    EXPECT_EQ(CQvEventManager::FindEvent("ON_GOAL"), goal);
    EXPECT_EQ(CQvEventManager::FindEvent("ON_CORNER"), nullptr);
    EXPECT_EQ(CQvEventManager::GetEvent<CQvProperties>("WeekChange")->GetId(), 3);

    // One name, one payload type.
    CTraceCapture trace;
    EXPECT_EQ(CQvEventManager::GetEvent<float>("ON_GOAL"), nullptr);
    EXPECT_TRUE(trace.Contains("#![CQvEventManager] El evento 'ON_GOAL' se ha pedido con otro tipo de dato"));
}

TEST_F(QvEventEventTest, ListenersRunInOrderAndByFilter)
{
    std::vector<std::string> log;
    Recorder any{"any", &log}, seven{"seven", &log}, last{"last", &log};
    CQvEvent<int>* ev = CQvEventManager::GetEvent<int>("ON_PAUSE");
    ev->Subscribe(&any, &Recorder::OnInt);
    ev->Subscribe(&seven, &Recorder::OnInt, 7);
    ev->Subscribe(&last, &Recorder::OnInt);

    struct Case
    {
        int32_t sender;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {7, {"any:1", "seven:1", "last:1"}},
        {0, {"any:1", "last:1"}},
        {8, {"any:1", "last:1"}},
    };
    for (const Case& c : cases)
    {
        log.clear();
        ev->Fire(1, c.sender);
        EXPECT_EQ(log, c.calls) << c.sender;
    }

    ev->Unsubscribe(&any);
    log.clear();
    ev->Fire(2, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"seven:2", "last:2"}));
    ev->Unsubscribe(&seven);
    ev->Unsubscribe(&last);
    EXPECT_EQ(ev->GetListenerCount(), 0u);
}

TEST_F(QvEventEventTest, EachListenerGetsItsOwnCopyOfTheBag)
{
    std::vector<std::string> log;
    Recorder a{"a", &log}, b{"b", &log};
    CQvEvent<CQvProperties>* ev = CQvEventManager::GetEvent<CQvProperties>("MonthChange");
    ev->Subscribe(&a, &Recorder::OnBag);
    ev->Subscribe(&b, &Recorder::OnBag);
    CQvProperties bag;
    bag.Set<int>("Day", 12);
    ev->Fire(bag, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:12", "b:12"}));
    EXPECT_EQ(bag.Get<int>("DAY"), 12);
    ev->Unsubscribe(&a);
    ev->Unsubscribe(&b);
}

TEST_F(QvEventEventTest, SubscribingAndUnsubscribingWhileFiring)
{
    std::vector<std::string> log;
    CQvEvent<int>* ev = CQvEventManager::GetEvent<int>("ON_FINISH");
    int a = 0, b = 0, c = 0, late = 0;
    // a: removes itself and b, and subscribes `late`.
    ev->SubscribeFn(&a, [&](const int& v) {
        log.push_back("a" + std::to_string(v));
        ev->Unsubscribe(&a);
        ev->Unsubscribe(&b);
        ev->SubscribeFn(&late, [&](const int& w) { log.push_back("late" + std::to_string(w)); });
    });
    ev->SubscribeFn(&b, [&](const int& v) { log.push_back("b" + std::to_string(v)); });
    // c: fires the same event again once, from inside the firing.
    ev->SubscribeFn(&c, [&](const int& v) {
        log.push_back("c" + std::to_string(v));
        if (v == 1)
            ev->Fire(2, 0);
    });

    ev->Fire(1, 0);
    // The nested firing already sees `late`; the outer one does not call it.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1", "c2", "late2"}));
    EXPECT_EQ(ev->GetListenerCount(), 2u);

    log.clear();
    ev->Fire(3, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"c3", "late3"}));
    ev->Unsubscribe(&c);
    ev->Unsubscribe(&late);
}

TEST_F(QvEventEventTest, ShutdownReportsListenersLeftBehind)
{
    Recorder r{"r", nullptr};
    CQvEventManager::GetEvent<int>("ON_GOAL")->Subscribe(&r, &Recorder::OnInt);
    CQvEventManager::GetEvent<int>("ON_GOAL")->Subscribe(&r, &Recorder::OnInt, 3);
    CQvEventManager::GetEvent<int>("IN_SELECTED");
    CTraceCapture trace;
    CQvEventManager::Shutdown();
    EXPECT_EQ(LoggedLines(trace),
              std::vector<std::string>{
                  "WARNING: Posible \"Event Leak\" en \"ON_GOAL\". Posiblemente no lo has desregistrado."});
    EXPECT_EQ(CQvEventManager::FindEvent("ON_GOAL"), nullptr);
    CQvEventManager::Shutdown(); // a second time does nothing
}

TEST_F(QvEventEventTest, DelayedSendsQueueNothingWithoutAMatch)
{
    std::vector<std::string> log;
    Recorder r{"r", &log};
    CQvEvent<int>* ev = CQvEventManager::GetEvent<int>("IN_INVALID");
    ev->Subscribe(&r, &Recorder::OnInt);
    ev->SendDelayed(&r, 5, 0.0f, 0);
    ev->SendDelayedToAll(5, 1.0f, 0);
    EXPECT_TRUE(log.empty());
    ev->Unsubscribe(&r);
}

TEST(QvEventPropertiesTest, NamesAreUpperCasedAndCutToTheirLast16Characters)
{
    CQvProperties bag;
    bag.Set<int>("Day", 1);
    EXPECT_TRUE(bag.Has("DAY"));
    EXPECT_EQ(bag.Get<int>("day"), 1);
    bag.Set<int>("DAY", 2); // the same entry, overwritten
    EXPECT_EQ(bag.GetCount(), 1u);
    EXPECT_EQ(bag.Get<int>("Day"), 2);

    bag.Set<int>("prefix_one_0123456789abcdef", 3);
    EXPECT_EQ(bag.Get<int>("other_0123456789ABCDEF"), 3);
    EXPECT_STREQ(CQvPropertyName("prefix_one_0123456789abcdef").GetText(), "0123456789ABCDEF");
    EXPECT_STREQ(CQvPropertyName("a\xF1o").GetText(), "A\xD1O");
    EXPECT_FALSE(bag.Has("0123456789abcde"));
}

TEST(QvEventPropertiesTest, CopiesAreIndependent)
{
    CQvProperties bag;
    bag.Set<CQvEString>("name", CQvEString("Real"));
    bag.Set<unsigned char>("flag", 1);
    CQvProperties copy(bag);
    copy.Set<CQvEString>("name", CQvEString("Otro"));
    bag.Clear();
    EXPECT_FALSE(bag.Has("name"));
    EXPECT_TRUE(copy.Get<CQvEString>("name") == "Otro");
    EXPECT_EQ(copy.Get<unsigned char>("flag"), 1);
}

TEST(QvEventPropertiesTest, WrongKindOrMissingNameGivesTheDefault)
{
    CQvProperties bag;
    bag.Set<int>("day", 5);
    CTraceCapture trace;
    EXPECT_EQ(bag.Get<int>("missing"), 0);
    EXPECT_TRUE(bag.Get<CQvEString>("day").IsEmpty());
    EXPECT_EQ(bag.Get<CQvProperties*>("day"), nullptr);
    EXPECT_EQ(LoggedLines(trace), (std::vector<std::string>{
                                      "#¡[CQvProperties] La propiedad 'MISSING' no existe",
                                      "#¡[CQvProperties] La propiedad 'DAY' se ha leído con otro tipo",
                                      "#¡[CQvProperties] La propiedad 'DAY' se ha leído con otro tipo",
                                  }));
    // Storing another kind under a name replaces the value.
    bag.Set<float>("day", 1.5f);
    EXPECT_EQ(bag.Get<float>("day"), 1.5f);
    EXPECT_EQ(bag.Get<int>("day"), 0);
}

} // namespace
