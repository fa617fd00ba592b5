#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvEAnimListResource.h"
#include "scene/QvaWriter.h"
#include "scene/SceneTestSupport.h"
#include "scene/anim/QvEAnimQueue.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

constexpr float kPiAnimQueuePlay = std::numbers::pi_v<float>;
constexpr float kFrame = 1.0f / 60.0f;

uint32_t Crc(const char* s) { return Crc32String(CQvEString(s)); }

struct SEvent
{
    const char* name;
    float time;
    int bone;
};

// A list of four entries: a stand, a walk that travels 2 m along +z in 1 s,
// a kick whose bone 1 turns and whose "KICK" falls at 0.4 s, and an entry
// whose file is missing.
class AnimQueuePlayTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        CQvaWriter idle;
        idle.Header(2.0f);
        idle.Object("Body", 1);
        idle.List(QVANIM_CHANNEL | QVANIM_ROTATION, 1, {{0, {0, 0, 0, 1}}, {2, {0, 0, 0, 1}}});
        m_tDir.Write("IDLE.qva", idle.Bytes());

        CQvaWriter walk;
        walk.Header(1.0f);
        walk.Object("Body", 2);
        walk.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {1, {0, 0, 2}}});
        walk.List(QVANIM_CHANNEL | QVANIM_ROTATION, 1, {{0, {0, 0, 0, 1}}, {1, {0, 0, 0, 1}}});
        m_tDir.Write("WALK.qva", walk.Bytes());

        CQvaWriter kick;
        kick.Header(0.8f);
        kick.Object("Body", 2);
        kick.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {0.8f, {0, 0, 0}}});
        kick.List(QVANIM_CHANNEL | QVANIM_ROTATION, 1,
                  {{0, {0, 0, 0, 1}}, {0.8f, {0, std::sin(kPiAnimQueuePlay / 4), 0, std::cos(kPiAnimQueuePlay / 4)}}});
        m_tDir.Write("KICK_A.qva", kick.Bytes());

        m_tList.m_arrAnims.Append(Entry("IDLE.qva", {}, {"STOP", "SIN_BALON"}));
        m_tList.m_arrAnims.Append(Entry("WALK.qva", {{"STEP_LEFT", 0.25f, 0}}, {"HASTE_NORMAL", "SIN_BALON"}));
        m_tList.m_arrAnims.Append(Entry("KICK_A.qva", {{"KICK", 0.4f, 1}, {"BUSY", 0.0f, 0}}, {"KICK"}));
        m_tList.m_arrAnims.Append(Entry("GONE.qva", {{"KICK", 0.3f, 1}}, {"GONE"}));
        m_tQueue.SetList(&m_tList);
    }

    CQvEAnimListResource::Anim Entry(const char* file, std::vector<SEvent> events, std::vector<const char*> labels)
    {
        CQvEAnimListResource::Anim anim;
        anim.m_Filename = m_tDir.Program(file).c_str();
        anim.m_fMoveFactor = 1.0f;
        for (const SEvent& e : events)
        {
            CQvEAnimListResource::AnimEvent ev;
            ev.m_Name = e.name;
            ev.m_fTime = e.time;
            ev.m_iBone = e.bone;
            ev.m_uPosition = CQvEAnimListResource::BODY_POSITION_BONE;
            ev.m_fFactor = 0.5f;
            anim.m_arrEvents.Append(ev);
        }
        for (const char* l : labels)
            anim.m_arrLabels.Append(CQvEString(l));
        return anim;
    }

    // Frames of 1/60 s; the names of the events passed, each with its frame.
    std::vector<std::pair<std::string, int>> Run(int frames)
    {
        std::vector<std::pair<std::string, int>> passed;
        for (int f = 0; f < frames; ++f)
        {
            std::vector<CQvEAnimFrameEvent> events;
            m_tQueue.FrameMove(kFrame, &events);
            for (const CQvEAnimFrameEvent& e : events)
                passed.emplace_back(e.m_sName.c_str(), m_iFrame);
            ++m_iFrame;
        }
        return passed;
    }

    CTempFolder m_tDir;
    CTraceCapture m_tTrace;
    CQvEAnimListResource m_tList;
    CQvEAnimQueue m_tQueue;
    int m_iFrame = 0;
};

TEST_F(AnimQueuePlayTest, CommandsPlayInTurnAndPassEachEventOnce)
{
    m_tQueue.QueueAnimByName(CQvEString("KICK_A"), 0, 0, 0.2f, FLT_MAX);
    m_tQueue.QueueStep();
    EXPECT_TRUE(AnimHasEvent(m_tQueue, "BUSY"));
    EXPECT_EQ(m_tQueue.GetPendingAnimIndex(), 2);
    EXPECT_NEAR(m_tQueue.GetRemainingTime(), 0.8f, 1e-5f);

    const auto passed = Run(60);
    int kicks = 0;
    for (const auto& [name, frame] : passed)
        if (name == "KICK")
        {
            ++kicks;
            // 0.4 s in: about the 24th frame (the animation starts with the first).
            EXPECT_NEAR(frame, 23, 1);
        }
    EXPECT_EQ(kicks, 1);
    // The kick is over after 0.8 s: a stand plays, the queue holds one step and nothing busy.
    ASSERT_EQ(m_tQueue.m_arrCommands.count, 1u);
    EXPECT_EQ(m_tQueue.m_arrCommands[0].m_uKind, uint32_t(QVANIMCMD_STEP));
    EXPECT_FALSE(AnimHasEvent(m_tQueue, "BUSY"));
    EXPECT_EQ(m_tQueue.GetCurrentAnimIndex(), 0);
    EXPECT_EQ(m_tQueue.GetPendingAnimIndex(), -1);
    EXPECT_EQ(m_tQueue.GetRemainingTime(), 0.0f);
    // Still blending out of the kick, 0.2 s long.
    const SQvEAnimSample& s = m_tQueue.GetSample();
    EXPECT_EQ(s.m_iTo, 0);
    EXPECT_EQ(s.m_iFrom, 2);
    EXPECT_GT(s.m_fWeight, 0.0f);
    EXPECT_LT(s.m_fWeight, 1.0f);
    Run(15);
    EXPECT_EQ(m_tQueue.GetSample().m_fWeight, 1.0f);
}

