#include "club/QvnMoral.h"

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"

void CQvnMoral::Reset(CQvnJugador* owner)
{
    m_pJugador = owner;
    m_fMoral = 75.0f;
    m_fModDemarcacion = 0.0f;
}

float CQvnMoral::GetMoralSinDemarcacion() const
{
    // Pending: the morale rules (effective value and its cap); until then the
    // stored value within 0..100.
    return m_fMoral < 0.0f ? 0.0f : (m_fMoral > 100.0f ? 100.0f : m_fMoral);
}

void CQvnMoral::ActualizarModificadorDemarcacion()
{
    // Pending: the morale rule of the demarcation modifier; until then the
    // cost of playing the line-up's demarcation, as the quality work gives it.
    if (!m_pJugador)
        return;
    CQvnEquipo* equipo = m_pJugador->GetEquipo();
    const int32_t indice = m_pJugador->GetTitularidad();
    if (!equipo || indice < 0 || indice > 10)
    {
        m_fModDemarcacion = 0.0f;
        return;
    }
    m_fModDemarcacion =
        m_pJugador->GetModificadorMoralPorDemarcacion(equipo->GetTactica().GetDemarcacionParaIndice(indice));
}

void CQvnMoral::ModificarPrimaPartido(int64_t /*prima*/)
{
    // Pending: the morale rule of a match bonus.
}

void CQvnMoral::ModificarNuevoCompanero()
{
    // Pending: the morale rule of a newly signed teammate.
}

bool CQvnMoral::Serialize(CQvnJObject* /*node*/) const
{
    // Pending: the morale's saved keys.
    return false;
}

bool CQvnMoral::Deserialize(CQvnJObject* /*node*/, CQvnJugador* owner)
{
    // Pending: the morale's saved keys.
    m_pJugador = owner;
    return false;
}

bool CQvnPuntuacionJugador::Serialize(CQvnJObject* /*node*/) const
{
    // Pending: the rating points' saved keys.
    return false;
}

bool CQvnPuntuacionJugador::Deserialize(CQvnJObject* /*node*/)
{
    // Pending: the rating points' saved keys.
    return false;
}

float CQvnMoral::GetModificadorPorDemarcacion(int32_t demarcacion) const
{
    // Pending: the morale rule of the demarcation modifier; until then the
    // footballer's out-of-position cost alone.
    return m_pJugador ? m_pJugador->GetModificadorMoralPorDemarcacion(demarcacion) : 0.0f;
}
