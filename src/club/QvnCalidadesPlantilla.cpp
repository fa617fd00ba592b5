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
        m_vOrdenadas.clear();
        m_vOrdenadas.reserve(plantilla.count);
        for (CQvnJugador* j : plantilla)
            m_vOrdenadas.push_back(j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false));
        std::sort(m_vOrdenadas.begin(), m_vOrdenadas.end());
        // Read after the qualities: working one out may replace what he kept.
        m_vFirma.clear();
        m_vFirma.reserve(equipo->m_arrJugadores.count);
        m_bValida = true;
        for (const CQvnJugador* j : equipo->m_arrJugadores)
        {
            float q = 0.0f;
            m_bValida = m_bValida && j->m_tCache.m_bOn && j->GetCalidadGuardada(QVN_DEMARCACION_INDEFINIDA, false, q);
            m_vFirma.push_back({j, j->m_uId, j->m_tCache.GetGeneracion(), q});
        }
    }
    return m_vOrdenadas;
}

bool CQvnCalidadesPlantilla::Valida(const CQvnEquipo* equipo)
{
    if (!m_bValida || m_vFirma.size() != equipo->m_arrJugadores.count)
        return false;
    for (uint32_t i = 0; i < equipo->m_arrJugadores.count; ++i)
    {
        const CQvnJugador* j = equipo->m_arrJugadores[i];
        SFirma& f = m_vFirma[i];
        if (f.j != j || f.id != j->m_uId)
            return false;
        if (f.generacion == j->m_tCache.GetGeneracion() && j->m_tCache.m_bOn)
            continue;
        float q;
        if (!j->GetCalidadGuardada(QVN_DEMARCACION_INDEFINIDA, false, q) || std::memcmp(&q, &f.calidad, sizeof(q)) != 0)
            return false;
        f.generacion = j->m_tCache.GetGeneracion();
    }
    return true;
}
