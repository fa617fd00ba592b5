#pragma once
// A footballer's field that a club's kept line-up performance is keyed by.
// Every write, whatever footballer it is, moves a counter shared by all:
// while the counter stands where it stood when a key was read, none of its
// fields has changed anywhere, and the key needs no comparison field by field.
// Two counters: the fields every teammate's value reads (club, line,
// demarcations, attributes, youth flag), and each one's own state (morale,
// form), which moves during a match.
#include <atomic>
#include <cstdint>
#include <cstring>

enum EQvnCamposClave : int
{
    QVN_CAMPOS_COMUNES = 0,
    QVN_CAMPOS_PROPIOS = 1,
};

inline std::atomic<uint64_t> g_aEpocasCamposClave[2] = {};

// Read by the kept performance's check; moved by every write of a field.
inline uint64_t QvnEpocaCamposClave(EQvnCamposClave c = QVN_CAMPOS_COMUNES)
{
    return g_aEpocasCamposClave[c].load(std::memory_order_relaxed);
}

template <class T, EQvnCamposClave C = QVN_CAMPOS_COMUNES> class TQvnCampoClave
{
public:
    // A footballer made anew in a slot that held another moves it too; a
    // copy is a new object, no footballer's field.
    TQvnCampoClave() { Mover(); }
    TQvnCampoClave(T v) : m_v(v) { Mover(); }
    TQvnCampoClave(const TQvnCampoClave& o) : m_v(o.m_v) {}
    TQvnCampoClave& operator=(const TQvnCampoClave& o) { return *this = o.m_v; }
    // A value written again as it was moves nothing (some are written on
    // every event of a match); bit by bit, as the key compares them.
    TQvnCampoClave& operator=(T v)
    {
        if (std::memcmp(&m_v, &v, sizeof(T)) != 0)
        {
            m_v = v;
            Mover();
        }
        return *this;
    }
    TQvnCampoClave& operator+=(T v) { return *this = static_cast<T>(m_v + v); }
    TQvnCampoClave& operator-=(T v) { return *this = static_cast<T>(m_v - v); }
    TQvnCampoClave& operator*=(T v) { return *this = static_cast<T>(m_v * v); }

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
    static void Mover() { g_aEpocasCamposClave[C].fetch_add(1, std::memory_order_relaxed); }
    T m_v{};
};

// A footballer's own state that only his own kept value reads.
template <class T> using TQvnCampoPropio = TQvnCampoClave<T, QVN_CAMPOS_PROPIOS>;
