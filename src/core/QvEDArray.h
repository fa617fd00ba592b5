#pragma once
// The engine's dynamic array. Capacity grows by a rule (four elements first,
// then an eighth more plus four) and never shrinks on its own; elements that
// are plain bytes move with one block copy, class elements one by one.
// Storage can be released (Free), handed away (Forget) or viewed from a
// second array for a moment (ShallowCopy), whatever the element type.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Ends the program with a message: allocation failures are not recoverable.
[[noreturn]] void QvEArrayOutOfMemory(size_t bytes);

namespace qvarray_detail {
// Capacities are 32-bit; a sum past that saturates so the allocation fails
// rather than returning a short buffer.
inline uint32_t SaturatingAdd(uint64_t a, uint64_t b, uint64_t c = 0)
{
    const uint64_t sum = a + b + c;
    return sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(sum);
}
} // namespace qvarray_detail

template <class T> class TQvEDArray
{
public:
    // Plain elements are raw bytes, copied bitwise; the others are objects.
    static constexpr bool kPlain = std::is_trivially_copyable_v<T>;

    enum ETakeOver
    {
        TAKE_OVER
    };

    T* data = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;

    constexpr TQvEDArray() = default;
    TQvEDArray(const TQvEDArray& src) { *this = src; }
    // A temporary record of another array's buffer (see ShallowCopy); call
    // Forget on it before it is destroyed.
    TQvEDArray(const TQvEDArray& src, ETakeOver) { ShallowCopy(src); }
    // Room for n elements; `full` makes them all part of the array and
    // `zero` clears their bytes (plain elements only).
    TQvEDArray(uint32_t n, bool full, bool zero)
    {
        SetCapacity(n, false);
        if (full)
            count = capacity;
        if constexpr (kPlain)
            if (zero && count)
                std::memset(static_cast<void*>(data), 0, size_t(count) * sizeof(T));
    }
    virtual ~TQvEDArray() { TQvEDArray::Free(); }

    virtual void Free()
    {
        FreeBuffer(data);
        data = nullptr;
        count = 0;
        capacity = 0;
    }
    virtual void Forget()
    {
        data = nullptr;
        count = 0;
        capacity = 0;
    }
    // Shares the source's buffer; exactly one of the two must forget it.
    virtual void ShallowCopy(const TQvEDArray& src)
    {
        data = src.data;
        count = src.count;
        capacity = src.capacity;
    }

    TQvEDArray& operator=(const TQvEDArray& src)
    {
        if (this == &src)
            return *this;
        if (src.count > capacity)
            SetCapacity(src.count, false);
        count = src.count;
        if constexpr (kPlain)
        {
            if (count)
                std::memcpy(static_cast<void*>(data), src.data, size_t(count) * sizeof(T));
        }
        else
        {
            for (uint32_t i = 0; i < count; ++i)
                data[i] = src.data[i];
        }
        return *this;
    }

    // Capacity exactly n. Without `keep` the old elements are not carried
    // over: the first min(count, n) are fresh (or raw bytes).
    void SetCapacity(uint32_t n, bool keep)
    {
        if (n == capacity)
            return;
        if (keep && data)
        {
            Reallocate(n);
            return;
        }
        if (n == 0)
        {
            Free();
            return;
        }
        const uint32_t oldCount = count;
        T* fresh = AllocateBuffer(n);
        Free();
        data = fresh;
        capacity = n;
        count = oldCount < n ? oldCount : n;
    }

    // Moves the first min(count, n) elements into a new buffer of n.
    void Reallocate(uint32_t n)
    {
        if (n == capacity)
            return;
        if (n == 0)
        {
            Free();
            return;
        }
        T* fresh = AllocateBuffer(n);
        const uint32_t kept = count < n ? count : n;
        if constexpr (kPlain)
        {
            if (kept)
                std::memcpy(static_cast<void*>(fresh), data, size_t(kept) * sizeof(T));
        }
        else
        {
            for (uint32_t i = kept; i-- > 0;)
                fresh[i] = std::move(data[i]);
        }
        Free();
        data = fresh;
        count = kept;
        capacity = n;
    }

    // The growth rule, applied before one element is added.
    void Grow()
    {
        if (capacity == 0)
            SetCapacity(4, false);
        else if (count == capacity)
            Reallocate(qvarray_detail::SaturatingAdd(capacity, capacity >> 3, 4));
    }

    // Room for k more elements at once; an empty array gets exactly k + 4.
    void MakeRoom(uint32_t k)
    {
        if (uint64_t(capacity) < uint64_t(count) + k)
            Reallocate(qvarray_detail::SaturatingAdd(uint64_t(count) + k, capacity >> 3, 4));
    }

    void Append(const T& element)
    {
        if (count == capacity && Holds(&element))
        {
            const T copy(element);
            Grow();
            data[count++] = copy;
            return;
        }
        Grow();
        data[count++] = element;
    }

    // The new last element; raw bytes for plain elements.
    T* AddNew()
    {
        Grow();
        return &data[count++];
    }

    // index may equal count (appends).
    uint32_t InsertAt(const T& element, uint32_t index)
    {
        if (Holds(&element))
        {
            const T copy(element);
            return InsertAt(copy, index);
        }
        Grow();
        if constexpr (kPlain)
        {
            std::memmove(static_cast<void*>(data + index + 1), data + index, size_t(count - index) * sizeof(T));
        }
        else
        {
            for (uint32_t i = count; i > index; --i)
                data[i] = std::move(data[i - 1]);
        }
        data[index] = element;
        ++count;
        return index;
    }

    // Never frees or shrinks.
    void SetCount(uint32_t n, bool keep = true)
    {
        if (n > capacity)
            SetCapacity(n, keep);
        count = n;
    }

    void SetCountZeroed(uint32_t n, bool zero)
    {
        const uint32_t oldCount = count;
        SetCount(n, true);
        if constexpr (kPlain)
            if (zero && n > oldCount)
                std::memset(static_cast<void*>(data + oldCount), 0, size_t(n - oldCount) * sizeof(T));
    }

    // Unordered: the last element takes the index. Nothing is destroyed.
    void RemoveAt(uint32_t index, bool unordered)
    {
        if (unordered)
        {
            data[index] = data[count - 1];
        }
        else if constexpr (kPlain)
        {
            std::memmove(static_cast<void*>(data + index), data + index + 1, size_t(count - index - 1) * sizeof(T));
        }
        else
        {
            for (uint32_t i = index + 1; i < count; ++i)
                data[i - 1] = std::move(data[i]);
        }
        --count;
    }

    // First index of an equal element, or -1.
    bool Find(const T& element, int32_t& index) const
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (data[i] == element)
            {
                index = static_cast<int32_t>(i);
                return true;
            }
        }
        index = -1;
        return false;
    }

    uint32_t AddUnique(const T& element)
    {
        int32_t index;
        if (Find(element, index))
            return static_cast<uint32_t>(index);
        Append(element);
        return count - 1;
    }

    T& operator[](uint32_t i) { return data[i]; }
    const T& operator[](uint32_t i) const { return data[i]; }
    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

