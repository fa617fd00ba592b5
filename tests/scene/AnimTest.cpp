#include "scene/anim/QvEAnim.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/VectorExpect.h"
#include "scene/ModelFixtures.h"
#include "scene/QvaWriter.h"
#include "scene/model/QvESkeleton.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

constexpr float kPiAnim = std::numbers::pi_v<float>;
const float kS45 = std::sin(kPiAnim / 4), kC45 = std::cos(kPiAnim / 4);

std::vector<float> RotYAnim(float angle) { return {0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)}; }

void ExpectValue(const CQvEAnimValue& v, const std::vector<float>& expected, float tol = 1e-5f)
{
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(v.v[i], expected[i], tol) << "component " << i;
}

void ExpectQuatAnim(const CQvEQuaternion& q, const std::vector<float>& e, float tol = 1e-5f)
{
    // q and -q are one rotation.
    const float sign = (q.x * e[0] + q.y * e[1] + q.z * e[2] + q.w * e[3]) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(sign * q.x, e[0], tol);
    EXPECT_NEAR(sign * q.y, e[1], tol);
    EXPECT_NEAR(sign * q.z, e[2], tol);
    EXPECT_NEAR(sign * q.w, e[3], tol);
}

// Clears the held value of the list and its sub-lists, so that every sample searches.
void ForgetHeld(CQvEAnimKeyList& list)
{
    list.m_bHeld = false;
    for (uint32_t i = 0; i < list.m_arrLists.count; ++i)
        ForgetHeld(*list.m_arrLists.data[i]);
}

// Both sampling forms of the list give, bit for bit, what the search gives without the held value.
void ExpectSamplesAsSearched(const CQvEAnimKeyList& list)
{
    CQvEAnimKeyList searched(list);
    ForgetHeld(searched);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float times[] = {-1e38f, -1.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 1e38f, nan, 0.3f};
    uint32_t hint = 0;
    for (const float t : times)
    {
        CQvEAnimValue expected, plain, hinted;
        SampleKeyList(searched, t, expected);
        SampleKeyList(list, t, plain);
        SampleKeyList(list, t, hinted, hint);
        for (int i = 0; i < 7; ++i)
        {
            EXPECT_EQ(std::bit_cast<uint32_t>(plain.v[i]), std::bit_cast<uint32_t>(expected.v[i]))
                << "t " << t << " component " << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(hinted.v[i]), std::bit_cast<uint32_t>(expected.v[i]))
                << "t " << t << " component " << i;
        }
    }
}

// The same for every list of the animation.
void ExpectAllSamplesAsSearched(const CQvEAnim& anim)
{
    const CQvEAnimResource* res = anim.GetResource();
    ASSERT_NE(res, nullptr);
    for (uint32_t o = 0; o < res->m_arrObjects.count; ++o)
        for (uint32_t s = 0; s < res->m_arrObjects.data[o]->m_arrKeys.count; ++s)
            if (const CQvEAnimKeyList* list = res->m_arrObjects.data[o]->GetSlot(s))
            {
                SCOPED_TRACE("object " + std::to_string(o) + " slot " + std::to_string(s));
                ExpectSamplesAsSearched(*list);
            }
}

class AnimTest : public ::testing::Test
{
protected:
    void TearDown() override { CQvEAnim::SetReferenceModelSource(nullptr); }

    std::string Write(const std::string& name, const CQvaWriter& w)
    {
        m_tDir.Write(name, w.Bytes());
        return m_tDir.Program(name);
    }
    const CQvEAnimKeyList* Slot(const CQvEAnim& anim, uint32_t row, uint32_t slot)
    {
        const CQvEAnimResource* res = anim.GetResource();
        return res && row < res->m_arrObjects.count ? res->m_arrObjects.data[row]->GetSlot(slot) : nullptr;
    }

    bool Logged(const std::string& part) const
    {
        for (const std::string& line : m_tTrace.Lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    CTempFolder m_tDir;
    CTraceCapture m_tTrace;
};

struct SSampleCase
{
    const char* label;
    uint16_t type;
    std::vector<SQvaKey> keys;
    uint32_t slot;
    float t;
    std::vector<float> expected;
};

// Values worked out by hand from the interpolation formulas.
const std::vector<SSampleCase>& SampleCases()
{
    static const std::vector<SSampleCase> cases = {
        {"linear between keys", QVANIM_POSITION, {{0, {0, 0, 0}}, {1, {2, 4, 6}}}, 0, 0.25f, {0.5f, 1, 1.5f}},
        {"exactly at a middle key",
         QVANIM_POSITION,
         {{0, {0, 0, 0}}, {0.5f, {7, 8, 9}}, {1, {2, 4, 6}}},
         0,
         0.5f,
         {7, 8, 9}},
        {"before the first key", QVANIM_POSITION, {{0.2f, {1, 2, 3}}, {1, {2, 4, 6}}}, 0, -1, {1, 2, 3}},
        {"after the last key", QVANIM_POSITION, {{0, {1, 2, 3}}, {1, {2, 4, 6}}}, 0, 3, {2, 4, 6}},
        {"spherical rotation",
         QVANIM_ROTATION,
         {{0, {0, 0, 0, 1}}, {1, RotYAnim(kPiAnim / 2)}},
         1,
         0.5f,
         RotYAnim(kPiAnim / 4)},
        {"Bezier position",
         QVANIM_POSITION | QVANIM_BEZIER,
         {{0, {0, 0, 0, 0, 0, 0, 1, 0, 0}}, {1, {4, 0, 0, 2, 0, 0, 0, 0, 0}}},
         0,
         0.25f,
         {0.296875f, 0, 0}},
        {"TCB position without ease",
         QVANIM_POSITION | QVANIM_TCB,
         {{0, {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0}}, {1, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
         0,
         0.5f,
         {2.5f, 0, 0}},
        {"TCB position eased",
         QVANIM_POSITION | QVANIM_TCB,
         {{0, {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0.5f}}, {1, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0}}},
         0,
         0.25f,
         {0.5546875f, 0, 0}},
        {"squad rotation (Bezier)",
         QVANIM_ROTATION | QVANIM_BEZIER,
         {{0, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}}, {1, {0, kS45, 0, kC45, 0, 0, 0, 1, 0, 0, 0, 1}}},
         1,
         0.5f,
         RotYAnim(kPiAnim / 8)},
        {"squad rotation with distinct control rotations",
         QVANIM_ROTATION | QVANIM_BEZIER,
         {{0, {0, 0, 0, 1, 0, 0, 0, 1, 0, kS45, 0, kC45}}, {1, {0, kS45, 0, kC45, 0, 0, 0, 1, 0, 0, 0, 1}}},
         1,
         0.25f,
         RotYAnim(kPiAnim * 39.375f / 180.0f)},
        {"squad rotation (TCB)",
         QVANIM_ROTATION | QVANIM_TCB,
         {{0, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}}, {1, {0, kS45, 0, kC45, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}}},
         1,
         0.5f,
         RotYAnim(kPiAnim / 8)},
        {"scalar linear", QVANIM_SCALAR_A, {{0, {1}}, {2, {3}}}, 3, 0.5f, {1.5f}},
        {"scalar B Bezier", QVANIM_SCALAR_B | QVANIM_BEZIER, {{0, {0, 0, 1}}, {1, {4, 2, 0}}}, 4, 0.25f, {0.296875f}},
        {"scalar TCB", QVANIM_SCALAR_A | QVANIM_TCB, {{0, {0, 0, 4, 0, 0}}, {1, {4, 0, 0, 0, 0}}}, 3, 0.5f, {2.5f}},
        {"Euler Y becomes a rotation", QVANIM_EULER_Y, {{0, {0}}, {1, {kPiAnim / 2}}}, 1, 0.5f, RotYAnim(kPiAnim / 4)},
        {"Euler X at a key", QVANIM_EULER_X, {{0, {0}}, {1, {kPiAnim / 2}}}, 1, 1, {kS45, 0, 0, kC45}},
        {"Euler Z Bezier",
         QVANIM_EULER_Z | QVANIM_BEZIER,
         {{0, {0, 0, kPiAnim / 4}}, {1, {kPiAnim, kPiAnim / 2, 0}}},
         1,
         0.5f,
         {0, 0, std::sin(0.875f * kPiAnim / 8), std::cos(0.875f * kPiAnim / 8)}},
        {"scale linear with spherical orientation",
         QVANIM_SCALE,
         {{0, {1, 1, 1, 0, 0, 0, 1}}, {1, {3, 5, 7, 0, kS45, 0, kC45}}},
         2,
         0.5f,
         {2, 3, 4, 0, std::sin(kPiAnim / 8), 0, std::cos(kPiAnim / 8)}},
        {"scale TCB eased",
         QVANIM_SCALE | QVANIM_TCB,
         {{0, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0.5f}},
          {1, {4, 0, 0, 0, kS45, 0, kC45, 0, 0, 0, 0, 0, 0, 0.5f, 0}}},
         2,
         0.25f,
         {0.5546875f, 0, 0, 0, std::sin(kPiAnim / 32), 0, std::cos(kPiAnim / 32)}},
        {"channel rotation goes to its bone slot",
         QVANIM_CHANNEL | QVANIM_ROTATION,
         {{0, {0, 0, 0, 1}}, {1, RotYAnim(kPiAnim / 2)}},
         6,
         0.5f,
         RotYAnim(kPiAnim / 4)},
    };
    return cases;
}

