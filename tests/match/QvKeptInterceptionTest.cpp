#include <gtest/gtest.h>

#include <cstdint>

#include "match/player/QvKeptInterception.h"
#include "scene/trees/QvEInterception.h"

namespace {
struct SInputs
{
    float m_fFrame = 12.5f;
    CQvEVector3 m_tRunner{0.0f, 0.0f, -20.0f};
    CQvEVector3 m_tGoal{0.0f, 0.0f, 50.0f};
    CQvEVector3 m_tInterceptor{6.0f, 0.0f, 10.0f};
    float m_fMargin = 0.1f;
    float m_fLimit = 1.5f;
    float m_fInterceptorSpeed = 7.0f;
    float m_fRunnerSpeed = 6.0f;
};

struct SAnswer
{
    bool m_bFound = false;
    float m_fTime = -1.0f;
    bool operator==(const SAnswer&) const = default;
};

SAnswer Kept(const SInputs& in)
{
    SAnswer out;
    out.m_bFound =
        qvplayer::KeptInterceptionTime(in.m_fFrame, in.m_tRunner, in.m_tGoal, in.m_tInterceptor, in.m_fMargin,
                                       in.m_fLimit, in.m_fInterceptorSpeed, in.m_fRunnerSpeed, out.m_fTime);
    return out;
}

SAnswer Fresh(const SInputs& in)
{
    SAnswer out;
    CQvEVector3 point;
    out.m_bFound = FindInterceptionPoint(in.m_tRunner, in.m_tGoal, in.m_tInterceptor, in.m_fMargin, in.m_fLimit,
                                         in.m_fInterceptorSpeed, in.m_fRunnerSpeed, point, out.m_fTime);
    return out;
}
} // namespace

// An estimate kept for the frame is worked out again when the frame or any
// input changes, and then answers as the estimate itself does; asked again
// with the same inputs it is the kept one.
TEST(QvKeptInterceptionTest, AKeptEstimateIsWorkedOutAgainWhenItsFrameOrAnInputChanges)
{
    struct Case
    {
        const char* m_pWhat;
        void (*m_pfnChange)(SInputs&);
    };
    const Case cases[] = {
        {"the next frame", [](SInputs& in) { in.m_fFrame += 1.0f / 60.0f; }},
        {"the runner moved", [](SInputs& in) { in.m_tRunner.x += 0.25f; }},
        {"another goal point", [](SInputs& in) { in.m_tGoal.x = 3.0f; }},
        {"another interceptor", [](SInputs& in) { in.m_tInterceptor = CQvEVector3(-8.0f, 0.0f, 4.0f); }},
        {"the interceptor a hair away", [](SInputs& in) { in.m_tInterceptor.z += 0.001f; }},
        {"another margin", [](SInputs& in) { in.m_fMargin = 0.3f; }},
        {"another limit", [](SInputs& in) { in.m_fLimit = 0.5f; }},
        {"a slower interceptor", [](SInputs& in) { in.m_fInterceptorSpeed = 5.5f; }},
        {"a faster runner", [](SInputs& in) { in.m_fRunnerSpeed = 6.5f; }},
        {"an interceptor who cannot run", [](SInputs& in) { in.m_fInterceptorSpeed = 0.0f; }},
        {"a runner out of reach", [](SInputs& in) { in.m_tInterceptor = CQvEVector3(40.0f, 0.0f, -40.0f); }},
    };
    const SInputs base;
    ASSERT_TRUE(Fresh(base).m_bFound);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        EXPECT_EQ(Kept(base), Fresh(base));
        const uint64_t before = qvplayer::CountInterceptionsWorkedOut();
        EXPECT_EQ(Kept(base), Fresh(base));
        EXPECT_EQ(qvplayer::CountInterceptionsWorkedOut(), before);
        SInputs changed = base;
        c.m_pfnChange(changed);
        EXPECT_EQ(Kept(changed), Fresh(changed));
        EXPECT_EQ(qvplayer::CountInterceptionsWorkedOut(), before + 1);
        EXPECT_EQ(Kept(changed), Fresh(changed));
        EXPECT_EQ(qvplayer::CountInterceptionsWorkedOut(), before + 1);
    }
    // Some of the changes give other answers: a key short of any input would
    // answer with the base's.
    SInputs other = base;
    other.m_tInterceptor = CQvEVector3(-8.0f, 0.0f, 4.0f);
    EXPECT_NE(Fresh(other), Fresh(base));
    other = base;
    other.m_fInterceptorSpeed = 0.0f;
    EXPECT_FALSE(Kept(other).m_bFound);
    // Not found: the caller's time stays as it was, kept or not.
    EXPECT_EQ(Kept(other).m_fTime, -1.0f);
}
