// Sending a transfer or renewal offer and negotiating it week by week, first
// with the footballer's club and then with the footballer.
#include <algorithm>

#include "Lua/QvnTraits.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/offers/QvnOfertaPendiente.h"
#include "club/offers/QvnOfertaTextos.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvECrc32.h"

namespace {
CQvEString NombreOfertaNegociacion(const CQvnJugador* j) { return j ? j->m_sNombreL : CQvEString(); }
CQvEString NombreEquipo(const CQvnEquipo* e) { return e ? e->m_sNombreLargo : CQvEString(); }

SQvnParametroMensaje Equipo(const CQvnEquipo* e) { return {"TEAM", NombreEquipo(e)}; }

// Message of the buyer's manager when the footballer accepts, by his rank.
int32_t MensajeRango(int32_t rango)
{
    switch (rango)
    {
    case 0: return 1067;
    case 1:
    case 2: return 1068;
    case 3: return 1069;
    case 4: return 1070;
    case 5: return 1071;
    case 6: return 1072;
    default: return 0;
    }
}
} // namespace

void CQvnOferta::Enviar(bool evaluar)
{
    CQvnJugador* j = Jugador();
    if (!j)
        return;
    m_iState = STATE_ENVIANDO;
    m_iWeeks = 0;
    m_bAnalisis = false;
    const int32_t restantes = j->GetYearsContrato();
    if (evaluar)
    {
        if ((!m_bInmediata && restantes <= 1) || m_iCantEquipo >= j->m_iRescision)
        {
            m_iState = STATE_EVAL_JUGADOR;
            m_iWeeks = GetSemanasRespuesta();
        }
        else
        {
            m_iState = STATE_EVAL_EQUIPO;
            m_iWeeks = 4;
        }
    }
    AddEvent(QvnTextoOferta(m_iYears == 1 ? "OFERTA_EVENT_INIT" : "OFERTA_EVENT_INIT_PLURAL",
                            {QvnTextoNumero(m_iYears), FormatDinero(m_iFicha), FormatDinero(m_iRescision)}));
    if (!m_bRenovacion && j->m_iEquipo != 0 && (m_bInmediata || restantes > 1) &&
        (m_iAceptadaEq == 0 || m_iAceptadaEq > GetValorOferta(j)))
    {
        CQvnJugador* x[2] = {};
        for (uint32_t i = 0; i < 2 && i < m_arrJugadores.count; ++i)
            x[i] = QvnWorldPort().GetJugador(m_arrJugadores[i]);
        const CQvEString fee = FormatDinero(m_iCantEquipo);
        const bool dinero = m_iCantEquipo != 0;
        switch (m_arrJugadores.count)
        {
        case 0: AddEvent(QvnTextoOferta("OFERTA_EVENT_INIT_EQ", {fee})); break;
        case 1:
            AddEvent(dinero ? QvnTextoOferta("OFERTA_EVENT_INIT_EQ_INTERCAMBIO_1_MONEY",
                                             {NombreOfertaNegociacion(x[0]), fee, NombreOfertaNegociacion(j)})
                            : QvnTextoOferta("OFERTA_EVENT_INIT_EQ_INTERCAMBIO_1",
                                             {NombreOfertaNegociacion(x[0]), NombreOfertaNegociacion(j)}));
            break;
        case 2:
            AddEvent(dinero ? QvnTextoOferta("OFERTA_EVENT_INIT_EQ_INTERCAMBIO_2_MONEY",
                                             {NombreOfertaNegociacion(x[0]), NombreOfertaNegociacion(x[1]), fee,
                                              NombreOfertaNegociacion(j)})
                            : QvnTextoOferta("OFERTA_EVENT_INIT_EQ_INTERCAMBIO_2",
                                             {NombreOfertaNegociacion(x[0]), NombreOfertaNegociacion(x[1]),
                                              NombreOfertaNegociacion(j)}));
            break;
        default: break;
        }
    }
    CQvnEquipo* suyo = j->GetEquipo();
    if (m_iState == STATE_EVAL_EQUIPO)
        QvnMensajeOferta(suyo, 1035, j, {Equipo(Comprador())});
    else if (m_iState == STATE_EVAL_JUGADOR)
        QvnMensajeOferta(suyo, restantes <= 1 ? 1036 : 3009, j, {Equipo(Comprador())});
    if (m_iState == STATE_ENVIANDO)
        ProcesarSemana();
}

