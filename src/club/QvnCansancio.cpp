#include "club/QvnCansancio.h"

#include "core/QvECrc32.h"

void CQvnCansancio::Reset(CQvnJugador* owner)
{
    m_fCansancio = 0.0f;
    m_pJugador = owner;
    m_uPartidos = 0;
    m_fFactor = 1.0f;
}

void CQvnEstadoForma::Reset(CQvnJugador* owner)
{
    m_uValorEstadoForma = 68 + RandomNext() % 5;
    m_bEntrenando = false;
    m_pJugador = owner;
}
