#pragma once
// A list of footballers taken before a loop whose calls may change the list
// it came from: held on the stack for the usual squad sizes (these loops run
// for every club on every match day), on the heap beyond.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

class CQvnJugador;

class CQvnCopiaJugadores
{
public:
    CQvnCopiaJugadores() = default;
    CQvnCopiaJugadores(const CQvnCopiaJugadores&) = delete;
    CQvnCopiaJugadores& operator=(const CQvnCopiaJugadores&) = delete;

    // Appends the first `hasta` entries of the list (all of them by default).
    template <class Lista> void Append(const Lista& lista, uint32_t hasta = UINT32_MAX)
    {
        const auto desde = std::begin(lista);
        const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(std::end(lista) - desde), hasta);
        if (!m_bGrande && m_uN + n > kEnPila)
        {
            m_vGrande.assign(m_aPila, m_aPila + m_uN);
            m_bGrande = true;
        }
        if (m_bGrande)
            m_vGrande.insert(m_vGrande.end(), desde, desde + n);
        else
            std::copy(desde, desde + n, m_aPila + m_uN);
        m_uN += n;
    }

    void Add(CQvnJugador* j)
    {
        CQvnJugador* const uno[1] = {j};
        Append(uno);
    }
    bool Contiene(const CQvnJugador* j) const { return std::find(begin(), end(), j) != end(); }

    uint32_t size() const { return m_uN; }
    CQvnJugador* const* begin() const { return m_bGrande ? m_vGrande.data() : m_aPila; }
    CQvnJugador* const* end() const { return begin() + m_uN; }
    CQvnJugador* operator[](uint32_t i) const { return begin()[i]; }

private:
    static constexpr uint32_t kEnPila = 96;
    CQvnJugador* m_aPila[kEnPila];
    std::vector<CQvnJugador*> m_vGrande;
    uint32_t m_uN = 0;
    bool m_bGrande = false;
};
