#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>
#include <thread>

#include "core/QvEGlobals.h"
#include "core/QvEProfiler.h"
#include "support/TraceCapture.h"

namespace {

// A clock the test moves by hand: one tick is a millisecond.
uint64_t s_ticks = 0;
uint64_t FakeTicks() { return s_ticks; }

const char kLoad[] = "Carga";
const char kDraw[] = "Dibujo";
const char kStepProfiler[] = "Paso";

class ProfilerTest : public ::testing::Test
{
protected:
    ProfilerTest() : profiler(FakeTicks, 1000.0) { s_ticks = 1000; }

    // Opens a scope, lets `ms` pass and closes it.
    void Scope(const char* label, uint64_t ms)
    {
        profiler.BeginScope(label);
        s_ticks += ms;
        profiler.EndScope();
    }

    CQvEProfiler profiler;
};

TEST_F(ProfilerTest, SlowOutermostCallsAreLogged)
{
    CTraceCapture trace;
    size_t before = trace.Lines().size();
    Scope(kLoad, 200);
    EXPECT_EQ(trace.Lines().size(), before) << "0.2 seconds is not slow";
    Scope(kLoad, 250);
    EXPECT_EQ(trace.Lines().back(), "#*[Timing] Carga en 0.25 seg");
    CQvEProfileNode* node = profiler.root.child;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->calls, 2);
    EXPECT_DOUBLE_EQ(node->total, 0.45);
    EXPECT_EQ(profiler.current, &profiler.root);
}

TEST_F(ProfilerTest, RecursionThroughOneLabelDeepensOneNode)
{
    profiler.BeginScope(kStepProfiler);
    s_ticks += 10;
    profiler.BeginScope(kStepProfiler);
    profiler.BeginScope(kStepProfiler);
    s_ticks += 20;
    profiler.EndScope();
    profiler.EndScope();
    CQvEProfileNode* node = profiler.current;
    EXPECT_EQ(node->name, kStepProfiler) << "still inside the outermost call";
    EXPECT_EQ(node->samples.At(profiler.frame).calls, 0);
    profiler.EndScope();
    EXPECT_EQ(profiler.current, &profiler.root);
    EXPECT_EQ(node->calls, 3);
    EXPECT_EQ(node->child, nullptr);
    EXPECT_EQ(node->samples.At(profiler.frame).calls, 1);
    EXPECT_FLOAT_EQ(node->samples.At(profiler.frame).time, 0.03f);
}

TEST_F(ProfilerTest, NewLabelsGoFirstAndAreMatchedByPointer)
{
    Scope(kLoad, 1);
    Scope(kDraw, 1);
    Scope(kLoad, 1);
    const char sameText[] = "Carga"; // equal text, other pointer: another node
    Scope(sameText, 1);
    std::vector<const char*> names;
    for (CQvEProfileNode* n = profiler.root.child; n; n = n->next)
        names.push_back(n->name);
    EXPECT_EQ(names, (std::vector<const char*>{sameText, kDraw, kLoad}));
    profiler.BeginScope(kLoad);
    profiler.BeginScope(kDraw);
    EXPECT_EQ(profiler.current->parent->name, kLoad);
    profiler.EndScope();
    profiler.EndScope();
}

TEST_F(ProfilerTest, ScopesOpenedInTurnOrOutOfTurnFindTheirOwnNodes)
{
    const char kThird[] = "Tercero";
    // In turn, as a frame opens them, then backwards, then skipping one.
    const std::vector<const char*> order = {kLoad, kDraw, kThird, kLoad, kDraw, kThird, kThird,
                                            kDraw, kLoad, kThird, kDraw, kLoad, kThird, kLoad};
    for (const char* label : order)
        Scope(label, 1);
    std::vector<std::pair<const char*, int>> seen;
    for (CQvEProfileNode* n = profiler.root.child; n; n = n->next)
        seen.emplace_back(n->name, n->calls);
    EXPECT_EQ(seen, (std::vector<std::pair<const char*, int>>{{kThird, 5}, {kDraw, 4}, {kLoad, 5}}));
}

