// The Lua classes Equipo (a club), EntrenamientoColectivo (its collective
// training plan) and ItMapEquipos (a walk over every club by id).
#include <algorithm>
#include <climits>
#include <cmath>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "Lua/QvnStats.h"
#include "bindings/QvnWrapClub.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnWorldPort.h"

namespace {
const char kSource[] = "QvnWrapEquipo";
const char kClass[] = "Equipo";
const char kJugador[] = "Jugador";

using E = CQvnEquipo;
using EC = CQvnEntrenamientoColectivo;

E* Self(CLuaParams& p, const char* member) { return LuaCheckObject<E>(p, kClass, kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapEquipo", Name, Body>;

// A footballer argument: missing or nil is the member's null-object error.
CQvnJugador* JugadorArg(CLuaParams& p, const char* label)
{
    auto* j = p.GetObject<CQvnJugador>(kJugador);
    if (!j)
        LuaNullObjectError(p.m_pL, kSource, label);
    return j;
}

// A figure of the model as Lua reads it: a division by nothing is 0.
double Figure(float v) { return std::isnan(v) ? 0.0 : static_cast<double>(v); }

// --- class functions ----------------------------------------------------------

int Get(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t id = CLuaParam(p);
    LuaPushObject(p, QvnWorldPort().GetEquipo(static_cast<int32_t>(id)), kClass);
    return p.m_iPushed;
}

int GetCurrent(lua_State* L)
{
    CLuaParams p(L);
    CQvnUser* user = QvnManagerPort().GetUsuarioActual();
    LuaPushObject(p, user ? QvnManagerPort().GetEquipoDeUsuario(user) : nullptr, kClass);
    return p.m_iPushed;
}

int Exists(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t id = CLuaParam(p);
    p.PushBool(QvnWorldPort().GetEquipo(static_cast<int32_t>(id)) != nullptr);
    return p.m_iPushed;
}

int GetParametroLanzamiento(lua_State* L)
{
    CLuaParams p(L);
    CQvnJugador* j = JugadorArg(p, "QvnWrapEquipo::GetParametroLanzamiento");
    const uint32_t tipo = CLuaParam(p);
    p.PushInteger(E::GetParametroLanzamiento(j, static_cast<int32_t>(tipo)));
    return p.m_iPushed;
}

// --- simple values --------------------------------------------------------------

int32_t Id(const E& e) { return e.m_iId; }
CQvEString Nombre(const E& e) { return e.m_sNombreLargo; }
void SetNombre(E& e, const CQvEString& v) { e.m_sNombreLargo = v; }
int32_t Pais(const E& e) { return e.m_iPais; }
void SetPais(E& e, const unsigned int& v) { e.m_iPais = static_cast<int32_t>(v); }
CQvEString Ciudad(const E& e) { return e.m_sCiudad; }
void SetCiudad(E& e, const CQvEString& v) { e.m_sCiudad = v; }
int32_t PartidosJugados(const E& e) { return e.m_iPartidosJugados; }
CQvEString Entrenador(const E& e) { return e.m_sNombreEntrenador; }
void SetEntrenador(E& e, const CQvEString& v) { e.m_sNombreEntrenador = v; }
int32_t Division(const E& e) { return e.m_uDivision; }
int32_t Group(const E& e) { return e.m_uGroup; }
int32_t Bucket(E& e) { return static_cast<int32_t>(e.GetBucket()); }
int32_t OldObjetivo(const E& e) { return e.m_iOldObjetivo; }
int32_t ObjetivoCopaEuropa(E& e) { return e.GetObjetivoEuropa(5); }
int32_t ObjetivoLigaEuropa(E& e) { return e.GetObjetivoEuropa(6); }
int32_t NumJugadores(const E& e) { return static_cast<int32_t>(e.m_arrJugadores.count); }
int32_t NumSuplentes(const E& e) { return static_cast<int32_t>(e.GetNumJugadoresSuplentes()); }
int32_t NumNoConvocados(const E& e) { return static_cast<int32_t>(e.GetNumJugadoresNoConvocados()); }
double PresupuestoInicial(const E& e) { return e.GetPresupuestoInicial(); }
bool UserManaged(const E& e) { return e.IsUserManaged(); }
double CalidadPlantilla(E& e) { return Figure(e.GetCalidadPlantilla()); }
double Calidad(E& e) { return Figure(e.GetCalidad()); }
double CalidadMovil(E& e) { return Figure(e.GetCalidadMovil()); }
double CalidadDefensa(E& e) { return Figure(e.GetCalidadLinea(1)); }
double CalidadMediocampo(E& e) { return Figure(e.GetCalidadLinea(2)); }
double CalidadDelantera(E& e) { return Figure(e.GetCalidadLinea(3)); }
double CapacidadDelantera(E& e) { return Figure(e.GetCapacidadDelantera()); }
double CapacidadMediocampo(E& e) { return Figure(e.GetCapacidadMediocampo()); }
double CapacidadDefensa(E& e) { return Figure(e.GetCapacidadDefensa()); }
double ProporcionDefensa(E& e) { return Figure(e.GetProporcionDefensa()); }
double ProporcionMediocampo(E& e) { return Figure(e.GetProporcionMediocampo()); }
double ProporcionDelantera(E& e) { return Figure(e.GetProporcionDelantera()); }
CQvEString FrameLayout(const E& e) { return e.m_tLayout.sShieldFrame; }
CQvEString TemplateLayout(const E& e) { return e.m_tLayout.sShieldTemplate; }
CQvEString BackgroundLayout(const E& e) { return e.m_tLayout.sShieldBackground; }

int GetStats(CLuaParams& p, E* e)
{
    LuaPushHeld(p, e->m_pStats);
    return p.m_iPushed;
}

int GetEstadio(CLuaParams& p, E* e)
{
    LuaPushHeld(p, e->m_pStadium);
    return p.m_iPushed;
}

int GetNombreEstadio(CLuaParams& p, E* e)
{
    if (!e->m_pStadium)
    {
        p.PushNil();
        return p.m_iPushed;
    }
    const CQvEString name = e->m_pStadium->GetName();
    lua_pushstring(p.m_pL, name.c_str());
    return 1;
}

int SetNombreEstadio(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    if (e->m_pStadium)
        e->m_pStadium->SetName(name);
    return 0;
}

int GetTactica(CLuaParams& p, E* e)
{
    LuaPushObject(p, &e->GetTactica(), "Tactica");
    return p.m_iPushed;
}

int SetTactica(CLuaParams& p, E* e, const char* label)
{
    auto* t = p.GetObject<CQvnTactica>("Tactica");
    if (!t)
        return LuaNullObjectError(p.m_pL, kSource, label);
    if (t != &e->GetTactica())
        e->SetTactica(*t);
    return 0;
}

int GetJugadores(CLuaParams& p, E* e)
{
    LuaPushJugadorList(p, e->m_arrJugadores);
    return p.m_iPushed;
}

int GetJuveniles(CLuaParams& p, E* e)
{
    LuaPushJugadorList(p, e->m_arrJuveniles);
    return p.m_iPushed;
}

int GetIdoloProperty(CLuaParams& p, E* e)
{
    LuaPushObject(p, e->GetIdolo(), kJugador);
    return p.m_iPushed;
}

int GetUser(CLuaParams& p, E* e)
{
    LuaPushObject(p, e->GetUser(), "User");
    return p.m_iPushed;
}

int SetUser(CLuaParams& p, E* e)
{
    auto* user = p.GetObject<CQvnUser>("User");
    if (user)
        e->SetUser(user);
    else if (e->IsUserManaged())
        e->SetNoUser();
    return 0;
}

// --- methods ----------------------------------------------------------------------

int ResetObjetivo(CLuaParams&, E* e)
{
    e->ResetObjetivo();
    return 0;
}

int CalcularDiferenciaObjetivo(CLuaParams& p, E* e)
{
    p.PushInteger(e->CalcularDiferenciaObjetivo());
    return p.m_iPushed;
}

template <bool (E::*Get)()> int Answer(CLuaParams& p, E* e)
{
    p.PushBool((e->*Get)());
    return p.m_iPushed;
}

int GetJuvenilesBucket(CLuaParams& p, E* e)
{
    const uint32_t bucket = CLuaParam(p);
    // Only ten buckets exist.
    if (bucket >= 10)
    {
        p.PushNil();
        return p.m_iPushed;
    }
    LuaPushJugadorList(p, e->GetJuvenilesBucket(bucket));
    return p.m_iPushed;
}

int GetJugadorPorTitularidad(CLuaParams& p, E* e)
{
    const uint32_t indice = CLuaParam(p);
    LuaPushObject(p, e->GetJugadorPorTitularidad(indice), kJugador);
    return p.m_iPushed;
}

int GetJugadorPorID(CLuaParams& p, E* e)
{
    const uint32_t id = CLuaParam(p);
    LuaPushObject(p, e->GetJugadorPorID(id), kJugador);
    return p.m_iPushed;
}

int GetTitularidadJugador(CLuaParams& p, E* e, const char* label)
{
    CQvnJugador* j = JugadorArg(p, label);
    p.PushInteger(e->GetTitularidadJugador(j));
    return p.m_iPushed;
}

int SwapTitularidades(CLuaParams& p, E* e, const char* label)
{
    auto* a = p.GetObject<CQvnJugador>(kJugador);
    auto* b = p.GetObject<CQvnJugador>(kJugador);
    if (!a || !b)
        return LuaNullObjectError(p.m_pL, kSource, label);
    // Both must hold a place in the squad's order.
    if (e->GetTitularidadJugador(a) < 0 || e->GetTitularidadJugador(b) < 0)
        return 0;
    e->SwapTitularidades(a, b);
    return 0;
}

int SetTitularidadesFromEsquema(CLuaParams&, E* e)
{
    e->SetTitularidadesFromEsquema();
    return 0;
}

int EstaEnJuveniles(CLuaParams& p, E* e, const char* label)
{
    CQvnJugador* j = JugadorArg(p, label);
    p.PushBool(e->EstaEnJuveniles(j));
    return p.m_iPushed;
}

int RemoveJugador(CLuaParams& p, E* e, const char* label)
{
    CQvnJugador* j = JugadorArg(p, label);
    p.PushBool(e->RemoveJugador(j));
    return p.m_iPushed;
}

// A footballer is in the club's lists once: adding him again changes nothing.
bool EnElClub(const E& e, const CQvnJugador* j) { return e.GetTitularidadJugador(j) >= 0 || e.EstaEnJuveniles(j); }

int AddJugador(CLuaParams& p, E* e, const char* label)
{
    CQvnJugador* j = JugadorArg(p, label);
    if (!EnElClub(*e, j))
        e->AddJugador(j);
    return 0;
}

int AddJugadorJuvenil(CLuaParams& p, E* e, const char* label)
{
    CQvnJugador* j = JugadorArg(p, label);
    if (!EnElClub(*e, j))
        e->AddJugadorJuvenil(j);
    return 0;
}

int GetJugadorPorDorsal(CLuaParams& p, E* e)
{
    const uint32_t dorsal = CLuaParam(p);
    bool juveniles = false;
    if (p.HasMore())
        juveniles = CLuaParam(p);
    LuaPushObject(p, e->GetJugadorPorDorsal(dorsal, juveniles), kJugador);
    return p.m_iPushed;
}

int GetIdolo(CLuaParams& p, E* e)
{
    LuaPushObject(p, e->GetIdolo(), kJugador);
    return p.m_iPushed;
}

int GetFinanzas(CLuaParams& p, E* e)
{
    LuaPushFinanzas(p, e);
    return p.m_iPushed;
}

int GetEntrenamientoColectivo(CLuaParams& p, E* e)
{
    LuaPushObject(p, &e->m_tEntrenamientoColectivo, "EntrenamientoColectivo");
    return p.m_iPushed;
}

int ContainsJugadorTratamiento(CLuaParams& p, E* e, const char* label)
{
    CQvnJugador* j = JugadorArg(p, label);
    p.PushBool(e->ContainsJugadorTratamiento(j));
    return p.m_iPushed;
}

int IsUserManaged(CLuaParams& p, E* e)
{
    p.PushBool(e->IsUserManaged());
    return p.m_iPushed;
}

// Management changes need a manager: without one there is nothing to undo
// or to hand the club to.
int SetNoUser(CLuaParams&, E* e)
{
    if (e->IsUserManaged())
        e->SetNoUser();
    return 0;
}

int SetUserManaged(CLuaParams&, E* e)
{
    if (e->IsUserManaged())
        e->SetUserManaged();
    return 0;
}

int GetRendimientoJugador(CLuaParams& p, E* e, const char* label)
{
    CQvnJugador* j = JugadorArg(p, label);
    float valor;
    if (!p.HasMore())
        valor = e->GetRendimientoJugador(j);
    else
    {
        const uint32_t demarcacion = CLuaParam(p);
        bool lesiones = true;
        bool cartas = true;
        if (p.HasMore())
            lesiones = CLuaParam(p);
        if (p.HasMore())
            cartas = CLuaParam(p);
        valor = e->GetRendimientoJugadorEnDemarcacion(j, static_cast<int32_t>(demarcacion), lesiones, cartas);
    }
    p.PushNumber(Figure(valor));
    return p.m_iPushed;
}

int GetRendimientoOptimoJugador(CLuaParams& p, E* e, const char* label)
{
    CQvnJugador* j = JugadorArg(p, label);
    p.PushNumber(Figure(e->GetRendimientoOptimoJugador(j)));
    return p.m_iPushed;
}

template <float (E::*Linea)(const CQvnPartido*)> int Rendimiento(CLuaParams& p, E* e)
{
    const auto* partido = p.GetObject<CQvnPartido>("Partido");
    p.PushNumber(Figure((e->*Linea)(partido)));
    return p.m_iPushed;
}

int RendimientoTitulares(CLuaParams& p, E* e)
{
    const auto* partido = p.GetObject<CQvnPartido>("Partido");
    p.PushNumber(Figure(e->GetRendimientoTitulares(partido)));
    return p.m_iPushed;
}

int GetCompeticionList(CLuaParams& p, E* e)
{
    TQvEDArray<CQvnCompeticion*> lista;
    e->GetCompeticionList(lista);
    LuaPushList(p, lista.count,
                [&lista](CLuaParams& item, uint32_t i) { LuaPushObject(item, lista[i], "Competicion"); });
    return p.m_iPushed;
}

// --- registration -----------------------------------------------------------------

struct QvnWrapEquipo
{
    static void Register();
};

CLuaClassTables s_tEquipo;

void QvnWrapEquipo::Register() { s_tEquipo.RegisterClass(kClass); }

[[maybe_unused]] int s_iEquipo =
    s_tEquipo.Gc(LuaGcDeleteOwned)
        .ClassFunction("Get", Get)
        .ClassFunction("GetCurrent", GetCurrent)
        .ClassFunction("Exists", Exists)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "id", LuaInteger, Id>)
        .Property(LuaReadWrite<Self, "nombre", LuaText, Nombre, SetNombre>)
        .Property(LuaReadWrite<Self, "pais", LuaUnsigned, Pais, SetPais>)
        .Property(LuaReadWrite<Self, "ciudad", LuaText, Ciudad, SetCiudad>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "stats", LuaBody<"table">, GetStats>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "numPartidosJugados", LuaInteger, PartidosJugados>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapEquipo", "nombreEntrenador", LuaText, Entrenador, SetEntrenador>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "division", LuaInteger, Division>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "group", LuaInteger, Group>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "tipo", LuaInteger, &E::GetTipo>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "tipoObjetivo", LuaInteger, &E::GetTipoObjetivo>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "bucket", LuaInteger, Bucket>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "objetivo", LuaInteger, &E::GetObjetivo>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "oldObjetivo", LuaInteger, OldObjetivo>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "objetivoText", LuaText, &E::GetObjetivoText>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "objetivoTextShort", LuaText, &E::GetObjetivoTextShort>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "objetivoCopa", LuaInteger, &E::GetObjetivoCopa>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEquipo", "objetivoCopaEuropa", LuaInteger, ObjetivoCopaEuropa>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEquipo", "objetivoLigaEuropa", LuaInteger, ObjetivoLigaEuropa>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "zone", LuaInteger, &E::GetZone>)
        .Method(Row<"ResetObjetivo", ResetObjetivo>)
        .Method(Row<"CalcularDiferenciaObjetivo", CalcularDiferenciaObjetivo>)
        .Method(Row<"CumpleObjetivo", Answer<&E::CumpleObjetivo>>)
        .Method(Row<"SuperaObjetivo", Answer<&E::SuperaObjetivo>>)
        .Method(Row<"CumpleOldObjetivo", Answer<&E::CumpleOldObjetivo>>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapEquipo", "tactica", LuaBody<"Tactica">, GetTactica, SetTactica>)
        .ClassFunction("GetParametroLanzamiento", GetParametroLanzamiento)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEquipo", "jugadores", LuaBody<"table">, GetJugadores>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEquipo", "juveniles", LuaBody<"table">, GetJuveniles>)
        .Method(Row<"GetJuvenilesBucket", GetJuvenilesBucket>)
        .Method(Row<"GetJugadorPorTitularidad", GetJugadorPorTitularidad>)
        .Method(Row<"GetJugadorPorID", GetJugadorPorID>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "numJugadores", LuaInteger, NumJugadores>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "numJugadoresSuplentes", LuaInteger, NumSuplentes>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "numJugadoresNoConvocados", LuaInteger, NumNoConvocados>)
        .Method(Row<"GetTitularidadJugador", GetTitularidadJugador>)
        .Method(Row<"SwapTitularidades", SwapTitularidades>)
        .Method(Row<"SetTitularidadesFromEsquema", SetTitularidadesFromEsquema>)
        .Method(Row<"EstaEnJuveniles", EstaEnJuveniles>)
        .Method(Row<"RemoveJugador", RemoveJugador>)
        .Method(Row<"AddJugador", AddJugador>)
        .Method(Row<"AddJugadorJuvenil", AddJugadorJuvenil>)
        .Method(Row<"GetJugadorPorDorsal", GetJugadorPorDorsal>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEquipo", "idolo", LuaBody<"Jugador">, GetIdoloProperty>)
        .Method(Row<"GetIdolo", GetIdolo>)
        // Stadium, money, management, quality and performance.
        .Property(LuaSourceReadWrite<Self, "QvnWrapEquipo", "nombreEstadio", LuaBody<"string">, GetNombreEstadio,
                                     SetNombreEstadio>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEquipo", "estadio", LuaBody<"table">, GetEstadio>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEquipo", "stadium", LuaBody<"table">, GetEstadio>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "presupuestoInicial", LuaNumber, PresupuestoInicial>)
        .Method(Row<"GetFinanzas", GetFinanzas>)
        .Method(Row<"GetEntrenamientoColectivo", GetEntrenamientoColectivo>)
        .Method(Row<"ContainsJugadorTratamiento", ContainsJugadorTratamiento>)
        .Method(Row<"IsUserManaged", IsUserManaged>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "userManaged", LuaBool, UserManaged>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapEquipo", "user", LuaBody<"User">, GetUser, SetUser>)
        .Method(Row<"SetNoUser", SetNoUser>)
        .Method(Row<"SetUserManaged", SetUserManaged>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "calidadPlantilla", LuaNumber, CalidadPlantilla>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "calidad", LuaNumber, Calidad>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "calidadMovil", LuaNumber, CalidadMovil>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "calidadDefensa", LuaNumber, CalidadDefensa>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "calidadMediocampo", LuaNumber, CalidadMediocampo>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "calidadDelantera", LuaNumber, CalidadDelantera>)
        .Method(Row<"GetRendimientoJugador", GetRendimientoJugador>.name,
                Row<"GetRendimientoJugador", GetRendimientoJugador>.function,
                "(jugador)\n(jugador, demarcacion, penalizarLesiones = true, bonoCartas = true)")
        .Method(Row<"GetRendimientoOptimoJugador", GetRendimientoOptimoJugador>.name,
                Row<"GetRendimientoOptimoJugador", GetRendimientoOptimoJugador>.function, "(jugador)")
        .Method(Row<"GetRendimientoTitulares", RendimientoTitulares>.name,
                Row<"GetRendimientoTitulares", RendimientoTitulares>.function, "(partido = nil)")
        .Method(Row<"GetRendimientoDefensa", Rendimiento<&E::GetRendimientoDefensa>>.name,
                Row<"GetRendimientoDefensa", Rendimiento<&E::GetRendimientoDefensa>>.function, "(partido = nil)")
        .Method(Row<"GetRendimientoMediocampo", Rendimiento<&E::GetRendimientoMediocampo>>.name,
                Row<"GetRendimientoMediocampo", Rendimiento<&E::GetRendimientoMediocampo>>.function, "(partido = nil)")
        .Method(Row<"GetRendimientoDelantera", Rendimiento<&E::GetRendimientoDelantera>>.name,
                Row<"GetRendimientoDelantera", Rendimiento<&E::GetRendimientoDelantera>>.function, "(partido = nil)")
        .Property(LuaReadOnly<Self, "CQvnEquipo", "capacidadDelantera", LuaNumber, CapacidadDelantera>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "capacidadMediocampo", LuaNumber, CapacidadMediocampo>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "capacidadDefensa", LuaNumber, CapacidadDefensa>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "proporcionDefensa", LuaNumber, ProporcionDefensa>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "proporcionMediocampo", LuaNumber, ProporcionMediocampo>)
        .Property(LuaReadOnly<Self, "CQvnEquipo", "proporcionDelantera", LuaNumber, ProporcionDelantera>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEquipo", "frameLayout", LuaText, FrameLayout>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEquipo", "templateLayout", LuaText, TemplateLayout>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEquipo", "backgroundLayout", LuaText, BackgroundLayout>)
        .Method(Row<"GetCompeticionList", GetCompeticionList>)
        .End();

// --- EntrenamientoColectivo -------------------------------------------------------

EC* SelfEC(CLuaParams& p, const char* member)
{
    return LuaCheckObject<EC>(p, "EntrenamientoColectivo", kSource, member);
}

template <QvLuaName Name, auto Body>
constexpr SLuaMethod RowEC = LuaMethod<SelfEC, "QvnWrapEntrenamientoColectivo", Name, Body>;

int32_t SesionesDisponible(EC& c) { return static_cast<int32_t>(c.GetTotalSesionesDisponible()); }
int32_t SesionesAsignadas(EC& c) { return static_cast<int32_t>(c.GetTotalSesionesAsignadas()); }
int32_t SesionesExtra(EC& c) { return static_cast<int32_t>(c.GetTotalSesionesExtra()); }

int IsSesionAsignada(CLuaParams& p, EC* c)
{
    const uint32_t tipo = CLuaParam(p);
    p.PushBool(c->IsSesionAsignada(static_cast<int32_t>(tipo)));
    return p.m_iPushed;
}

int SetSesion(CLuaParams& p, EC* c)
{
    const uint32_t tipo = CLuaParam(p);
    const bool asignar = CLuaParam(p);
    c->SetSesion(static_cast<int32_t>(tipo), asignar);
    return 0;
}

int SetCartas(CLuaParams& p, EC* c)
{
    const bool una = CLuaParam(p);
    c->SetCartas(una);
    return 0;
}

int GetNumCartas(CLuaParams& p, EC* c)
{
    const uint32_t tipo = CLuaParam(p);
    p.PushInteger(c->GetNumCartas(static_cast<int32_t>(tipo)));
    return p.m_iPushed;
}

int ConsumirCarta(CLuaParams& p, EC* c)
{
    const uint32_t tipo = CLuaParam(p);
    p.PushBool(c->ConsumirCarta(static_cast<int32_t>(tipo)));
    return p.m_iPushed;
}

void PushKinds(CLuaParams& p, const TQvEDArray<int32_t>& tipos)
{
    LuaPushList(p, tipos.count, [&tipos](CLuaParams& item, uint32_t i) { item.PushInteger(tipos[i]); });
}

int GetCartas(CLuaParams& p, EC* c)
{
    PushKinds(p, c->GetCartas());
    return p.m_iPushed;
}

int GetFavourites(CLuaParams& p, EC* c)
{
    int32_t n = 5;
    if (p.HasMore())
        n = CLuaParam(p);
    PushKinds(p, c->GetFavourites(static_cast<uint32_t>(n)));
    return p.m_iPushed;
}

struct QvnWrapEntrenamientoColectivo
{
    static void Register();
};

CLuaClassTables s_tEntrenamiento;

void QvnWrapEntrenamientoColectivo::Register() { s_tEntrenamiento.RegisterClass("EntrenamientoColectivo"); }

[[maybe_unused]] int s_iEntrenamiento =
    s_tEntrenamiento.Gc(LuaGcDeleteOwned)
        .Property(LuaSourceReadOnly<SelfEC, "QvnWrapEntrenamientoColectivo", "totalSesionesDisponible", LuaInteger,
                                    SesionesDisponible, "QvnWrapEquipo">)
        .Property(LuaSourceReadOnly<SelfEC, "QvnWrapEntrenamientoColectivo", "totalSesionesAsignadas", LuaInteger,
                                    SesionesAsignadas, "QvnWrapEquipo">)
        .Property(LuaSourceReadOnly<SelfEC, "QvnWrapEntrenamientoColectivo", "totalSesionesExtra", LuaInteger,
                                    SesionesExtra, "QvnWrapEquipo">)
        .Method(RowEC<"IsSesionAsignada", IsSesionAsignada>)
        .Method(RowEC<"SetSesion", SetSesion>)
        .Method(RowEC<"SetCartas", SetCartas>)
        .Method(RowEC<"GetNumCartas", GetNumCartas>)
        .Method(RowEC<"ConsumirCarta", ConsumirCarta>)
        .Method(RowEC<"GetCartas", GetCartas>)
        .Method(RowEC<"GetFavourites", GetFavourites>)
        .End();

// --- ItMapEquipos ------------------------------------------------------------------

// A walk's position: the lowest club id not yet passed. Holding an id, not
// a place in the map, the walk skips a club removed meanwhile and never
// reaches freed memory.
struct SItMapEquipos
{
    int64_t siguiente = INT64_MIN;
};

SItMapEquipos* SelfIt(CLuaParams& p, const char* member)
{
    return LuaCheckObject<SItMapEquipos>(p, "ItMapEquipos", kSource, member);
}

int NewIt(lua_State* L)
{
    CLuaParams p(L);
    SItMapEquipos it;
    LuaPushOwnedCopy(p, &it, "ItMapEquipos");
    return p.m_iPushed;
}

template <bool Avanzar> int Access(CLuaParams& p, SItMapEquipos* it)
{
    CQvnEquipo* equipo = nullptr;
    if (it->siguiente != INT64_MAX)
    {
        TQvEDArray<CQvnEquipo*> equipos;
        QvnWorldPort().GetEquipos(equipos);
        // Clubs come in ascending id order.
        auto* fin = equipos.data + equipos.count;
        auto* pos = std::lower_bound(equipos.data, fin, it->siguiente,
                                     [](const CQvnEquipo* e, int64_t id) { return e->m_iId < id; });
        if (pos != fin)
            equipo = *pos;
        if (Avanzar)
            it->siguiente = equipo ? static_cast<int64_t>(equipo->m_iId) + 1 : INT64_MAX;
    }
    LuaPushObject(p, equipo, kClass);
    return p.m_iPushed;
}

struct QvnWrapItMapEquipos
{
    static void Register();
};

CLuaClassTables s_tItMapEquipos;

void QvnWrapItMapEquipos::Register() { s_tItMapEquipos.RegisterClass("ItMapEquipos"); }

// Get and Next are one member under one label.
[[maybe_unused]] int s_iItMapEquipos =
    s_tItMapEquipos.Gc(LuaGcDeleteOwned)
        .ClassFunction("New", NewIt)
        .Method(SLuaMethod{"Get", &LuaMethodCall<SelfIt, "QvnWrapItMapEquipos", "Access", Access<false>>})
        .Method(SLuaMethod{"Next", &LuaMethodCall<SelfIt, "QvnWrapItMapEquipos", "Access", Access<true>>})
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterEquipo() { QvnWrapEquipo::Register(); }
void QvnRegisterEntrenamientoColectivo() { QvnWrapEntrenamientoColectivo::Register(); }
void QvnRegisterItMapEquipos() { QvnWrapItMapEquipos::Register(); }