bool CQvnOferta::ProcesarSemana()
{
    if (m_bAnalisis)
        return ProcesarAnalisis();
    if (m_bCesion)
        return ProcesarCesion();
    if (IsCerrada())
        return true;
    CQvnJugador* j = Jugador();
    if (!j)
        return false;
    CQvnJugador* implicados[3] = {j, nullptr, nullptr};
    for (uint32_t i = 0; i < 2 && i < m_arrJugadores.count; ++i)
        implicados[i + 1] = QvnWorldPort().GetJugador(m_arrJugadores[i]);
    for (CQvnJugador* x : implicados)
        if (x && x->GetOfertaAceptada())
        {
            RechazarPorOtra(x);
            return true;
        }
    if (--m_iWeeks > 0)
        return false;
    m_iWeeks = 0;
    int32_t nuevo = m_iState;
    CQvnEquipo* suyo = j->GetEquipo();
    CQvnEquipo* comprador = Comprador();
    const bool suyoHumano = QvnEsHumano(suyo);
    const bool compradorHumano = QvnEsHumano(comprador);
    if (m_iState == STATE_ENVIANDO)
    {
        const int32_t restantes = j->GetYearsContrato();
        bool decide = !(j->m_iEquipo == 0 || suyo == comprador || (!m_bInmediata && restantes <= 1));
        if (m_iAceptadaEq > 0 && m_iAceptadaEq <= GetValorOferta(j))
            decide = false;
        if (suyoHumano && !m_bRenovacion)
            QvnMensajeOferta(suyo, decide ? 1035 : (restantes <= 1 ? 1036 : 3009), j, {Equipo(comprador)});
        nuevo = decide ? STATE_EVAL_EQUIPO : STATE_EVAL_JUGADOR;
        AddEvent(QvnTextoOferta(decide ? "OFERTA_EVENT_ENVIADA_EQ" : "OFERTA_EVENT_ENVIADA_JUG"));
    }
    else if (m_iState == STATE_EVAL_EQUIPO)
    {
        if (suyoHumano && compradorHumano)
            m_iWeeks = 1;
        else if (suyoHumano)
        {
            nuevo = STATE_RECHAZA_EQUIPO;
            QvnMensajeOferta(suyo, 1137, j, {Equipo(comprador)});
        }
        else
        {
            const float s = EvaluarEquipo(j);
            if (j->GetEquipoCedente() || s == 0.0f || s == 0.85f)
            {
                nuevo = STATE_RECHAZA_EQUIPO;
                if (j->GetEquipoCedente() || s == 0.0f)
                    AddEvent(QvnTextoOferta("OFERTA_EVENT_EQ_RECHAZA", {NombreOfertaNegociacion(j)}));
                else
                    AddEvent(QvnTextoOferta("OFERTA_EVENT_EQ_MEJORABLE"));
                m_iAceptadaEq = 0;
                QvnMensajeOferta(comprador, 1037, j, {Equipo(suyo)});
            }
            else
            {
                nuevo = STATE_EVAL_JUGADOR;
                AddEvent(QvnTextoOferta("OFERTA_EVENT_EQ_ACEPTA"));
                m_iAceptadaEq = GetValorOferta(j);
                QvnMensajeOferta(comprador, 1190, j, {Equipo(suyo)});
            }
        }
    }
    else if (m_iState == STATE_EVAL_JUGADOR)
        EvaluarPorJugador(j, nuevo);

    if (nuevo != m_iState)
    {
        if (nuevo == STATE_EVAL_EQUIPO)
            m_iWeeks = 1;
        else if (nuevo == STATE_EVAL_JUGADOR)
            m_iWeeks = GetSemanasRespuesta();
        else if (nuevo == STATE_ACEPTADA && suyo != comprador)
        {
            if (suyo && suyo->GetFinanzas())
                suyo->GetFinanzas()->InsertIngresoVentaCesion(j->m_uId, j, m_uEquipo, m_iCantEquipo, true);
            if (comprador && comprador->GetFinanzas())
                comprador->GetFinanzas()->InsertGastoContratoJugador(j, static_cast<uint32_t>(j->m_iEquipo),
                                                                     m_iCantEquipo);
        }
        m_iState = nuevo;
    }
    return IsCerrada();
}

bool CQvnOferta::HayOfertaMejor(CQvnJugador* jugador, float puntuacion)
{
    const TQvEDArray<CQvnOferta*> ofertas = jugador->m_arrOfertas;
    for (CQvnOferta* o : ofertas)
        if (o != this && (o->m_iState == STATE_EVAL_JUGADOR || o->m_iState == STATE_ACEPTADA) &&
            o->EvaluarJugador(jugador) > puntuacion)
            return true;
    return false;
}