TEST_F(AnimQueuePlayTest, StepsChooseTheirLocomotionByMotionAndTags)
{
    m_tQueue.QueueStep();
    Run(2);
    EXPECT_EQ(m_tQueue.GetCurrentAnimIndex(), 0);
    EXPECT_FALSE(AnimHasEvent(m_tQueue, "STEP_LEFT"));
    // Moving: the pace, whose step events pass while the body's own steering carries it.
    m_tQueue.m_vRootVelocity = CQvEVector3(0, 0, -3);
    m_tQueue.AddTag(Crc("HASTE_NORMAL"));
    const auto passed = Run(60);
    EXPECT_EQ(m_tQueue.GetCurrentAnimIndex(), 1);
    EXPECT_TRUE(AnimHasEvent(m_tQueue, "STEP_LEFT"));
    EXPECT_EQ(m_tQueue.m_vRootPosition, CQvEVector3(0, 0, 0));
    int steps = 0;
    for (const auto& e : passed)
        steps += e.first == "STEP_LEFT";
    EXPECT_EQ(steps, 1);

    // Another pace: the frame's tags choose between them, and a change of tags is seen at once.
    m_tList.m_arrAnims.Append(Entry("JOG.qva", {}, {"HASTE_FAST", "CON_BALON"}));
    m_tQueue.SetList(&m_tList);
    m_tQueue.m_vRootVelocity = CQvEVector3(0, 0, -3);
    const char* const tags[][2] = {{"HASTE_NORMAL", "SIN_BALON"}, {"HASTE_FAST", "CON_BALON"},
                                   {"HASTE_FAST", "SIN_BALON"},   {"HASTE_NORMAL", "SIN_BALON"},
                                   {"HASTE_FAST", "CON_BALON"},   {"HASTE_FAST", "CON_BALON"}};
    const int32_t chosen[] = {1, 4, 1, 1, 4, 0};
    for (size_t i = 0; i < std::size(tags); ++i)
    {
        m_tQueue.ClearTags();
        for (const char* tag : tags[i])
            m_tQueue.AddTag(Crc(tag));
        // Last, still: the stand whatever the tags.
        if (i + 1 == std::size(tags))
            m_tQueue.m_vRootVelocity = CQvEVector3(0, 0, 0);
        Run(1);
        EXPECT_EQ(m_tQueue.GetCurrentAnimIndex(), chosen[i]) << i;
    }
}

TEST_F(AnimQueuePlayTest, AnimationsCarryTheRootAlongTheFacing)
{
    // Turned half round, the walk's 2 m a second along +z become -z in the world; queued for 0.5 s, it goes 1 m.
    m_tQueue.m_fYaw = kPiAnimQueuePlay;
    m_tQueue.QueueAnimByName(CQvEString("WALK"), 0, 0, 0.2f, 0.5f);
    Run(30);
    EXPECT_NEAR(m_tQueue.m_vRootPosition.z, -1.0f, 0.02f);
    EXPECT_NEAR(m_tQueue.m_vRootPosition.x, 0.0f, 1e-4f);
    EXPECT_NEAR(m_tQueue.m_vRootVelocity.z, -2.0f, 0.05f);
    // The command ended at its own duration; the queue idles in place.
    Run(30);
    EXPECT_NEAR(m_tQueue.m_vRootPosition.z, -1.0f, 0.02f);
    EXPECT_NEAR(m_tQueue.GetEntryTravelSpeed(1), 2.0f, 1e-4f);
}

TEST_F(AnimQueuePlayTest, AMissingAnimationStillReachesItsEvents)
{
    bool told = false;
    for (const std::string& line : m_tTrace.Lines())
        told |= line.find("no se ha cargado") != std::string::npos && line.find("GONE.qva") != std::string::npos;
    EXPECT_TRUE(told);
    m_tQueue.QueueAnimByName(CQvEString("GONE"), 0, 0, 0.2f, FLT_MAX);
    EXPECT_NEAR(m_tQueue.GetEntryDuration(3), 0.4f, 1e-5f);
    int kicks = 0;
    for (const auto& e : Run(40))
        kicks += e.first == "KICK";
    EXPECT_EQ(kicks, 1);
    // An unknown name is dropped: the queue idles.
    m_tQueue.QueueAnimByName(CQvEString("NOWHERE"), 0, 0, 0.2f, FLT_MAX);
    Run(1);
    ASSERT_EQ(m_tQueue.m_arrCommands.count, 1u);
    EXPECT_EQ(m_tQueue.m_arrCommands[0].m_uKind, uint32_t(QVANIMCMD_STEP));
}

