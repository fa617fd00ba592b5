// The manager's requests to the market: offers, counter-offers, loans and
// analyses, with the rules that let them through.
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoral.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"

namespace {
void Refuse(const char** refusalKey, const char* key)
{
    if (refusalKey)
        *refusalKey = key;
}

// The footballers given in exchange no longer point to the offer.
void UnlinkExchanged(CQvnOferta* oferta)
{
    for (uint32_t id : oferta->m_arrJugadores)
        if (CQvnJugador* x = QvnWorldPort().GetJugador(id))
        {
            int32_t index = 0;
            while (x->m_arrOfertasImplicado.Find(oferta, index))
                x->m_arrOfertasImplicado.RemoveAt(static_cast<uint32_t>(index), false);
        }
}
} // namespace

uint32_t CQvnOferta::GetPlazasOcupadas(CQvnEquipo* equipo)
{
    if (!equipo)
        return 0;
    return CQvnEmpleadoDirectorDeportivo::GetNumOfertasAbiertas(equipo) +
           CQvnEmpleadoDirectorDeportivo::GetNumAnalisis(equipo);
}

int64_t CQvnOferta::GetCosteRestoTemporada(int64_t ficha)
{
    const uint32_t total = QvnCalendarPort().GetTotalSemanas();
    const uint32_t week = QvnCalendarPort().GetSemanaActual();
    if (total == 0)
        return ficha;
    const uint32_t left = week < total ? total - week : 0;
    return static_cast<int64_t>(static_cast<double>(ficha) * static_cast<double>(left) / static_cast<double>(total));
}

bool CQvnOferta::Proponer(const SQvnPropuesta& propuesta, const char** refusalKey)
{
    Refuse(refusalKey, nullptr);
    CQvnEquipo* equipo = propuesta.equipo;
    CQvnJugador* jugador = propuesta.jugador;
    if (!equipo || !jugador)
        return false;
    // The week's processing may have closed and deleted the open offer since it was shown.
    CQvnOferta* oferta = propuesta.existente;
    int32_t index = 0;
    if (oferta && !jugador->m_arrOfertas.Find(oferta, index))
        oferta = nullptr;
    if (!oferta && GetPlazasOcupadas(equipo) >= kMaxPlazas)
    {
        Refuse(refusalKey, kRechazoSinPlaza);
        return false;
    }
    const bool renovacion = jugador->m_iEquipo == equipo->m_iId;
    const bool traspaso = jugador->m_iEquipo != 0 && !renovacion;
    // Years left are signed: an expired contract needs no fee unless he joins now.
    const bool feeDue = jugador->GetYearsContrato() > 1 || propuesta.inmediata;
    int64_t coste = GetCosteRestoTemporada(propuesta.ficha);
    if (traspaso && feeDue)
        coste += propuesta.cantidad;
    CQvnFinanzasEquipo* finanzas = equipo->GetFinanzas();
    const int64_t caja = finanzas ? finanzas->GetDineroCaja() : 0;
    if (coste >= caja)
    {
        Refuse(refusalKey, kRechazoSinDinero);
        return false;
    }

    const bool yaEnlazada = oferta != nullptr;
    if (oferta)
    {
        UnlinkExchanged(oferta);
        oferta->m_arrJugadores.Free();
        oferta->m_bCesion = false;
    }
    else
    {
        oferta = new CQvnOferta();
        oferta->m_uEquipo = static_cast<uint32_t>(equipo->m_iId);
        oferta->m_bRenovacion = renovacion;
    }
    if (traspaso)
    {
        oferta->m_bInmediata = propuesta.inmediata;
        oferta->m_iCantEquipo = feeDue ? propuesta.cantidad : 0;
        for (uint32_t id : propuesta.jugadores)
            if (!oferta->m_arrJugadores.Find(id, index))
                oferta->m_arrJugadores.Append(id);
        for (uint32_t id : oferta->m_arrJugadores)
            if (CQvnJugador* x = QvnWorldPort().GetJugador(id))
                CQvnMoral::ModificarPuestaVenta(x);
    }
    oferta->m_iFicha = propuesta.ficha;
    oferta->m_iRescision = propuesta.rescision;
    oferta->m_iYears = propuesta.years;
    jugador->AddOferta(oferta, yaEnlazada);
    oferta->Enviar(false);
    return true;
}

bool CQvnOferta::PedirCesion(CQvnEquipo* equipo, CQvnJugador* jugador, const char** refusalKey)
{
    Refuse(refusalKey, nullptr);
    if (!equipo || !jugador)
        return false;
    if (equipo->GetOfertaJugador(jugador, false))
    {
        Refuse(refusalKey, kRechazoYaHayOferta);
        return false;
    }
    if (GetPlazasOcupadas(equipo) >= kMaxPlazas)
    {
        Refuse(refusalKey, kRechazoSinPlaza);
        return false;
    }
    auto* oferta = new CQvnOferta();
    oferta->m_uEquipo = static_cast<uint32_t>(equipo->m_iId);
    oferta->m_bCesion = true;
    jugador->AddOferta(oferta, false);
    oferta->IniciarCesion(false);
    return true;
}

bool CQvnOferta::PedirAnalisis(CQvnEquipo* equipo, CQvnJugador* jugador)
{
    if (!equipo || !jugador || equipo->GetOfertaJugador(jugador, true))
        return false;
    auto* oferta = new CQvnOferta();
    oferta->m_uEquipo = static_cast<uint32_t>(equipo->m_iId);
    jugador->AddOferta(oferta, false);
    oferta->IniciarAnalisis();
    return true;
}

void CQvnOferta::Retirar(CQvnEquipo* equipo, CQvnOferta* oferta)
{
    if (!oferta)
        return;
    int32_t index = 0;
    if (CQvnJugador* jugador = QvnWorldPort().GetJugador(oferta->m_uJugador);
        jugador && jugador->m_arrOfertas.Find(oferta, index))
    {
        jugador->RemoveOferta(oferta);
        return;
    }
    if (equipo && equipo->m_arrOfertas.Find(oferta, index))
    {
        equipo->m_arrOfertas.RemoveAt(static_cast<uint32_t>(index), false);
        delete oferta;
    }
}
