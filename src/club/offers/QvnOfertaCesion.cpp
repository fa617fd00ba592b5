// Loan requests, analyses by the sporting director, and carrying out an
// accepted offer.
#include <algorithm>

#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/offers/QvnOfertaPendiente.h"
#include "club/offers/QvnOfertaTextos.h"
#include "club/ports/QvnBoardPort.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"

namespace {
CQvEString Nombre(const CQvnJugador* j) { return j ? j->m_sNombreL : CQvEString(); }

void MensajeCesion(CQvnEquipo* comprador, bool aceptada, CQvnJugador* j, const CQvnEquipo* suyo)
{
    QvnMensajeOferta(comprador, aceptada ? 1041 : 1040, j,
                     {{"TEAM", suyo ? suyo->m_sNombreLargo : CQvEString()},
                      {"POSITION", QvnWorldPort().GetNombrePosicionLargo(j->GetPosicion())}});
}

// Ranks whose signing or sale counts as a star's.
bool EsEstrella(int32_t rango) { return (rango >= 0 && rango <= 5) || rango == E_RANK_JOVEN_PROMESA; }

void Valoracion(CQvnEquipo* equipo, E_VALORACION_OFERTA cambio)
{
    if (QvnEsHumano(equipo))
        QvnBoardPort().ModificarValoracionUsuario(equipo->GetUser(), cambio);
}
} // namespace

void CQvnOferta::IniciarCesion(bool inmediata)
{
    CQvnJugador* j = Jugador();
    if (!j)
        return;
    m_iState = STATE_EVAL_EQUIPO;
    m_bAnalisis = false;
    m_bRenovacion = false;
    m_bCesion = true;
    m_iCantEquipo = 0;
    m_iAceptadaEq = 0;
    m_iFicha = j->m_iFicha;
    m_iRescision = j->m_iRescision;
    m_iYears = 1;
    m_bInmediata = true;
    m_iWeeks = inmediata ? 0 : 1 + static_cast<int32_t>(RandomNext() & 1u);
    AddEvent(QvnTextoOferta("OFERTA_EVENT_CESION_INIT", {Nombre(j)}));
    CQvnEquipo* comprador = Comprador();
    QvnMensajeOferta(j->GetEquipo(), 1197, j, {{"TEAM", comprador ? comprador->m_sNombreLargo : CQvEString()}});
}

bool CQvnOferta::ProcesarCesion()
{
    if (IsCerrada())
        return true;
    if (--m_iWeeks > 0)
        return false;
    m_iWeeks = 0;
    if (m_iState != STATE_EVAL_EQUIPO)
        return false;
    CQvnJugador* j = Jugador();
    if (!j)
        return false;
    CQvnEquipo* suyo = j->GetEquipo();
    if (QvnEsHumano(suyo))
    {
        m_iWeeks = 1;
        return false;
    }
    bool rechaza = false;
    if (j->m_iEquipo != 0 && suyo)
    {
        TQvEDArray<CQvnJugador*> lista;
        uint32_t plazas = 0;
        rechaza = suyo->GetMejoresLinea(j->GetPosicion(), lista, plazas, j);
        if (!rechaza)
        {
            const int32_t n = suyo->m_iPartidosJugados;
            const int32_t i = (j->m_pStats ? j->m_pStats->Get("DiasLesionado") : 0) / 7;
            const bool liga = QvnCompetitionPort().JuegaLigaPais(suyo);
            if ((liga && (n < 10 || n - i < 8)) || (!liga && n < 1))
            {
                m_iWeeks = std::max(10 - n, 8 - (n - i));
                if (m_iWeeks > 1)
                    AddEvent(QvnTextoOferta("OFERTA_EVENT_CESION_WAIT", {Nombre(j), QvnTextoNumero(m_iWeeks)}));
                return false;
            }
        }
    }
    if (rechaza)
    {
        m_iState = STATE_RECHAZA_EQUIPO;
        AddEvent(QvnTextoOferta("OFERTA_EVENT_EQ_RECHAZA_CESION"));
    }
    else
        m_iState = STATE_ACEPTADA;
    MensajeCesion(Comprador(), !rechaza, j, suyo);
    return true;
}