void CQvnOferta::EvaluarPorJugador(CQvnJugador* j, int32_t& nuevo)
{
    CQvnEquipo* suyo = j->GetEquipo();
    CQvnEquipo* comprador = Comprador();
    const bool compradorHumano = QvnEsHumano(comprador);
    float s = EvaluarJugador(j);
    const bool mejor = HayOfertaMejor(j, s);
    if (QvnEsHumano(suyo) && !compradorHumano && j->m_bTransferible && s < 1.0f)
    {
        const float u = static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f;
        const float w = QvnWorldPort().GetDificultad() == 0 ? 0.75f : 0.5f;
        s = u < w ? 1.0f : 0.5f;
    }
    const bool retirada = j->GetEdad() >= 36;
    if (j->GetEquipoCedente() || s < 0.8f || (s < 1.0f && !compradorHumano) || retirada)
    {
        nuevo = STATE_RECHAZA_JUGADOR;
        if (retirada)
            AddEvent(QvnTextoOferta("OFERTA_EVENT_JUG_RECHAZA_RET", {NombreOfertaNegociacion(j)}));
        if (m_iRescision > j->GetClausulaEsperada(comprador))
            AddEvent(QvnTextoOferta("OFERTA_EVENT_JUG_RECHAZA_CL", {NombreOfertaNegociacion(j)}));
        else
            AddEvent(QvnTextoOferta(m_bRenovacion ? "OFERTA_EVENT_JUG_RECHAZA" : "OFERTA_EVENT_JUG_RECHAZA_EQ",
                                    {NombreOfertaNegociacion(j)}));
    }
    else if (mejor)
    {
        nuevo = STATE_RECHAZA_JUGADOR;
        AddEvent(QvnTextoOferta("OFERTA_EVENT_JUG_RECHAZA_OT", {NombreOfertaNegociacion(j)}));
    }
    else if (s < 1.0f)
    {
        nuevo = STATE_MEJORABLE;
        SugerirMejora();
    }
    else
    {
        nuevo = STATE_ACEPTADA;
        AddEvent(QvnTextoOferta("OFERTA_EVENT_JUG_ACEPTA", {NombreOfertaNegociacion(j)}));
        if (suyo != comprador)
            AceptadaPorJugador(j);
        return;
    }
    if (compradorHumano)
    {
        if (j->m_bJuvenil)
            QvnMensajeOferta(comprador, 1139, j);
        else if (m_bRenovacion)
            QvnMensajeOferta(comprador, 1004, j);
        else
            QvnMensajeOferta(comprador, 1031, j, {Equipo(suyo)});
    }
    if (QvnEsHumano(suyo) && suyo != comprador)
        QvnMensajeOferta(suyo, 1028, j, {Equipo(comprador)});
}

void CQvnOferta::AceptadaPorJugador(CQvnJugador* j)
{
    CQvnEquipo* suyo = j->GetEquipo();
    CQvnEquipo* comprador = Comprador();
    QvnMensajeOferta(suyo, m_bInmediata ? 1025 : 1027, j, {Equipo(comprador)});
    if (const int32_t rango = MensajeRango(j->GetRank(false)))
        QvnMensajeOferta(comprador, rango, j, {Equipo(suyo)});
    QvnMensajeOferta(comprador, m_bInmediata ? 1038 : 1039, j, {Equipo(suyo)});
    for (int32_t i = 0; i < QvnManagerPort().GetNumUsuarios(); ++i)
    {
        CQvnUser* user = QvnManagerPort().GetUsuario(i);
        CQvnEquipo* equipo = user ? QvnManagerPort().GetEquipoDeUsuario(user) : nullptr;
        if (!equipo || equipo == suyo || equipo == comprador)
            continue;
        auto* director = dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(QvnManagerPort().GetEmpleadoUsuario(user, 3));
        const bool analizado = director && director->GetNivelAnalisis(j) > 0;
        if (analizado || equipo->GetOfertaJugador(j, true))
            QvnMensajeOferta(equipo, 1136, j, {Equipo(comprador)});
    }
}

int64_t CQvnOferta::GetValorOferta(CQvnJugador* jugador)
{
    int64_t valor = m_iCantEquipo;
    CQvnEquipo* suyo = jugador ? jugador->GetEquipo() : nullptr;
    if (!suyo)
        return valor;
    for (uint32_t id : m_arrJugadores)
    {
        CQvnJugador* x = QvnWorldPort().GetJugador(id);
        if (!x)
            continue;
        const float interes = suyo->GetInteresJugador(x);
        if (interes > 0.4f)
            valor += static_cast<int64_t>(static_cast<double>(interes) *
                                          static_cast<double>(x->GetCotizacion(x->GetEquipo())));
    }
    return valor;
}

