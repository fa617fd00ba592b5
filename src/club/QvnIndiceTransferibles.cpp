#include "club/QvnIndiceTransferibles.h"

#include <algorithm>

#include "club/QvnJugador.h"

const std::vector<CQvnJugador*>& CQvnIndiceTransferibles::Leer(const TQvEDArray<CQvnJugador*>& plantilla)
{
    if (m_pMarca && !m_pMarca->sucio && m_vPlantilla.size() == plantilla.count &&
        std::equal(m_vPlantilla.begin(), m_vPlantilla.end(), plantilla.begin()))
        return m_vListados;
    if (!m_pMarca)
        m_pMarca = std::make_shared<SQvnMarcaIndiceTransferibles>();
    m_pMarca->sucio = false;
    m_vPlantilla.assign(plantilla.begin(), plantilla.end());
    m_vListados.clear();
    for (CQvnJugador* j : m_vPlantilla)
    {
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
            m_vListados.push_back(j);
    }
    return m_vListados;
}

void CQvnIndiceTransferibles::Anticipar(const TQvEDArray<CQvnJugador*>& plantilla) const
{
    __builtin_prefetch(m_pMarca.get());
    // Both copies of the squad are compared whole: every line of each.
    const size_t bytes = std::min<size_t>(m_vPlantilla.size(), plantilla.count) * sizeof(CQvnJugador*);
    const char* guardada = reinterpret_cast<const char*>(m_vPlantilla.data());
    const char* actual = reinterpret_cast<const char*>(plantilla.data);
    for (size_t b = 0; b < bytes; b += 64)
    {
        __builtin_prefetch(guardada + b);
        __builtin_prefetch(actual + b);
    }
    // Only a hint: a footballer gone since costs nothing.
    for (const CQvnJugador* j : m_vListados)
    {
        __builtin_prefetch(&j->m_bTransferible);
        __builtin_prefetch(&j->m_iCedente);
        __builtin_prefetch(&j->m_tFechaNac);
    }
}

void CQvnIndiceTransferibles::Olvidar()
{
    m_pMarca.reset();
    m_vPlantilla.clear();
    m_vListados.clear();
}
