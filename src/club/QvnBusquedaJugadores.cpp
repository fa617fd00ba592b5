#include "club/QvnBusquedaJugadores.h"

#include <random>

#include "Lua/QvnTraits.h"
#include "club/QvnDirectorDeportivo.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnManagerPort.h"
#include "club/QvnMessagePort.h"
#include "club/QvnTemporadaEnlaces.h"
#include "club/QvnWorldPort.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

using QvnCompSaved::Find;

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

void CQvnBusquedaJugadores::Serialize(CQvnJObject* node) const
{
    if (!node)
        return;
    node->AddChild("edad_min")->SetInt(m_iEdadMin);
    node->AddChild("edad_max")->SetInt(m_iEdadMax);
    node->AddChild("calidad_estrellas_min")->SetInt(m_iEstrellasMin);
    node->AddChild("calidad_estrellas_max")->SetInt(m_iEstrellasMax);
    node->AddChild("demarcacion")->SetInt(m_iDemarcacion);
    node->AddChild("pos")->SetInt(m_iPos);
    node->AddChild("rescision_min")->SetInt64(m_iRescisionMin);
    node->AddChild("rescision_max")->SetInt64(m_iRescisionMax);
    node->AddChild("last_year")->SetBool(m_bLastYear);
    node->AddChild("market")->SetBool(m_bMarket);
    node->AddChild("liga_my_div")->SetBool(m_bLigaMyDiv);
    node->AddChild("liga_other_divs")->SetBool(m_bLigaOtherDivs);
    node->AddChild("liga_otras")->SetBool(m_bLigaOtras);
    node->AddChild("comunitarios")->SetBool(m_bComunitarios);
    node->AddChild("extracomunitarios")->SetBool(m_bExtracomunitarios);
    node->AddChild("libres")->SetBool(m_bLibres);
    node->AddChild("trait")->SetString(m_sTrait);
    node->AddChild("state")->SetInt(m_iEstado);
    node->AddChild("weeks")->SetInt(m_iSemanas);
    node->AddChild("total")->SetUInt(m_uTotal);
    CQvnJObject* lista = node->AddChild("encontrados");
    for (uint32_t i = 0; i < m_arrEncontrados.count; ++i)
        lista->AddItemAt(static_cast<int32_t>(i))->SetUInt(m_arrEncontrados[i]->m_uId);
}

void CQvnBusquedaJugadores::Deserialize(CQvnJObject* node)
{
    if (!node)
        return;
    auto entero = [&](const char* k) {
        CQvnJObject* c = Find(node, k);
        return c ? c->GetInt() : 0;
    };
    auto sinSigno = [&](const char* k) {
        CQvnJObject* c = Find(node, k);
        return c ? c->GetUInt() : 0u;
    };
    auto entero64 = [&](const char* k) {
        CQvnJObject* c = Find(node, k);
        return c ? c->GetInt64() : int64_t{0};
    };
    auto logico = [&](const char* k) {
        CQvnJObject* c = Find(node, k);
        return c ? c->GetBool() : false;
    };
    m_iEdadMin = entero("edad_min");
    m_iEdadMax = entero("edad_max");
    m_iEstrellasMin = entero("calidad_estrellas_min");
    m_iEstrellasMax = entero("calidad_estrellas_max");
    m_iDemarcacion = static_cast<int32_t>(sinSigno("demarcacion"));
    m_iPos = static_cast<int32_t>(sinSigno("pos"));
    m_iRescisionMin = entero64("rescision_min");
    m_iRescisionMax = entero64("rescision_max");
    m_bLastYear = logico("last_year");
    m_bMarket = logico("market");
    m_bLigaMyDiv = logico("liga_my_div");
    m_bLigaOtherDivs = logico("liga_other_divs");
    m_bLigaOtras = logico("liga_otras");
    m_bComunitarios = logico("comunitarios");
    m_bExtracomunitarios = logico("extracomunitarios");
    m_bLibres = logico("libres");
    CQvnJObject* trait = Find(node, "trait");
    m_sTrait = !trait ? CQvEString()
               : (trait->GetType() == CQvnJObject::E_TEXT || trait->GetType() == CQvnJObject::E_HASHED)
                   ? trait->GetString()
                   : trait->ToString();
    // A state outside the three known ones reads as idle.
    const uint32_t estado = sinSigno("state");
    m_iEstado = estado <= E_TERMINADA ? static_cast<int32_t>(estado) : E_INACTIVA;
    m_iSemanas = entero("weeks");
    CQvnJObject* total = Find(node, "total");
    m_uTotal = total ? total->ParseUInt() : 0;
    m_arrEncontrados.SetCount(0);
    if (CQvnJObject* lista = Find(node, "encontrados"))
        for (uint32_t i = 0; i < lista->GetNumChildren(); ++i)
            if (CQvnJugador* j = QvnWorldPort().GetJugador(lista->GetChildAt(i)->GetUInt()))
                m_arrEncontrados.Append(j);
}