TEST_F(AnimTest, SamplesEveryInterpolationAtAndBetweenKeys)
{
    int n = 0;
    for (const SSampleCase& c : SampleCases())
    {
        SCOPED_TRACE(c.label);
        CQvaWriter w;
        w.Header(2.0f);
        w.Object("Body", 1);
        w.List(c.type, 0, c.keys);
        CQvEAnim anim;
        anim.Set(Write("case" + std::to_string(n++) + ".qva", w).c_str());
        const CQvEAnimKeyList* list = Slot(anim, 0, c.slot);
        ASSERT_NE(list, nullptr);
        CQvEAnimValue v;
        SampleKeyList(*list, c.t, v);
        ExpectValue(v, c.expected);
        // At its own time every key gives its own value.
        SampleKeyList(*list, c.keys.front().time, v);
        CQvEAnimValue first;
        SampleKeyList(*list, c.keys.front().time - 1.0f, first);
        ExpectValue(v, std::vector<float>(first.v, first.v + 7));
    }
}

TEST_F(AnimTest, ListsOfListsAddPositionsAndChainRotations)
{
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("Body", 2);
    w.Lists(0, 2);
    w.List(QVANIM_POSITION, 0, {{0, {1, 0, 0}}, {1, {1, 0, 0}}});
    w.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {1, {0, 2, 0}}});
    w.Lists(0, 2);
    w.List(QVANIM_ROTATION, 0, {{0, {0, kS45, 0, kC45}}});
    w.List(QVANIM_ROTATION, 0, {{0, {kS45, 0, 0, kC45}}});
    CQvEAnim anim;
    anim.Set(Write("lists.qva", w).c_str());
    ExpectVec(anim.GetBonePosition(0, -1, 0.5f), 1, 1, 0, 1e-6f);
    // Y by 90 degrees, then X by 90 degrees.
    ExpectQuatAnim(anim.GetBoneRotation(0, -1, 0.5f), {0.5f, 0.5f, 0.5f, 0.5f});
}

TEST_F(AnimTest, TimesThatAreNotNumbersNeverSampleBeyondTheKeys)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct
    {
        const char* what;
        float lastTime, t;
    } cases[] = {
        {"a last key without a time", nan, 0.5f},
        {"a time that is not a number", 1.0f, nan},
        {"both", nan, nan},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQvaWriter w;
        w.Header(1.0f);
        w.Object("Body", 1);
        w.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {0.25f, {1, 0, 0}}, {c.lastTime, {2, 0, 0}}});
        CQvEAnim anim;
        anim.Set(Write("nan" + std::to_string(n++) + ".qva", w).c_str());
        const CQvEAnimKeyList* list = Slot(anim, 0, 0);
        ASSERT_NE(list, nullptr);
        CQvEAnimValue v;
        SampleKeyList(*list, c.t, v);
        ExpectValue(v, {2, 0, 0});
    }
}

// A sample that starts from a remembered key gives the search's value bit for bit, from any key
// remembered; a list read with its times out of order (or one not a number) is always searched.
TEST_F(AnimTest, ARememberedKeySamplesAsTheSearchDoes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct
    {
        const char* what;
        std::vector<float> times;
        bool inOrder;
    } cases[] = {
        {"in order", {0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 1.0f}, true},
        {"two keys at one time", {0.0f, 0.25f, 0.25f, 0.5f, 0.5f, 1.0f}, true},
        // Searched, 0.7 lies between the 0.6 and 1.0 keys; from the first key it would lie between 0 and 0.8.
        {"out of order", {0.0f, 0.8f, 0.2f, 0.6f, 1.0f}, false},
        {"a time that is not a number", {0.0f, 0.3f, nan, 0.6f, 1.0f}, false},
    };
    const float times[] = {-0.5f, 0.0f, 0.05f, 0.1f, 0.2f, 0.25f, 0.3f, 0.5f, 0.55f, 0.6f,
                           0.7f,  0.9f, 1.0f,  1.5f, 0.3f, 0.05f, nan,  0.7f, 0.26f};
    const uint32_t starts[] = {0u, 1u, 3u, 4u, 5u, 6u, 1000u, 0xFFFFFFFFu};
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<SQvaKey> keys;
        for (size_t i = 0; i < c.times.size(); ++i)
            keys.push_back({c.times[i], {static_cast<float>(i), static_cast<float>(i * i), 1.0f}});
        CQvaWriter w;
        w.Header(1.0f);
        w.Object("Body", 1);
        w.List(QVANIM_POSITION, 0, keys);
        CQvEAnim anim;
        anim.Set(Write("hint" + std::to_string(n++) + ".qva", w).c_str());
        const CQvEAnimKeyList* list = Slot(anim, 0, 0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->m_bTimesInOrder, c.inOrder);
        for (const uint32_t start : starts)
        {
            uint32_t carried = start;
            for (const float t : times)
            {
                CQvEAnimValue searched, carriedValue, fresh;
                SampleKeyList(*list, t, searched);
                SampleKeyList(*list, t, carriedValue, carried);
                uint32_t once = start;
                SampleKeyList(*list, t, fresh, once);
                for (int i = 0; i < 3; ++i)
                {
                    EXPECT_EQ(std::bit_cast<uint32_t>(carriedValue.v[i]), std::bit_cast<uint32_t>(searched.v[i]))
                        << "t " << t << " from key " << start;
                    EXPECT_EQ(std::bit_cast<uint32_t>(fresh.v[i]), std::bit_cast<uint32_t>(searched.v[i]))
                        << "t " << t << " from key " << start;
                }
            }
        }
    }
}

