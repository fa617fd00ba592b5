#include "club/QvnBusquedaJugadores.h"

#include <random>

#include "Lua/QvnTraits.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnSavedWalk.h"
#include "club/QvnTemporadaEnlaces.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnMessagePort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

namespace {
constexpr uint32_t kTopeRecogida = 65;

CQvnEmpleadoDirectorDeportivo* DirectorDe(CQvnUser* user)
{
    return user ? dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(
                      QvnManagerPort().GetEmpleadoUsuario(user, E_DIRECTOR_DEPORTIVO))
                : nullptr;
}

// A source of its own, so that the game's generator does not move.
std::mt19937& Fuente()
{
    static std::mt19937 s_tFuente{std::random_device{}()};
    return s_tFuente;
}

} // namespace

void CQvnBusquedaJugadores::Iniciar()
{
    m_iEstado = E_BUSCANDO;
    m_arrEncontrados.SetCount(0);
    m_uTotal = 0;
    m_iSemanas = 1;
    QvnManagerPort().SetParametroUsuarioBool(QvnManagerPort().GetUsuarioActual(), "has_searched", true);
}

void CQvnBusquedaJugadores::Cancelar()
{
    m_iEstado = E_INACTIVA;
    m_arrEncontrados.SetCount(0);
    m_uTotal = 0;
    m_iSemanas = 0;
}

bool CQvnBusquedaJugadores::AvanzarSemana(CQvnUser* user)
{
    if (m_iEstado == E_TERMINADA)
    {
        Finalizar(user);
        return true;
    }
    if (m_iEstado == E_BUSCANDO)
    {
        if (m_iSemanas-- == 1)
            Finalizar(user);
        return m_iEstado == E_TERMINADA;
    }
    return false;
}

void CQvnBusquedaJugadores::Finalizar(CQvnUser* user)
{
    m_arrEncontrados.SetCount(0);
    Buscar(user, m_arrEncontrados, m_uTotal);
    if (CQvnEmpleadoDirectorDeportivo* director = DirectorDe(user))
        for (CQvnJugador* j : m_arrEncontrados)
            director->SetNivelAnalisis(j, 2);
    m_iSemanas = 0;
    m_iEstado = E_TERMINADA;
    QvnMessagePort().AddMensaje(user, m_arrEncontrados.count ? 1046 : 1047, SQvnMensaje());
}

uint32_t CQvnBusquedaJugadores::GetLimiteResultados(CQvnUser* user)
{
    const CQvnEmpleadoDirectorDeportivo* director = DirectorDe(user);
    const float d = director ? director->GetDatos().calidad : 0.0f;
    uint32_t limite = d < 0.2f ? 20 : d < 0.4f ? 30 : d < 0.6f ? 40 : d < 0.8f ? 50 : 70;
    if (CQvnEquipo* equipo = QvnManagerPort().GetEquipoDeUsuario(user))
        if (QvnWorldPort().GetNivelInstalacion(equipo, "ins_scouting") >= 1)
            limite += 10;
    return limite;
}

void CQvnBusquedaJugadores::Buscar(CQvnUser* user, TQvEDArray<CQvnJugador*>& resultado, uint32_t& total)
{
    CQvnEquipo* propio = QvnManagerPort().GetEquipoDeUsuario(user);
    const int32_t pais = propio ? propio->m_iPais : QVN_PAIS_NINGUNO;
    const int32_t division = propio ? propio->m_uDivision : 0;
    TQvEDArray<CQvnJugador*> recogidos;
    auto recorrer = [&](const TQvEDArray<CQvnJugador*>& lista) {
        // A script behind the criteria may change the squad: walk a copy.
        const TQvEDArray<CQvnJugador*> copia(lista);
        for (CQvnJugador* j : copia)
            if (Cumple(j))
            {
                recogidos.Append(j);
                if (recogidos.count >= kTopeRecogida)
                    break;
            }
    };
    TQvEDArray<CQvnEquipo*> equipos;
    QvnWorldPort().GetEquipos(equipos);
    for (CQvnEquipo* t : equipos)
    {
        if (!t || t == propio || t->m_iId == 0)
            continue;
        if (t->m_iPais != pais && !m_bLigaOtras)
            continue;
        const int32_t d = t->m_uDivision;
        if (!((m_bLigaMyDiv && d == division) || (m_bLigaOtherDivs && d != division)))
            continue;
        if (d > ((t->m_iPais == 0 || t->m_iPais == 1) ? 2 : 1))
            continue;
        recorrer(t->m_arrJugadores);
    }
    if (m_bLibres)
        if (CQvnEquipo* libre = QvnWorldPort().GetEquipoLibre())
            recorrer(libre->m_arrJugadores);
    for (uint32_t j = 1; j < recogidos.count; ++j)
    {
        const uint32_t k = std::uniform_int_distribution<uint32_t>(0, j)(Fuente());
        CQvnJugador* tmp = recogidos[j];
        recogidos[j] = recogidos[k];
        recogidos[k] = tmp;
    }
    total = recogidos.count;
    const uint32_t limite = GetLimiteResultados(user);
    resultado.SetCount(0);
    for (uint32_t i = 0; i < recogidos.count && i < limite; ++i)
        resultado.Append(recogidos[i]);
}

