#include <gtest/gtest.h>

#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEVector2Array.h"
#include "reflection/QvEObjectHandle.h"

namespace {

template <class T> std::vector<T> Items(const TQvEDArray<T>& a) { return std::vector<T>(a.begin(), a.end()); }

TQvEDArray<int> Of(std::initializer_list<int> items)
{
    TQvEDArray<int> a;
    for (int i : items)
        a.Append(i);
    return a;
}

struct alignas(16) Quad
{
    float v[4];
};

} // namespace

TEST(QvEDArrayTest, GrowthRuleStartsAtFourThenAddsAnEighthPlusFour)
{
    TQvEDArray<int> a;
    std::vector<uint32_t> seen;
    for (int i = 0; i < 142; ++i)
    {
        a.Append(i);
        if (seen.empty() || seen.back() != a.capacity)
            seen.push_back(a.capacity);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{4, 8, 13, 18, 24, 31, 38, 46, 55, 65, 77, 90, 105, 122, 141, 162}));
    for (int i = 0; i < 142; ++i)
        ASSERT_EQ(a[i], i);

    TQvEDArray<CQvEString> strings;
    for (int i = 0; i < 15; ++i)
        strings.Append(CQvEString::FromFormat("s%d", i));
    EXPECT_EQ(strings.capacity, 18u);
    EXPECT_EQ(strings[14], "s14");
    EXPECT_EQ(strings[0], "s0");
}

TEST(QvEDArrayTest, MakeRoomForSeveral)
{
    struct Case
    {
        uint32_t count, capacity, k, expected;
    };
    for (const Case& c : {Case{0, 0, 32, 36}, Case{10, 16, 32, 48}, Case{10, 50, 32, 50}, Case{0, 0, 2, 6}})
    {
        TQvEDArray<int> a;
        if (c.capacity)
            a.SetCapacity(c.capacity, false);
        a.SetCount(c.count);
        a.MakeRoom(c.k);
        EXPECT_EQ(a.capacity, c.expected) << c.count << "/" << c.capacity << "+" << c.k;
        EXPECT_EQ(a.count, c.count);
    }
}

TEST(QvEDArrayTest, SetCapacityKeepsElementsOnlyWhenAsked)
{
    TQvEDArray<int> a = Of({1, 2, 3});
    a.SetCapacity(10, true);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a.capacity, 10u);

    TQvEDArray<CQvEString> s;
    s.Append(CQvEString("x"));
    s.Append(CQvEString("y"));
    s.Append(CQvEString("z"));
    s.SetCapacity(10, false);
    EXPECT_EQ(s.count, 3u); // the count stays but the elements are fresh
    EXPECT_EQ(s[0], "");
    EXPECT_EQ(s.capacity, 10u);

    TQvEDArray<CQvEString> t;
    for (const char* x : {"a", "b", "c", "d", "e"})
        t.Append(CQvEString(x));
    t.SetCapacity(2, true);
    EXPECT_EQ(t.count, 2u);
    EXPECT_EQ(t[0], "a");
    EXPECT_EQ(t[1], "b");

    t.SetCapacity(0, false);
    EXPECT_EQ(t.data, nullptr);
    EXPECT_EQ(t.count, 0u);
    t.SetCapacity(0, true);
    EXPECT_EQ(t.capacity, 0u);
}

TEST(QvEDArrayTest, CountAndAssignmentNeverShrinkTheBuffer)
{
    TQvEDArray<int> a;
    a.SetCapacity(10, false);
    a.SetCount(7);
    a.SetCount(3);
    EXPECT_EQ(a.capacity, 10u);
    EXPECT_EQ(a.count, 3u);

    TQvEDArray<int> big;
    big.SetCapacity(50, false);
    big = Of({4, 5});
    EXPECT_EQ(big.capacity, 50u);
    EXPECT_EQ(Items(big), (std::vector<int>{4, 5}));

    TQvEDArray<int> z = Of({9});
    z.SetCountZeroed(4, true);
    EXPECT_EQ(Items(z), (std::vector<int>{9, 0, 0, 0}));

    TQvEDArray<int> sized(5, true, true);
    EXPECT_EQ(Items(sized), (std::vector<int>(5, 0)));
    TQvEDArray<int> roomOnly(5, false, false);
    EXPECT_EQ(roomOnly.count, 0u);
    EXPECT_EQ(roomOnly.capacity, 5u);
}

