// The Lua class Jugador over CQvnJugador, first half: access, identity and
// physique, quality, demarcations and role, the script-side objects and the
// six attributes. The source also queues the contract, form, iterator and
// rank classes (QvnWrapJugadorContrato.cpp) and the second half of the
// footballer's members (QvnWrapJugadorEstado.cpp).
#include "bindings/QvnWrapJugador.h"

#include <algorithm>

#include "Lua/QvnEffectList.h"
#include "Lua/QvnLuaSerializableObject.h"
#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "assistant/QvnSIP.h"
#include "bindings/QvnWrapJugadorContrato.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnWorldPort.h"
#include "game/QvnUser.h"

namespace qvjugador {
CQvnJugador* Self(CLuaParams& p, const char* member) { return LuaCheckObject<CQvnJugador>(p, kClass, kSource, member); }

bool OptionalBool(CLuaParams& p, bool def) { return p.HasMore() ? static_cast<bool>(CLuaParam(p)) : def; }

int32_t OptionalInt(CLuaParams& p, int32_t def) { return p.HasMore() ? static_cast<int>(CLuaParam(p)) : def; }
} // namespace qvjugador

namespace {
using namespace qvjugador;
using J = CQvnJugador;

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapJugador", Name, Body>;

// --- class function -------------------------------------------------------------

int Get(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t id = static_cast<unsigned int>(CLuaParam(p));
    J* jugador = QvnWorldPort().GetJugador(id);
    LuaPushObject(p, jugador, kClass);
    return p.m_iPushed;
}

// --- identity and physique ------------------------------------------------------

uint32_t Id(const J& j) { return j.m_uId; }
uint32_t IdOriginal(const J& j) { return j.m_uOriginalId; }
CQvEString Nombre(const J& j) { return j.m_sNombreL; }
uint32_t Edad(const J& j) { return j.GetEdad(); }

int SetNombre(CLuaParams& p, J* j)
{
    // The conversion raises for a value that is no text before any text is made.
    j->m_sNombreL = static_cast<CQvEString>(CLuaParam(p));
    return 0;
}

int GetFechaNacimiento(CLuaParams& p, J* j)
{
    // His own date, not a copy: it reads as no object once he is gone.
    LuaPushDependentObject(p, &j->m_tFechaNac, "Date", 1);
    return p.m_iPushed;
}

int SetFechaNacimiento(CLuaParams& p, J* j, const char* label)
{
    const CQvnDate* d = LuaCheckObject<CQvnDate>(p, "Date", kSource, label);
    j->m_tFechaNac.Set(d->Day(), d->Month(), d->Year());
    return 0;
}

uint32_t Pais(const J& j) { return j.m_uPais; }

int SetPais(CLuaParams& p, J* j)
{
    j->m_uPais = static_cast<uint16_t>(static_cast<int>(CLuaParam(p)) & 0xFFFF);
    return 0;
}

bool Juvenil(const J& j) { return j.m_bJuvenil; }

// --- quality ------------------------------------------------------------------------

float Calidad(J& j) { return j.GetCalidad(QVN_DEMARCACION_INDEFINIDA, true, false); }
float CalidadDB(J& j) { return j.GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, true); }

int GetCalidad(CLuaParams& p, J* j)
{
    const uint32_t demarcacion = p.GetOptionalUInt(QVN_DEMARCACION_INDEFINIDA);
    const bool entrenado = OptionalBool(p, true);
    const bool db = OptionalBool(p, false);
    p.PushNumber(j->GetCalidad(static_cast<int32_t>(demarcacion), entrenado, db));
    return p.m_iPushed;
}

int GetCalidadDB(CLuaParams& p, J* j)
{
    const uint32_t demarcacion = p.GetOptionalUInt(QVN_DEMARCACION_INDEFINIDA);
    p.PushNumber(j->GetCalidad(static_cast<int32_t>(demarcacion), false, true));
    return p.m_iPushed;
}

// --- demarcations, line and role ----------------------------------------------------

int32_t Posicion(const J& j) { return j.m_iPos; }
int32_t Rol(const J& j) { return j.m_iRol; }
void SetRol(J& j, uint32_t rol) { j.m_iRol = static_cast<int32_t>(rol); }
int32_t DefaultDemarcacion(const J& j) { return j.m_aDemarcaciones[0]; }