TEST_F(AnimQueuePlayTest, APlannedPlayStartsOnTimeAndTurnsTheBodyToItsContact)
{
    m_tQueue.Reset(false);
    CQvEAnimPlay plan;
    plan.m_auWords[0] = 2;
    plan.m_afValues[0] = 0.2f;
    plan.m_afValues[1] = 0.6f;
    plan.m_vFirst = CQvEVector3(1, 0, 2);
    // A quarter turn at contact.
    plan.m_vTarget = CQvEVector4(0, std::sin(kPiAnimQueuePlay / 4), 0, std::cos(kPiAnimQueuePlay / 4));
    plan.m_bUsed = 1;
    m_tQueue.AddStep(plan);
    m_tQueue.QueueStep();

    float time = 0.0f;
    CQvEVector3 point;
    ASSERT_TRUE(m_tQueue.GetPendingEvent("KICK", time, point));
    EXPECT_EQ(point, plan.m_vFirst);
    EXPECT_FLOAT_EQ(time, 0.6f);
    EXPECT_EQ(m_tQueue.GetPendingAnimIndex(), 2);
    int kickFrame = -1;
    for (const auto& e : Run(12))
        if (e.first == "KICK")
            kickFrame = e.second;
    // The seconds until the contact, counted from now.
    ASSERT_TRUE(m_tQueue.GetPendingEvent("KICK", time, point));
    EXPECT_NEAR(time, 0.4f, 1e-4f);
    for (const auto& e : Run(24))
        if (e.first == "KICK")
            kickFrame = e.second;
    // 0.2 s of waiting and 0.4 s into the kick.
    EXPECT_NEAR(kickFrame, 35, 1);
    EXPECT_NEAR(m_tQueue.m_fYaw, kPiAnimQueuePlay / 2, 1e-3f);
    EXPECT_TRUE(m_tQueue.m_bOwnsFacing);
    EXPECT_NEAR(m_tQueue.GetRootRotation().y, std::sin(kPiAnimQueuePlay / 4), 1e-3f);
    // Its contact passed, the play runs on with nothing more to come.
    Run(1);
    EXPECT_EQ(m_tQueue.GetPendingAnimIndex(), 2);
    EXPECT_FALSE(m_tQueue.GetPendingEvent("KICK", time, point));
    // Done at 1.0 s: the play leaves the list.
    Run(29);
    EXPECT_EQ(m_tQueue.m_arrPlays.count, 0u);
    EXPECT_EQ(m_tQueue.GetPendingAnimIndex(), -1);
}

// A free entry (an unplanned step, or a touch its player's reset let go)
// never plays: the next frame drops it, so its animation's "BUSY" stops
// holding the body, which in a match left players idle for the rest of the
// half. A planned play stays and runs.
TEST_F(AnimQueuePlayTest, AFreeEntryLeavesAtTheNextFrameAndHoldsNobodyBusy)
{
    m_tQueue.Reset(false);
    CQvEAnimPlay free;
    free.m_auWords[0] = 2;
    m_tQueue.AddStep(free);
    CQvEAnimPlay planned = free;
    planned.m_afValues[0] = 0.5f;
    planned.m_afValues[1] = 0.9f;
    planned.m_bUsed = 1;
    m_tQueue.AddStep(planned);
    m_tQueue.QueueStep();
    ASSERT_TRUE(AnimHasEvent(m_tQueue, "BUSY"));

    Run(1);
    ASSERT_EQ(m_tQueue.m_arrPlays.count, 1u);
    EXPECT_EQ(m_tQueue.m_arrPlays[0].m_bUsed, 1);
    EXPECT_TRUE(AnimHasEvent(m_tQueue, "BUSY"));
    // The planned kick plays out (0.5 s of waiting, 0.8 s of kick) and leaves.
    Run(80);
    EXPECT_EQ(m_tQueue.m_arrPlays.count, 0u);
    EXPECT_FALSE(AnimHasEvent(m_tQueue, "BUSY"));

    // Only a free entry: gone at the next frame.
    m_tQueue.AddStep(free);
    Run(1);
    EXPECT_EQ(m_tQueue.m_arrPlays.count, 0u);
    EXPECT_FALSE(AnimHasEvent(m_tQueue, "BUSY"));
}

// The planner takes contacts a few metres off: the body is carried onto the
// contact point by the contact time, so that the event's bone meets the ball;
// one already beside it stays where it is.
TEST_F(AnimQueuePlayTest, APlannedPlayCarriesTheBodyOntoItsContact)
{
    struct Case
    {
        CQvEVector3 contact;
        float endDistance;
    };
    for (const Case& c : {Case{CQvEVector3(3, 0, 4), 0.25f}, Case{CQvEVector3(0.1f, 1.5f, 0.1f), 0.1414f}})
    {
        SCOPED_TRACE(c.contact.x);
        m_tQueue.Reset(false);
        m_tQueue.m_vRootPosition = CQvEVector3(0, 0, 0);
        CQvEAnimPlay plan;
        plan.m_auWords[0] = 2;
        plan.m_afValues[0] = 0.2f;
        plan.m_afValues[1] = 0.6f;
        plan.m_vFirst = c.contact;
        plan.m_bUsed = 1;
        m_tQueue.AddStep(plan);
        m_tQueue.QueueStep();
        auto left = [&] {
            const CQvEVector3 d = c.contact - m_tQueue.m_vRootPosition;
            return std::hypot(d.x, d.z);
        };
        float last = left();
        CQvEVector3 atKick;
        for (int f = 0; f < 36; ++f)
        {
            std::vector<CQvEAnimFrameEvent> events;
            m_tQueue.FrameMove(kFrame, &events);
            // Never away from the contact, and on the ground.
            EXPECT_LE(left(), last + 1e-4f);
            EXPECT_EQ(m_tQueue.m_vRootPosition.y, 0.0f);
            last = left();
            for (const CQvEAnimFrameEvent& e : events)
                if (e.m_sName == "KICK")
                    atKick = m_tQueue.m_vRootPosition;
        }
        const CQvEVector3 d = c.contact - atKick;
        EXPECT_NEAR(std::hypot(d.x, d.z), c.endDistance, 0.02f);
    }
}