TEST(QvEDArrayTest, RemoveInsertFindAndAddUnique)
{
    TQvEDArray<int> a = Of({'a', 'b', 'c', 'd'});
    a.RemoveAt(1, true);
    EXPECT_EQ(Items(a), (std::vector<int>{'a', 'd', 'c'}));
    TQvEDArray<int> b = Of({'a', 'b', 'c', 'd'});
    b.RemoveAt(1, false);
    EXPECT_EQ(Items(b), (std::vector<int>{'a', 'c', 'd'}));
    EXPECT_EQ(b.capacity, 4u);

    EXPECT_EQ(b.InsertAt('x', 0), 0u);
    EXPECT_EQ(b.InsertAt('y', 4), 4u);
    EXPECT_EQ(Items(b), (std::vector<int>{'x', 'a', 'c', 'd', 'y'}));

    TQvEDArray<int> c = Of({1, 2, 3});
    const uint32_t capacity = c.capacity;
    EXPECT_EQ(c.AddUnique(3), 2u);
    EXPECT_EQ(c.count, 3u);
    EXPECT_EQ(c.capacity, capacity);
    EXPECT_EQ(c.AddUnique(4), 3u);

    TQvEDArray<void*> empty;
    int32_t index = 5;
    EXPECT_FALSE(empty.Find(nullptr, index));
    EXPECT_EQ(index, -1);

    TQvEDArray<CQvEString> s;
    for (const char* x : {"a", "b", "c", "d"})
        s.Append(CQvEString(x));
    s.RemoveAt(0, false);
    s.InsertAt(CQvEString("z"), 1);
    EXPECT_EQ(s[0], "b");
    EXPECT_EQ(s[1], "z");
    EXPECT_EQ(s[3], "d");
    s.RemoveAt(0, true);
    EXPECT_EQ(s[0], "d");
}

TEST(QvEDArrayTest, ElementOfTheArrayItselfSurvivesGrowth)
{
    TQvEDArray<CQvEString> s;
    for (const char* x : {"a", "b", "c", "d"})
        s.Append(CQvEString(x));
    s.Append(s[0]);
    s.InsertAt(s[1], 0);
    EXPECT_EQ(s[0], "b");
    EXPECT_EQ(s[5], "a");

    TQvEDArray<int> a = Of({1, 2, 3, 4});
    a.Append(a[3]);
    EXPECT_EQ(a[4], 4);
}

TEST(QvEDArrayTest, TakeOverRecordsTheOldBufferWithoutOwningIt)
{
    TQvEDArray<int> a = Of({1, 2, 3, 4});
    TQvEDArray<int> old(a, TQvEDArray<int>::TAKE_OVER);
    EXPECT_EQ(old.data, a.data);
    a.Append(5); // reallocates; the old buffer is freed by the growth
    EXPECT_NE(old.data, a.data);
    old.Forget();
    EXPECT_EQ(old.data, nullptr);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4, 5}));

    TQvEDArray<int> copy(a);
    EXPECT_NE(copy.data, a.data);
    EXPECT_EQ(Items(copy), Items(a));
}

TEST(QvEDArrayTest, AlignedElementsGetAlignedStorage)
{
    TQvEDArray<Quad> q;
    for (int i = 0; i < 20; ++i)
    {
        q.Append(Quad{{float(i), 0, 0, 0}});
        ASSERT_EQ(reinterpret_cast<uintptr_t>(q.data) % 16, 0u);
    }
    EXPECT_EQ(q[19].v[0], 19.0f);
}

TEST(QvEDArrayTest, ArraysOfArraysCopyDeeply)
{
    TQvEDArray<TQvEDArray<int>> outer;
    outer.Append(Of({1, 2}));
    outer.Append(Of({3}));
    TQvEDArray<TQvEDArray<int>> copy(outer);
    copy[0][0] = 9;
    EXPECT_EQ(outer[0][0], 1);
    for (int i = 0; i < 10; ++i)
        outer.Append(Of({i}));
    EXPECT_EQ(Items(outer[1]), (std::vector<int>{3}));
}

namespace {

// Stand-in engine objects: the table only stores their address.
struct FakeObject
{
    int32_t handleIndex = -1;
    CQvEGenericObject* Ptr() { return reinterpret_cast<CQvEGenericObject*>(this); }
};

} // namespace

