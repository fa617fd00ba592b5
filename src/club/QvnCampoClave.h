#pragma once
// A footballer's field that a club's kept line-up performance is keyed by.
// Every write, whatever footballer it is, moves one counter shared by all:
// while the counter stands where it stood when a key was read, none of those
// fields has changed anywhere, and the key needs no comparison field by field.
#include <atomic>
#include <cstdint>

// Moved by every write of a key field; read by the kept performance's check.
inline std::atomic<uint64_t> g_uEpocaCamposClave{0};

inline uint64_t QvnEpocaCamposClave() { return g_uEpocaCamposClave.load(std::memory_order_relaxed); }

template <class T> class TQvnCampoClave
{
public:
    // A footballer made anew in a slot that held another moves it too; a
    // copy is a new object, no footballer's field.
    TQvnCampoClave() { Mover(); }
    TQvnCampoClave(T v) : m_v(v) { Mover(); }
    TQvnCampoClave(const TQvnCampoClave& o) : m_v(o.m_v) {}
    TQvnCampoClave& operator=(const TQvnCampoClave& o)
    {
        m_v = o.m_v;
        Mover();
        return *this;
    }
    TQvnCampoClave& operator=(T v)
    {
        m_v = v;
        Mover();
        return *this;
    }
    TQvnCampoClave& operator+=(T v) { return *this = static_cast<T>(m_v + v); }
    TQvnCampoClave& operator-=(T v) { return *this = static_cast<T>(m_v - v); }

    operator T() const { return m_v; }
    const T& Campo() const { return m_v; }
    // For a reader that fills it through a reference (a saved game, a data
    // file): the counter moves before the write, and no key is read between.
    T& Campo()
    {
        Mover();
        return m_v;
    }

private:
    static void Mover() { g_uEpocaCamposClave.fetch_add(1, std::memory_order_relaxed); }
    T m_v{};
};
