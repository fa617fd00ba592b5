// The terms the offer window proposes: the cheapest contract the footballer
// would take, blurred by the quality of the manager's sporting director.
#include <algorithm>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"

CQvnOferta CQvnOferta::CrearOfertaIdeal(CQvnEquipo* equipo, CQvnJugador* jugador, bool renovacion, float objetivo)
{
    CQvnOferta o;
    if (!equipo || !jugador)
        return o;
    o.m_uEquipo = static_cast<uint32_t>(equipo->m_iId);
    o.m_bRenovacion = renovacion;
    o.m_iCantEquipo = jugador->GetCotizacion(nullptr);
    o.m_iRescision = std::min(jugador->GetClausulaBase(), jugador->GetClausulaEsperada(equipo));
    o.m_iYears = std::max(jugador->GetAnyosContratoBase(), 3);
    o.m_iFicha = std::max(jugador->GetFichaEsperada(equipo), jugador->m_iFicha);
    int32_t pasosFicha = 5;
    int32_t pasosAnyos = 4;
    const int32_t direccion = FactorEdadAnyos(jugador, o.m_iYears + 1) > FactorEdadAnyos(jugador, o.m_iYears) ? 1 : -1;
    const int64_t mitad = o.m_iRescision / 2;
    // The wage cap ends the search: each round either raises the wage or
    // restarts the wage steps.
    while (o.EvaluarJugador(jugador) < objetivo)
    {
        if (o.m_iFicha >= 50000000)
            break;
        if (pasosFicha > 0)
        {
            o.m_iFicha += 10000;
            --pasosFicha;
        }
        else
        {
            if (o.m_iRescision > mitad && o.m_iRescision > 100000)
                o.m_iRescision -= 100000;
            pasosFicha = 4;
        }
        if (--pasosAnyos == 0)
        {
            o.m_iYears = std::clamp(o.m_iYears + direccion, 1, 3);
            pasosAnyos = 5;
        }
    }
    return o;
}

CQvnOferta CQvnOferta::CrearOfertaSugerida(CQvnEquipo* equipo, CQvnJugador* jugador, bool renovacion,
                                           CQvnEmpleado* director)
{
    if (!jugador)
        return CQvnOferta();
    const uint32_t estado = g_RandomState;
    g_RandomState = jugador->m_uId;
    CQvnOferta o = CrearOfertaIdeal(equipo, jugador, renovacion, 1.05f);
    const float q = director ? director->GetDatos().calidad : 0.0f;
    struct SFila
    {
        float fichaMin, fichaMax, clausulaMin, clausulaMax, feeMin, feeMax;
    };
    static const SFila kFilas[] = {
        {1.4f, 1.5f, 0.75f, 0.8f, 0.0f, 0.0f},  {1.3f, 1.4f, 0.8f, 0.85f, 1.7f, 1.85f},
        {1.2f, 1.3f, 0.85f, 0.9f, 1.55f, 1.7f}, {1.1f, 1.2f, 0.9f, 0.95f, 1.4f, 1.55f},
        {1.0f, 1.1f, 0.95f, 1.0f, 1.2f, 1.4f},
    };
    const int32_t banda = q <= 0.2f ? 0 : q <= 0.4f ? 1 : q <= 0.6f ? 2 : q <= 0.8f ? 3 : 4;
    const SFila& f = kFilas[banda];
    o.m_iFicha = static_cast<int64_t>(static_cast<double>(o.m_iFicha) * RandomRange(f.fichaMin, f.fichaMax));
    o.m_iRescision =
        static_cast<int64_t>(static_cast<double>(o.m_iRescision) * RandomRange(f.clausulaMin, f.clausulaMax));
    if (banda == 0)
        o.m_iCantEquipo = jugador->m_iRescision;
    else
    {
        o.m_iCantEquipo = static_cast<int64_t>(static_cast<double>(o.m_iCantEquipo) * RandomRange(f.feeMin, f.feeMax));
        o.m_iCantEquipo = std::min(o.m_iCantEquipo, jugador->m_iRescision);
    }
    o.m_iFicha -= o.m_iFicha % 5000;
    o.m_iRescision -= o.m_iRescision % 50000;
    if (o.m_iRescision <= 40000)
        o.m_iRescision = 40000;
    o.m_iCantEquipo -= o.m_iCantEquipo % 50000;
    g_RandomState = estado;
    return o;
}