void CQvnOferta::ResponderCesion(bool aceptar)
{
    CQvnJugador* j = Jugador();
    if (!j)
        return;
    CQvnEquipo* suyo = j->GetEquipo();
    CQvnEquipo* comprador = Comprador();
    if (!aceptar)
    {
        m_iState = STATE_RECHAZA_EQUIPO;
        AddEvent(QvnTextoOferta("OFERTA_EVENT_EQ_RECHAZA_CESION"));
        MensajeCesion(comprador, false, j, suyo);
        return;
    }
    m_iState = STATE_ACEPTADA;
    AddEvent(QvnTextoOferta("OFERTA_ESTADO_ACEPTADA"));
    if (suyo != comprador)
    {
        // A loan, not a sale, in the lending club's accounts.
        if (suyo && suyo->GetFinanzas())
            suyo->GetFinanzas()->InsertIngresoVentaCesion(j->m_uId, j, m_uEquipo, m_iCantEquipo, false);
        if (comprador && comprador->GetFinanzas())
            comprador->GetFinanzas()->InsertGastoContratoJugador(j, static_cast<uint32_t>(j->m_iEquipo), m_iCantEquipo);
    }
    Ejecutar(false);
    const TQvEDArray<CQvnOferta*> otras = j->m_arrOfertas;
    for (CQvnOferta* o : otras)
        if (o != this && !o->m_bAnalisis)
            o->RechazarPorOtra(j);
    MensajeCesion(comprador, true, j, suyo);
    // Last: this deletes the offer.
    j->RemoveOferta(this);
}

void CQvnOferta::IniciarAnalisis()
{
    CQvnJugador* j = Jugador();
    if (!j)
        return;
    m_bAnalisis = true;
    m_iWeeks = 0;
    if (!j->m_bTransferible && !j->m_bCedible)
    {
        m_iState = STATE_ANA_CONVERSANDO;
        AddEvent(QvnTextoOferta("OFERTA_EVENT_ANA_CONV", {Nombre(j)}));
        m_iWeeks = GetSemanasAnalisis(QvnManagerPort().GetUsuarioActual(), j);
        if (m_iWeeks == 0)
            ProcesarAnalisis();
        return;
    }
    m_iState = STATE_ANA_MAS_INFO;
    const int32_t n = j->GetYearsContrato();
    AddEvent(QvnTextoOferta(n == 1 ? "OFERTA_EVENT_ANA_ECONOMICO" : "OFERTA_EVENT_ANA_ECONOMICO_PLURAL",
                            {Nombre(j), QvnTextoNumero(n), FormatDinero(j->m_iFicha), FormatDinero(j->m_iRescision)}));
}

bool CQvnOferta::ProcesarAnalisis()
{
    if (--m_iWeeks > 0)
        return false;
    m_iWeeks = 0;
    CQvnJugador* j = Jugador();
    int32_t nuevo = m_iState;
    if (m_iState == STATE_ANA_CONVERSANDO && j)
    {
        nuevo = STATE_ANA_MAS_INFO;
        AddEvent(QvnTextoOferta("OFERTA_EVENT_ANA_MAS_INFO", {Nombre(j)}));
        if (auto* director = dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(
                QvnManagerPort().GetEmpleadoUsuario(QvnManagerPort().GetUsuarioActual(), 3)))
            director->SetNivelAnalisis(j, 2);
        CQvnEquipo* suyo = j->GetEquipo();
        QvnMensajeOferta(Comprador(), 1045, j,
                         {{"TEAM", suyo ? suyo->m_sNombreLargo : CQvEString()},
                          {"POSITION", QvnWorldPort().GetNombrePosicionLargo(j->GetPosicion())}});
    }
    m_iState = nuevo;
    m_iWeeks = 1;
    return m_iState == STATE_ANA_MAS_INFO;
}

int32_t CQvnOferta::GetSemanasAnalisis(CQvnUser* user, CQvnJugador* jugador)
{
    CQvnEmpleado* director = QvnManagerPort().GetEmpleadoUsuario(user, 3);
    const float q = director ? director->GetDatos().calidad : 0.0f;
    const int32_t banda = q <= 0.2f ? 0 : q <= 0.4f ? 1 : q <= 0.6f ? 2 : q <= 0.8f ? 3 : 4;
    CQvnEquipo* suyo = jugador ? jugador->GetEquipo() : nullptr;
    CQvnEquipo* propio = user ? QvnManagerPort().GetEquipoDeUsuario(user) : nullptr;
    const bool domestico = jugador && jugador->m_iEquipo != 0 && suyo && propio && suyo->m_iPais == propio->m_iPais;
    const int32_t subtipo = director ? director->GetSubtipo() : E_TIPO_DIRECTOR_DEPORTIVO_UNIVERSAL;
    switch (subtipo)
    {
    case E_TIPO_DIRECTOR_DEPORTIVO_NACIONAL: return (domestico ? 4 : 6) - banda;
    case E_TIPO_DIRECTOR_DEPORTIVO_INTERNACIONAL: return (domestico ? 6 : 4) - banda;
    default: return 5 - banda;
    }
}

