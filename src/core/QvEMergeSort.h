#pragma once
// The C library's qsort as it sorts a small array here: a top-down merge sort
// whose merge takes the left run's element while compare(left, right) <= 0.
// Our own copy, with the comparison inline, so a sort of a few pointers a
// frame costs no calls through a function pointer; the order is the same as
// the library's for any comparison, one that is not a consistent order (a key
// that is not a number) included.
#include <cstddef>

namespace qvsort {

// compare(a, b) returns a negative, zero or positive int as qsort's does.
// tmp holds at least n elements.
template <class T, class Compare> void MergeSortAsQsort(T* a, size_t n, Compare compare, T* tmp)
{
    if (n <= 1)
        return;
    size_t n1 = n / 2;
    size_t n2 = n - n1;
    T* b1 = a;
    T* b2 = a + n1;
    MergeSortAsQsort(b1, n1, compare, tmp);
    MergeSortAsQsort(b2, n2, compare, tmp);
    T* out = tmp;
    while (n1 > 0 && n2 > 0)
    {
        if (compare(*b1, *b2) <= 0)
        {
            *out++ = *b1++;
            --n1;
        }
        else
        {
            *out++ = *b2++;
            --n2;
        }
    }
    while (n1 > 0)
    {
        *out++ = *b1++;
        --n1;
    }
    // What is left of the right run is already in place.
    for (size_t i = 0, m = n - n2; i < m; ++i)
        a[i] = tmp[i];
}

// The same order from fewer steps where the comparison is a consistent order (no key that is
// not a number): then every stable sort gives it, and a few elements sort fastest by insertion.
template <class T, class Compare> void SortAsQsort(T* a, size_t n, Compare compare, T* tmp, bool consistent)
{
    if (!consistent)
    {
        MergeSortAsQsort(a, n, compare, tmp);
        return;
    }
    for (size_t i = 1; i < n; ++i)
    {
        T x = a[i];
        size_t j = i;
        for (; j > 0 && compare(a[j - 1], x) > 0; --j)
            a[j] = a[j - 1];
        a[j] = x;
    }
}

} // namespace qvsort
