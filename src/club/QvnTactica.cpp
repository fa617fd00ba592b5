#include "club/QvnTactica.h"

int32_t TTacticMod::Get(int i) const
{
    switch (i)
    {
    case 0: return entrada;
    case 1: return corneres;
    case 2: return marcajes;
    case 3: return presion;
    case 4: return pases;
    case 5: return tiro;
    case 6: return conduccion;
    case 7: return despejes;
    case 8: return finalizacion;
    default: return 0;
    }
}

void TTacticMod::Set(int i, int32_t value)
{
    switch (i)
    {
    case 0: entrada = value; break;
    case 1: corneres = value; break;
    case 2: marcajes = value; break;
    case 3: presion = value; break;
    case 4: pases = value; break;
    case 5: tiro = value; break;
    case 6: conduccion = value; break;
    case 7: despejes = value; break;
    case 8: finalizacion = value; break;
    default: break;
    }
}

CQvnTactica::CQvnTactica()
{
    InitDefaults();
}

CQvnTactica::CQvnTactica(CQvnEquipo* owner) : m_pEquipo(owner)
{
    InitDefaults();
}

CQvnTactica::CQvnTactica(const CQvnTactica& other)
{
    *this = other;
}

CQvnTactica& CQvnTactica::operator=(const CQvnTactica& other)
{
    if (this == &other)
        return *this;
    for (int i = 0; i < kNumIndices; ++i)
    {
        m_aPosCampo[i] = other.m_aPosCampo[i];
        m_aCasillasPers[i] = other.m_aCasillasPers[i];
    }
    m_iNumPredefEsquema = other.m_iNumPredefEsquema;
    m_iEsquemaBD = other.m_iEsquemaBD;
    m_iEstiloJuego = other.m_iEstiloJuego;
    m_iEstiloJuegoPers = other.m_iEstiloJuegoPers;
    m_iModEntrada = other.m_iModEntrada;
    m_iModCorneres = other.m_iModCorneres;
    m_iModMarcajes = other.m_iModMarcajes;
    m_iModPresion = other.m_iModPresion;
    m_iModPases = other.m_iModPases;
    m_iModTiro = other.m_iModTiro;
    m_iModConduccion = other.m_iModConduccion;
    m_iModDespejes = other.m_iModDespejes;
    m_iModFinalizacion = other.m_iModFinalizacion;
    m_iEquilibrioTactica = other.m_iEquilibrioTactica;
    m_uEsquemaPersSel = other.m_uEsquemaPersSel;
    m_arrTacticaPers = other.m_arrTacticaPers;
    m_arrNombrePers = other.m_arrNombrePers;
    for (int i = 0; i < E_ESTILO_JUEGO_SIZE; ++i)
        m_aModTacticos[i] = other.m_aModTacticos[i];
    m_pEquipo = other.m_pEquipo;
    return *this;
}

void CQvnTactica::InitDefaults()
{
    // Pending: the style tables and the rest of the tactic come next.
}