float CQvnOferta::EvaluarEquipo(CQvnJugador* jugador)
{
    CQvnEquipo* suyo = jugador->GetEquipo();
    if (jugador->m_iEquipo == 0 || suyo == Comprador())
        return 1.0f;
    if (m_iCantEquipo >= jugador->m_iRescision && jugador->m_iRescision > 0)
        return 1.0f;
    const float v = static_cast<float>(jugador->GetCotizacion(suyo));
    const float o = static_cast<float>(GetValorOferta(jugador));
    if (o >= 0.95f * v)
        return 1.0f;
    if (o >= 0.85f * v)
        return 0.85f;
    return 0.0f;
}

float CQvnOferta::EvaluarJugador(CQvnJugador* jugador)
{
    CQvnEquipo* comprador = Comprador();
    // An offer from a club that no longer exists (a damaged save) wins nobody.
    if (!comprador)
        return 0.0f;
    CQvnEquipo* suyo = jugador->GetEquipo();
    float b = PuntuarContrato(jugador, comprador, m_iFicha, m_iYears, m_iRescision, false);
    float x;
    if (jugador->m_bJuvenil || jugador->m_iEquipo == 0)
        x = PuntuarContrato(jugador, suyo, jugador->GetFichaBase(), jugador->GetAnyosContratoBase(),
                            jugador->GetClausulaBase(), m_bRenovacion);
    else
        x = PuntuarContrato(jugador, suyo, jugador->m_iFicha, jugador->GetYearsContrato(), jugador->m_iRescision,
                            false);
    if (x == 0.0f)
        x = 0.1f;
    const float m = PuntuarContrato(jugador, suyo, jugador->GetFichaEsperada(comprador),
                                    jugador->GetAnyosContratoBase(), jugador->GetClausulaBase(), false);
    if (m_iRescision > jugador->GetClausulaEsperada(comprador))
        return 0.0f;
    if (suyo != comprador && jugador->m_pTraits && jugador->m_pTraits->Has("descontento") && comprador &&
        comprador->GetBucket() <= jugador->m_uBucket + 1)
        b += 0.1f;
    // A current contract worth nothing makes every offer look better.
    if (m > 0.0f)
    {
        const float r = b / m;
        if (r < 0.9f)
            return r;
    }
    return b / x;
}

float CQvnOferta::PuntuarContrato(CQvnJugador* jugador, CQvnEquipo* equipo, int64_t ficha, int32_t anyos,
                                  int64_t clausula, bool libre)
{
    if (!equipo)
        return 0.0f;
    const float i = jugador->GetInteresEquipo(equipo, libre, false);
    const float w = PuntuarFicha(jugador, equipo, ficha, libre);
    if (w <= 0.01f)
        return 0.0f;
    const float y = FactorEdadAnyos(jugador, anyos);
    CQvnEquipo* referencia = libre ? QvnWorldPort().GetEquipo(0) : equipo;
    const float r = static_cast<float>(jugador->GetClausulaEsperada(referencia ? referencia : equipo));
    const float k = std::clamp(r / static_cast<float>(std::max<int64_t>(clausula, 50000)), 0.0f, 5.0f);
    return 0.25f * w + 0.6f * i + 0.1f * y + 0.05f * k;
}

float CQvnOferta::PuntuarFicha(CQvnJugador* jugador, CQvnEquipo* equipo, int64_t ficha, bool libre)
{
    const float q = libre || !equipo ? jugador->GetCalidadReferencia() : equipo->GetCalidadMovil();
    const int64_t e = jugador->GetFichaPorCalidad(q);
    // No expected wage gives no scale to judge by.
    if (e <= 0)
        return 0.0f;
    const int64_t referencia = jugador->m_iFicha == 0 ? e : std::min(jugador->m_iFicha, e);
    if (0.7f * static_cast<float>(referencia) > static_cast<float>(ficha))
        return 0.0f;
    return static_cast<float>(ficha) / static_cast<float>(e);
}

float CQvnOferta::FactorEdadAnyos(float edad, int32_t anyos)
{
    const float b = static_cast<float>(anyos - 1);
    const float c = 36.0f - edad;
    const float d = static_cast<float>(5 - anyos);
    const float e = edad - 17.0f;
    const float p1 = 0.5f * b * c;
    const float p2 = 1.5f * c * d;
    const float p3 = 0.75f * d * e;
    const float p4 = 1.42f * b * e;
    return (p1 + p2 + p3 + p4) / 76.0f;
}

float CQvnOferta::FactorEdadAnyos(CQvnJugador* jugador, int32_t anyos)
{
    return FactorEdadAnyos(static_cast<float>(jugador->GetEdad()), anyos);
}

