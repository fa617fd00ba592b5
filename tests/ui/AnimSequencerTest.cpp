// Animation sequencers on a fake clock: waits, calls, sequences, parallel
// groups, loops, tweens, and the element handlers that run them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/UITestSupport.h"

using namespace QvnAnim;
using namespace qvtest;

namespace {

// Updates until the sequencer ends (at most `limit` frames); the frames it took.
int RunToEnd(CQvnAnimSequencer& s, float dt, int limit = 1000)
{
    int frames = 0;
    while (frames < limit)
    {
        ++frames;
        if (!s.Update(dt))
            break;
    }
    return frames;
}

} // namespace

TEST(AnimSequencerTest, AtomicStepsTakeTheirTime)
{
    struct SCase
    {
        const char* what;
        float seconds;
        float dt;
        int frames;
    };
    // A wait runs while its elapsed time has not passed its duration, then ends on the next update.
    const SCase cases[] = {{"wait 0.33 at 0.1", 0.33f, 0.1f, 5},
                           {"wait 0 at 0.1", 0.0f, 0.1f, 2},
                           {"wait 1 at 0.5", 1.0f, 0.5f, 4},
                           {"wait 1 at 0.25", 1.0f, 0.25f, 6}};
    for (const SCase& c : cases)
    {
        std::unique_ptr<CQvnAnimSequencer> wait(MakeWait(c.seconds));
        EXPECT_EQ(RunToEnd(*wait, c.dt), c.frames) << c.what;
    }
    // A call: the first update only counts time, the second calls once and ends.
    int calls = 0;
    std::unique_ptr<CQvnAnimSequencer> call(MakeCall([&] { ++calls; }));
    EXPECT_TRUE(call->Update(0.1f));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(call->Update(0.1f));
    EXPECT_FALSE(call->Update(0.1f));
    EXPECT_EQ(calls, 1);
    call->Reset();
    RunToEnd(*call, 0.1f);
    EXPECT_EQ(calls, 2);
    // SetTime sets an atomic step's duration and chains.
    std::unique_ptr<CQvnAnimSequencer> longer(MakeWait(0.1f)->SetTime(0.5f));
    EXPECT_EQ(RunToEnd(*longer, 0.25f), 4);
    EXPECT_FALSE(CQvnAnimSequencerNull().Update(1.0f));
}

TEST(AnimSequencerTest, SequencesRunInOrderAndGroupsSideBySide)
{
    std::vector<std::string> log;
    // The score changes 0.33 s after the goal: a wait, then a call.
    std::unique_ptr<CQvnAnimSequencer> seq(CQvnAnimSequencerSequencial::Create()
                                               ->InitFrom(MakeWait(0.33f))
                                               ->Add(MakeCall([&] { log.push_back("score"); }))
                                               ->Add(MakeCall([&] { log.push_back("after"); })));
    float t = 0.0f;
    while (seq->Update(0.1f))
    {
        t += 0.1f;
        if (log.empty())
            EXPECT_LT(t, 0.7f);
    }
    EXPECT_EQ(log, std::vector<std::string>({"score", "after"}));
    EXPECT_FALSE(std::unique_ptr<CQvnAnimSequencer>(CQvnAnimSequencerSequencial::Create())->Update(0.1f));

    // InitFrom puts its step first.
    log.clear();
    std::unique_ptr<CQvnAnimSequencer> order(
        CQvnAnimSequencerSequencial::Create()->Add(MakeCall([&] { log.push_back("second"); }))->InitFrom(MakeCall([&] {
            log.push_back("first");
        })));
    RunToEnd(*order, 0.1f);
    EXPECT_EQ(log, std::vector<std::string>({"first", "second"}));

    // A parallel group ends when its longest child does; SetTime on a sequence shares the time out.
    std::unique_ptr<CQvnAnimSequencer> group(
        CQvnAnimSequencerParallel::Create()
            ->Add(MakeWait(0.2f))
            ->Add(CQvnAnimSequencerSequencial::Create()->Add(MakeWait(0.0f))->Add(MakeWait(0.0f))->SetTime(1.0f)));
    EXPECT_EQ(RunToEnd(*group, 0.25f), 8) << "two waits of 0.5 s, each ending on the update after it passed";
    EXPECT_FALSE(group->Update(0.25f));
    EXPECT_FALSE(std::unique_ptr<CQvnAnimSequencer>(CQvnAnimSequencerParallel::Create())->Update(0.1f));

    // A loop starts its children again and never ends on its own; empty, it ends at once.
    int ticks = 0;
    std::unique_ptr<CQvnAnimSequencer> loop(CQvnAnimSequencerLoop::Create()->Add(
        CQvnAnimSequencerSequencial::Create()->Add(MakeWait(0.15f))->Add(MakeCall([&] { ++ticks; }))));
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(loop->Update(0.1f));
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 6);
    std::unique_ptr<CQvnAnimSequencer> empty(CQvnAnimSequencerLoop::Create());
    EXPECT_FALSE(empty->Update(0.1f));
}