protected:
    static T* AllocateBuffer(uint32_t n)
    {
        if constexpr (kPlain)
        {
            const size_t bytes = size_t(n) * sizeof(T);
            void* p;
            if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
                p = ::operator new(bytes, std::align_val_t(alignof(T)), std::nothrow);
            else
                p = std::malloc(bytes);
            if (!p)
                QvEArrayOutOfMemory(bytes);
            return static_cast<T*>(p);
        }
        else
        {
            T* p = new (std::nothrow) T[n];
            if (!p)
                QvEArrayOutOfMemory(size_t(n) * sizeof(T));
            return p;
        }
    }

    static void FreeBuffer(T* p)
    {
        if (!p)
            return;
        if constexpr (kPlain)
        {
            if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
                ::operator delete(static_cast<void*>(p), std::align_val_t(alignof(T)));
            else
                std::free(p);
        }
        else
        {
            delete[] p;
        }
    }

    // Whether p points into this array's own elements (an argument that a
    // reallocation would free under the caller's feet).
    bool Holds(const T* p) const
    {
        const auto a = reinterpret_cast<uintptr_t>(p);
        const auto lo = reinterpret_cast<uintptr_t>(data);
        return data && a >= lo && a < lo + size_t(capacity) * sizeof(T);
    }
};
