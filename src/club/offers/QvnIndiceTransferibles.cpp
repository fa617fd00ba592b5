#include "club/offers/QvnIndiceTransferibles.h"

#include <algorithm>

#include "club/QvnJugador.h"

std::span<CQvnJugador* const> CQvnIndiceTransferibles::Leer(const TQvEDArray<CQvnJugador*>& plantilla)
{
    SQvnMarcaIndiceTransferibles* m = m_pMarca.get();
    if (m && !m->sucio && m->plantilla == plantilla.count &&
        std::equal(m->Datos(), m->Datos() + m->plantilla, plantilla.begin()))
        return {m->Datos() + m->plantilla, m->listados};
    if (!m)
    {
        m_pMarca = std::make_shared<SQvnMarcaIndiceTransferibles>();
        m = m_pMarca.get();
    }
    m->sucio = false;
    // The squad, then room for every one of it listed.
    const size_t n = plantilla.count;
    if (2 * n <= SQvnMarcaIndiceTransferibles::kEnLinea)
        m->fuera = {};
    else
        m->fuera.assign(2 * n, nullptr);
    CQvnJugador** datos = m->fuera.empty() ? m->enLinea : m->fuera.data();
    std::copy(plantilla.begin(), plantilla.end(), datos);
    m->plantilla = static_cast<uint32_t>(n);
    uint32_t listados = 0;
    for (size_t k = 0; k < n; ++k)
    {
        CQvnJugador* j = datos[k];
        if (!j)
            continue;
        CQvnTransferible& t = j->m_bTransferible;
        // A footballer reports to one index: one found in two squads leaves
        // the other to be worked out again when next read.
        if (t.m_pIndice != m_pMarca)
        {
            t.Avisar();
            t.m_pIndice = m_pMarca;
        }
        if (t)
            datos[n + listados++] = j;
    }
    m->listados = listados;
    return {datos + n, listados};
}

void CQvnIndiceTransferibles::Anticipar(const TQvEDArray<CQvnJugador*>& plantilla) const
{
    const SQvnMarcaIndiceTransferibles* m = m_pMarca.get();
    if (!m)
        return;
    // Both copies of the squad are compared whole: every line of each.
    const size_t bytes = std::min<size_t>(m->plantilla, plantilla.count) * sizeof(CQvnJugador*);
    const char* guardada = reinterpret_cast<const char*>(m->Datos());
    const char* actual = reinterpret_cast<const char*>(plantilla.data);
    for (size_t b = 0; b < bytes + 64; b += 64)
    {
        __builtin_prefetch(guardada + b);
        __builtin_prefetch(actual + b);
    }
    // Only a hint: a footballer gone since costs nothing.
    const CQvnJugador* const* listados = m->Datos() + m->plantilla;
    for (uint32_t k = 0; k < m->listados; ++k)
    {
        __builtin_prefetch(&listados[k]->m_tFechaNac);
        __builtin_prefetch(&listados[k]->m_bTransferible);
    }
}

void CQvnIndiceTransferibles::Olvidar() { m_pMarca.reset(); }