TEST(AnimSequencerTest, TweensMoveAPropertyAndRestoreWhenAsked)
{
    CQvEUIElement e(0, 0, 100, 10, nullptr);
    std::unique_ptr<CQvnAnimSequencer> grow(MakeTween(&e, Element::Height, 10.0f, 50.0f)->SetTime(0.5f));
    std::vector<float> heights;
    while (grow->Update(0.125f))
        heights.push_back(e.m_fHeight);
    heights.push_back(e.m_fHeight);
    const std::vector<float> want = {20.0f, 30.0f, 40.0f, 50.0f};
    ASSERT_EQ(heights.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(heights[i], want[i], 1e-4f) << i;
    // Eased, and put back at the end.
    e.m_vPos.y = 5.0f;
    std::unique_ptr<CQvnAnimSequencer> drop(
        MakeTween(&e, Element::PosY, 0.0f, 100.0f, [](float t) { return t * t; })->SetTime(1.0f)->SetRestoreAtEnd());
    drop->Update(0.5f);
    EXPECT_NEAR(e.m_vPos.y, 25.0f, 1e-4f);
    EXPECT_FALSE(drop->Update(0.5f));
    EXPECT_FLOAT_EQ(e.m_vPos.y, 5.0f);
    // A zero duration lands at once.
    std::unique_ptr<CQvnAnimSequencer> fade(MakeTween(&e, Element::Alpha, 1.0f, 0.0f));
    EXPECT_FALSE(fade->Update(0.0f));
    EXPECT_FLOAT_EQ(e.m_fAlpha, 0.0f);
}

TEST(AnimSequencerTest, ElementHandlersRunUntilDoneAndDieWithTheirElements)
{
    CUIFixture ui;
    const uint32_t before = GetHandlerCount();
    auto* e = new CQvEUIElement(0, 0, 10, 10, nullptr);
    auto* other = new CQvEUIElement(0, 0, 10, 10, nullptr);
    uint32_t id = 0;
    CQvnAnimSequencerParallel* handler = e->AddAnimation(&id);
    EXPECT_NE(id, 0u);
    handler->InitFrom(CQvnAnimSequencerSequencial::Create()->Add(MakeWait(0.1f))->Add(MakeCall([] {})));
    EXPECT_TRUE(e->IsAnimationRunning());
    EXPECT_EQ(GetHandlerCount(), before + 1);
    for (int i = 0; i < 5; ++i)
        UpdateHandlers(0.1f);
    EXPECT_FALSE(e->IsAnimationRunning()) << "a finished handler is removed";
    EXPECT_EQ(GetHandlerCount(), before);

    // A tween of another element inside e's handler goes when that element dies.
    e->AddAnimation()->InitFrom(MakeTween(other, Element::Width, 10.0f, 90.0f)->SetTime(1.0f));
    UpdateHandlers(0.1f);
    delete other;
    UpdateHandlers(0.1f);
    EXPECT_FALSE(e->IsAnimationRunning()) << "nothing left to run";

    // A step that stops its own element's animations, and one that deletes the element.
    e->AddAnimation()->InitFrom(MakeCall([e] { e->StopAnimations(); }));
    e->AddAnimation()->InitFrom(MakeWait(10.0f));
    UpdateHandlers(0.1f);
    UpdateHandlers(0.1f);
    EXPECT_FALSE(e->IsAnimationRunning());
    e->AddAnimation()->InitFrom(MakeCall([e] { delete e; }));
    UpdateHandlers(0.1f);
    UpdateHandlers(0.1f);
    EXPECT_EQ(GetHandlerCount(), before);

    // Stopping one handler by id leaves the others.
    CQvEUIElement f;
    uint32_t first = 0, second = 0;
    f.AddAnimation(&first)->InitFrom(MakeWait(1.0f));
    f.AddAnimation(&second)->InitFrom(MakeWait(1.0f));
    EXPECT_NE(first, second);
    f.StopAnimation(first);
    EXPECT_FALSE(IsHandlerRunning(first));
    EXPECT_TRUE(IsHandlerRunning(second));
    f.StopAnimation(12345);
    EXPECT_TRUE(f.IsAnimationRunning());
}

TEST(AnimSequencerTest, HandlerIdsCountFromTwoAndWrapAfter0x10000)
{
    CQvEUIElement e;
    uint32_t id = 0;
    uint32_t last = 0;
    bool wrapped = false;
    for (int i = 0; i < 0x10010; ++i)
    {
        e.AddAnimation(&id);
        ASSERT_GE(id, 2u);
        ASSERT_LE(id, 0x10000u);
        if (id < last)
        {
            EXPECT_EQ(last, 0x10000u);
            EXPECT_EQ(id, 2u);
            wrapped = true;
        }
        else if (last)
            EXPECT_EQ(id, last + 1) << "one after another, ids are consecutive";
        last = id;
        e.StopAnimations();
    }
    EXPECT_TRUE(wrapped);
    // A running handler's id is not handed out again.
    uint32_t kept = 0;
    e.AddAnimation(&kept)->InitFrom(MakeWait(100.0f));
    for (int i = 0; i < 0x10000; ++i)
    {
        CQvEUIElement other;
        other.AddAnimation(&id);
        ASSERT_NE(id, kept);
    }
}

namespace {

// A step that runs for a set number of updates and counts them.
class CCountedStep : public CQvnAnimSequencer
{
public:
    CCountedStep(int updates, std::vector<std::string>& log, const char* name)
        : m_iUpdates(updates), m_pLog(&log), m_sName(name)
    {
    }
    bool Update(float) override
    {
        m_pLog->push_back(m_sName);
        return ++m_iDone < m_iUpdates;
    }
    void Reset() override { m_iDone = 0; }

    int m_iUpdates;
    int m_iDone = 0;
    std::vector<std::string>* m_pLog;
    std::string m_sName;
};

} // namespace

TEST(AnimSequencerTest, HandOverFinishAndRestartFrameByFrame)
{
    std::vector<std::string> log;
    struct SCase
    {
        const char* what;
        CQvnAnimSequencer* sequencer;
        // What each update ran, "|" between updates, and the update's answer.
        std::vector<std::pair<std::string, bool>> frames;
    };
    auto steps = [&](CQvnAnimSequencer* s) {
        return s->Add(new CCountedStep(2, log, "a"))->Add(new CCountedStep(1, log, "b"));
    };
    std::vector<SCase> cases;
    cases.push_back({"sequential: the next step first runs on the update after",
                     steps(CQvnAnimSequencerSequencial::Create()),
                     {{"a", true}, {"a", true}, {"b", false}, {"", false}}});
    cases.push_back({"parallel: every child each update until none runs",
                     steps(CQvnAnimSequencerParallel::Create()),
                     {{"ab", true}, {"ab", false}, {"", false}}});
    cases.push_back({"loop: restarts when none runs, never ends",
                     steps(CQvnAnimSequencerLoop::Create()),
                     {{"ab", true}, {"ab", true}, {"ab", true}, {"ab", true}}});
    cases.push_back({"empty sequential", CQvnAnimSequencerSequencial::Create(), {{"", false}}});
    cases.push_back({"empty parallel", CQvnAnimSequencerParallel::Create(), {{"", false}}});
    cases.push_back({"empty loop", CQvnAnimSequencerLoop::Create(), {{"", false}}});
    for (SCase& c : cases)
    {
        std::unique_ptr<CQvnAnimSequencer> owner(c.sequencer);
        for (size_t f = 0; f < c.frames.size(); ++f)
        {
            log.clear();
            const bool running = c.sequencer->Update(0.1f);
            std::string ran;
            for (const std::string& s : log)
                ran += s;
            EXPECT_EQ(ran, c.frames[f].first) << c.what << ", update " << f + 1;
            EXPECT_EQ(running, c.frames[f].second) << c.what << ", update " << f + 1;
        }
    }
}

TEST(AnimSequencerTest, CompletionCallsRunOnceAtTheEndAndNeverAfterAStop)
{
    CUIFixture ui;
    StopAllHandlers();
    int done = 0;
    auto* e = new CQvEUIElement(0, 0, 10, 10, nullptr);
    uint32_t id = 0;
    e->Animate([&] { ++done; }, &id)->InitFrom(MakeWait(0.15f));
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(IsHandlerRunning(id));
    for (int i = 0; i < 10; ++i)
        RunSequencers(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(e->IsAnimationRunning());

    // Stopped before its end: no call, then or later.
    e->Animate(MakeWait(0.15f), [&] { done += 10; });
    e->StopAnimations();
    for (int i = 0; i < 10; ++i)
        RunSequencers(0.1f);
    EXPECT_EQ(done, 1);
    // A step that stops its own handler: no call either.
    e->Animate(CQvnAnimSequencerSequencial::Create()->Add(MakeCall([e] { e->StopAnimations(); }))->Add(MakeWait(1)),
               [&] { done += 100; });
    for (int i = 0; i < 10; ++i)
        RunSequencers(0.1f);
    EXPECT_EQ(done, 1);

    // A completion call that deletes its element, and one that starts the next animation.
    const CQvEUIElementRef ref(e);
    auto* next = new CQvEUIElement(0, 0, 10, 10, nullptr);
    next->Animate(MakeWait(0.0f), [&] { next->Animate(MakeWait(0.0f), [&] { ++done; }); });
    e->Animate(MakeWait(0.0f), [e] { delete e; });
    for (int i = 0; i < 6; ++i)
        RunSequencers(0.1f);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(GetHandlerCount(), 0u);

    // The game's end: a clear-all request deletes every handler at the next run, calling no one.
    next->Animate(MakeWait(5.0f), [&] { done += 1000; });
    next->AddAnimation()->InitFrom(MakeWait(5.0f));
    EXPECT_EQ(GetHandlerCount(), 2u);
    RequestClearAll();
    EXPECT_EQ(GetHandlerCount(), 2u) << "only at the next run";
    RunSequencers(1.0f / 60.0f);
    EXPECT_EQ(GetHandlerCount(), 0u);
    EXPECT_FALSE(next->IsAnimationRunning());
    EXPECT_EQ(done, 2);
    delete next;
}

TEST(AnimSequencerTest, CubicBezierPointsRunFromTheFirstControlPointToTheLast)
{
    const CQvEVector2 p0(0, 0), p1(0, 100), p2(100, 100), p3(100, 0);
    struct SCase
    {
        float t;
        CQvEVector2 point;
    };
    for (const SCase c : {SCase{0.0f, p0}, SCase{1.0f, p3}, SCase{0.5f, CQvEVector2(50, 75)},
                          SCase{0.25f, CQvEVector2(15.625f, 56.25f)}})
    {
        const CQvEVector2 got = CubicBezierPoint(p0, p1, p2, p3, c.t);
        EXPECT_NEAR(got.x, c.point.x, 1e-4f) << c.t;
        EXPECT_NEAR(got.y, c.point.y, 1e-4f) << c.t;
    }
}
