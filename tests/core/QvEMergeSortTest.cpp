#include "core/QvEMergeSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

struct SRecord
{
    float key;
    int id;
};

int CompareKeys(const SRecord* a, const SRecord* b) { return a->key < b->key ? -1 : (b->key < a->key ? 1 : 0); }

int CompareKeysForQsort(const void* a, const void* b)
{
    return CompareKeys(*static_cast<const SRecord* const*>(a), *static_cast<const SRecord* const*>(b));
}

std::vector<const SRecord*> SortedByMergeSort(std::vector<const SRecord*> order)
{
    std::vector<const SRecord*> tmp(order.size());
    qvsort::MergeSortAsQsort(order.data(), order.size(), &CompareKeys, tmp.data());
    return order;
}

std::vector<int> Ids(const std::vector<const SRecord*>& order)
{
    std::vector<int> ids;
    for (const SRecord* r : order)
        ids.push_back(r->id);
    return ids;
}

TEST(QvEMergeSortTest, EqualKeysKeepTheirOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        std::vector<float> keys;
        std::vector<int> ids; // the ids (places in keys) in sorted order
    } cases[] = {
        {{}, {}},
        {{1.0f}, {0}},
        {{2.0f, 1.0f}, {1, 0}},
        {{1.0f, 1.0f, 1.0f}, {0, 1, 2}},
        {{3.0f, 1.0f, 3.0f, 1.0f, 2.0f}, {1, 3, 4, 0, 2}},
        {{0.0f, -0.0f, 0.0f}, {0, 1, 2}}, // the zeros compare equal
        // A key that is not a number compares equal to every other: the merges decide, as qsort's do.
        {{2.0f, nan, 1.0f}, {0, 1, 2}},
        {{nan, 2.0f, 1.0f, 0.5f}, {0, 3, 2, 1}},
    };
    for (const Case& c : cases)
    {
        std::vector<SRecord> records;
        for (size_t i = 0; i < c.keys.size(); ++i)
            records.push_back({c.keys[i], static_cast<int>(i)});
        std::vector<const SRecord*> order;
        for (const SRecord& r : records)
            order.push_back(&r);
        EXPECT_EQ(Ids(SortedByMergeSort(order)), c.ids) << c.keys.size() << " keys";
    }
}

// The order of the C library's qsort, which the match's team lists were sorted with, for any
// comparison: ties, zeros of both signs and keys that are not numbers among up to 22 players.
TEST(QvEMergeSortTest, OrdersAsTheLibrarysQsort)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float pool[] = {0.0f, -0.0f, 1.0f, 1.0f, 2.5f, -3.0f, nan, std::numeric_limits<float>::infinity(), 7.0f};
    std::mt19937 random(12345u);
    for (int round = 0; round < 2000; ++round)
    {
        const size_t n = random() % 23u;
        const bool withNan = round % 3 == 0;
        std::vector<SRecord> records;
        for (size_t i = 0; i < n; ++i)
        {
            float key = pool[random() % std::size(pool)];
            if (!withNan && std::isnan(key))
                key = 4.0f;
            records.push_back({key, static_cast<int>(i)});
        }
        std::vector<const SRecord*> order;
        for (const SRecord& r : records)
            order.push_back(&r);
        std::vector<const SRecord*> expected = order;
        if (!expected.empty())
            std::qsort(expected.data(), expected.size(), sizeof(expected[0]), &CompareKeysForQsort);
        ASSERT_EQ(Ids(SortedByMergeSort(order)), Ids(expected)) << "round " << round;
        // Told whether the keys are all numbers, as the match's sorts are.
        const bool numbers =
            std::none_of(records.begin(), records.end(), [](const SRecord& r) { return std::isnan(r.key); });
        std::vector<const SRecord*> quick = order;
        std::vector<const SRecord*> tmp(n);
        qvsort::SortAsQsort(quick.data(), n, &CompareKeys, tmp.data(), numbers);
        ASSERT_EQ(Ids(quick), Ids(expected)) << "round " << round;
        if (!withNan)
        {
            std::stable_sort(order.begin(), order.end(),
                             [](const SRecord* a, const SRecord* b) { return CompareKeys(a, b) < 0; });
            ASSERT_EQ(Ids(expected), Ids(order)) << "round " << round;
        }
    }
}

} // namespace