// Position keys of one value, and rotation keys that turn nothing, give it at every time without a
// search, as the search gives it; a value the search would not give as it is (a negative zero, one
// not finite, a parameter that is not a number) and every other kind of key are searched. The twin
// keeps the same lists.
TEST_F(AnimTest, OneHeldValueSamplesAsTheSearchDoes)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct
    {
        const char* what;
        uint16_t type;
        uint32_t slot;
        std::vector<SQvaKey> keys;
        bool held;
    } cases[] = {
        {"one value at three times", QVANIM_POSITION, 0, {{0, {1, 2, 3}}, {0.5f, {1, 2, 3}}, {1, {1, 2, 3}}}, true},
        {"two keys at one time", QVANIM_POSITION, 0, {{0, {1, 2, 3}}, {0.5f, {1, 2, 3}}, {0.5f, {1, 2, 3}}}, true},
        {"one key", QVANIM_POSITION, 0, {{0.5f, {-4, 0, 5}}}, true},
        {"two values", QVANIM_POSITION, 0, {{0, {1, 2, 3}}, {1, {1, 2, 3.0000002f}}}, false},
        {"a negative zero", QVANIM_POSITION, 0, {{0, {1, -0.0f, 3}}, {1, {1, -0.0f, 3}}}, false},
        {"a value that is not finite", QVANIM_POSITION, 0, {{0, {inf, 2, 3}}, {1, {inf, 2, 3}}}, false},
        {"times out of order", QVANIM_POSITION, 0, {{0, {1, 2, 3}}, {1, {1, 2, 3}}, {0.5f, {1, 2, 3}}}, false},
        {"a span longer than a float", QVANIM_POSITION, 0, {{-3e38f, {1, 2, 3}}, {3e38f, {1, 2, 3}}}, false},
        {"Bezier keys",
         QVANIM_POSITION | QVANIM_BEZIER,
         0,
         {{0, {1, 2, 3, 1, 2, 3, 1, 2, 3}}, {1, {1, 2, 3, 1, 2, 3, 1, 2, 3}}},
         false},
        {"the turn of none", QVANIM_ROTATION, 1, {{0, {0, 0, 0, 1}}, {0.3f, {0, 0, 0, 1}}, {1, {0, 0, 0, 1}}}, true},
        {"the turn of none, signs turned",
         QVANIM_ROTATION,
         1,
         {{0, {-0.0f, 0, -0.0f, -1}}, {0.3f, {-0.0f, 0, -0.0f, -1}}, {1, {-0.0f, 0, -0.0f, -1}}},
         true},
        {"rotations of one turn", QVANIM_ROTATION, 1, {{0, RotYAnim(1)}, {1, RotYAnim(1)}}, false},
        {"a turn beside none", QVANIM_ROTATION, 1, {{0, {0, 0, 0, 1}}, {1, {0, 1e-30f, 0, 1}}}, false},
        {"no turn, not of unit length", QVANIM_ROTATION, 1, {{0, {0, 0, 0, 0.5f}}, {1, {0, 0, 0, 0.5f}}}, false},
        {"squad keys of no turn",
         QVANIM_ROTATION | QVANIM_BEZIER,
         1,
         {{0, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}}, {1, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}}},
         false},
        {"scalars of one value", QVANIM_SCALAR_A, 3, {{0, {0.3f}}, {1, {0.3f}}}, false},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQvaWriter w;
        w.Header(1.0f);
        w.Object("Body", 1);
        w.List(c.type, 0, c.keys);
        const std::string file = Write("held" + std::to_string(n++) + ".qva", w);
        for (const char* from : {"the file", "its twin"})
        {
            SCOPED_TRACE(from);
            CQvEAnim anim;
            anim.Set(file.c_str());
            const CQvEAnimKeyList* list = Slot(anim, 0, c.slot);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->m_bHeld, c.held);
            ExpectSamplesAsSearched(*list);
        }
        EXPECT_TRUE(std::filesystem::exists(m_tDir.Host("held" + std::to_string(n - 1) + ".qva2")));
    }
}

TEST_F(AnimTest, EaseFollowsItsThreePieces)
{
    struct
    {
        float u, e1, e2, s;
    } cases[] = {
        {0.5f, 0, 0, 0.5f},         {0.25f, 0.5f, 0.5f, 0.125f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0.75f, 0.5f, 0.5f, 0.875f},
        {0.5f, 0.25f, 0.25f, 0.5f}, {0.1f, 1, 1, 0.02f},         {1, 0.3f, 0.2f, 1},       {0, 0.3f, 0.2f, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Ease(c.u, c.e1, c.e2), c.s, 1e-6f) << c.u << " " << c.e1 << " " << c.e2;
}

TEST_F(AnimTest, ExtrapolatesOneStepBeyondBothEnds)
{
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("Body", 2);
    w.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {1, {1, 0, 0}}});
    w.List(QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}, {1, RotYAnim(kPiAnim / 2)}});
    CQvEAnim anim;
    anim.Set(Write("extra.qva", w).c_str());
    ExpectVec(anim.GetBonePosition(0, -1, -0.033f), -0.033f, 0, 0, 1e-5f);
    ExpectVec(anim.GetBonePosition(0, -1, -0.066f), -0.066f, 0, 0, 1e-5f);
    ExpectVec(anim.GetBonePosition(0, -1, 1.033f), 1.033f, 0, 0, 1e-4f);
    ExpectQuatAnim(anim.GetBoneRotation(0, -1, -0.033f), RotYAnim(-0.033f * kPiAnim / 2), 1e-4f);
    ExpectQuatAnim(anim.GetBoneRotation(0, -1, 1.033f), RotYAnim(1.033f * kPiAnim / 2), 1e-4f);
    // Slots that hold nothing, or lie beyond the object's slots or rows, give the neutral values.
    ExpectVec(anim.GetBonePosition(0, 3, 0.5f), 0, 0, 0);
    ExpectQuatAnim(anim.GetBoneRotation(0, 40, 0.5f), {0, 0, 0, 1});
    ExpectVec(anim.GetBonePosition(5, -1, 0.5f), 0, 0, 0);
}