int GetDemarcacion(CLuaParams& p, J* j)
{
    const uint32_t indice = p.GetOptionalUInt(0);
    // He has four slots: past them there is nothing to read.
    if (indice >= static_cast<uint32_t>(CQvnJugador::kNumDemarcaciones))
        p.PushNil();
    else
        p.PushInteger(j->GetDemarcacion(static_cast<int32_t>(indice)));
    return p.m_iPushed;
}

int SeDesenvuelveEnDemarcacion(CLuaParams& p, J* j)
{
    const uint32_t d = static_cast<unsigned int>(CLuaParam(p));
    p.PushBool(j->SeDesenvuelveEnDemarcacion(static_cast<int32_t>(d)));
    return p.m_iPushed;
}

int AddDemarcacion(CLuaParams& p, J* j)
{
    const uint32_t d = static_cast<unsigned int>(CLuaParam(p));
    p.PushBool(j->AddDemarcacion(static_cast<int32_t>(d)));
    return p.m_iPushed;
}

// --- script-side objects and effects -----------------------------------------------

void PushScriptObject(CLuaParams& p, CQvnLuaSerializableObject* object)
{
    CLuaRef* ref = object ? object->GetRef() : nullptr;
    if (!ref)
    {
        p.PushNil();
        return;
    }
    ref->Push(p.m_pL);
    ++p.m_iPushed;
}

template <auto Member> int GetScriptObject(CLuaParams& p, J* j)
{
    PushScriptObject(p, j->*Member);
    return p.m_iPushed;
}

int GetEffects(CLuaParams& p, J* j)
{
    LuaPushDependentObject(p, &j->m_tEfectos, "EffectList", 1);
    return p.m_iPushed;
}

int AddTraitSIPMsg(CLuaParams& p, J* j)
{
    const CQvEString trait = CLuaParam(p);
    CQvnEquipo* equipo = QvnWorldPort().GetEquipo(j->m_iEquipo);
    CQvnUser* user = equipo ? equipo->GetUser() : nullptr;
    CQvnSIP* sip = user ? user->GetSIP() : nullptr;
    if (!sip)
        return 0;
    CQvnSIP::CParams params;
    params.AddPlayer(j);
    params.AddText("TRAIT", trait.c_str());
    sip->AddMessage(11006, params, true);
    return 0;
}

// --- the attributes ---------------------------------------------------------------------

constexpr const char* kEffectNames[E_PARAM_SIZE] = {"Velocidad", "Defensa", "Pase", "Regate", "Tiro", "Agresividad"};

// Current value with or without the training bonus, capped at 99 (no floor),
// through the attribute's effect.
template <int Kind, bool Trained> int32_t Attribute(J& j)
{
    const SParametro& a = j.m_aParametros[Kind];
    int32_t v = a.act + (Trained ? static_cast<int32_t>(a.mod) : 0);
    if (v > 99)
        v = 99;
    return j.m_tEfectos.ApplyEffect(kEffectNames[Kind], v);
}

template <int Kind> int32_t AttributeDB(const J& j) { return std::min<int32_t>(j.m_aParametros[Kind].db, 99); }
template <int Kind> int32_t WeeksTrained(const J& j) { return j.m_aParametros[Kind].semanas; }

// An attribute's four members: "<a>", "<a>DB", "<a>Previa" and
// "semanasEntrenado<A>".
template <int Kind, QvLuaName A, QvLuaName Capital> void AddAttribute(CLuaClassTables& t)
{
    t.Property(LuaReadOnly<Self, "CQvnJugador", A, LuaInteger, Attribute<Kind, true>>)
        .Property(LuaReadOnly<Self, "CQvnJugador", LuaJoinNames<A, "DB", "">(), LuaInteger, AttributeDB<Kind>>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapJugador", LuaJoinNames<A, "Previa", "">(), LuaInteger,
                                    Attribute<Kind, false>>)
        .Property(LuaReadOnly<Self, "CQvnJugador", LuaJoinNames<"semanasEntrenado", Capital, "">(), LuaInteger,
                              WeeksTrained<Kind>>);
}

