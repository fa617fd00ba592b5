#include "scene/anim/QvEAnimQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "scene/QvEAnimListResource.h"

namespace {

uint32_t CrcAnimQueue(const char* s) { return Crc32(s, static_cast<uint32_t>(std::strlen(s))); }

TEST(AnimQueueTest, RecordsCarryTheirDefaultsAndArguments)
{
    CQvEAnimQueue queue;
    queue.QueueStep();
    queue.QueueAnimAt(CQvEVector3(1, 2, 3), "RUN");
    queue.QueueAnimByName(CQvEString("KICK"), 1, 2, 0.5f, 0.25f);
    ASSERT_EQ(queue.m_arrCommands.count, 3u);

    const CQvEAnimCommand& step = queue.m_arrCommands[0];
    EXPECT_EQ(step.m_uKind, 2u);
    EXPECT_TRUE(std::isnan(step.m_vTarget.x) && std::isnan(step.m_vTarget.y) && std::isnan(step.m_vTarget.z));
    EXPECT_EQ(step.m_fTimeA, 0.2f);
    EXPECT_EQ(step.m_fTimeB, 0.0f);
    EXPECT_EQ(step.m_fFactor, 1.0f);
    EXPECT_EQ(step.m_uMarker, 255);

    const CQvEAnimCommand& at = queue.m_arrCommands[1];
    EXPECT_EQ(at.m_uKind, 5u);
    EXPECT_EQ(at.m_vTarget, CQvEVector3(1, 2, 3));
    EXPECT_EQ(at.m_uAnim, CrcAnimQueue("RUN"));
    EXPECT_EQ(at.m_fTimeA, 0.2f);

    const CQvEAnimCommand& kick = queue.m_arrCommands[2];
    EXPECT_EQ(kick.m_uKind, 6u);
    EXPECT_EQ(kick.m_uAnim, CrcAnimQueue("KICK"));
    EXPECT_EQ(kick.m_uFlagA, 1);
    EXPECT_EQ(kick.m_uFlagB, 2);
    EXPECT_EQ(kick.m_fTimeA, 0.5f);
    EXPECT_EQ(kick.m_fTimeB, 0.25f);

    const CQvEAnimPlay play;
    EXPECT_EQ(play.m_bUsed, 0);
    EXPECT_TRUE(std::isnan(play.m_vTarget.x) && play.m_vTarget.w == 0.0f);
    EXPECT_EQ(play.m_fFactorA, 1.0f);
    EXPECT_EQ(play.m_fTimeA, 0.2f);
    EXPECT_EQ(play.m_uMarker, 255);
}

TEST(AnimQueueTest, FindFreePlayFallsBackOnTheLast)
{
    CQvEAnimQueue queue;
    EXPECT_EQ(queue.FindFreePlay(), nullptr);
    CQvEAnimPlay used;
    used.m_bUsed = 1;
    queue.AddStep(used);
    queue.AddStep(used);
    EXPECT_EQ(queue.FindFreePlay(), &queue.m_arrPlays[1]);
    queue.m_arrPlays[0].m_bUsed = 0;
    EXPECT_EQ(queue.FindFreePlay(), &queue.m_arrPlays[0]);
}

CQvEAnimListResource::Anim Entry(const char* file, std::initializer_list<const char*> events,
                                 std::initializer_list<const char*> labels = {})
{
    CQvEAnimListResource::Anim anim;
    anim.m_Filename = file;
    for (const char* e : events)
    {
        CQvEAnimListResource::AnimEvent ev;
        ev.m_Name = e;
        anim.m_arrEvents.Append(ev);
    }
    for (const char* l : labels)
        anim.m_arrLabels.Append(CQvEString(l));
    return anim;
}

TEST(AnimQueueTest, EveryFiledChecksumFindsItsOwnRunAmongMany)
{
    // Enough titles that checksums share their low bits; every third entry
    // also carries a label shared by all of those.
    CQvEAnimListResource list;
    constexpr uint32_t kEntries = 300;
    std::vector<std::string> titles;
    for (uint32_t i = 0; i < kEntries; ++i)
    {
        titles.push_back("Clip" + std::to_string(i));
        const std::string file = "Anims\\" + titles.back() + ".qva";
        list.m_arrAnims.Append(i % 3 == 0 ? Entry(file.c_str(), {}, {"SHARED"}) : Entry(file.c_str(), {}));
    }
    list.BuildLookup();
    const CQvEAnimListResource::SFiled *first, *last;
    for (uint32_t i = 0; i < kEntries; ++i)
    {
        ASSERT_TRUE(list.GetFiled(Crc32String(CQvEString(titles[i].c_str())), first, last)) << i;
        ASSERT_EQ(last - first, 1) << titles[i];
        EXPECT_EQ(first->m_uEntry, i);
    }
    ASSERT_TRUE(list.GetFiled(Crc32String(CQvEString("SHARED")), first, last));
    ASSERT_EQ(last - first, 100);
    for (uint32_t k = 0; k < 100; ++k)
        EXPECT_EQ(first[k].m_uEntry, 3 * k);
    for (const char* absent : {"Clip300", "Nothing", ""})
    {
        ASSERT_TRUE(list.GetFiled(Crc32String(CQvEString(absent)), first, last));
        EXPECT_EQ(first, last) << absent;
    }
}

TEST(AnimQueueTest, AnimHasEvent)
{
    CQvEAnimListResource list;
    list.m_arrAnims.Append(Entry("Anims\\Idle.qva", {}));
    list.m_arrAnims.Append(Entry("Anims\\Kick.qva", {"BUSY"}));
    list.m_arrAnims.Append(Entry("Anims\\Kick2.qva", {"BUSY", "STOP"}, {"SHOT"}));
    list.m_arrAnims.Append(Entry("Anims\\Run.qva", {"STOP"}, {"SHOT"}));

    struct SCase
    {
        const char* label;
        void (*fill)(CQvEAnimQueue&);
        const char* event;
        bool expected;
    };
    const SCase cases[] = {
        {"empty queue", [](CQvEAnimQueue&) {}, "BUSY", false},
        {"playing an entry with the event",
         [](CQvEAnimQueue& q) {
             CQvEAnimPlay p;
             p.m_auWords[0] = 1;
             q.AddStep(p);
         },
         "BUSY", true},
        {"playing an entry without it",
         [](CQvEAnimQueue& q) {
             CQvEAnimPlay p;
             q.AddStep(p);
         },
         "BUSY", false},
        {"play beyond the list",
         [](CQvEAnimQueue& q) {
             CQvEAnimPlay p;
             p.m_auWords[0] = 99;
             q.AddStep(p);
         },
         "BUSY", false},
        {"command by entry index",
         [](CQvEAnimQueue& q) {
             q.QueueAnim(2, 0, 0, 0.2f, 0);
             q.m_arrCommands[0].m_uKind = QVANIMCMD_ANIM_INDEX;
         },
         "STOP", true},
        {"command whose checksum is the event's own name",
         [](CQvEAnimQueue& q) { q.QueueAnimByName(CQvEString("STOP"), 0, 0, 0.2f, 0); }, "STOP", true},
        {"command for a title whose entry has the event",
         [](CQvEAnimQueue& q) { q.QueueAnimByName(CQvEString("Kick"), 0, 0, 0.2f, 0); }, "BUSY", true},
        {"label filing two entries that both have the event",
         [](CQvEAnimQueue& q) { q.QueueAnimByName(CQvEString("SHOT"), 0, 0, 0.2f, 0); }, "STOP", true},
        {"label filing two entries of which one lacks the event",
         [](CQvEAnimQueue& q) { q.QueueAnimByName(CQvEString("SHOT"), 0, 0, 0.2f, 0); }, "BUSY", false},
        {"command for an unknown animation", [](CQvEAnimQueue& q) { q.QueueAnimAt(CQvEVector3(0, 0, 0), "Jump"); },
         "BUSY", false},
    };
    // Entries made in code, then with the checksums a read entry makes, then
    // with labels added after them (the checksums no longer count), and last
    // the list's own look-up, as a read list has it.
    for (int pass = 0; pass < 4; ++pass)
    {
        for (uint32_t i = 0; pass > 0 && i < list.m_arrAnims.count; ++i)
            list.m_arrAnims[i].BuildLookup();
        if (pass == 2)
            list.m_arrAnims[0].m_arrLabels.Append(CQvEString("JOG"));
        const CQvEAnimListResource::SFiled *first, *last;
        if (pass == 3)
            list.BuildLookup();
        EXPECT_EQ(list.GetFiled(0, first, last), pass == 3) << pass;
        for (const SCase& c : cases)
        {
            CQvEAnimQueue queue;
            queue.m_pList = &list;
            c.fill(queue);
            EXPECT_EQ(AnimHasEvent(queue, c.event), c.expected) << c.label << ", pass " << pass;
            // The busy test reads the entries' flags where the checksums stand.
            if (std::strcmp(c.event, "BUSY") == 0)
                EXPECT_EQ(AnimIsBusy(queue), c.expected) << c.label << ", pass " << pass;
        }
        EXPECT_EQ(FindAnimIndex(&list, Crc32String(CQvEString("Kick2"))), 2) << pass;
        EXPECT_EQ(FindAnimIndex(&list, Crc32String(CQvEString("SHOT"))), 2) << pass;
        EXPECT_EQ(FindAnimIndex(&list, Crc32String(CQvEString("Anims\\Kick2.qva"))), -1) << pass;
        EXPECT_EQ(FindAnimIndex(&list, Crc32String(CQvEString("JOG"))), pass >= 2 ? 0 : -1) << pass;
    }
    // A list grown after its look-up is read entry by entry again.
    list.m_arrAnims.Append(Entry("Anims\\Late.qva", {"BUSY"}, {"SHOT"}));
    EXPECT_EQ(FindAnimIndex(&list, Crc32String(CQvEString("Late"))), 4);
    CQvEAnimQueue grown;
    grown.m_pList = &list;
    grown.QueueAnimByName(CQvEString("SHOT"), 0, 0, 0.2f, 0);
    EXPECT_FALSE(AnimHasEvent(grown, "STOP"));
    // An event added after the look-up is still found.
    CQvEAnimListResource::AnimEvent late;
    late.m_Name = "LATE";
    list.m_arrAnims[1].m_arrEvents.Append(late);
    CQvEAnimQueue kick;
    kick.m_pList = &list;
    kick.QueueAnimByName(CQvEString("Kick"), 0, 0, 0.2f, 0);
    EXPECT_TRUE(AnimHasEvent(kick, "LATE"));
    EXPECT_FALSE(AnimHasEvent(kick, "LAT"));
    // A "BUSY" added after the look-up makes the entry busy: its flag no longer counts.
    CQvEAnimQueue idle;
    idle.m_pList = &list;
    idle.QueueAnimByName(CQvEString("Idle"), 0, 0, 0.2f, 0);
    EXPECT_FALSE(AnimIsBusy(idle));
    CQvEAnimListResource::AnimEvent busy;
    busy.m_Name = "BUSY";
    list.m_arrAnims[0].m_arrEvents.Append(busy);
    EXPECT_TRUE(AnimIsBusy(idle));
    EXPECT_TRUE(AnimHasEvent(idle, "BUSY"));
    // Under one checksum the look-up keeps the list's order, an entry once.
    list.m_arrAnims[3].m_arrLabels.Append(CQvEString("Run"));
    list.BuildLookup();
    const CQvEAnimListResource::SFiled *first, *last;
    ASSERT_TRUE(list.GetFiled(Crc32String(CQvEString("SHOT")), first, last));
    ASSERT_EQ(last - first, 3);
    EXPECT_EQ(first[0].m_uEntry, 2u);
    EXPECT_EQ(first[1].m_uEntry, 3u);
    EXPECT_EQ(first[2].m_uEntry, 4u);
    ASSERT_TRUE(list.GetFiled(Crc32String(CQvEString("Run")), first, last));
    EXPECT_EQ(last - first, 1);
    ASSERT_TRUE(list.GetFiled(Crc32String(CQvEString("Nothing")), first, last));
    EXPECT_EQ(first, last);
    // Without a list only the checksum of the event's name counts.
    CQvEAnimQueue bare;
    bare.QueueAnimByName(CQvEString("STOP"), 0, 0, 0.2f, 0);
    EXPECT_TRUE(AnimHasEvent(bare, "STOP"));
    EXPECT_FALSE(AnimHasEvent(bare, "BUSY"));
}

} // namespace