// The order a node remembers from the frames before is only a guess: after
// the tree is cleared, or with one scope left out or put in, each scope still
// lands on the node of its own label, nested or not.
TEST_F(ProfilerTest, ScopesFindTheirNodesWhenTheOrderOfTheFramesBeforeChanges)
{
    const char kThird[] = "Tercero";
    const auto frame = [&](const std::vector<const char*>& order) {
        for (const char* label : order)
        {
            profiler.BeginScope(label);
            Scope(kStepProfiler, 1);
            profiler.EndScope();
        }
    };
    const auto calls = [&] {
        std::vector<std::pair<const char*, int>> seen;
        for (CQvEProfileNode* n = profiler.root.child; n; n = n->next)
        {
            seen.emplace_back(n->name, n->calls);
            EXPECT_EQ(n->child ? n->child->name : nullptr, kStepProfiler) << n->name;
            EXPECT_EQ(n->child ? n->child->calls : 0, n->calls) << n->name;
        }
        return seen;
    };
    frame({kLoad, kDraw, kThird});
    frame({kLoad, kDraw, kThird});
    profiler.Clear();
    frame({kLoad, kThird});
    frame({kLoad, kDraw, kThird});
    frame({kDraw, kLoad, kDraw, kThird, kThird});
    EXPECT_EQ(calls(), (std::vector<std::pair<const char*, int>>{{kDraw, 3}, {kThird, 4}, {kLoad, 3}}));
}

TEST_F(ProfilerTest, ATurnThatChangesFindsEachNodeAgain)
{
    const char kThird[] = "Tercero";
    // The same turn twice, then one that leaves a label out and one that swaps two, each under
    // a parent scope as a frame's players open them.
    const std::vector<std::vector<const char*>> turns = {{kLoad, kDraw, kThird},
                                                         {kLoad, kDraw, kThird},
                                                         {kLoad, kThird},
                                                         {kDraw, kLoad, kThird},
                                                         {kLoad, kDraw, kThird}};
    for (const auto& turn : turns)
    {
        profiler.BeginScope(kStepProfiler);
        for (const char* label : turn)
        {
            Scope(label, 1);
            EXPECT_EQ(profiler.current->name, kStepProfiler);
        }
        profiler.EndScope();
    }
    CQvEProfileNode* step = profiler.root.child;
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->calls, 5);
    std::vector<std::pair<const char*, int>> seen;
    for (CQvEProfileNode* n = step->child; n; n = n->next)
    {
        seen.emplace_back(n->name, n->calls);
        EXPECT_EQ(n->parent, step);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<const char*, int>>{{kThird, 5}, {kDraw, 4}, {kLoad, 5}}));
}

TEST_F(ProfilerTest, MoreLabelsInTurnThanTheNodeRemembersKeepOneNodeEach)
{
    // Forty labels side by side: some share a remembered place.
    static const char labels[40][2] = {};
    for (int round = 0; round < 3; ++round)
        for (const auto& label : labels)
            Scope(label, 1);
    std::set<const char*> names;
    int nodes = 0;
    for (CQvEProfileNode* n = profiler.root.child; n; n = n->next, ++nodes)
    {
        names.insert(n->name);
        EXPECT_EQ(n->calls, 3);
    }
    EXPECT_EQ(nodes, 40);
    EXPECT_EQ(names.size(), 40u);
}

TEST_F(ProfilerTest, OtherThreadsChangeNothing)
{
    std::thread worker([this] {
        profiler.BeginScope(kLoad);
        profiler.EndScope();
        profiler.EndScope();
    });
    worker.join();
    EXPECT_EQ(profiler.root.child, nullptr);
    EXPECT_EQ(profiler.current, &profiler.root);
}

TEST_F(ProfilerTest, UnbalancedEndAtTheRootKeepsTheRoot)
{
    profiler.EndScope();
    EXPECT_EQ(profiler.current, &profiler.root);
    Scope(kLoad, 5);
    ASSERT_NE(profiler.root.child, nullptr);
    EXPECT_EQ(profiler.root.child->calls, 1);
}

TEST_F(ProfilerTest, ResetKeepsTheTreeAndForgetsOpenScopes)
{
    Scope(kLoad, 5);
    profiler.FrameUpdate();
    profiler.FrameUpdate();
    profiler.BeginScope(kDraw);
    s_ticks += 300;
    profiler.HandleKeys(true, false, true); // Ctrl+R
    EXPECT_EQ(profiler.frame, 0);
    CTraceCapture trace;
    size_t before = trace.Lines().size();
    profiler.EndScope();
    EXPECT_EQ(trace.Lines().size(), before) << "a scope open across the reset records nothing";
    CQvEProfileNode* draw = profiler.root.child;
    CQvEProfileNode* load = draw->next;
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(draw->calls, 0);
    EXPECT_EQ(draw->total, 0.0);
    EXPECT_EQ(load->calls, 0);
    EXPECT_EQ(load->samples.At(0).calls, 0);
    EXPECT_EQ(profiler.resetStamp, s_ticks);

    profiler.HandleKeys(false, true, true); // without Ctrl nothing happens
    EXPECT_FALSE(profiler.view);
    profiler.HandleKeys(true, true, false); // Ctrl+P
    EXPECT_TRUE(profiler.view);
}

