// The Lua classes User (a human manager) and Valoracion (his club's ratings).
#include <memory>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnWrapClub.h"
#include "club/QvnEquipo.h"
#include "club/ports/QvnManagerPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "club/staff/QvnEmpleado.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "gamedata/QvnJObject.h"

namespace {
const char kSource[] = "QvnWrapUser";
const char kClass[] = "User";

using U = CQvnUser;
using V = CQvnValoracion;

U* Self(CLuaParams& p, const char* member) { return LuaCheckObject<U>(p, kClass, kSource, member); }
V* SelfV(CLuaParams& p, const char* member) { return LuaCheckObject<V>(p, "Valoracion", kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapUser", Name, Body>;
template <QvLuaName Name, auto Body> constexpr SLuaMethod RowV = LuaMethod<SelfV, "QvnWrapValoracion", Name, Body>;

// --- User ------------------------------------------------------------------------------------

int GetCurrent(lua_State* L)
{
    CLuaParams p(L);
    LuaPushObject(p, QvnManagerPort().GetUsuarioActual(), kClass);
    return p.m_iPushed;
}

uint32_t NUser(const U& u) { return u.m_uUserId; }
CQvEString UserName(const U& u) { return u.m_sName; }
void SetUserName(U& u, const CQvEString& name) { u.m_sName = name; }
bool Desafio(const U& u) { return u.m_bDesafio; }
void SetDesafio(U& u, bool v) { u.m_bDesafio = v; }
float NivelManager(const U& u) { return u.m_fNivelManager; }
void SetNivelManager(U& u, float v) { u.m_fNivelManager = v; }
uint32_t TemporadaEquipo(const U& u) { return u.m_uTemporadaEquipo; }

template <uint32_t U::SStats::*Field> uint32_t Stat(const U& u) { return u.m_tStats.*Field; }
template <uint32_t U::SStats::*Field> void SetStat(U& u, uint32_t v) { u.m_tStats.*Field = v; }

// The parameter is made when missing; a node without a value reads 0.
template <QvLuaName Param> uint32_t ParamUInt(const U& u) { return const_cast<U&>(u).GetParam(Param.text)->GetUInt(); }

int GetEquipo(CLuaParams& p, U* u)
{
    LuaPushObject(p, u->GetEquipo(), "Equipo");
    return p.m_iPushed;
}

// Only the user's own link changes: the club keeps its manager and state.
int SetEquipo(CLuaParams& p, U* u, const char* label)
{
    auto* equipo = LuaCheckObject<CQvnEquipo>(p, "Equipo", kSource, label);
    u->SetEquipoReference(equipo);
    return 0;
}

int GetProfile(CLuaParams& p, U* u)
{
    LuaPushObject(p, u->m_pProfile, "Profile");
    return p.m_iPushed;
}

int GetValoracion(CLuaParams& p, U* u)
{
    LuaPushObject(p, u->m_pValoracion, "Valoracion");
    return p.m_iPushed;
}

int GetSponsor(CLuaParams& p, U* u)
{
    CLuaRef* ref = u->m_tSponsor.GetRef();
    if (ref)
        ref->Push(p.m_pL);
    else
        lua_pushnil(p.m_pL);
    return 1;
}

int ReevaluarNivelManager(CLuaParams&, U* u)
{
    u->ReevaluarNivelManager();
    return 0;
}

const char* StaffClass(uint32_t tipo)
{
    static const char* const kClasses[] = {"EquipoTecnico", "PreparadorFisico", "EquipoMedico", "DirectorDeportivo"};
    return kClasses[tipo];
}

CQvnEmpleado* NewStaff(uint32_t tipo)
{
    switch (tipo)
    {
    case E_EQUIPO_TECNICO: return new CQvnEmpleadoEquipoTecnico;
    case E_PREPARADOR_FISICO: return new CQvnEmpleadoPreparadorFisico;
    case E_EQUIPO_MEDICO: return new CQvnEmpleadoEquipoMedico;
    default: return new CQvnEmpleadoDirectorDeportivo;
    }
}

// The candidates are records of the user's offer list: each reaches Lua as a
// staff member of its own (owned by Lua), so a list that changes later never
// leaves a script holding a moved record.
int GetStaffOffered(CLuaParams& p, U* u)
{
    const uint32_t tipo = static_cast<unsigned int>(CLuaParam(p));
    if (tipo >= U::NUM_TIPOS_STAFF)
        return 0;
    const std::vector<SQvnEmpleadoDatos> ofertas = u->GetStaffOffered(tipo);
    LuaPushList(p, static_cast<uint32_t>(ofertas.size()), [&](CLuaParams& item, uint32_t i) {
        CQvnEmpleado* empleado = NewStaff(tipo);
        U::SetDatosEmpleado(empleado, ofertas[i]);
        item.PushWrapped(empleado, StaffClass(tipo), true, [](void* e) { delete static_cast<CQvnEmpleado*>(e); });
    });
    return p.m_iPushed;
}

int GetCosteDespido(CLuaParams& p, U* u)
{
    const uint32_t tipo = static_cast<unsigned int>(CLuaParam(p));
    p.PushNumber(tipo < U::NUM_TIPOS_STAFF ? static_cast<double>(u->GetCosteDespido(tipo)) : 0.0);
    return p.m_iPushed;
}

// The candidate is found again in the offer list by its kind, name, salary
// and quality; one that is no longer offered changes nothing.
int IntercambiarEmpleados(CLuaParams& p, U* u)
{
    auto* empleado = p.GetObject<CQvnEmpleado>("Empleado");
    if (!empleado)
        return 0;
    const SDatosEmpleado datos = empleado->GetDatos();
    if (datos.tipo < 0 || static_cast<uint32_t>(datos.tipo) >= U::NUM_TIPOS_STAFF)
        return 0;
    const uint32_t tipo = static_cast<uint32_t>(datos.tipo);
    const std::vector<SQvnEmpleadoDatos>& ofertas = u->GetStaffOffered(tipo);
    for (size_t i = 0; i < ofertas.size(); ++i)
        if (ofertas[i].name == datos.nombre && ofertas[i].salary == datos.sueldo && ofertas[i].quality == datos.calidad)
        {
            u->IntercambiarEmpleados(tipo, static_cast<uint32_t>(i));
            break;
        }
    return 0;
}

int ResetTemporadaEquipo(CLuaParams&, U* u)
{
    u->m_uTemporadaEquipo = 0;
    return 0;
}

int IncreaseTemporadaEquipo(CLuaParams&, U* u)
{
    ++u->m_uTemporadaEquipo;
    return 0;
}

int HasEnteredScreen(CLuaParams& p, U* u)
{
    const CQvEString screen = CLuaParam(p);
    CQvnJObject* screens = u->GetParam("screens_entered");
    CQvnJObject* entry = screens->FindChild(CQvnJObject::HashKey(screen.c_str()));
    if (!entry)
    {
        entry = screens->AddChild(screen.c_str());
        entry->SetBool(false);
    }
    p.PushBool(entry->GetBool());
    return p.m_iPushed;
}

int CheckDespidos(CLuaParams& p, U* u)
{
    CQvEString reason;
    const bool despedido = u->CheckDespidos(reason);
    p.PushBool(despedido);
    p.PushString(despedido ? reason : CQvEString());
    return p.m_iPushed;
}

// --- Valoracion ------------------------------------------------------------------------------

float Publico(const V& v) { return v.GetValoracionPublico(); }
float Manager(const V& v) { return v.GetValoracionManager(); }
float Directiva(const V& v) { return v.GetValoracionDirectiva(); }

// Every slot times ten, in single precision.
int PushHistorial(CLuaParams& p, const TQvEDArray<float>& slots)
{
    std::vector<float> copy(slots.begin(), slots.end());
    lua_State* L = p.m_pL;
    lua_createtable(L, static_cast<int>(copy.size()), 0);
    for (size_t i = 0; i < copy.size(); ++i)
    {
        lua_pushnumber(L, static_cast<float>(copy[i] * 10.0f));
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int HistorialPublico(CLuaParams& p, V* v) { return PushHistorial(p, v->GetHistorialValoracionPublico()); }
int HistorialDirectiva(CLuaParams& p, V* v) { return PushHistorial(p, v->GetHistorialValoracionDirectiva()); }

template <void (V::*Fn)()> int Modificar(CLuaParams&, V* v)
{
    (v->*Fn)();
    return 0;
}

CLuaClassTables s_tUser;
CLuaClassTables s_tValoracion;

struct QvnWrapUser
{
    static void Register() { s_tUser.RegisterClass(kClass); }
    static void RegisterValoracion() { s_tValoracion.RegisterClass("Valoracion"); }
};

template <QvLuaName Name, uint32_t U::SStats::*Field>
constexpr SLuaProperty StatRow = LuaReadWrite<Self, Name, LuaUnsigned, Stat<Field>, SetStat<Field>>;

[[maybe_unused]] int s_iUser =
    s_tUser.Gc(LuaGcDeleteOwned)
        .ClassFunction("GetCurrent", GetCurrent)
        .Property(LuaReadOnly<Self, "CQvnUser", "NUser", LuaInteger, NUser>)
        .Property(LuaReadWrite<Self, "userName", LuaText, UserName, SetUserName>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapUser", "equipo", LuaBody<"Equipo">, GetEquipo, SetEquipo>)
        .Property(LuaReadOnly<Self, "CQvnUser", "profile", LuaBody<"Profile">, GetProfile>)
        .Property(LuaReadWrite<Self, "desafio", LuaBool, Desafio, SetDesafio>)
        .Property(StatRow<"partidosJugados", &U::SStats::partidosJugados>)
        .Property(StatRow<"partidosGanados", &U::SStats::partidosGanados>)
        .Property(StatRow<"partidosPerdidos", &U::SStats::partidosPerdidos>)
        .Property(StatRow<"partidosEmpatados", &U::SStats::partidosEmpatados>)
        .Property(StatRow<"golesAFavor", &U::SStats::golesAFavor>)
        .Property(StatRow<"golesEnContra", &U::SStats::golesEnContra>)
        .Property(LuaReadWrite<Self, "nivelManager", LuaNumber, NivelManager, SetNivelManager>)
        .Method(Row<"ReevaluarNivelManager", ReevaluarNivelManager>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapUser", "valoracion", LuaBody<"Valoracion">, GetValoracion>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapUser", "sponsor", LuaBody<"table">, GetSponsor>)
        .Method(Row<"GetStaffOffered", GetStaffOffered>)
        .Method(Row<"GetCosteDespido", GetCosteDespido>)
        .Method(Row<"IntercambiarEmpleados", IntercambiarEmpleados>)
        .Property(LuaReadOnly<Self, "CQvnUser", "playedMatches", LuaInteger, ParamUInt<"played_matches">>)
        .Property(
            LuaReadOnly<Self, "CQvnUser", "playedMatchesInSeasion", LuaInteger, ParamUInt<"played_matches_season">>)
        .Property(LuaReadOnly<Self, "CQvnUser", "temporadaEquipo", LuaInteger, TemporadaEquipo>)
        .Method(Row<"ResetTemporadaEquipo", ResetTemporadaEquipo>)
        .Method(Row<"IncreaseTemporadaEquipo", IncreaseTemporadaEquipo>)
        .Method(Row<"HasEnteredScreen", HasEnteredScreen>, "(screen)")
        .Method(Row<"CheckDespidos", CheckDespidos>)
        .End();

[[maybe_unused]] int s_iValoracion =
    s_tValoracion.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<SelfV, "CQvnValoracion", "publico", LuaNumber, Publico>)
        .Property(LuaReadOnly<SelfV, "CQvnValoracion", "manager", LuaNumber, Manager>)
        .Property(LuaReadOnly<SelfV, "CQvnValoracion", "directiva", LuaNumber, Directiva>)
        .Method(RowV<"GetHistorialValoracionPublico", HistorialPublico>)
        .Method(RowV<"GetHistorialValoracionDirectiva", HistorialDirectiva>)
        .Method(RowV<"ModificarGradaEdificada", Modificar<&V::ModificarGradaEdificada>>)
        .Method(RowV<"ModificarInstalacionEdificada", Modificar<&V::ModificarInstalacionEdificada>>)
        .Method(RowV<"ModificarInstalacionDestruida", Modificar<&V::ModificarInstalacionDestruida>>)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterUser() { QvnWrapUser::Register(); }
void QvnRegisterUserValoracion() { QvnWrapUser::RegisterValoracion(); }