// Something else moves the body away from its contact every frame (his
// steering, the avoidance): the carry makes up for it no faster than the pace
// it set out at, the run's or the plan's own, so the body never slides
// metres in the last frames before the contact.
TEST_F(AnimQueuePlayTest, APulledAwayBodyIsCarriedBackNoFasterThanItsPace)
{
    struct Case
    {
        CQvEVector3 contact;
        float contactTime;
        // The pace: the plan's own (4.75 m in 0.6 s) or the run's 7 m/s.
        float pace;
    };
    for (const Case& c : {Case{CQvEVector3(3, 0, 4), 0.6f, 4.75f / 0.6f}, Case{CQvEVector3(0, 0, 2), 0.6f, 7.0f}})
    {
        SCOPED_TRACE(c.contact.z);
        m_tQueue.Reset(false);
        m_tQueue.m_vRootPosition = CQvEVector3(0, 0, 0);
        CQvEAnimPlay plan;
        plan.m_auWords[0] = 2;
        plan.m_afValues[0] = c.contactTime - 0.4f;
        plan.m_afValues[1] = c.contactTime;
        plan.m_vFirst = c.contact;
        plan.m_bUsed = 1;
        m_tQueue.AddStep(plan);
        m_tQueue.QueueStep();
        const CQvEVector3 away = CQvEVector3(-c.contact.x, 0, -c.contact.z) * (0.08f / c.contact.Length());
        float fastest = 0.0f;
        for (int f = 0; f < 40; ++f)
        {
            if (f > 0)
                m_tQueue.m_vRootPosition += away;
            const CQvEVector3 before = m_tQueue.m_vRootPosition;
            m_tQueue.FrameMove(kFrame, nullptr);
            const CQvEVector3 d = m_tQueue.m_vRootPosition - before;
            fastest = std::max(fastest, std::hypot(d.x, d.z) / kFrame);
        }
        EXPECT_LE(fastest, c.pace * 1.001f);
        EXPECT_GE(fastest, c.pace * 0.999f);
    }
}

// However far the animation's own move lets its event reach (5 m by the
// list's default), a contact is planned only where the body gets by a run in
// the time to it, plus the limb's reach: the carry onto a contact 4 m off
// 0.4 s ahead would slide the body at ten metres a second.
TEST_F(AnimQueuePlayTest, APlannedContactLiesWithinARunOfTheBody)
{
    m_tList.m_arrAnims[2].m_fMaxMoveOnPlayWithEvent = 5.0f;
    struct Case
    {
        float distance;
        bool adjust;
        // The first sample the body reaches (the kick's event is at 0.4 s, frame 24).
        int frame;
    };
    for (const Case& c : {Case{0.5f, false, 24}, Case{4.0f, false, 26}, Case{4.0f, true, 26}, Case{9.0f, true, 69}})
    {
        SCOPED_TRACE(c.distance);
        m_tQueue.m_vRootPosition = CQvEVector3(0, 0, 0);
        // A ball lying still, 2 s of samples.
        TQvEDArray<CQvEVector3> path;
        for (int f = 0; f < 120; ++f)
            path.Append(CQvEVector3(0, 0.11f, c.distance));
        CQvEAnimPlay plan;
        const bool found = m_tQueue.PlanBallContact(plan, "KICK", "KICK", path, 1.0f, CQvEVector3(0, 0, 0), FLT_MAX,
                                                    c.adjust, true, 0);
        ASSERT_TRUE(found);
        EXPECT_EQ(plan.m_auWords[0], 2u);
        EXPECT_NEAR(plan.m_afValues[1], c.frame * kFrame, 1e-4f);
        EXPECT_LE(c.distance, 1.0f + m_tQueue.m_fRunSpeed * plan.m_afValues[1]);
    }
}

