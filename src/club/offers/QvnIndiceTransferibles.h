#pragma once
// The transfer-listed footballers of a squad, in squad order, for the weekly
// signing search, which reads every club's list: kept between searches and
// worked out again when the squad or one of its footballers' flags changes.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/QvEDArray.h"

class CQvnJugador;

// What an index shares with the footballers it read: their flag's writes
// mark it stale. It also holds what the index read (the squad, then its
// listed footballers), within the same block for the usual squads: the
// search reads every club's each time, and each block apart is a miss.
struct SQvnMarcaIndiceTransferibles
{
    static constexpr uint32_t kEnLinea = 64;
    bool sucio = true;
    uint32_t plantilla = 0;
    uint32_t listados = 0;
    std::vector<CQvnJugador*> fuera; // when the squad and its listed do not fit
    CQvnJugador* enLinea[kEnLinea];
    CQvnJugador* const* Datos() const { return fuera.empty() ? enLinea : fuera.data(); }
};

// A footballer's transfer-listed flag: reads as a bool; every change (and
// his end) marks stale the index that read him.
class CQvnTransferible
{
public:
    CQvnTransferible() = default;
    CQvnTransferible(const CQvnTransferible&) = delete;
    CQvnTransferible& operator=(const CQvnTransferible&) = delete;
    ~CQvnTransferible() { Avisar(); }

    CQvnTransferible& operator=(bool v)
    {
        if (m_bValor != v)
        {
            m_bValor = v;
            Avisar();
        }
        return *this;
    }
    operator bool() const { return m_bValor; }

private:
    friend class CQvnIndiceTransferibles;
    void Avisar()
    {
        if (m_pIndice)
            m_pIndice->sucio = true;
    }
    bool m_bValor = false;
    std::shared_ptr<SQvnMarcaIndiceTransferibles> m_pIndice;
};

class CQvnIndiceTransferibles
{
public:
    CQvnIndiceTransferibles() = default;
    // A copy starts empty: the footballers report to the original only.
    CQvnIndiceTransferibles(const CQvnIndiceTransferibles&) {}
    CQvnIndiceTransferibles& operator=(const CQvnIndiceTransferibles&)
    {
        Olvidar();
        return *this;
    }

    // The listed footballers of this squad, in its order; good until the
    // next call.
    std::span<CQvnJugador* const> Leer(const TQvEDArray<CQvnJugador*>& plantilla);
    // Asks the memory a coming Leer reads (one club after another), and the
    // footballers it listed last time, whose flags the search reads next.
    void Anticipar(const TQvEDArray<CQvnJugador*>& plantilla) const;
    // Asks for what Anticipar reads first, a club earlier.
    void AnticiparMarca() const { __builtin_prefetch(m_pMarca.get()); }

private:
    void Olvidar();
    std::shared_ptr<SQvnMarcaIndiceTransferibles> m_pMarca;
};