int32_t CQvnOferta::GetSemanasRespuesta()
{
    CQvnJugador* j = Jugador();
    if (!j)
        return 1;
    if (j->m_arrOfertas.count > 1)
    {
        const TQvEDArray<CQvnOferta*> ofertas = j->m_arrOfertas;
        CQvnOferta* mejor = nullptr;
        float maximo = 0.0f;
        for (CQvnOferta* o : ofertas)
        {
            const float s = o->EvaluarJugador(j);
            if (s > maximo)
            {
                maximo = s;
                mejor = o;
            }
        }
        if (mejor == this)
            return 2;
    }
    CQvnEquipo* suyo = j->GetEquipo();
    return QvnEsHumano(suyo) && suyo != Comprador() ? 2 : 1;
}

void CQvnOferta::SugerirMejora()
{
    CQvnJugador* j = Jugador();
    if (!j || !QvnEsHumano(Comprador()))
        return;
    CQvnOferta prueba;
    prueba.m_uEquipo = m_uEquipo;
    prueba.m_uJugador = m_uJugador;
    prueba.m_bRenovacion = m_bRenovacion;
    prueba.m_iFicha = m_iFicha;
    prueba.m_iRescision = m_iRescision;
    prueba.m_iYears = m_iYears;
    int32_t pasosFicha = 5;
    int32_t pasosAnyos = 4;
    const int32_t direccion = FactorEdadAnyos(j, m_iYears + 1) > FactorEdadAnyos(j, m_iYears) ? 1 : -1;
    const int64_t mitad = prueba.m_iRescision / 2;
    // Capped: the score can stay below 1 whatever the terms do.
    for (int32_t paso = 0; paso < kMaxPasosMejora && prueba.EvaluarJugador(j) < 1.0f; ++paso)
    {
        if (pasosFicha > 0)
        {
            prueba.m_iFicha += 10000;
            --pasosFicha;
        }
        else
        {
            if (prueba.m_iRescision > mitad)
                prueba.m_iRescision -= 100000;
            pasosFicha = 4;
        }
        if (--pasosAnyos == 0)
        {
            prueba.m_iYears = std::clamp(prueba.m_iYears + direccion, 1, 3);
            pasosAnyos = 5;
        }
    }
    const char* clave;
    if (static_cast<double>(prueba.m_iFicha) > 1.2 * static_cast<double>(m_iFicha))
        clave = "OFERTA_EVENT_JUG_MEJORABLE_FICHA";
    else if (0.9 * static_cast<double>(m_iRescision) > static_cast<double>(prueba.m_iRescision))
        clave = "OFERTA_EVENT_JUG_MEJORABLE_CLAUSULA";
    else if (m_iYears > 2 && prueba.m_iYears <= m_iYears - 2)
        clave = "OFERTA_EVENT_JUG_MEJORABLE_MENOR_DURACION";
    else if (prueba.m_iYears >= m_iYears + 2)
        clave = "OFERTA_EVENT_JUG_MEJORABLE_MAYOR_DURACION";
    else
        clave = "OFERTA_EVENT_JUG_MEJORABLE_FICHA";
    AddEvent(QvnTextoOferta(clave, {NombreOfertaNegociacion(j)}));
}

void CQvnOferta::ResponderEquipo(bool aceptar)
{
    // An answer to an offer that is already closed changes nothing.
    if (IsCerrada() || m_bAnalisis)
        return;
    if (m_bCesion)
    {
        ResponderCesion(aceptar);
        return;
    }
    CQvnJugador* j = Jugador();
    if (!j)
        return;
    if (!aceptar)
    {
        m_iState = STATE_RECHAZA_EQUIPO;
        AddEvent(QvnTextoOferta("OFERTA_EVENT_EQ_RECHAZA", {NombreOfertaNegociacion(j)}));
        QvnMensajeOferta(Comprador(), 1037, j, {Equipo(j->GetEquipo())});
        return;
    }
    m_iState = STATE_EVAL_JUGADOR;
    AddEvent(QvnTextoOferta("OFERTA_EVENT_EQ_ACEPTA"));
    m_iWeeks = GetSemanasRespuesta();
    m_iAceptadaEq = GetValorOferta(j);
}

void CQvnOferta::RechazarPorOtra(CQvnJugador* jugador)
{
    if (m_iState < STATE_ENVIANDO || m_iState > STATE_EVAL_JUGADOR)
        return;
    m_iState = STATE_RECHAZA_OTRA;
    m_iWeeks = 0;
    AddEvent(QvnTextoOferta("OFERTA_EVENT_RECHAZADA_OTRA", {NombreOfertaNegociacion(jugador)}));
}
