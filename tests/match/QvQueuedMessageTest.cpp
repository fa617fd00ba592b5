#include <gtest/gtest.h>

#include <cmath>

#include "match/QvQueuedMessage.h"
#include "match/player/QvSoccerPlayer.h"

// Equality goes member by member: every field, the point and the expiry
// exactly, the lists in order.
TEST(QvQueuedMessageTest, TwoMessagesAreEqualOnlyWhenEveryFieldIs)
{
    CQvSoccerPlayer a, b;
    SQueuedMessage other;
    const SQueuedMessage base(&a, CQvEVector3(1.0f, 0.0f, -2.0f), 3, 40.0f, 2, &b);
    SQueuedMessage copy = base;
    EXPECT_TRUE(copy == base);

    const struct
    {
        const char* name;
        void (*change)(SQueuedMessage&, CQvSoccerPlayer*, SQueuedMessage*);
    } changes[] = {
        {"target", [](SQueuedMessage& m, CQvSoccerPlayer*, SQueuedMessage*) { m.m_pTarget = nullptr; }},
        {"owner", [](SQueuedMessage& m, CQvSoccerPlayer* p, SQueuedMessage*) { m.m_pOwner = p; }},
        {"point", [](SQueuedMessage& m, CQvSoccerPlayer*, SQueuedMessage*) { m.m_tPoint.y = 1e-7f; }},
        {"step", [](SQueuedMessage& m, CQvSoccerPlayer*, SQueuedMessage*) { m.m_iStep = 4; }},
        {"expiry", [](SQueuedMessage& m, CQvSoccerPlayer*, SQueuedMessage*) { m.m_fExpiry = 40.001f; }},
        {"kind", [](SQueuedMessage& m, CQvSoccerPlayer*, SQueuedMessage*) { m.m_iKind = 3; }},
        {"follow-ups", [](SQueuedMessage& m, CQvSoccerPlayer*, SQueuedMessage* o) { m.m_lstFollowUps.push_back(o); }},
        {"prerequisites",
         [](SQueuedMessage& m, CQvSoccerPlayer*, SQueuedMessage* o) { m.m_lstPrerequisites.push_back(o); }},
        {"dependents", [](SQueuedMessage& m, CQvSoccerPlayer*, SQueuedMessage* o) { m.m_lstDependents.push_back(o); }},
        {"receivers", [](SQueuedMessage& m, CQvSoccerPlayer* p, SQueuedMessage*) { m.m_lstReceivers.push_back(p); }},
    };
    for (const auto& c : changes)
    {
        SQueuedMessage changed = base;
        c.change(changed, &a, &other);
        EXPECT_FALSE(changed == base) << c.name;
        EXPECT_TRUE(changed != base) << c.name;
    }

    // The same pointers in another order differ.
    SQueuedMessage x = base, y = base;
    x.m_lstFollowUps = {&other, &copy};
    y.m_lstFollowUps = {&copy, &other};
    EXPECT_FALSE(x == y);
    // A NaN never equals, not even itself.
    SQueuedMessage nan = base;
    nan.m_fExpiry = std::nanf("");
    EXPECT_FALSE(nan == nan);
    // Minus zero equals zero component by component, as floats compare.
    SQueuedMessage zero = base, minus = base;
    zero.m_tPoint.y = 0.0f;
    minus.m_tPoint.y = -0.0f;
    EXPECT_TRUE(zero == minus);
    // The play graph's other name is the same record.
    SPlayerOrder order(nullptr, CQvEVector3(), 0, 0.0f, 1, nullptr);
    EXPECT_TRUE(order.m_lstReceivers.empty());
    EXPECT_FALSE(order.IsKickMessage());
    for (int32_t kind : {2, 4, 5})
    {
        order.m_iKind = kind;
        EXPECT_TRUE(order.IsKickMessage()) << kind;
    }
}
