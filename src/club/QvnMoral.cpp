#include "club/QvnMoral.h"

void CQvnMoral::Reset(CQvnJugador* owner)
{
    m_pJugador = owner;
    m_fMoral = 75.0f;
    m_fModDemarcacion = 0.0f;
}