TEST_F(AnimTest, HeaderChecksAndMessages)
{
    struct SCase
    {
        const char* label;
        std::string bytes;
        const char* message;
        bool emptyObject;
    };
    CQvaWriter old;
    old.Header(1.0f, 0, 2);
    CQvaWriter otherMagic;
    otherMagic.Header(1.0f);
    otherMagic.m_s[0] = 'B';
    otherMagic.m_s[3] = 7; // the 'N' alone is enough
    const SCase cases[] = {
        {"unknown header", "XYZW", "Formato de fichero QVA", true},
        {"short header", "AN", "Formato de fichero QVA", true},
        {"old version", old.Bytes(), "es de versión antigua", false},
        {"header without its fields", std::string("AN\x03\x00\x01", 5), "dañado", true},
    };
    int n = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_tDir.Write("h" + std::to_string(n) + ".qva", c.bytes);
        CQvEAnim anim;
        anim.Set(m_tDir.Program("h" + std::to_string(n++) + ".qva").c_str());
        const CQvEAnimResource* res = anim.GetResource();
        ASSERT_NE(res, nullptr);
        EXPECT_TRUE(res->m_uFlags & QVANIM_FLAG_NOT_LOADED);
        EXPECT_TRUE(Logged(c.message));
        ASSERT_EQ(res->m_arrObjects.count, c.emptyObject ? 1u : 0u);
        if (c.emptyObject)
        {
            EXPECT_EQ(res->m_arrObjects.data[0]->m_iNameId, -1);
            EXPECT_EQ(res->m_arrObjects.data[0]->m_arrKeys.count, 7u);
        }
    }
    CQvEAnim missing;
    missing.Set(m_tDir.Program("none.qva").c_str());
    EXPECT_TRUE(Logged("no ha podido abrirse desde"));
    EXPECT_TRUE(missing.GetResource()->m_uFlags & QVANIM_FLAG_NOT_LOADED);

    m_tDir.Write("magic.qva", otherMagic.Bytes());
    CQvEAnim accepted;
    accepted.Set(m_tDir.Program("magic.qva").c_str());
    EXPECT_FALSE(accepted.GetResource()->m_uFlags & QVANIM_FLAG_NOT_LOADED);
}

TEST_F(AnimTest, HeaderOrientationNearIdentityOrTooShortBecomesIdentity)
{
    const std::vector<float> quats[] = {{0.01f, 0, 0, 0.9995f}, {0.04f, 0.04f, 0.04f, 0.04f}, {0.5f, 0.5f, 0.5f, 0.5f}};
    const bool identity[] = {true, true, false};
    for (int i = 0; i < 3; ++i)
    {
        CQvaWriter w;
        w.Header(1.0f, 0, 3, quats[i]);
        CQvEAnim anim;
        anim.Set(Write("q" + std::to_string(i) + ".qva", w).c_str());
        const CQvEQuaternion& q = anim.GetResource()->m_qOrientation;
        EXPECT_EQ(q == CQvEQuaternion(), identity[i]) << i;
    }
}

TEST_F(AnimTest, ObjectLayoutsAndDroppedLists)
{
    CQvaWriter w;
    w.Header(1.0f, QVANIM_FLAG_NOT_LOADED); // in files: skip the first object
    w.Object("Skipped", 1);
    w.List(QVANIM_POSITION, 0, {{0, {1, 1, 1}}});
    w.Object("OldLayout", 1, true);
    w.List(QVANIM_POSITION, 0, {{0, {1, 2, 3}}});
    w.Object("Mixed", 3);
    w.List(0, 0, {{0, {}}, {1, {}}});                                      // untyped: dropped
    w.List(QVANIM_CHANNEL, 0, {{0, {}}, {1, {}}});                         // keys without a value type
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 100000, {{0, {0, 0, 0, 1}}}); // no bone that far
    w.Object("NoLists", 0);
    CQvEAnim anim;
    anim.Set(Write("objects.qva", w).c_str());
    const CQvEAnimResource* res = anim.GetResource();
    ASSERT_EQ(res->m_arrObjects.count, 2u);
    EXPECT_EQ(res->m_arrObjects.data[0]->m_sName, "OldLayout");
    ExpectVec(anim.GetBonePosition(0, -1, 0), 1, 2, 3);
    EXPECT_TRUE(Logged("#!Fichero QVA '" + m_tDir.Program("objects.qva") + "' antiguo."));
    EXPECT_TRUE(Logged("Lista de claves de tipo no definido."));
    EXPECT_TRUE(Logged("#!Tipo de key no reconocida (0x00000040)."));
    const CQvEAnimObject& mixed = *res->m_arrObjects.data[1];
    for (uint32_t s = 0; s < mixed.m_arrKeys.count; ++s)
        EXPECT_EQ(mixed.m_arrKeys.data[s], nullptr) << s;
    EXPECT_EQ((res->m_uFlags >> 12) & 0x7F, 2u);
}

TEST_F(AnimTest, DamagedFilesAreRefusedAtEveryCut)
{
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("Body", 3);
    w.List(QVANIM_POSITION | QVANIM_TCB, 0,
           {{0, {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0}}, {1, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    w.Lists(0, 1);
    w.List(QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}});
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 2, {{0, {0, 0, 0, 1}}, {1, RotYAnim(1)}});
    const std::string full = w.Bytes();
    for (size_t cut = 5; cut < full.size(); ++cut)
    {
        m_tDir.Write("cut.qva", full.substr(0, cut));
        std::filesystem::remove(m_tDir.Host("cut.qva2"));
        CQvEAnim anim;
        anim.Set(m_tDir.Program("cut.qva").c_str());
        const CQvEAnimResource* res = anim.GetResource();
        // A whole header followed by less than a name is an animation without objects.
        if (cut >= 40 && cut < 40 + 32)
        {
            EXPECT_FALSE(res->m_uFlags & QVANIM_FLAG_NOT_LOADED) << cut;
            EXPECT_EQ(res->m_arrObjects.count, 0u);
            continue;
        }
        EXPECT_TRUE(res->m_uFlags & QVANIM_FLAG_NOT_LOADED) << cut;
        ASSERT_EQ(res->m_arrObjects.count, 1u);
        EXPECT_EQ(res->m_arrObjects.data[0]->m_iNameId, -1);
    }
    EXPECT_TRUE(Logged("dañado"));

    // A count far beyond the bytes there, and lists nested without end.
    CQvaWriter big;
    big.Header(1.0f);
    big.Object("Body", 1);
    big.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}});
    big.m_s[40 + 32 + 2 + 4 + 12] = '\xFF';
    big.m_s[40 + 32 + 2 + 4 + 13] = '\x0F';
    CQvaWriter deep;
    deep.Header(1.0f);
    deep.Object("Body", 1);
    for (int i = 0; i < 12; ++i)
        deep.Lists(0, 1);
    deep.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}});
    for (const CQvaWriter* bad : {&big, &deep})
    {
        CQvEAnim anim;
        anim.Set(Write(bad == &big ? "big.qva" : "deep.qva", *bad).c_str());
        EXPECT_TRUE(anim.GetResource()->m_uFlags & QVANIM_FLAG_NOT_LOADED);
    }
}