// --- registration -------------------------------------------------------------------------

CLuaClassTables s_tJugador;

struct QvnWrapJugador
{
    static void Register();
};

void QvnWrapJugador::Register() { s_tJugador.RegisterClass(kClass); }

int Fill()
{
    s_tJugador.Gc(LuaGcDeleteOwned).ClassFunction("Get", Get);
    AddFirstHalf(s_tJugador);
    AddSecondHalf(s_tJugador);
    s_tJugador.End();
    FillJugadorContrato();
    FillItMapJugadores();
    FillEstadoForma();
    return 0;
}

[[maybe_unused]] int s_iJugador = Fill();
} // namespace

void qvjugador::AddFirstHalf(CLuaClassTables& t)
{
    t.Property(LuaReadOnly<Self, "CQvnJugador", "id", LuaInteger, Id>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "idOriginal", LuaInteger, IdOriginal>)
        .Property(LuaReadWrite<Self, "nombre", LuaGetSet<LuaText, LuaBody<"string">>, Nombre, SetNombre>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "edad", LuaInteger, Edad>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapJugador", "fechaNacimiento", LuaBody<"Date">, GetFechaNacimiento,
                                     SetFechaNacimiento>)
        .Property(LuaReadWrite<Self, "altura", LuaIntegerOf<unsigned char>, &J::m_uAltura, &J::m_uAltura>)
        .Property(LuaReadWrite<Self, "peso", LuaIntegerOf<unsigned char>, &J::m_uPeso, &J::m_uPeso>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapJugador", "pais", LuaGetSet<LuaInteger, LuaBody<"integer">>, Pais,
                                     SetPais>)
        .Property(LuaReadWrite<Self, "extraComunitario", LuaBool, &J::m_bExtracomunitario, &J::m_bExtracomunitario>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "juvenil", LuaBool, Juvenil>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "calidad", LuaNumber, Calidad>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "calidadDB", LuaNumber, CalidadDB>)
        .Method(Row<"GetCalidad", GetCalidad>)
        .Method(Row<"GetCalidadDB", GetCalidadDB>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "posicion", LuaInteger, Posicion>)
        .Property(LuaReadWrite<Self, "rol", LuaUnsigned, Rol, SetRol>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "defaultDemarcacion", LuaInteger, DefaultDemarcacion>)
        .Method(Row<"GetDemarcacion", GetDemarcacion>)
        .Method(Row<"SeDesenvuelveEnDemarcacion", SeDesenvuelveEnDemarcacion>)
        .Method(Row<"AddDemarcacion", AddDemarcacion>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapJugador", "stats", LuaBody<"table">, GetScriptObject<&J::m_pStats>>)
        .Property(
            LuaSourceReadOnly<Self, "QvnWrapJugador", "estadisticas", LuaBody<"table">, GetScriptObject<&J::m_pStats>>)
        .Property(
            LuaSourceReadOnly<Self, "QvnWrapJugador", "historial", LuaBody<"table">, GetScriptObject<&J::m_pHistorial>>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapJugador", "traits", LuaBody<"table">, GetScriptObject<&J::m_pTraits>>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapJugador", "effects", LuaBody<"EffectList">, GetEffects>);
    const SLuaMethod trait = Row<"AddTraitSIPMsg", AddTraitSIPMsg>;
    t.Method(trait.name, trait.function, "(traitName)");
    AddAttribute<E_PARAM_DEFENSA, "defensa", "Defensa">(t);
    AddAttribute<E_PARAM_VELOCIDAD, "velocidad", "Velocidad">(t);
    AddAttribute<E_PARAM_PASE, "pase", "Pase">(t);
    AddAttribute<E_PARAM_TIRO, "tiro", "Tiro">(t);
    AddAttribute<E_PARAM_REGATE, "regate", "Regate">(t);
    t.Property(LuaReadOnly<Self, "CQvnJugador", "agresividad", LuaInteger, Attribute<E_PARAM_AGRESIVIDAD, true>>);
}

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterJugador() { QvnWrapJugador::Register(); }
void QvnRegisterPlayerRank() { LuaRegisterPlayerRank(); }