void CQvnOferta::Ejecutar(bool finTemporada)
{
    CQvnJugador* j = Jugador();
    CQvnEquipo* comprador = Comprador();
    if (!j || !comprador)
        return;
    const int32_t temporada = QvnCalendarPort().GetTemporadaActual();
    const int32_t idOrigen = j->m_iEquipo;
    CQvnEquipo* origen = j->GetEquipo();
    if (!m_bRenovacion && !m_bCesion)
    {
        const int32_t g = j->GetRank(false);
        Valoracion(comprador, E_VALORACION_FICHAJE);
        if (EsEstrella(g))
            Valoracion(comprador, E_VALORACION_FICHAJE_ESTRELLA);
        Valoracion(origen, E_VALORACION_VENTA);
        if (EsEstrella(g))
            Valoracion(origen, E_VALORACION_VENTA_ESTRELLA);
        const int32_t mensaje = g == 0 ? 1019 : g == 1 ? 1020 : g == 3 ? 1030 : 0;
        if (mensaje)
            for (int32_t i = 0; i < QvnManagerPort().GetNumUsuarios(); ++i)
            {
                CQvnUser* user = QvnManagerPort().GetUsuario(i);
                CQvnEquipo* equipo = user ? QvnManagerPort().GetEquipoDeUsuario(user) : nullptr;
                if (equipo && equipo != comprador && equipo != origen)
                    QvnMensajeOferta(equipo, mensaje, j,
                                     {{"SEASONS", QvnTextoNumero(m_iYears)}, {"TEAM", comprador->m_sNombreLargo}});
            }
    }
    if (j->m_bJuvenil)
        QvnMensajeOferta(comprador, 1138, j, {{"YEAR", QvnTextoNumero(temporada + m_iYears + 1)}});
    else if (m_bRenovacion)
        QvnMensajeOferta(comprador, 1026, j, {{"YEAR", QvnTextoNumero(temporada + m_iYears + 1)}});
    const bool compradorHumano = QvnEsHumano(comprador);
    const int32_t r = compradorHumano ? j->GetRank(false) : -1;
    const int32_t incorporacion = j->m_iIncorporacion;
    if (!(m_bRenovacion && !j->m_bJuvenil))
    {
        if (!j->m_bJuvenil)
            comprador->OnJugadorContratado(j);
        j->SetEquipo(comprador->m_iId, false, this, true);
    }
    if (m_bRenovacion)
        ++m_iYears;
    j->m_bJuvenil = false;
    if (m_bCesion)
    {
        // A loan keeps his contract, the date he joined included.
        j->m_iCedente = idOrigen;
        j->m_iIncorporacion = incorporacion;
    }
    else
    {
        j->m_iRescision = m_iRescision;
        j->m_iFicha = m_iFicha;
        j->m_iIncorporacion = finTemporada ? temporada + 1 : temporada;
        j->m_iFin = j->m_iIncorporacion + m_iYears;
    }
    j->ClearCache();
    if (compradorHumano && r != E_RANK_JOVEN_PROMESA && j->GetRank(false) == E_RANK_JOVEN_PROMESA)
        Valoracion(comprador, E_VALORACION_JOVEN_PROMESA);
    // The exchange footballers go to the selling club; the list is copied
    // because each move can unlink offers.
    CQvnEquipo* vendedor = QvnWorldPort().GetEquipo(idOrigen);
    const TQvEDArray<uint32_t> intercambio = m_arrJugadores;
    if (!vendedor)
        return;
    const bool vendedorHumano = QvnEsHumano(vendedor);
    for (uint32_t id : intercambio)
    {
        CQvnJugador* x = QvnWorldPort().GetJugador(id);
        if (!x)
            continue;
        const int32_t rx = vendedorHumano ? x->GetRank(false) : -1;
        if (!x->m_bJuvenil)
            vendedor->OnJugadorContratado(x);
        x->SetEquipo(idOrigen, false, this, true);
        x->m_bJuvenil = false;
        x->m_iIncorporacion = finTemporada ? temporada + 1 : temporada;
        x->m_iFin = x->m_iIncorporacion + x->GetAnyosContratoBase();
        x->ClearCache();
        if (vendedorHumano && rx != E_RANK_JOVEN_PROMESA && x->GetRank(false) == E_RANK_JOVEN_PROMESA)
            Valoracion(vendedor, E_VALORACION_JOVEN_PROMESA);
    }
}