TEST(QvEDArrayObjectHandleTest, HandlesShareASlotAndFreeItWithTheLast)
{
    CQvEObjectHandleTable& table = CQvEObjectHandle::GetTable();
    FakeObject a, b;
    uint32_t slot;
    {
        CQvEObjectHandle h1(a.Ptr(), &a.handleIndex);
        CQvEObjectHandle h2(a.Ptr(), &a.handleIndex);
        slot = h1.GetIndex();
        EXPECT_NE(slot, 0u);
        EXPECT_EQ(h2.GetIndex(), slot);
        EXPECT_EQ(a.handleIndex, static_cast<int32_t>(slot));
        EXPECT_EQ(table.slots[slot].refCount, 2);
        EXPECT_EQ(h1.Get(), a.Ptr());
    }
    EXPECT_EQ(a.handleIndex, -1);
    EXPECT_EQ(table.freeHead, slot);

    CQvEObjectHandle hb(b.Ptr(), &b.handleIndex);
    EXPECT_EQ(hb.GetIndex(), slot);
    EXPECT_EQ(hb.Get(), b.Ptr());

    CQvEObjectHandle copy(hb);
    CQvEObjectHandle null;
    EXPECT_EQ(null.Get(), nullptr);
    EXPECT_EQ(null.GetIndex(), 0u);
    copy = null;
    EXPECT_EQ(table.slots[slot].refCount, 1);
    copy = hb;
    EXPECT_EQ(table.slots[slot].refCount, 2);
}

TEST(QvEDArrayObjectHandleTest, DeadObjectResolvesToNullUntilTheLastHandleGoes)
{
    CQvEObjectHandleTable& table = CQvEObjectHandle::GetTable();
    auto* obj = new FakeObject;
    auto* h1 = new CQvEObjectHandle(obj->Ptr(), &obj->handleIndex);
    CQvEObjectHandle h2(*h1);
    const uint32_t slot = h1->GetIndex();
    CQvEObjectHandle::OnObjectDestroyed(obj->handleIndex);
    delete obj;
    EXPECT_EQ(h1->Get(), nullptr);
    EXPECT_EQ(h2.Get(), nullptr);
    delete h1;
    EXPECT_EQ(table.slots[slot].refCount, 1); // still in use
    EXPECT_NE(table.freeHead, slot);

    // Null handles never free slot 0, however many come and go.
    {
        CQvEObjectHandle n1, n2;
    }
    FakeObject other;
    CQvEObjectHandle h3(other.Ptr(), &other.handleIndex);
    EXPECT_NE(h3.GetIndex(), 0u);
    EXPECT_NE(h3.GetIndex(), slot);
}

TEST(QvEDArrayVector2Test, LinearAndStepEvaluation)
{
    CQvEVector2Array curve;
    curve.Append(CQvEVector2(0, 0));
    curve.Append(CQvEVector2(1, 10));
    curve.Append(CQvEVector2(2, 20));
    struct Case
    {
        float x, linear, step;
    };
    for (const Case& c : {Case{0.5f, 5, 0}, Case{-1, 0, 0}, Case{3, 20, 20}, Case{1, 10, 0}, Case{1.5f, 15, 10},
                          Case{2, 20, 20}, Case{0, 0, 0}})
    {
        EXPECT_FLOAT_EQ(curve.Evaluate(c.x), c.linear) << c.x;
        EXPECT_FLOAT_EQ(curve.EvaluateStep(c.x), c.step) << c.x;
    }

    // A longer curve exercises the binary search.
    CQvEVector2Array ramp;
    for (int i = 0; i < 9; ++i)
        ramp.Append(CQvEVector2(float(i), float(i * i)));
    EXPECT_FLOAT_EQ(ramp.Evaluate(6.5f), 42.5f);
    EXPECT_FLOAT_EQ(ramp.EvaluateStep(6.5f), 36.0f);
    EXPECT_FLOAT_EQ(ramp.EvaluateStep(7.0f), 36.0f);
    EXPECT_FLOAT_EQ(ramp.Evaluate(0.25f), 0.25f);

    CQvEVector2Array single;
    single.Append(CQvEVector2(4, 7));
    for (float x : {-5.0f, 4.0f, 9.0f})
    {
        EXPECT_EQ(single.Evaluate(x), 7.0f);
        EXPECT_EQ(single.EvaluateStep(x), 7.0f);
    }
    EXPECT_EQ(CQvEVector2Array().Evaluate(1.0f), 0.0f);
}