TEST_F(ProfilerTest, ClickTogglesTheFirstHitNodeWithChildren)
{
    profiler.BeginScope(kLoad);
    Scope(kDraw, 1);
    profiler.EndScope();
    CQvEProfileNode* load = profiler.root.child;
    CQvEProfileNode* draw = load->child;
    float rectLoad[4] = {0, 0, 100, 10};
    float rectDraw[4] = {0, 10, 100, 20};
    std::copy(rectLoad, rectLoad + 4, load->rect);
    std::copy(rectDraw, rectDraw + 4, draw->rect);

    profiler.HandleViewClick(50, 5);
    EXPECT_FALSE(load->expanded) << "the view is off";
    profiler.view = true;
    profiler.HandleViewClick(100, 10); // bounds count as inside
    EXPECT_TRUE(load->expanded);
    profiler.HandleViewClick(50, 15); // a hit without children toggles nothing
    EXPECT_FALSE(draw->expanded);
    EXPECT_TRUE(load->expanded);
}

TEST(ProfilerProfileRingTest, KeepsTheLastFramesAndClearsOnLongJumps)
{
    TQvEFrameRing<float> ring;
    for (int f = 0; f < 5000; ++f)
        ring.At(f) = static_cast<float>(f);
    std::set<float> kept(ring.entries, ring.entries + ring.count);
    EXPECT_EQ(kept.size(), 4096u);
    EXPECT_EQ(*kept.begin(), 904.0f);
    EXPECT_EQ(*kept.rbegin(), 4999.0f);
    EXPECT_EQ(ring.At(4999), 4999.0f);
    EXPECT_EQ(ring.At(10), 4999.0f) << "a frame behind gets the current entry";

    ring.At(5002) = 1.0f;
    EXPECT_EQ(ring.entries[(ring.index + 4095) % 4096], 0.0f) << "frames passed over are cleared";
    EXPECT_EQ(ring.entries[(ring.index + 4094) % 4096], 0.0f);
    EXPECT_EQ(ring.entries[(ring.index + 4093) % 4096], 4999.0f);

    ring.At(15002);
    EXPECT_EQ(ring.index, 0);
    EXPECT_EQ(ring.frame, 15002);
    for (int i = 0; i < ring.count; ++i)
        ASSERT_EQ(ring.entries[i], 0.0f);
}

TEST(ProfilerGlobalTest, ScopesReachTheProcessProfiler)
{
    ASSERT_NE(g_pProfiler, nullptr);
    static const char kLabel[] = "ProfilerGlobalTest";
    {
        CQvEProfileScope scope(kLabel);
        EXPECT_EQ(g_pProfiler->current->name, kLabel);
    }
    EXPECT_EQ(g_pProfiler->current, &g_pProfiler->root);
    EXPECT_GT(g_dSecondsPerTick, 0.0);
}

// The process clock (the processor's counter where it is steady) must
// measure what the monotonic clock measures over the same stretch.
TEST(ProfilerGlobalTest, TheProcessClockAgreesWithTheMonotonicClock)
{
    ASSERT_NE(g_pProfiler, nullptr);
    const auto monotonic = [] {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double m0 = monotonic();
    const uint64_t stamp = QvETimeStamp();
    const uint64_t profilerStamp = g_pProfiler->Ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const double profilerSeconds = g_pProfiler->SecondsSince(profilerStamp);
    const double engineSeconds = ElapsedSecondsSince(stamp);
    const double m = monotonic() - m0;
    EXPECT_NEAR(profilerSeconds, m, 0.01 * m + 0.001);
    EXPECT_NEAR(engineSeconds, m, 0.01 * m + 0.001);
}

} // namespace

TEST(ProfilerTimerBaseTest, ARateThatIsNotPositiveIsRefusedWithTheMessage)
{
    for (int64_t rate : {int64_t(0), int64_t(-5)})
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(SetPerformanceTimerBase(rate, 123)) << rate;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "QueryPerformanceFrequency failed!\n");
    }
    testing::internal::CaptureStdout();
    EXPECT_TRUE(SetPerformanceTimerBase(1000000000, 7));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