TEST_F(AnimTest, SetSharesByPathAndTheLastReleaseFrees)
{
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("Body", 1);
    w.List(QVANIM_POSITION, 0, {{0, {1, 2, 3}}});
    const std::string a = Write("Walk.Slow.qva", w);
    const std::string b = Write("b.qva", w);
    const uint32_t before = CQvEAnim::GetLoadedCount();
    CQvEAnim first, second;
    first.Set(a.c_str());
    std::string upper = a;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    second.Set(upper.c_str());
    EXPECT_EQ(first.GetResource(), second.GetResource());
    EXPECT_EQ(first.GetResource()->m_iRefs, 2);
    EXPECT_EQ(first.GetResource()->m_sName, "Walk.Slow");
    EXPECT_EQ(CQvEAnim::GetLoadedCount(), before + 1);
    {
        CQvEAnim copy = first;
        EXPECT_EQ(first.GetResource()->m_iRefs, 3);
    }
    second.Set(b.c_str());
    EXPECT_EQ(first.GetResource()->m_iRefs, 1);
    EXPECT_EQ(CQvEAnim::GetLoadedCount(), before + 2);
    first.Set(b.c_str());
    EXPECT_EQ(CQvEAnim::GetLoadedCount(), before + 1);
    EXPECT_EQ(first.GetResource(), second.GetResource());
    first.Release();
    second.Release();
    EXPECT_EQ(CQvEAnim::GetLoadedCount(), before);
    EXPECT_EQ(first.GetResource(), nullptr);

    CQvEAnim empty;
    empty.Set("");
    ASSERT_EQ(empty.GetResource()->m_arrObjects.count, 1u);
    EXPECT_EQ(empty.GetResource()->m_arrObjects.data[0]->m_arrKeys.count, 7u);
}

// --- twins ------------------------------------------------------------------

TEST_F(AnimTest, TwinBytesMatchTheLayoutWorkedOutByHand)
{
    CQvaWriter w;
    w.Header(2.0f);
    w.Object("B", 1);
    w.List(QVANIM_POSITION, 0, {{0.5f, {1, 2, 3}}});
    CQvEAnim anim;
    anim.Set(Write("golden.qva", w).c_str());

    CQvaWriter e;
    e.U32(5);
    e.U32(0x1000); // one object in bits 12-18
    e.U32(0);
    e.F32(2.0f);
    for (float f : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        e.F32(f);
    e.U32(1);
    e.U32(1);
    e.U8('B');
    e.U32(1);     // object flags: one list
    e.U32(1);     // slots
    e.U16(0x801); // position list
    e.U16(0);
    e.U32(0);
    e.U32(1);  // keys
    e.U32(24); // stride: time, header, three floats
    e.F32(0.5f);
    e.U16(0x1);
    e.U16(0);
    e.U32(0);
    for (float f : {1.0f, 2.0f, 3.0f})
        e.F32(f);
    EXPECT_EQ(m_tDir.Read("golden.qva2"), e.Bytes());
}

std::vector<float> SampleAll(const CQvEAnim& anim)
{
    std::vector<float> out;
    const CQvEAnimResource* res = anim.GetResource();
    for (uint32_t o = 0; o < res->m_arrObjects.count; ++o)
        for (uint32_t s = 0; s < res->m_arrObjects.data[o]->m_arrKeys.count; ++s)
            if (const CQvEAnimKeyList* list = res->m_arrObjects.data[o]->GetSlot(s))
                for (float t : {-0.5f, 0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 1.0f, 2.5f})
                {
                    CQvEAnimValue v;
                    SampleKeyList(*list, t, v);
                    out.insert(out.end(), v.v, v.v + 7);
                }
    return out;
}

CQvaWriter RichFile(float scale = 1.0f)
{
    CQvaWriter w;
    w.Header(2.0f, 0x123);
    const auto& cases = SampleCases();
    int n = 0;
    for (const SSampleCase& c : cases)
    {
        w.Object("Obj" + std::to_string(n++), 1);
        std::vector<SQvaKey> keys = c.keys;
        for (SQvaKey& k : keys)
            for (float& f : k.fields)
                f *= scale;
        w.List(c.type, 0, keys);
    }
    w.Object("Lists", 1);
    w.Lists(0, 2);
    w.List(QVANIM_POSITION, 0, {{0, {1, 0, 0}}, {1, {1, 0, 0}}});
    w.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {1, {0, 2, 0}}});
    return w;
}

TEST_F(AnimTest, TwinRoundTripsEveryListKind)
{
    const std::string path = Write("rich.qva", RichFile());
    std::vector<float> parsed;
    uint32_t flags = 0;
    {
        CQvEAnim anim;
        anim.Set(path.c_str());
        parsed = SampleAll(anim);
        flags = anim.GetResource()->m_uFlags;
    }
    ASSERT_FALSE(parsed.empty());
    // Without its source only the twin can give the animation back.
    std::filesystem::remove(m_tDir.Host("rich.qva"));
    CQvEAnim twin;
    twin.Set(path.c_str());
    ASSERT_FALSE(twin.GetResource()->m_uFlags & QVANIM_FLAG_NOT_LOADED);
    EXPECT_EQ(twin.GetResource()->m_uFlags, flags);
    EXPECT_EQ(twin.GetResource()->m_uKind, 0x123u);
    EXPECT_EQ(twin.GetResource()->m_fInvDuration, 0.5f);
    EXPECT_EQ(twin.GetResource()->m_arrObjects.data[0]->m_iNameId, CQvEAnimNameTable::GetId("Obj0"));
    EXPECT_EQ(SampleAll(twin), parsed);
}

TEST_F(AnimTest, StaleOrDamagedTwinsAreRebuilt)
{
    const std::string path = Write("stale.qva", RichFile());
    {
        CQvEAnim anim;
        anim.Set(path.c_str());
    }
    const std::string goodTwin = m_tDir.Read("stale.qva2");
    // A newer source wins over its twin.
    m_tDir.Write("stale.qva", RichFile(2.0f).Bytes());
    std::filesystem::last_write_time(
        m_tDir.Host("stale.qva2"), std::filesystem::last_write_time(m_tDir.Host("stale.qva")) - std::chrono::hours(1));
    std::vector<float> doubled;
    {
        CQvEAnim anim;
        anim.Set(path.c_str());
        doubled = SampleAll(anim);
        ExpectVec(anim.GetBonePosition(0, -1, 0.25f), 1, 2, 3, 1e-5f);
    }
    const std::string newTwin = m_tDir.Read("stale.qva2");
    EXPECT_NE(newTwin, goodTwin);

    // Damaged twins, newer than the source: cut short or with a stride that does not fit.
    std::vector<std::string> damaged;
    for (size_t cut = 4; cut < newTwin.size(); cut += 61)
        damaged.push_back(newTwin.substr(0, cut));
    std::string stride = newTwin;
    stride[stride.find(std::string("\x01\x08\x00\x00", 4)) + 12] = 20;
    damaged.push_back(stride);
    for (const std::string& bytes : damaged)
    {
        m_tDir.Write("stale.qva2", bytes);
        CQvEAnim anim;
        anim.Set(path.c_str());
        EXPECT_EQ(SampleAll(anim), doubled) << bytes.size();
        EXPECT_EQ(m_tDir.Read("stale.qva2"), newTwin) << bytes.size();
    }
}

