// A footballer's changes of club, the offers made for him, his transfer
// and loan list flags and his interest in a club.
#include <algorithm>
#include <cmath>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLuaSerializableObject.h"
#include "Lua/QvnTraits.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnRivalManagers.h"
#include "club/offers/QvnOferta.h"
#include "club/offers/QvnOfertaPendiente.h"
#include "club/offers/QvnOfertaTextos.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "gamedata/QvnJObject.h"

namespace {
bool Quitar(TQvEDArray<CQvnOferta*>& lista, CQvnOferta* oferta)
{
    int32_t i;
    if (!lista.Find(oferta, i))
        return false;
    lista.RemoveAt(static_cast<uint32_t>(i), false);
    return true;
}

bool Activa(const CQvnOferta* o)
{
    return !o->m_bAnalisis && o->m_iState != CQvnOferta::STATE_RECHAZA_EQUIPO &&
           o->m_iState != CQvnOferta::STATE_RECHAZA_JUGADOR && o->m_iState != CQvnOferta::STATE_RECHAZA_OTRA &&
           o->m_iState != CQvnOferta::STATE_ACEPTADA;
}

// Cities compare in ASCII without regard to case.
bool MismaCiudad(const CQvEString& a, const CQvEString& b)
{
    const char* p = a.c_str();
    const char* q = b.c_str();
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (; *p && *q; ++p, ++q)
        if (fold(*p) != fold(*q))
            return false;
    return *p == *q;
}

// Whether the value of the profile's trait holds a table "dem" with an entry
// for the demarcation.
bool MentorDe(CQvnTraits* rasgos, int32_t demarcacion)
{
    CLuaParams valor = rasgos->Get("perfil_mentor");
    lua_State* L = valor.GetState();
    if (!L || lua_gettop(L) < 1 || !lua_istable(L, -1))
        return false;
    lua_getfield(L, -1, "dem");
    bool hay = false;
    if (lua_istable(L, -1))
    {
        lua_pushinteger(L, demarcacion);
        lua_gettable(L, -2);
        hay = !lua_isnil(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return hay;
}
} // namespace

int32_t CQvnJugador::GetYearsContrato()
{
    if (m_bJuvenil)
        return std::max(1, 22 - static_cast<int32_t>(GetEdad()));
    return m_iFin - QvnCalendarPort().GetTemporadaActual();
}

void CQvnJugador::SetEquipo(int32_t equipo, bool juvenil, CQvnOferta* oferta, bool quitarOfertas)
{
    if (!juvenil && equipo == 0 && GetEdad() < 22)
        juvenil = quitarOfertas = true;
    CQvnEquipo* viejo = GetEquipo();
    CQvnEquipo* nuevo = QvnWorldPort().GetEquipo(equipo);
    if (equipo != m_iEquipo)
    {
        CerrarEstadisticasEquipo();
        if (m_pStats)
            m_pStats->Set("PartidosJugadosTemporadaAnterior", 0);
        if (m_pHistorial)
        {
            if (m_iEquipo == 0 || equipo == 0 || juvenil)
                m_pHistorial->AddTeamEvent("SetEquipo", ScriptObjectOf(nuevo));
            else
            {
                int64_t precio;
                if (!oferta)
                    precio = GetCotizacion(viejo);
                else if (!oferta->m_bInmediata)
                    precio = 0;
                else
                    precio = oferta->m_iCantEquipo != 0 ? oferta->m_iCantEquipo : GetCotizacion(viejo);
                m_pHistorial->AddTeamEvent("SetEquipo", ScriptObjectOf(nuevo), ScriptObjectOf(viejo), precio);
            }
        }
        if (m_pTraits)
            m_pTraits->Eval("trotamundos");
        m_arrInteresEq.SetCount(0);
        m_iIncorporacion = QvnCalendarPort().GetTemporadaActual();
        SetCedible(false);
        SetTransferible(false);
        CancelarOfertasImplicado(oferta);
        if (viejo)
        {
            viejo->QuitarJugadorTratamiento(this);
            viejo->QuitarJugadorEntrenamiento(this);
        }
        if (!oferta && quitarOfertas)
            RemoveOfertas(false);
        m_pEfectosGrupo = nullptr;
        if (equipo != 0)
        {
            QvnMoralModificarCambioEquipo(*this);
            LogPrintf("SetEquipo: Jugador %s(%u): %s(%d) -> %s(%d)\n", m_sNombreL.c_str(), m_uId,
                      viejo ? viejo->m_sNombreLargo.c_str() : "", static_cast<int32_t>(m_iEquipo),
                      nuevo ? nuevo->m_sNombreLargo.c_str() : "", equipo);
            if (nuevo && nuevo->IsUserManaged())
                m_pEfectosGrupo = QvnManagerPort().GetEfectosPerfil(nuevo->GetUser());
        }
    }
    if (juvenil && nuevo)
    {
        nuevo->QuitarJugadorEntrenamiento(this);
        nuevo->QuitarJugadorTratamiento(this);
    }
    if (viejo)
        viejo->RemoveJugador(this);
    m_iEquipo = equipo;
    if (nuevo)
    {
        if (juvenil)
            nuevo->AddJugadorJuvenil(this);
        else
            nuevo->AddJugador(this);
    }
    ClearCache();
    m_tMoral.ActualizarModificadorDemarcacion();
}

void CQvnJugador::AddOferta(CQvnOferta* oferta, bool yaEnlazada)
{
    if (!oferta)
        return;
    if (!yaEnlazada)
    {
        oferta->m_uJugador = m_uId;
        m_arrOfertas.Append(oferta);
        if (CQvnEquipo* comprador = QvnWorldPort().GetEquipo(static_cast<int32_t>(oferta->m_uEquipo)))
            comprador->m_arrOfertas.Append(oferta);
        uint32_t activas = 0;
        for (const CQvnOferta* o : m_arrOfertas)
            if (Activa(o))
                ++activas;
        CQvnEquipo* suyo = GetEquipo();
        if (activas >= 3 && m_iEquipo != 0 && suyo)
        {
            for (CQvnUser* user : QvnUsuariosRivales(suyo))
            {
                QvnManagerPort().SetEstadisticaUsuario(user, "_oferta_interesante", 1);
                QvnManagerPort().SetEstadisticaUsuario(user, "_oferta_interesante_jug", static_cast<int32_t>(m_uId));
                QvnManagerPort().SetEstadisticaUsuario(user, "_oferta_interesante_eq", m_iEquipo);
            }
        }
    }
    for (uint32_t id : oferta->m_arrJugadores)
        if (CQvnJugador* x = QvnWorldPort().GetJugador(id))
            x->m_arrOfertasImplicado.Append(oferta);
    ClearCache();
}

void CQvnJugador::RemoveOferta(CQvnOferta* oferta)
{
    int32_t i;
    if (!oferta || !m_arrOfertas.Find(oferta, i))
        return;
    m_arrOfertas.RemoveAt(static_cast<uint32_t>(i), true);
    if (CQvnEquipo* comprador = QvnWorldPort().GetEquipo(static_cast<int32_t>(oferta->m_uEquipo)))
        Quitar(comprador->m_arrOfertas, oferta);
    for (uint32_t id : oferta->m_arrJugadores)
        if (CQvnJugador* x = QvnWorldPort().GetJugador(id))
            while (Quitar(x->m_arrOfertasImplicado, oferta))
            {
            }
    delete oferta;
    ClearCache();
}

void CQvnJugador::RemoveOfertas(bool tambienAnalisis)
{
    const TQvEDArray<CQvnOferta*> ofertas = m_arrOfertas;
    for (CQvnOferta* o : ofertas)
        if (tambienAnalisis || !o->m_bAnalisis)
            RemoveOferta(o);
}

void CQvnJugador::CancelarOfertasImplicado(CQvnOferta* excepto)
{
    const TQvEDArray<CQvnOferta*> implicado = m_arrOfertasImplicado;
    for (CQvnOferta* o : implicado)
    {
        // An offer can name him twice; the first removal deleted it.
        int32_t i;
        if (o == excepto || !m_arrOfertasImplicado.Find(o, i))
            continue;
        if (CQvnJugador* j = QvnWorldPort().GetJugador(o->m_uJugador))
            j->RemoveOferta(o);
        else
            Quitar(m_arrOfertasImplicado, o);
    }
}

void CQvnJugador::FreeOfertas()
{
    for (CQvnOferta* o : m_arrOfertas)
        delete o;
    m_arrOfertas.SetCount(0);
}

CQvnOferta* CQvnJugador::GetOfertaAceptada() const
{
    for (CQvnOferta* o : m_arrOfertas)
        if (o->m_iState == CQvnOferta::STATE_ACEPTADA)
            return o;
    for (CQvnOferta* o : m_arrOfertasImplicado)
        if (o->m_iState == CQvnOferta::STATE_ACEPTADA)
            return o;
    return nullptr;
}

bool CQvnJugador::TieneRenovacionPendiente() const
{
    for (const CQvnOferta* o : m_arrOfertas)
        if (o->m_bRenovacion && static_cast<int32_t>(o->m_uEquipo) == m_iEquipo &&
            (o->m_iState == CQvnOferta::STATE_ENVIANDO || o->m_iState == CQvnOferta::STATE_EVAL_JUGADOR))
            return true;
    return false;
}

bool CQvnJugador::TieneOfertaPropia() const
{
    for (const CQvnOferta* o : m_arrOfertas)
        if (static_cast<int32_t>(o->m_uEquipo) == m_iEquipo &&
            (o->m_iState == CQvnOferta::STATE_ENVIANDO || o->m_iState == CQvnOferta::STATE_EVAL_JUGADOR))
            return true;
    return false;
}

uint32_t CQvnJugador::GetNumOfertas(bool propioEquipo, bool aceptadas) const
{
    CQvnUser* actual = QvnManagerPort().GetUsuarioActual();
    CQvnEquipo* equipoActual = actual ? QvnManagerPort().GetEquipoDeUsuario(actual) : nullptr;
    uint32_t n = 0;
    for (const CQvnOferta* o : m_arrOfertas)
    {
        if (o->m_bAnalisis || o->m_iState == CQvnOferta::STATE_RECHAZA_EQUIPO ||
            o->m_iState == CQvnOferta::STATE_RECHAZA_JUGADOR || o->m_iState == CQvnOferta::STATE_RECHAZA_OTRA)
            continue;
        if (o->m_iState == CQvnOferta::STATE_ENVIANDO &&
            !(equipoActual && static_cast<int32_t>(o->m_uEquipo) == equipoActual->m_iId))
            continue;
        if (o->m_iState == CQvnOferta::STATE_ACEPTADA && !aceptadas)
            continue;
        if (static_cast<int32_t>(o->m_uEquipo) == m_iEquipo && !propioEquipo)
            continue;
        ++n;
    }
    return n;
}

void CQvnJugador::SetTransferible(bool v)
{
    if (m_bTransferible == v)
        return;
    m_bTransferible = v;
    if (v)
    {
        QvnMoralModificarPuestaVenta(*this);
        QvnMensajeOferta(GetEquipo(), 11003, this);
        if (!m_bCedible && m_pStats)
            m_pStats->Set("SemanaMercado", static_cast<int32_t>(QvnCalendarPort().GetSemanaActual()));
    }
    else
        QvnMoralModificarRetiradaVenta(*this);
    ClearCache();
}

void CQvnJugador::SetCedible(bool v)
{
    if (m_bCedible == v)
        return;
    m_bCedible = v;
    if (v)
    {
        QvnMensajeOferta(GetEquipo(), 11004, this);
        if (!m_bTransferible && m_pStats)
            m_pStats->Set("SemanaMercado", static_cast<int32_t>(QvnCalendarPort().GetSemanaActual()));
    }
    ClearCache();
}

float CQvnJugador::GetInteresEquipo(CQvnEquipo* equipo, bool bajo, bool moralNeutra)
{
    return GetInteresEquipo(equipo, bajo, moralNeutra, nullptr);
}

float CQvnJugador::GetInteresEquipo(CQvnEquipo* equipo, bool bajo, bool moralNeutra, float* calidadMovil)
{
    CQvEProfileScope scope("GetInteresEquipo");
    if (!equipo)
        return 0.0f;
    const float referencia = GetCalidadReferencia();
    auto movil = [&] {
        if (!calidadMovil)
            return equipo->GetCalidadMovil();
        if (*calidadMovil < 0.0f)
            *calidadMovil = equipo->GetCalidadMovil();
        return *calidadMovil;
    };
    // A footballer of no quality has no scale: the club counts as his equal.
    const float cociente = referencia > 0.0f ? movil() / referencia : 1.0f;
    const float g = cociente * cociente * cociente * cociente;
    const float h = std::clamp(moralNeutra ? 70.0f : QvnMoralGetValor(*this), 50.0f, 100.0f);
    float o = equipo->m_iId == m_iEquipo ? h / 70.0f : 70.0f / h;
    if (m_iEquipo == 0)
        o = 1.1666666f;
    else if (bajo)
        o = 0.7777778f;
    float resultado = o * g;
    CQvnEquipo* suyo = GetEquipo();
    if (m_iEquipo != 0 && m_iEquipo != equipo->m_iId && suyo && MismaCiudad(suyo->m_sCiudad, equipo->m_sCiudad) &&
        m_pTraits && m_pTraits->Has("fiel"))
        resultado -= 0.4f;
    if (equipo->IsUserManaged())
        if (CQvnTraits* perfil = QvnManagerPort().GetRasgosPerfil(equipo->GetUser()))
        {
            const bool nivel = static_cast<int32_t>(m_uBucket) <= equipo->GetTipo();
            const int32_t dem = m_aDemarcaciones[0] ? m_aDemarcaciones[0] : QVN_DEMARCACION_INDEFINIDA;
            if (perfil->Has("perfil_mentor") && nivel && MentorDe(perfil, dem))
                resultado += 0.1f;
            if (perfil->Has("perfil_ofensivo") && nivel && m_iPos == QVN_POS_DEL)
                resultado += 0.1f;
            if (perfil->Has("perfil_defensivo") && nivel && (m_iPos == QVN_POS_POR || m_iPos == QVN_POS_DEF))
                resultado += 0.1f;
            const int32_t rango = GetRank(false);
            const int32_t grupo = rango <= 2 ? 0 : rango <= 6 ? 1 : 2;
            if (perfil->Has("perfil_triplete"))
                resultado += grupo == 0 ? 0.2f : grupo == 1 ? 0.3f : 0.4f;
            else if (perfil->Has("perfil_doblete"))
                resultado += grupo == 0 ? 0.1f : grupo == 1 ? 0.2f : 0.3f;
        }
    return std::clamp(resultado, 0.0f, 2.2f);
}

void CQvnJugador::ProcesarOfertasSemana()
{
    if (m_arrOfertas.count == 0)
        return;
    CQvEProfileScope scope("CQvnJugador::FICHAJES");
    CQvnOferta* aceptada = nullptr;
    for (uint32_t i = 0; i < m_arrOfertas.count;)
    {
        CQvnOferta* o = m_arrOfertas[i];
        if (!o->ProcesarSemana())
        {
            ++i;
            continue;
        }
        if (o->m_iState == CQvnOferta::STATE_ACEPTADA)
            aceptada = o;
        const bool cerrada = o->m_iState == CQvnOferta::STATE_RECHAZA_EQUIPO ||
                             o->m_iState == CQvnOferta::STATE_RECHAZA_JUGADOR ||
                             o->m_iState == CQvnOferta::STATE_RECHAZA_OTRA;
        CQvnEquipo* comprador = QvnWorldPort().GetEquipo(static_cast<int32_t>(o->m_uEquipo));
        if (cerrada && !QvnEsHumano(comprador))
        {
            // The last offer takes its place: look at index i again.
            RemoveOferta(o);
            continue;
        }
        ++i;
    }
    if (!aceptada)
        return;
    const TQvEDArray<CQvnOferta*> otras = m_arrOfertas;
    for (CQvnOferta* o : otras)
        if (o != aceptada && !o->m_bAnalisis && (!o->m_bCesion || aceptada->m_bInmediata))
            o->RechazarPorOtra(this);
    if (aceptada->m_bRenovacion || aceptada->m_bInmediata)
    {
        aceptada->Ejecutar(false);
        RemoveOferta(aceptada);
    }
    else
        SetTransferible(false);
}

void CQvnJugador::LeerOfertas(CQvnJObject* ofertas)
{
    RemoveOfertas(true);
    if (!ofertas)
        return;
    for (uint32_t i = 0; i < ofertas->GetNumChildren(); ++i)
    {
        CQvnJObject* item = ofertas->GetChildAt(i);
        if (!item || item->GetType() != CQvnJObject::E_OBJECT)
            continue;
        auto* o = new CQvnOferta;
        o->Deserialize(item);
        o->m_uJugador = m_uId;
        m_arrOfertas.Append(o);
        // The offering club finds its offers again after loading.
        if (CQvnEquipo* comprador = QvnWorldPort().GetEquipo(static_cast<int32_t>(o->m_uEquipo)))
            comprador->m_arrOfertas.AddUnique(o);
        AddOferta(o, true);
    }
}
