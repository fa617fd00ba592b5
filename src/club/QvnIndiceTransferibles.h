#pragma once
// The transfer-listed footballers of a squad, in squad order, for the weekly
// signing search, which reads every club's list: kept between searches and
// worked out again when the squad or one of its footballers' flags changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/QvEDArray.h"

class CQvnJugador;

// What an index shares with the footballers it read: their flag's writes
// mark it stale.
struct SQvnMarcaIndiceTransferibles
{
    bool sucio = true;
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

    // The listed footballers of this squad, in its order.
    const std::vector<CQvnJugador*>& Leer(const TQvEDArray<CQvnJugador*>& plantilla);
    // Asks the memory a coming Leer reads (one club after another), and the
    // footballers it listed last time, whose flags the search reads next.
    void Anticipar(const TQvEDArray<CQvnJugador*>& plantilla) const;

private:
    void Olvidar();
    std::shared_ptr<SQvnMarcaIndiceTransferibles> m_pMarca;
    std::vector<CQvnJugador*> m_vPlantilla;
    std::vector<CQvnJugador*> m_vListados;
};