// --- reference models, bone lengths and the ground --------------------------

// The one biped skeleton of these tests: a pelvis half a metre long and a leg bone half a metre below it.
const CQvESkeleton& Biped()
{
    static const CQvESkeleton skeleton = [] {
        CQvESkeleton s;
        s.m_bHasPositions = true;
        s.m_uBoneInfo = QV_BONES_BIPED_ORDER;
        CQvESkeletonBone pelvis;
        pelvis.m_fLength = 0.5f;
        s.m_arrBones.Append(pelvis);
        CQvESkeletonBone leg;
        leg.m_iParent = 0;
        leg.m_vPosition = CQvEVector3(0, -0.5f, 0);
        s.m_arrBones.Append(leg);
        for (int i = 2; i < 4; ++i)
        {
            CQvESkeletonBone extra;
            extra.m_iParent = 0;
            extra.m_fLength = 0.05f;
            s.m_arrBones.Append(extra);
        }
        return s;
    }();
    return skeleton;
}

const CQvESkeleton& Prop()
{
    static const CQvESkeleton skeleton = [] {
        CQvESkeleton s;
        s.m_bHasPositions = true;
        for (float length : {1.0f, 1.0f, 1.0f, 4.0f})
        {
            CQvESkeletonBone bone;
            bone.m_fLength = length;
            s.m_arrBones.Append(bone);
        }
        return s;
    }();
    return skeleton;
}

TEST_F(AnimTest, ReferenceModelsAreLookedUpInOrder)
{
    std::vector<std::string> asked;
    CQvEAnim::SetReferenceModelSource([&](const char* file) -> const CQvESkeleton* {
        asked.push_back(file);
        return nullptr;
    });
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("Foo", 0);
    w.Object("Bar", 0);
    CQvEAnim anim;
    anim.Set(Write("refs.qva", w).c_str());
    const std::vector<std::string> expected = {"Characters\\Foo.qom", "Foo.qom", "Jugador.qom", "Characters\\Bar.qom",
                                               "Bar.qom"};
    EXPECT_EQ(asked, expected);
}

TEST_F(AnimTest, ReferenceModelsAreReadFromTheModelsFolder)
{
    // One skinned triangle on a pelvis half a metre long.
    const SQomMesh mesh = SkinnedTriangle("MOD_Runner");
    SQomNode root;
    root.name = "Runner";
    root.bones = {{1, "Pelvis", {0, 0.5f, 0}, {}, 255}};
    const std::string good = WriteQom(8, {mesh}, {root});
    CQvEModel::CreateCache();
    SetModelDataRoot((m_tDir.Program() + "\\").c_str());
    struct
    {
        const char* what;
        std::string model;
        bool scaled;
    } cases[] = {{"a whole model", good, true}, {"a damaged model", good.substr(0, good.size() - 20), false}};
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_tDir.Write("Models/Characters/Runner.qom", c.model);
        CQvaWriter w;
        w.Header(1.0f);
        w.Object("Runner", 1);
        w.List(QVANIM_CHANNEL | QVANIM_POSITION, 0, {{0, {1, 1, 1}}});
        CQvEAnim anim;
        anim.Set(Write("ref" + std::to_string(n++) + ".qva", w).c_str());
        // Positions are stored per unit of the bone's length; without a model they are dropped.
        if (c.scaled)
            ExpectVec(anim.GetBonePosition(0, 0, 0), 2, 2, 2, 1e-5f);
        else
            EXPECT_EQ(Slot(anim, 0, 5), nullptr);
        CQvEModel::PurgeCache(true);
    }
    SetModelDataRoot("");
}

TEST_F(AnimTest, BonePositionsFitTheReferenceSkeleton)
{
    CQvEAnim::SetReferenceModelSource([](const char* file) -> const CQvESkeleton* {
        const std::string f = file;
        if (f.find("JUGADOR_7") != std::string::npos || f.find("Runner") != std::string::npos)
            return &Biped();
        if (f.find("Crate") != std::string::npos)
            return &Prop();
        return nullptr;
    });
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("JUGADOR_7", 4);
    w.List(QVANIM_CHANNEL | QVANIM_POSITION, 0, {{0, {0.5f, 1.0f, 0.25f}}});
    w.List(QVANIM_CHANNEL | QVANIM_POSITION, 3, {{0, {1, 1, 1}}});
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 22, {{0, {0, 0, 0, 1}}});
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 21, {{0, {0, 0, 0, 1}}});
    w.Object("Crate", 2);
    w.List(QVANIM_CHANNEL | QVANIM_POSITION, 3, {{0, {8, 8, 8}}});
    w.List(QVANIM_CHANNEL | QVANIM_POSITION, 7, {{0, {3, 3, 3}}});
    w.Object("Ghost", 1);
    w.List(QVANIM_CHANNEL | QVANIM_POSITION, 0, {{0, {1, 1, 1}}});
    CQvEAnim anim;
    anim.Set(Write("refscale.qva", w).c_str());
    // Biped: channel 0 divided by the pelvis length and lifted by 0.85; other channels' positions
    // and channel 22's rotation dropped.
    ExpectVec(anim.GetBonePosition(0, 0, 0), 1.0f, 2.85f, 0.5f, 1e-5f);
    EXPECT_EQ(Slot(anim, 0, 5 + 2 * 3), nullptr);
    EXPECT_EQ(Slot(anim, 0, 50), nullptr);
    EXPECT_NE(Slot(anim, 0, 48), nullptr);
    // Other models: lengths clamped to 2, and 1 for a bone the model lacks.
    ExpectVec(anim.GetBonePosition(1, 3, 0), 4, 4, 4, 1e-5f);
    ExpectVec(anim.GetBonePosition(1, 7, 0), 3, 3, 3, 1e-5f);
    // Without a reference model (no model loads yet) bone positions cannot be scaled and are dropped.
    EXPECT_EQ(Slot(anim, 2, 5), nullptr);
}

TEST_F(AnimTest, WithoutAnyModelBonePositionsAreDropped)
{
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("Body", 2);
    w.List(QVANIM_CHANNEL | QVANIM_POSITION, 0, {{0, {1, 1, 1}}});
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}});
    CQvEAnim anim;
    anim.Set(Write("nomodel.qva", w).c_str());
    EXPECT_EQ(Slot(anim, 0, 5), nullptr);
    EXPECT_NE(Slot(anim, 0, 6), nullptr);
}