// The plan weighs every entry of the group against every sample of the path;
// it must choose as that whole search does, bit for bit, however few samples
// it looks at. The search here is the plain one: each entry, each sample from
// its event on.
TEST_F(AnimQueuePlayTest, APlannedContactIsTheOneTheWholeSearchChooses)
{
    // More entries of the group: events at once, at 0.4 s (KICK_A) and at 1 s; own moves of 0, 0.5 and 5 m.
    m_tList.m_arrAnims[2].m_fMaxMoveOnPlayWithEvent = 0.5f;
    m_tList.m_arrAnims.Append(Entry("KICK_A.qva", {{"KICK", 0.0f, 1}}, {"KICK"}));
    m_tList.m_arrAnims.Append(Entry("KICK_A.qva", {{"KICK", 1.0f, 1}}, {"KICK"}));
    m_tList.m_arrAnims[4].m_fMaxMoveOnPlayWithEvent = 5.0f;
    m_tList.m_arrAnims.Append(Entry("KICK_A.qva", {{"STEP_LEFT", 0.1f, 0}}, {"KICK"}));
    const float run = m_tQueue.m_fRunSpeed;
    // Where a run from the body's place gets in f frames, plus the limb: the edge of what may be met.
    auto edge = [run](int f) { return 1.0f + run * (static_cast<float>(f) * kFrame); };
    using Path = std::vector<CQvEVector3>;
    auto still = [](float z, float y) { return Path(120, CQvEVector3(0, y, z)); };
    auto rolling = [](float z, float speed) {
        Path p;
        for (int f = 0; f < 180; ++f)
            p.emplace_back(0.3f * static_cast<float>(f) * kFrame, 0.11f, z - speed * static_cast<float>(f) * kFrame);
        return p;
    };
    // Running away from the body at its own pace: every sample lies on the edge.
    Path onEdge;
    for (int f = 0; f < 120; ++f)
        onEdge.emplace_back(0, 0.11f, edge(f));
    // Just past the edge until frame 50, on it from there.
    Path pastEdge;
    for (int f = 0; f < 120; ++f)
        pastEdge.emplace_back(0, 0.11f, f < 50 ? std::nextafter(edge(f), 100.0f) : edge(f));
    // A lob: above every contact for its first half, then down at the feet and rolling on.
    Path lob;
    for (int f = 0; f < 150; ++f)
        lob.emplace_back(0, f < 70 ? 4.0f : (f < 90 ? 0.4f : 0.11f), 12.0f - 0.1f * static_cast<float>(f));
    // Met at 1 m from frame 30, then nearer three frames on: with a heavy weight the later contact still costs
    // less, a little under what the first one costs.
    Path nearer;
    for (int f = 0; f < 120; ++f)
        nearer.emplace_back(0, 0.11f, f < 30 ? 20.0f : (f < 33 ? 1.0f : 0.4f));
    const float nan = std::nanf("");
    struct Case
    {
        const char* what;
        Path path;
        float weight;
        float reach;
        bool adjust;
        bool notDrive;
    };
    const std::vector<Case> cases = {
        {"at the feet", still(0.5f, 0.11f), 1.0f, FLT_MAX, false, true},
        {"4 m off", still(4.0f, 0.11f), 1.0f, FLT_MAX, true, true},
        {"9 m off, no adjust", still(9.0f, 0.11f), 1.0f, FLT_MAX, false, true},
        {"30 m off", still(30.0f, 0.11f), 1.0f, FLT_MAX, true, true},
        {"at a drive's height", still(2.0f, 0.4f), 1.0f, FLT_MAX, true, false},
        {"too high to drive", still(2.0f, 0.6f), 1.0f, FLT_MAX, true, false},
        {"rolling in", rolling(25.0f, 8.0f), 0.2f, FLT_MAX, true, true},
        {"rolling in, weight 0", rolling(25.0f, 8.0f), 0.0f, FLT_MAX, false, true},
        {"rolling in, short reach", rolling(25.0f, 8.0f), 3.0f, 0.5f, true, true},
        {"rolling in, weight 10", rolling(25.0f, 8.0f), 10.0f, FLT_MAX, true, true},
        {"near, then nearer, weight 10", nearer, 10.0f, FLT_MAX, true, true},
        {"near, then nearer, no adjust", nearer, 10.0f, FLT_MAX, false, true},
        {"rolling past, reach 4", rolling(6.0f, 12.0f), 1.0f, 4.0f, true, true},
        {"on the edge", onEdge, 1.0f, FLT_MAX, true, true},
        {"on the edge, weight 0", onEdge, 0.0f, FLT_MAX, true, true},
        {"past the edge, then on it", pastEdge, 1.0f, FLT_MAX, true, true},
        {"on the reach's edge", still(1.5f, 0.11f), 1.0f, 0.5f, false, true},
        {"a hair past the reach", still(std::nextafter(1.5f, 2.0f), 0.11f), 1.0f, 0.5f, true, true},
        {"a lob", lob, 1.0f, FLT_MAX, true, true},
        {"a lob, driven", lob, 1.0f, FLT_MAX, true, false},
        {"an unknown reach", still(2.0f, 0.11f), 1.0f, nan, true, true},
        {"one sample", Path{CQvEVector3(0, 0.11f, 0.9f)}, 1.0f, FLT_MAX, false, true},
    };
    for (const Case& c : cases)
        for (const CQvEVector3 root : {CQvEVector3(0, 0, 0), CQvEVector3(0.25f, 0, -0.5f)})
        {
            SCOPED_TRACE(testing::Message() << c.what << ", body at x " << root.x);
            m_tQueue.m_vRootPosition = root;
            TQvEDArray<CQvEVector3> path;
            for (const CQvEVector3& v : c.path)
                path.Append(v);
            bool want = false;
            float best = FLT_MAX;
            CQvEAnimPlay expected;
            for (uint32_t e = 0; e < m_tList.m_arrAnims.count; ++e)
            {
                const CQvEAnimListResource::Anim& anim = m_tList.m_arrAnims[e];
                bool inGroup = false;
                for (uint32_t l = 0; l < anim.m_arrLabels.count; ++l)
                    inGroup = inGroup || anim.m_arrLabels.data[l] == "KICK";
                const CQvEAnimListResource::AnimEvent* event = nullptr;
                for (uint32_t k = 0; k < anim.m_arrEvents.count; ++k)
                    if (anim.m_arrEvents.data[k].m_Name == "KICK")
                        event = &anim.m_arrEvents.data[k];
                if (!inGroup || !event)
                    continue;
                const float at = std::max(event->m_fTime, 0.0f);
                const float own = std::max(anim.m_fMaxMoveOnPlayWithEvent, 0.0f);
                for (uint32_t f = static_cast<uint32_t>(std::ceil(at * 60.0f - 1e-4f)); f < path.count; ++f)
                {
                    if (path[f].y > (c.notDrive ? 2.5f : 0.5f))
                        continue;
                    const float t = static_cast<float>(f) * kFrame;
                    const float dx = path[f].x - root.x, dz = path[f].z - root.z;
                    const float distance = std::sqrt(dx * dx + dz * dz);
                    float allowed = 1.0f + own + (c.adjust ? run * (t - at) : 0.0f);
                    if (c.reach < FLT_MAX)
                        allowed = std::fmin(allowed, 1.0f + c.reach);
                    allowed = std::fmin(allowed, 1.0f + run * t);
                    if (distance > allowed || !(c.weight * t + distance < best))
                        continue;
                    best = c.weight * t + distance;
                    want = true;
                    expected.m_auWords[0] = e;
                    expected.m_afValues[0] = t - at;
                    expected.m_afValues[1] = t;
                    expected.m_vFirst = path[f];
                }
            }
            CQvEAnimPlay plan;
            const bool found = m_tQueue.PlanBallContact(plan, "KICK", "KICK", path, c.weight, CQvEVector3(0, 0, 0),
                                                        c.reach, c.adjust, c.notDrive, 0);
            ASSERT_EQ(found, want);
            if (!want)
                continue;
            EXPECT_EQ(plan.m_auWords[0], expected.m_auWords[0]);
            EXPECT_EQ(plan.m_afValues[0], expected.m_afValues[0]);
            EXPECT_EQ(plan.m_afValues[1], expected.m_afValues[1]);
            EXPECT_EQ(plan.m_vFirst, expected.m_vFirst);
        }
}

TEST_F(AnimQueuePlayTest, CancelEndsTheCurrentAnimationWithALongerBlend)
{
    m_tQueue.QueueAnimByName(CQvEString("KICK_A"), 0, 0, 0.2f, FLT_MAX);
    m_tQueue.QueueAnimByName(CQvEString("IDLE"), 0, 0, 0.1f, FLT_MAX);
    Run(5);
    m_tQueue.CancelCurrent(0.33f);
    ASSERT_EQ(m_tQueue.m_arrCommands.count, 1u);
    EXPECT_EQ(m_tQueue.m_arrCommands[0].m_iAnimIndex, 0);
    Run(12);
    EXPECT_LT(m_tQueue.GetSample().m_fWeight, 1.0f);
    int kicks = 0;
    for (const auto& e : Run(60))
        kicks += e.first == "KICK";
    EXPECT_EQ(kicks, 0);
}