void CQvnBusquedaJugadores::GetBandaEstrellas(int32_t estrellas, bool portero, float& lo, float& hi)
{
    static const float kPortero[6] = {0, 55, 63, 71, 79, 1000};
    static const float kCampo[6] = {0, 59, 69, 79, 89, 1000};
    if (estrellas < 1 || estrellas > 5)
    {
        lo = 0.0f;
        hi = 100.0f;
        return;
    }
    const float* t = portero ? kPortero : kCampo;
    lo = t[estrellas - 1];
    hi = t[estrellas];
}

bool CQvnBusquedaJugadores::Cumple(CQvnJugador* p)
{
    if (!p || p->m_bJuvenil)
        return false;
    if (m_bLastYear && (CQvnEmpleadoDirectorDeportivo::GetYearsContrato(p) > 1 || p->m_iEquipo == 0))
        return false;
    if (m_bMarket && !p->m_bTransferible && !p->m_bCedible)
        return false;
    if (!(m_bComunitarios && m_bExtracomunitarios))
    {
        if (m_bExtracomunitarios ? !p->m_bExtracomunitario : p->m_bExtracomunitario)
            return false;
    }
    if (m_iPos != QVN_POS_NUMDEPOSICIONES && m_iPos != p->m_iPos)
        return false;
    if (m_iDemarcacion != QVN_DEMARCACION_INDEFINIDA && m_iDemarcacion != p->GetDemarcacion(0))
        return false;
    const int32_t edad = static_cast<int32_t>(p->GetEdad());
    if (edad < m_iEdadMin || edad > m_iEdadMax)
        return false;
    if (m_iEstrellasMin != 0 || m_iEstrellasMax != 5)
    {
        // From the lower edge of the minimum's band to the upper edge of the
        // maximum's, so that a range of stars is a range.
        const bool portero = p->m_iPos == QVN_POS_POR;
        float lo, hi, loMax, hiMin;
        GetBandaEstrellas(m_iEstrellasMin, portero, lo, hiMin);
        GetBandaEstrellas(m_iEstrellasMax, portero, loMax, hi);
        const float q = 100.0f * p->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false);
        if (!(q > lo && q <= hi))
            return false;
    }
    if (p->m_iRescision < m_iRescisionMin || p->m_iRescision > m_iRescisionMax)
        return false;
    if (m_bLibres && p->GetOfertaAceptada())
        return false;
    if (!m_sTrait.IsEmpty() && !(p->m_pTraits && p->m_pTraits->Has(m_sTrait.c_str())))
        return false;
    return true;
}

namespace {
// A search's keys (B is the search, const when written); run with the
// saved-form writer or reader (club/QvnSavedWalk.h).
template <class Io, class B> void Search(Io& io, CQvnJObject* node, B& b)
{
    auto sinSigno = io.Unsigned();
    io.Int(node, "edad_min", b.m_iEdadMin);
    io.Int(node, "edad_max", b.m_iEdadMax);
    io.Int(node, "calidad_estrellas_min", b.m_iEstrellasMin);
    io.Int(node, "calidad_estrellas_max", b.m_iEstrellasMax);
    sinSigno.Int(node, "demarcacion", b.m_iDemarcacion);
    sinSigno.Int(node, "pos", b.m_iPos);
    io.Int64(node, "rescision_min", b.m_iRescisionMin);
    io.Int64(node, "rescision_max", b.m_iRescisionMax);
    io.Bool(node, "last_year", b.m_bLastYear);
    io.Bool(node, "market", b.m_bMarket);
    io.Bool(node, "liga_my_div", b.m_bLigaMyDiv);
    io.Bool(node, "liga_other_divs", b.m_bLigaOtherDivs);
    io.Bool(node, "liga_otras", b.m_bLigaOtras);
    io.Bool(node, "comunitarios", b.m_bComunitarios);
    io.Bool(node, "extracomunitarios", b.m_bExtracomunitarios);
    io.Bool(node, "libres", b.m_bLibres);
    io.Hashed(node, "trait", b.m_sTrait);
    sinSigno.Int(node, "state", b.m_iEstado);
    // A state outside the three known ones reads as idle.
    if constexpr (Io::kReads)
        if (static_cast<uint32_t>(b.m_iEstado) > static_cast<uint32_t>(CQvnBusquedaJugadores::E_TERMINADA))
            b.m_iEstado = CQvnBusquedaJugadores::E_INACTIVA;
    io.Int(node, "weeks", b.m_iSemanas);
    io.Parsed().UInt(node, "total", b.m_uTotal);
    io.Footballers(node, "encontrados", b.m_arrEncontrados);
}
} // namespace

void CQvnBusquedaJugadores::Serialize(CQvnJObject* node) const
{
    if (!node)
        return;
    CQvnSavedWriter io;
    Search(io, node, *this);
}

void CQvnBusquedaJugadores::Deserialize(CQvnJObject* node)
{
    if (!node)
        return;
    CQvnSavedReader io;
    Search(io, node, *this);
}