TEST_F(AnimTest, AnimationsThatSinkAreLifted)
{
    CQvEAnim::SetReferenceModelSource([](const char* file) -> const CQvESkeleton* {
        return std::string(file).find("Runner") != std::string::npos ? &Biped() : nullptr;
    });
    struct
    {
        const char* file;
        float pelvisY; // the leg bone stands half a metre lower
        float lift;
    } cases[] = {
        {"dip.qva", 0.45f, 0.05f},
        {"Copia De A Balon Parado Largo 1.qva", 0.55f, 0.12f},
        {"Copia De A Balon Parado Largo 2.qva", 0.70f, 0.0f},
        {"high.qva", 0.55f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        CQvaWriter w;
        w.Header(0.5f);
        w.Object("Runner", 3);
        w.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}});
        w.List(QVANIM_CHANNEL | QVANIM_POSITION, 0, {{0, {0, c.pelvisY, 0}}, {0.5f, {0, c.pelvisY + 0.3f, 0}}});
        w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}});
        CQvEAnim anim;
        anim.Set(Write(c.file, w).c_str());
        // Stored per unit of pelvis length, plus the lift.
        EXPECT_NEAR(anim.GetBonePosition(0, 0, 0).y, c.pelvisY / 0.5f + c.lift, 1e-5f);
        const std::string title = std::string(c.file).substr(0, std::string(c.file).size() - 4);
        char text[64];
        std::snprintf(text, sizeof(text), " movida %.02f metros hacia arriba", static_cast<double>(c.lift));
        EXPECT_EQ(Logged("Animación " + title + text), c.lift > 0);
    }
}

// --- adjustments -------------------------------------------------------------

TEST_F(AnimTest, TurnAndRootYaw)
{
    CQvEAnim::SetReferenceModelSource([](const char*) -> const CQvESkeleton* { return &Prop(); });
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("Body", 1);
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}, {1, RotYAnim(kPiAnim / 2)}});
    CQvEAnim anim;
    anim.Set(Write("yaw.qva", w).c_str());
    EXPECT_NEAR(anim.GetResource()->m_fTurn, 0.0f, 1e-6f);
    anim.ExtractRootYaw();
    // The bone's yaw (less the skeleton's quarter turn) moves to the object's own rotation.
    const CQvEAnimKeyList* own = Slot(anim, 0, 1);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->m_arrKeys.count, 2u);
    EXPECT_FALSE(own->m_uType & QVANIM_CHANNEL);
    EXPECT_FALSE(own->m_arrKeys.data[0].m_uType & QVANIM_CHANNEL);
    ExpectQuatAnim(own->m_arrKeys.data[0].m_tValue.Rotation(), RotYAnim(-kPiAnim / 2));
    ExpectQuatAnim(own->m_arrKeys.data[1].m_tValue.Rotation(), {0, 0, 0, 1});
    const CQvEAnimKeyList* bone = Slot(anim, 0, 6);
    ExpectQuatAnim(bone->m_arrKeys.data[0].m_tValue.Rotation(), RotYAnim(kPiAnim / 2));
    ExpectQuatAnim(bone->m_arrKeys.data[1].m_tValue.Rotation(), RotYAnim(kPiAnim / 2));
    EXPECT_NEAR(anim.GetResource()->m_fTurn, kPiAnim / 2, 1e-3f);

    // A small bone turn leaves everything alone.
    CQvaWriter small;
    small.Header(1.0f);
    small.Object("Body", 1);
    small.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}, {1, RotYAnim(0.1f)}});
    CQvEAnim still;
    still.Set(Write("small.qva", small).c_str());
    still.ExtractRootYaw();
    EXPECT_EQ(Slot(still, 0, 1), nullptr);
}

TEST_F(AnimTest, RootDriftScaleAndLooping)
{
    CQvEAnim::SetReferenceModelSource([](const char*) -> const CQvESkeleton* { return &Prop(); });
    CQvaWriter w;
    w.Header(2.0f);
    w.Object("Body", 3);
    w.List(QVANIM_POSITION, 0, {{0, {1, 1, 1}}, {1, {2, 2, 2}}, {2, {3, 3, 3}}});
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 1, {{0, {0, 0, 0, 1}}, {2, RotYAnim(1)}});
    w.List(QVANIM_CHANNEL | QVANIM_POSITION, 1, {{0, {1, 0, 0}}});
    CQvEAnim anim;
    anim.Set(Write("drift.qva", w).c_str());
    anim.AddRootDrift(CQvEVector3(2, 0, -4));
    ExpectVec(anim.GetBonePosition(0, -1, 0), 1, 1, 1);
    ExpectVec(anim.GetBonePosition(0, -1, 1), 3, 2, 0);
    ExpectVec(anim.GetBonePosition(0, -1, 2), 5, 3, -1);
    anim.ScaleRootMotion(0.5f);
    ExpectVec(anim.GetBonePosition(0, -1, 2), 2.5f, 3, -0.5f);
    anim.SetLooping(true);
    EXPECT_TRUE(anim.GetResource()->m_uFlags & QVANIM_FLAG_LOOPING);
    ExpectQuatAnim(anim.GetBoneRotation(0, 1, 2), {0, 0, 0, 1});
    ExpectVec(anim.GetBonePosition(0, -1, 2), 2.5f, 3, -0.5f); // own slots keep their ends
    anim.SetLooping(false);
    EXPECT_FALSE(anim.GetResource()->m_uFlags & QVANIM_FLAG_LOOPING);

    // A root list with one key becomes two keys that cover the animation.
    CQvaWriter one;
    one.Header(2.0f);
    one.Object("Body", 1);
    one.List(QVANIM_POSITION, 0, {{0.5f, {1, 0, 0}}});
    CQvEAnim single;
    single.Set(Write("single.qva", one).c_str());
    single.AddRootDrift(CQvEVector3(0, 0, 4));
    ASSERT_EQ(Slot(single, 0, 0)->m_arrKeys.count, 2u);
    ExpectVec(single.GetBonePosition(0, -1, 0), 1, 0, 0);
    ExpectVec(single.GetBonePosition(0, -1, 1), 1, 0, 2);
    ExpectVec(single.GetBonePosition(0, -1, 2), 1, 0, 4);
}