TEST_F(AnimQueuePlayTest, ThePoseReachesTheBonesButNotTheBodysPlace)
{
    CQvE3DPhysiqueObject body;
    body.SetSkeleton(ChainSkeleton(3));
    body.SetPosition(CQvEVector3(5, 0, 7));
    m_tQueue.BindObject(&body);
    m_tQueue.QueueAnimByName(CQvEString("KICK_A"), 0, 0, 0.0f, FLT_MAX);
    Run(48);
    m_tQueue.EvaluatePose(m_tQueue.GetSample());
    // Bone 1 turned by the kick at its end: a quarter turn about y.
    const CQvEQuaternion q = body.GetBone(1)->m_qLocalRotation;
    EXPECT_NEAR(q.y, std::sin(kPiAnimQueuePlay / 4), 0.02f);
    EXPECT_EQ(body.GetWorldPosition(), CQvEVector3(5, 0, 7));
    // An unbound queue, or one whose animation did not load, leaves the bones alone.
    CQvEAnimQueue unbound;
    unbound.SetList(&m_tList);
    unbound.QueueAnimByName(CQvEString("GONE"), 0, 0, 0.0f, FLT_MAX);
    unbound.FrameMove(kFrame, nullptr);
    unbound.EvaluatePose(unbound.GetSample());
    m_tQueue.QueueAnimByName(CQvEString("GONE"), 0, 0, 0.0f, FLT_MAX);
    m_tQueue.CancelCurrent(0.0f);
    body.SetBoneLocalRotation(1, CQvEQuaternion());
    Run(2);
    m_tQueue.EvaluatePose(m_tQueue.GetSample());
    EXPECT_EQ(body.GetBone(1)->m_qLocalRotation, CQvEQuaternion());
}

// Bones sampled when read are those the whole pose writes: the same key sampling, blend and write,
// and what a pose leaves alone (a bone no animation lists, a blend's bone that neither side lists)
// keeps what the last pose or blend made of it.
class AnimQueuePlayLeftBonesTest : public SceneStateTest
{
protected:
    static constexpr uint32_t kBones = 5;

    void SetUp() override
    {
        SceneStateTest::SetUp();
        const float s = std::sin(0.4f), c = std::cos(0.4f);
        // A: the root bone and bones 2 and 4 (4 a list of two lists that add up).
        CQvaWriter a;
        a.Header(1.0f);
        a.Object("Body", 4);
        a.List(QVANIM_CHANNEL | QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {0.5f, {0.1f, 0.3f, 0}}, {1, {0, 0.2f, 0.4f}}});
        a.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}, {1, {0, s, 0, c}}});
        a.List(QVANIM_CHANNEL | QVANIM_ROTATION, 2, {{0, {s, 0, 0, c}}, {0.3f, {0, 0, s, c}}, {1, {0, 0, 0, 1}}});
        a.Lists(4, 2);
        a.List(QVANIM_CHANNEL | QVANIM_ROTATION, 4, {{0, {0, 0, 0, 1}}, {1, {0, s, 0, c}}});
        a.List(QVANIM_CHANNEL | QVANIM_ROTATION, 4, {{0, {s, 0, 0, c}}, {1, {0, 0, 0, 1}}});
        m_tDir.Write("A.qva", a.Bytes());
        // B: bones 1 and 2, and bone 3's position.
        CQvaWriter b;
        b.Header(0.8f);
        b.Object("Body", 3);
        b.List(QVANIM_CHANNEL | QVANIM_ROTATION, 1, {{0, {0, 0, s, c}}, {0.8f, {0, 0, -s, c}}});
        b.List(QVANIM_CHANNEL | QVANIM_ROTATION, 2, {{0, {0, s, 0, c}}, {0.8f, {s, 0, 0, c}}});
        b.List(QVANIM_CHANNEL | QVANIM_POSITION, 3, {{0, {1, 0, 0}}, {0.8f, {1.5f, 0.5f, 0}}});
        m_tDir.Write("B.qva", b.Bytes());
        // C: bone 3's rotation alone.
        CQvaWriter c3;
        c3.Header(0.5f);
        c3.Object("Body", 1);
        c3.List(QVANIM_CHANNEL | QVANIM_ROTATION, 3, {{0, {0, 0, 0, 1}}, {0.5f, {0, 0, s, c}}});
        m_tDir.Write("C.qva", c3.Bytes());
        // D: no list of any bone.
        CQvaWriter d;
        d.Header(0.5f);
        d.Object("Body", 1);
        d.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {0.5f, {0, 0, 1}}});
        m_tDir.Write("D.qva", d.Bytes());
        for (const char* file : {"A.qva", "B.qva", "C.qva", "D.qva", "GONE.qva"})
        {
            CQvEAnimListResource::Anim anim;
            anim.m_Filename = m_tDir.Program(file).c_str();
            anim.m_fMoveFactor = 1.0f;
            m_tList.m_arrAnims.Append(anim);
        }
        m_pQueue->SetList(&m_tList);
        for (CQvE3DPhysiqueObject* body : {&m_tLeft, &m_tWhole})
        {
            body->SetSkeleton(ChainSkeleton(kBones));
            body->SetPosition(CQvEVector3(2, 0, 1));
        }
        m_pQueue->BindObject(&m_tLeft);
        BuildWhole();
    }

    void BuildWhole()
    {
        m_tFrom.Build(&m_tWhole);
        m_tTo.Build(&m_tWhole);
        m_tOut.Build(&m_tWhole);
    }

    // The whole pose of the sample onto the other body, written in full.
    void PoseWhole(const SQvEAnimSample& sample)
    {
        const CQvEAnim* to = m_pQueue->GetEntryAnim(sample.m_iTo);
        if (!to)
            return;
        const CQvEAnim* from = sample.m_fWeight < 1.0f ? m_pQueue->GetEntryAnim(sample.m_iFrom) : nullptr;
        CQvEAnimPose* out = &m_tTo;
        to->GetPose(m_tTo, sample.m_fToTime);
        if (from)
        {
            from->GetPose(m_tFrom, sample.m_fFromTime);
            CQvEAnim::Interpolate(m_tOut, m_tFrom, m_tTo, sample.m_fWeight, false);
            out = &m_tOut;
        }
        for (uint32_t slot = 0; slot < 2; ++slot)
            if (CQvEAnimPoseValue* value = (*out)[0].GetValue(slot))
                value->m_uState |= QVPOSE_NO_DATA;
        out->Apply();
    }

    static bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

    void ExpectSameBone(CQvE3DPhysiqueObject& left, uint32_t bone, const std::string& where)
    {
        const CQvEBoneState& l = *left.GetBone(bone);
        const CQvEBoneState& w = m_tWhole.m_arrBones[bone];
        EXPECT_TRUE(SameBits(&l.m_vLocalPosition, &w.m_vLocalPosition, sizeof w.m_vLocalPosition))
            << where << ", bone " << bone;
        EXPECT_TRUE(SameBits(&l.m_qLocalRotation, &w.m_qLocalRotation, sizeof w.m_qLocalRotation))
            << where << ", bone " << bone;
        const CQvEMatrix ml = left.GetBoneModelMatrix(static_cast<int32_t>(bone));
        const CQvEMatrix mw = m_tWhole.GetBoneModelMatrix(static_cast<int32_t>(bone));
        EXPECT_TRUE(SameBits(&ml, &mw, sizeof mw)) << where << ", bone " << bone;
    }

    CTempFolder m_tDir;
    CTraceCapture m_tTrace;
    CQvEAnimListResource m_tList;
    CQvE3DPhysiqueObject m_tLeft;
    CQvE3DPhysiqueObject m_tWhole;
    std::unique_ptr<CQvEAnimQueue> m_pQueue = std::make_unique<CQvEAnimQueue>();
    CQvEAnimPose m_tFrom, m_tTo, m_tOut;
};

