// A captured object state read and written one member at a time, by the
// member's place in the objects of the state's type.
#include <gtest/gtest.h>

#include <cstddef>

#include "scene/QvEObjectState.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

class QvEObjectStateTest : public SceneFixture
{
};

} // namespace

TEST_F(QvEObjectStateTest, MembersByPlaceRoundTripThroughTheState)
{
    const int type = RegisterPropType("PROP", 0);
    CQvEScene scene;
    auto* prop = static_cast<CTestProp*>(scene.CreateObject(type));
    prop->m_fWeight = 2.0f;
    for (bool fieldsOnly : {true, false})
    {
        CQvEObjectState state;
        CQvEObjectState::Capture(state, prop, fieldsOnly);
        const int32_t place = static_cast<int32_t>(offsetof(CTestProp, m_fWeight));
        float read = 0.0f;
        ASSERT_TRUE(CQvEObjectState::GetMember(state, place, &read)) << fieldsOnly;
        EXPECT_FLOAT_EQ(read, 2.0f);
        const float written = 7.5f;
        EXPECT_TRUE(CQvEObjectState::SetMember(state, place, &written));
        ASSERT_TRUE(CQvEObjectState::GetMember(state, place, &read));
        EXPECT_FLOAT_EQ(read, 7.5f);
        // No field at that place: refused, nothing touched.
        read = -1.0f;
        EXPECT_FALSE(CQvEObjectState::SetMember(state, place + 1, &written));
        EXPECT_FALSE(CQvEObjectState::GetMember(state, place + 1, &read));
        EXPECT_FLOAT_EQ(read, -1.0f);
        CQvEObjectState::Restore(state, prop, fieldsOnly);
        EXPECT_FLOAT_EQ(prop->m_fWeight, 7.5f);
        prop->m_fWeight = 2.0f;
    }
}

#pragma GCC diagnostic pop