// Every edit of keys after they are read finds again whether a list holds one value: a list that
// no longer does is searched, one that now does is not.
TEST_F(AnimTest, EditedKeysFindAgainWhetherTheyHoldOneValue)
{
    CQvEAnim::SetReferenceModelSource([](const char* file) -> const CQvESkeleton* {
        return std::string(file).find("Runner") != std::string::npos ? &Biped() : &Prop();
    });
    {
        SCOPED_TRACE("the bone lengths at load");
        CQvaWriter w;
        w.Header(0.5f);
        w.Object("Runner", 1);
        // Divided by the pelvis's half metre: too large for a float.
        w.List(QVANIM_CHANNEL | QVANIM_POSITION, 0, {{0, {3e38f, 2, 0}}, {0.5f, {3e38f, 2, 0}}});
        w.Object("Crate", 1);
        // Divided by one: the negative zero of the height becomes a zero.
        w.List(QVANIM_CHANNEL | QVANIM_POSITION, 1, {{0, {1, -0.0f, 1}}, {1, {1, -0.0f, 1}}});
        CQvEAnim anim;
        anim.Set(Write("edit-scale.qva", w).c_str());
        ASSERT_NE(Slot(anim, 0, 5), nullptr);
        ASSERT_NE(Slot(anim, 1, 7), nullptr);
        EXPECT_FALSE(Slot(anim, 0, 5)->m_bHeld);
        EXPECT_TRUE(Slot(anim, 1, 7)->m_bHeld);
        ExpectAllSamplesAsSearched(anim);
    }
    {
        SCOPED_TRACE("the lift of an animation that sinks");
        CQvaWriter w;
        w.Header(0.5f);
        w.Object("Runner", 1);
        // Lifted by about half a metre, the two heights round to one.
        w.List(QVANIM_CHANNEL | QVANIM_POSITION, 0, {{0, {0, 1e-9f, 0}}, {0.5f, {0, 2e-9f, 0}}});
        CQvEAnim anim;
        anim.Set(Write("edit-lift.qva", w).c_str());
        ASSERT_TRUE(Logged("Animación edit-lift movida 0.50 metros"));
        ASSERT_NE(Slot(anim, 0, 5), nullptr);
        EXPECT_TRUE(Slot(anim, 0, 5)->m_bHeld);
        ExpectAllSamplesAsSearched(anim);
    }

    CQvaWriter w;
    w.Header(2.0f);
    w.Object("Body", 5);
    w.List(QVANIM_POSITION, 0, {{0, {1, 1, 1}}, {1, {1, 1, 1}}, {2, {1, 1, 1}}});
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}, {2, RotYAnim(kPiAnim / 2)}});
    w.List(QVANIM_CHANNEL | QVANIM_POSITION, 1, {{0, {1, 0, 0}}, {1, {1, 0, 0}}, {2, {2, 0, 0}}});
    w.List(QVANIM_CHANNEL | QVANIM_POSITION, 2, {{0, {1, 0, 0}}, {1, {1, 0, 0}}});
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 3, {{0, {0, 0, 0, 1}}, {1, {0, 0, 0, 1}}, {2, RotYAnim(1)}});
    CQvEAnim anim;
    anim.Set(Write("edit.qva", w).c_str());
    const CQvEAnimKeyList* root = Slot(anim, 0, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->m_bHeld);
    anim.AddRootDrift(CQvEVector3(2, 0, 4));
    EXPECT_FALSE(root->m_bHeld);
    ExpectVec(anim.GetBonePosition(0, -1, 1), 2, 1, 3);
    ExpectAllSamplesAsSearched(anim);
    anim.ScaleRootMotion(0.0f);
    EXPECT_TRUE(root->m_bHeld);
    ExpectAllSamplesAsSearched(anim);

    anim.ExtractRootYaw();
    ASSERT_NE(Slot(anim, 0, 1), nullptr);
    EXPECT_FALSE(Slot(anim, 0, 1)->m_bHeld);
    ExpectAllSamplesAsSearched(anim);

    ASSERT_NE(Slot(anim, 0, 7), nullptr);
    ASSERT_NE(Slot(anim, 0, 9), nullptr);
    ASSERT_NE(Slot(anim, 0, 12), nullptr);
    EXPECT_FALSE(Slot(anim, 0, 7)->m_bHeld);
    EXPECT_TRUE(Slot(anim, 0, 9)->m_bHeld);
    EXPECT_FALSE(Slot(anim, 0, 12)->m_bHeld);
    anim.SetLooping(true); // the last key becomes the first
    EXPECT_TRUE(Slot(anim, 0, 7)->m_bHeld);
    EXPECT_TRUE(Slot(anim, 0, 9)->m_bHeld);
    EXPECT_TRUE(Slot(anim, 0, 12)->m_bHeld);
    ExpectAllSamplesAsSearched(anim);

    {
        SCOPED_TRACE("a scale beyond a float");
        CQvaWriter big;
        big.Header(1.0f);
        big.Object("Body", 1);
        big.List(QVANIM_POSITION, 0, {{0, {1e38f, 1, 1}}, {1, {1e38f, 1, 1}}});
        CQvEAnim wide;
        wide.Set(Write("edit-far.qva", big).c_str());
        ASSERT_TRUE(Slot(wide, 0, 0)->m_bHeld);
        wide.ScaleRootMotion(4.0f);
        EXPECT_FALSE(Slot(wide, 0, 0)->m_bHeld);
        ExpectAllSamplesAsSearched(wide);
    }

    // A root list of one key becomes two, of one value only without a drift.
    for (const float drift : {0.0f, 4.0f})
    {
        SCOPED_TRACE(drift);
        CQvaWriter one;
        one.Header(2.0f);
        one.Object("Body", 1);
        one.List(QVANIM_POSITION, 0, {{0.5f, {1, 0, 0}}});
        CQvEAnim single;
        single.Set(Write("edit-single" + std::to_string(static_cast<int>(drift)) + ".qva", one).c_str());
        ASSERT_TRUE(Slot(single, 0, 0)->m_bHeld);
        single.AddRootDrift(CQvEVector3(0, 0, drift));
        EXPECT_EQ(Slot(single, 0, 0)->m_bHeld, drift == 0.0f);
        ExpectVec(single.GetBonePosition(0, -1, 1), 1, 0, drift / 2);
        ExpectAllSamplesAsSearched(single);
    }
}

TEST_F(AnimTest, SampleWorldAnimationsLoad)
{
    struct
    {
        const char* name;
        float duration;
        CQvEVector3 endPosition;
    } cases[] = {{"idle", 2.0f, {0, 0, 0}}, {"run", 0.8f, {0, 0, 4}}, {"kick", 1.2f, {0, 0, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A copy, so that the twin is written beside it and not into the sample folder.
        const std::string file = std::string(c.name) + ".qva";
        std::filesystem::copy_file(std::string(QV_TEST_FIXTURES) + "/../../game/Anim_Lists/" + file, m_tDir.Host(file));
        CQvEAnim anim;
        anim.Set(m_tDir.Program(file).c_str());
        const CQvEAnimResource* res = anim.GetResource();
        ASSERT_FALSE(res->m_uFlags & QVANIM_FLAG_NOT_LOADED);
        ASSERT_EQ(res->m_arrObjects.count, 1u);
        EXPECT_EQ(res->m_arrObjects.data[0]->m_sName, "Jugador");
        EXPECT_EQ(res->m_fDuration, c.duration);
        ExpectVec(anim.GetBonePosition(0, -1, c.duration), c.endPosition.x, c.endPosition.y, c.endPosition.z, 1e-6f);
    }
    // The kick's eased keys: the leg is wound back 1 radian at 0.5 s and swung through 1.4 at 0.8 s.
    CQvEAnim kick;
    kick.Set(m_tDir.Program("kick.qva").c_str());
    ExpectQuatAnim(kick.GetBoneRotation(0, 5, 0.5f), {std::sin(-0.5f), 0, 0, std::cos(-0.5f)});
    ExpectQuatAnim(kick.GetBoneRotation(0, 5, 0.8f), {std::sin(0.7f), 0, 0, std::cos(0.7f)});
}

} // namespace