TEST_F(AnimQueuePlayLeftBonesTest, EveryBoneReadInAnyOrderIsTheWholePosesBone)
{
    enum Action
    {
        kPose,
        kWriteBone2,
        kCopy,
        kSetList,
        kBind,
    };
    struct SStep
    {
        Action action;
        SQvEAnimSample sample;
        // The bone read after the step (kBones: all of them, from the last; -1: none).
        int32_t read;
    };
    const float t = 0.35f;
    const SStep steps[] = {
        {kPose, {-1, 0.0f, 0, 0.0f, 1.0f}, -1},    // A alone, nothing read
        {kPose, {-1, 0.0f, 0, t, 1.0f}, 3},        // A again: bone 3 is the skeleton's
        {kPose, {0, t, 1, 0.2f, 0.3f}, 2},         // A to B: both list bone 2
        {kPose, {0, 0.6f, 1, 0.4f, 0.7f}, -1},     // read later, two poses on
        {kPose, {1, 0.4f, 2, 0.1f, 0.5f}, 4},      // B to C: bone 4 is the first blend's
        {kWriteBone2, {}, 1},                      // a write replaces what was left
        {kPose, {2, 0.2f, 3, 0.3f, 0.5f}, 0},      // C to D: no bone listed, the blends' bones stay
        {kPose, {-1, 0.0f, 3, 0.2f, 1.0f}, 2},     // D alone writes no bone
        {kPose, {4, 0.0f, 1, 0.5f, 0.4f}, 3},      // from an animation that is not there: B alone
        {kPose, {1, 0.5f, 4, 0.0f, 0.5f}, -1},     // to one that is not there: nothing
        {kCopy, {}, -1},                           // a copy has every bone written
        {kPose, {3, 0.1f, 0, 0.9f, 0.25f}, 1},     // D to A
        {kSetList, {}, -1},                        // the list again: the poses hold the bones
        {kPose, {1, 0.3f, 2, 0.4f, 0.6f}, 3},      // held: B to C
        {kPose, {2, 0.3f, 3, 0.4f, 0.6f}, kBones}, // held: C to D keeps the blends' bones
        {kBind, {}, -1},                           // bound again: left to the readers again
        {kPose, {0, 0.5f, 1, 0.6f, 0.5f}, 4},
        {kPose, {-1, 0.0f, 2, 0.45f, 1.0f}, kBones},
        {kPose, {-1, 0.0f, 0, 0.2f, 1.0f}, -1}, // A alone, unread, at two times
        {kPose, {-1, 0.0f, 0, 0.6f, 1.0f}, -1},
        {kPose, {-1, 0.0f, 2, 0.1f, 1.0f}, 0}, // C alone: bone 0 is A's at its last time
        {kPose, {0, 0.1f, 1, 0.1f, 0.5f}, -1}, // A to B at three times, unread
        {kPose, {0, 0.2f, 1, 0.3f, 0.6f}, -1},
        {kPose, {0, 0.3f, 1, 0.5f, 0.8f}, -1},
        {kPose, {-1, 0.0f, 3, 0.2f, 1.0f}, 4}, // D alone: bone 4 is the last of the blends
        {kPose, {2, 0.1f, 3, 0.1f, 0.5f}, 2},  // C to D lists no bone 2: the blend's stays
    };
    CQvEQuaternion turn;
    turn.FromAxisAngle(CQvEVector3(0, 1, 0), 0.25f);
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        const SStep& step = steps[i];
        const std::string where = "step " + std::to_string(i);
        switch (step.action)
        {
        case kPose:
            m_pQueue->EvaluatePose(step.sample);
            PoseWhole(step.sample);
            break;
        case kWriteBone2:
            m_tLeft.SetBoneLocalRotation(2, turn);
            m_tWhole.SetBoneLocalRotation(2, turn);
            break;
        case kCopy:
        {
            CQvE3DPhysiqueObject copy(m_tLeft);
            EXPECT_EQ(copy.GetBoneSource(), nullptr);
            for (uint32_t b = 0; b < kBones; ++b)
            {
                EXPECT_EQ(copy.GetLeftPlacements(b), 0) << where;
                ExpectSameBone(copy, b, where + ", copy");
            }
            break;
        }
        case kSetList: m_pQueue->SetList(&m_tList); break;
        case kBind:
            m_pQueue->BindObject(&m_tLeft);
            BuildWhole();
            break;
        }
        if (step.read == static_cast<int32_t>(kBones))
            for (uint32_t b = kBones; b-- > 0;)
                ExpectSameBone(m_tLeft, b, where);
        else if (step.read >= 0)
            ExpectSameBone(m_tLeft, static_cast<uint32_t>(step.read), where);
    }
    // A bone left when its queue goes is written then; a body that goes first is let go.
    m_pQueue->EvaluatePose({0, 0.7f, 1, 0.7f, 0.5f});
    PoseWhole({0, 0.7f, 1, 0.7f, 0.5f});
    {
        CQvEAnimQueue other;
        other.SetList(&m_tList);
        auto gone = std::make_unique<CQvE3DPhysiqueObject>();
        gone->SetSkeleton(ChainSkeleton(kBones));
        other.BindObject(gone.get());
        other.EvaluatePose({-1, 0.0f, 0, 0.5f, 1.0f});
        EXPECT_NE(gone->GetBoneSource(), nullptr);
        gone.reset();
    }
    m_pQueue.reset();
    EXPECT_EQ(m_tLeft.GetBoneSource(), nullptr);
    for (uint32_t b = 0; b < kBones; ++b)
    {
        EXPECT_EQ(m_tLeft.GetLeftPlacements(b), 0);
        ExpectSameBone(m_tLeft, b, "after the queue");
    }
}

