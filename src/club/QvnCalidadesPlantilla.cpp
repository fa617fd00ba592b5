#include "club/QvnCalidadesPlantilla.h"

#include <algorithm>
#include <cstring>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"

const std::vector<float>& CQvnCalidadesPlantilla::Leer(CQvnEquipo* equipo)
{
    // Nothing written since the last reading: what it found still holds.
    if (m_bValida && !m_bComprobar)
        return m_vOrdenadas;
    m_bComprobar = false;
    if (!Valida(equipo))
    {
        const TQvEDArray<CQvnJugador*> plantilla(equipo->m_arrJugadores);
        m_vFirma.clear();
        m_vFirma.reserve(plantilla.count);
        for (CQvnJugador* j : plantilla)
            m_vFirma.push_back({j, j->m_uId, 0, j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false), false});
        m_vOrdenadas.clear();
        m_vOrdenadas.reserve(m_vFirma.size());
        for (const SFirma& f : m_vFirma)
            m_vOrdenadas.push_back(f.calidad);
        std::sort(m_vOrdenadas.begin(), m_vOrdenadas.end());
        // Read after the qualities: working one out may replace what he kept.
        for (SFirma& f : m_vFirma)
            Guardada(f);
        m_bValida = true;
    }
    return m_vOrdenadas;
}

void CQvnCalidadesPlantilla::Guardada(SFirma& f)
{
    float kept;
    f.guardada = f.j->m_tCache.m_bOn && f.j->GetCalidadGuardada(QVN_DEMARCACION_INDEFINIDA, false, kept) &&
                 std::memcmp(&kept, &f.calidad, sizeof(kept)) == 0;
    f.generacion = f.j->m_tCache.GetGeneracion();
}

bool CQvnCalidadesPlantilla::Valida(const CQvnEquipo* equipo)
{
    if (!m_bValida || m_vFirma.size() != equipo->m_arrJugadores.count)
        return false;
    for (uint32_t i = 0; i < equipo->m_arrJugadores.count; ++i)
    {
        CQvnJugador* j = equipo->m_arrJugadores[i];
        SFirma& f = m_vFirma[i];
        if (f.j != j || f.id != j->m_uId)
            return false;
        // His cache untouched still holds the quality read.
        if (f.guardada && f.generacion == j->m_tCache.GetGeneracion() && j->m_tCache.m_bOn)
            continue;
        // Otherwise he is read again, as sorting anew would read him, and
        // must give the same.
        const float q = j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false);
        if (std::memcmp(&q, &f.calidad, sizeof(q)) != 0)
            return false;
        Guardada(f);
    }
    return true;
}