// The objects under the body are sampled, blended and written as the whole pose does it, whether an
// animation knows them or the body alone.
TEST_F(AnimQueuePlayLeftBonesTest, TheObjectsUnderTheBodyAreTheWholePosesObjects)
{
    const float s = std::sin(0.3f), c = std::cos(0.3f);
    CQvaWriter e;
    e.Header(1.0f);
    e.Object("Body", 1);
    e.List(QVANIM_CHANNEL | QVANIM_ROTATION, 1, {{0, {0, 0, 0, 1}}, {1, {0, s, 0, c}}});
    e.Object("PROP", 2); // as a pose names its object: the model's key upper-cased, without "MOD_"
    e.List(QVANIM_POSITION, 0, {{0, {0.5f, 0, 0}}, {1, {0.5f, 1, 2}}});
    e.List(QVANIM_ROTATION, 1, {{0, {0, 0, 0, 1}}, {1, {s, 0, 0, c}}});
    m_tDir.Write("E.qva", e.Bytes());
    CQvEAnimListResource::Anim anim;
    anim.m_Filename = m_tDir.Program("E.qva").c_str();
    anim.m_fMoveFactor = 1.0f;
    m_tList.m_arrAnims.Append(anim); // index 5
    m_pQueue->SetList(&m_tList);

    // A prop that E moves and a cap that no animation knows, under each body.
    CQvEModel::CreateCache();
    CQvE3DObject props[2], caps[2];
    CQvE3DPhysiqueObject* bodies[2] = {&m_tLeft, &m_tWhole};
    for (int b = 0; b < 2; ++b)
    {
        props[b].SetModel(CQvEModel::Load("", "MOD_Prop"));
        caps[b].SetModel(CQvEModel::Load("", "MOD_Cap"));
        bodies[b]->AddChild(&props[b]);
        bodies[b]->AddChild(&caps[b]);
        props[b].SetLocalPosition(CQvEVector3(0, 2, 0));
        caps[b].SetLocalPosition(CQvEVector3(0, 3, 0));
    }
    m_pQueue->BindObject(&m_tLeft);
    BuildWhole();
    EXPECT_NE(m_tFrom.FindById(CQvEAnimNameTable::GetId("PROP")), nullptr);

    const SQvEAnimSample samples[] = {
        {-1, 0.0f, 0, 0.3f, 1.0f}, // A alone: the body alone
        {-1, 0.0f, 5, 0.4f, 1.0f}, // E alone moves the prop
        {-1, 0.0f, 1, 0.2f, 1.0f}, // B alone leaves it
        {1, 0.3f, 5, 0.6f, 0.4f},  // B to E
        {5, 0.7f, 0, 0.2f, 0.5f},  // E to A
        {0, 0.3f, 1, 0.1f, 0.5f},  // A to B: neither knows the prop, the blend writes what it holds
        {-1, 0.0f, 2, 0.2f, 1.0f}, // C alone
        {-1, 0.0f, 5, 0.9f, 1.0f}, // E alone again
    };
    for (size_t i = 0; i < std::size(samples); ++i)
    {
        const std::string where = "sample " + std::to_string(i);
        m_pQueue->EvaluatePose(samples[i]);
        PoseWhole(samples[i]);
        for (CQvE3DObject* o : {&props[0], &caps[0]})
        {
            const CQvE3DObject& w = o == &props[0] ? props[1] : caps[1];
            EXPECT_TRUE(SameBits(&o->m_vLocalPosition, &w.m_vLocalPosition, sizeof w.m_vLocalPosition)) << where;
            EXPECT_TRUE(SameBits(&o->m_qLocalRotation, &w.m_qLocalRotation, sizeof w.m_qLocalRotation)) << where;
        }
        for (uint32_t b = kBones; b-- > 0;)
            ExpectSameBone(m_tLeft, b, where);
    }
    // E moved the prop at 0.9 of its second: its own keys there.
    EXPECT_NEAR(props[0].m_vLocalPosition.z, 1.8f, 1e-5f);
    for (int b = 0; b < 2; ++b)
    {
        bodies[b]->RemoveChild(&props[b]);
        bodies[b]->RemoveChild(&caps[b]);
        props[b].SetModel(CQvEModel());
        caps[b].SetModel(CQvEModel());
    }
    CQvEModel::PurgeCache(true);
}

} // namespace
