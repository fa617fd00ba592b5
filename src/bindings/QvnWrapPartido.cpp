// The Lua class Partido: the scripts' view of one match record (teams, date,
// stage, state, periods, score and reports) and the match-day operations the
// scripts drive. Its periods, events, substitutions and man-marking are the
// classes of QvnWrapPartidoParte.cpp.
#include <lua.hpp>

#include <algorithm>
#include <cstdint>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnWrapClub.h"
#include "bindings/QvnWrapPartido.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnListaCompeticiones.h"
#include "game/QvnMain.h"
#include "matchsim/QvnPartido.h"

namespace {
const char kSource[] = "QvnWrapPartido";
const char kClass[] = "Partido";

using P = CQvnPartido;

P* Self(CLuaParams& p, const char* member) { return LuaCheckObject<P>(p, kClass, kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapPartido", Name, Body>;

bool ArgBool(CLuaParams& p) { return static_cast<bool>(CLuaParam(p)); }
uint32_t ArgUInt(CLuaParams& p) { return static_cast<unsigned int>(CLuaParam(p)); }

// The one extra argument the list members accept (a boolean) is read and
// changes nothing.
void SkipExtra(CLuaParams& p)
{
    if (p.HasMore())
        (void)ArgBool(p);
}

void PushEquipo(CLuaParams& p, CQvnEquipo* team) { LuaPushObject(p, team, "Equipo"); }
void PushPartido(CLuaParams& p, CQvnPartido* match) { LuaPushObject(p, match, kClass); }
void PushParte(CLuaParams& p, CQvnPartePartido* period) { LuaPushObject(p, period, "PartePartido"); }

// --- Class functions ------------------------------------------------------------------------

// A position outside the fixture list (or a removed record) gives nil.
int Get(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t index = p.HasMore() ? ArgUInt(p) : UINT32_MAX;
    PushPartido(p, index <= static_cast<uint32_t>(INT32_MAX) ? P::Get(static_cast<int32_t>(index)) : nullptr);
    return p.m_iPushed;
}

P* CurrentMatch() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

int GetCurrent(lua_State* L)
{
    CLuaParams p(L);
    PushPartido(p, CurrentMatch());
    return p.m_iPushed;
}

int GetNext(lua_State* L)
{
    CLuaParams p(L);
    auto* team = LuaCheckObject<CQvnEquipo>(p, "Equipo", kSource, "QvnWrapPartido::GetNext");
    PushPartido(p, g_pQvnMain ? g_pQvnMain->GetNextPartido(team) : nullptr);
    return p.m_iPushed;
}

// Without a current match, or one whose key names no competition, nothing
// is done.
int ProcesarPartido(lua_State* /*L*/)
{
    P* match = CurrentMatch();
    CQvnCompeticion* competition =
        match ? g_pQvnMain->m_tCompeticiones.GetCompeticion(match->GetCompeticion().c_str()) : nullptr;
    if (competition)
        competition->OnPartidoJugado(match);
    return 0;
}

// --- Identity, fixture, state ------------------------------------------------------------------

int32_t Id(const P& m) { return m.GetId(); }
int32_t CompetitionLevel(const P& m) { return m.GetCompetitionLevel(); }
CQvEString Info(const P& m) { return m.GetInfo(); }
int32_t Jornada(const P& m) { return m.GetJornada(); }
CQvnEquipo* Local(const P& m) { return m.GetEquipoLocal(); }
CQvnEquipo* Visitante(const P& m) { return m.GetEquipoVisitante(); }
void SetLocal(P& m, unsigned int id) { m.SetEquipoLocalId(static_cast<int32_t>(id)); }
void SetVisitante(P& m, unsigned int id) { m.SetEquipoVisitanteId(static_cast<int32_t>(id)); }
int32_t StageId(const P& m) { return m.GetStageId(); }
CQvEString Stage(const P& m) { return CQvEString(CQvnMain::GetStageName(m.GetStageId())); }
CQvnEquipo* Winner(const P& m) { return m.GetWinner(); }
int32_t KitLocal(const P& m) { return m.GetEquipacionEquipoLocal(); }
int32_t KitVisitante(const P& m) { return m.GetEquipacionEquipoVisitante(); }
bool CambioEquipacion(const P& m) { return m.CalcularCambioEquipacion(); }
CQvnPartePartido* Primera(const P& m) { return m.GetPrimeraParte(); }
CQvnPartePartido* Segunda(const P& m) { return m.GetSegundaParte(); }
CQvnPartePartido* ProrrogaPrimera(const P& m) { return m.GetProrrogaPrimeraParte(); }
CQvnPartePartido* ProrrogaSegunda(const P& m) { return m.GetProrrogaSegundaParte(); }
CQvnPartePartido* Penalties(const P& m) { return m.GetPenalties(); }
CQvnPartePartido* Actual(const P& m) { return m.GetUltimaParte(); }
int32_t MinutoActual(const P& m) { return m.GetMinutoActual(); }
bool Derby(const P& m) { return m.IsDerby(); }
CQvnPartido* PartidoIda(const P& m) { return m.GetPartidoIda(); }
int32_t Resolution(const P& m) { return m.GetResolution(); }
int32_t Estado(const P& m) { return m.GetEstado(); }
void SetEstado(P& m, unsigned int state) { m.SetEstado(static_cast<int32_t>(state), false); }
int32_t UltimoEvento(const P& m) { return m.GetUltimoEvento(); }
void SetUltimoEvento(P& m, unsigned int e) { m.SetUltimoEvento(static_cast<int32_t>(e)); }
CQvEString Competicion(const P& m) { return m.GetCompeticion(); }
double PosesionLocal(const P& m) { return static_cast<float>(m.GetPosesion(true)); }
double PosesionVisitante(const P& m) { return static_cast<float>(m.GetPosesion(false)); }

// The script object of the match's stadium (its own, else the home club's);
// nil without one.
int Stadium(CLuaParams& p, P* m)
{
    LuaPushHeld(p, m->GetStadium());
    return p.m_iPushed;
}

// The record's own man-marking: it reads as no object once the record is gone.
int Marcajes(CLuaParams& p, P* m)
{
    LuaPushDependentObject(p, &m->GetMarcajes(), "Marcajes", 1);
    return p.m_iPushed;
}

int IsImportante(CLuaParams& p, P* m, const char* label)
{
    auto* team = LuaCheckObject<CQvnEquipo>(p, "Equipo", kSource, label);
    p.PushBool(m->IsImportante(team));
    return p.m_iPushed;
}

int SetEstadoConCambio(CLuaParams& p, P* m)
{
    const uint32_t state = ArgUInt(p);
    m->SetEstado(static_cast<int32_t>(state), true);
    return 0;
}

// Both team ids must name clubs (a script may have set either): otherwise
// the fixture is left unplayed and the answer is false.
int PlayPartido(CLuaParams& p, P* m)
{
    p.PushBool(m->GetEquipoLocal() && m->GetEquipoVisitante() && m->PlayPartido());
    return p.m_iPushed;
}

int PrePartidoActions(CLuaParams& /*p*/, P* m)
{
    m->PrePartidoActions();
    return 0;
}

int RegistrarTitularesIntermedio(CLuaParams& /*p*/, P* m)
{
    m->RegistrarTitularesIntermedio();
    return 0;
}

int RegistrarCambiosIntermedio(CLuaParams& /*p*/, P* m)
{
    m->RegistrarCambiosIntermedio();
    return 0;
}

int GetCambiosRestantes(CLuaParams& p, P* m)
{
    const bool home = ArgBool(p);
    p.PushInteger(m->GetCambiosRestantes(home));
    return p.m_iPushed;
}

// --- Score and reports ---------------------------------------------------------------------------

template <int32_t (P::*Goals)(bool) const> int SideGoals(CLuaParams& p, P* m)
{
    const bool home = ArgBool(p);
    p.PushInteger((m->*Goals)(home));
    return p.m_iPushed;
}

int RemoveGoles(CLuaParams& /*p*/, P* m)
{
    m->RemoveGoles();
    return 0;
}

// More goals than a scoreboard shows in one call are not added: the count
// bounds the work a script can ask of the program.
constexpr int32_t kMaxGoalsPerCall = 99;

int AddGoles(CLuaParams& p, P* m)
{
    const bool home = ArgBool(p);
    const int32_t count = p.HasMore() ? static_cast<int32_t>(static_cast<int>(CLuaParam(p))) : 1;
    auto* scorer = p.GetObject<CQvnJugador>("Jugador");
    if (count > 0)
        m->AddGoles(home, std::min(count, kMaxGoalsPerCall), scorer);
    return 0;
}

int GetOcasionesGol(CLuaParams& p, P* m)
{
    const bool home = ArgBool(p);
    p.PushInteger(m->GetOcasionesGol(home));
    return p.m_iPushed;
}

// The side's list over the whole match, each element the script's own copy.
template <TEventos (P::*List)(bool) const> int EventCopies(CLuaParams& p, P* m)
{
    const bool home = ArgBool(p);
    SkipExtra(p);
    QvnPushEventCopies(p, (m->*List)(home));
    return p.m_iPushed;
}

int GetCambios(CLuaParams& p, P* m)
{
    const bool home = ArgBool(p);
    SkipExtra(p);
    QvnPushCambioCopies(p, m->GetCambios(home));
    return p.m_iPushed;
}

template <TEventos (P::*List)(bool) const> int TimesInside(CLuaParams& p, P* m)
{
    auto* player = p.GetObject<CQvnJugador>("Jugador");
    const bool home = ArgBool(p);
    SkipExtra(p);
    p.PushInteger(CQvnPartePartido::TimesInside(player, (m->*List)(home)));
    return p.m_iPushed;
}

CLuaClassTables s_tPartido;

struct QvnWrapPartido
{
    static void Register() { s_tPartido.RegisterClass(kClass); }
};

template <QvLuaName Name, auto Get>
constexpr SLuaProperty ParteRow =
    LuaSourceReadOnly<Self, "QvnWrapPartido", Name, LuaPushed<"PartePartido", PushParte>, Get>;

[[maybe_unused]] int s_iPartido =
    s_tPartido.Gc(LuaGcDeleteOwned)
        .ClassFunction("Get", Get)
        .ClassFunction("GetCurrent", GetCurrent)
        .ClassFunction("GetNext", GetNext)
        .ClassFunction("ProcesarPartido", ProcesarPartido)
        .Property(LuaReadOnly<Self, "CQvnPartido", "id", LuaInteger, Id>)
        .Property(LuaReadOnly<Self, "CQvnPartido", "date", LuaCopy<"Date">, &P::GetFecha>)
        .Property(LuaReadOnly<Self, "CQvnPartido", "competitionLevel", LuaInteger, CompetitionLevel>)
        .Property(LuaReadOnly<Self, "CQvnPartido", "info", LuaText, Info>)
        .Property(LuaReadOnly<Self, "CQvnPartido", "jornada", LuaInteger, Jornada>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapPartido", "equipoLocal",
                                     LuaGetSet<LuaPushed<"Equipo", PushEquipo>, LuaUnsigned>, Local, SetLocal>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapPartido", "equipoVisitante",
                                     LuaGetSet<LuaPushed<"Equipo", PushEquipo>, LuaUnsigned>, Visitante, SetVisitante>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapPartido", "stageId", LuaInteger, StageId>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapPartido", "stage", LuaText, Stage>)
        .Property(LuaReadOnly<Self, "CQvnPartido", "winner", LuaPushed<"Equipo", PushEquipo>, Winner>)
        .Property(LuaReadOnly<Self, "CQvnPartido", "equipacionEquipoLocal", LuaInteger, KitLocal>)
        .Property(LuaReadOnly<Self, "CQvnPartido", "equipacionEquipoVisitante", LuaInteger, KitVisitante>)
        .Property(LuaReadOnly<Self, "CQvnPartido", "cambioEquipacion", LuaBool, CambioEquipacion>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapPartido", "stadium", LuaBody<"table">, Stadium>)
        .Property(ParteRow<"primeraParte", Primera>)
        .Property(ParteRow<"segundaParte", Segunda>)
        .Property(ParteRow<"prorrogaPrimeraParte", ProrrogaPrimera>)
        .Property(ParteRow<"prorrogaSegundaParte", ProrrogaSegunda>)
        .Property(ParteRow<"penalties", Penalties>)
        .Property(ParteRow<"parteActual", Actual>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapPartido", "minutoActual", LuaInteger, MinutoActual>)
        .Property(LuaReadOnly<Self, "CQvnPartido", "derby", LuaBool, Derby>)
        .Property(
            LuaSourceReadOnly<Self, "QvnWrapPartido", "partidoIda", LuaPushed<"Partido", PushPartido>, PartidoIda>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapPartido", "resolution", LuaInteger, Resolution>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapPartido", "estado", LuaUnsigned, Estado, SetEstado>)
        .Property(
            LuaSourceReadWrite<Self, "QvnWrapPartido", "ultimoEvento", LuaUnsigned, UltimoEvento, SetUltimoEvento>)
        .Property(LuaReadOnly<Self, "CQvnPartido", "competicion", LuaText, Competicion>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapPartido", "marcajes", LuaBody<"Marcajes">, Marcajes>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapPartido", "posesionLocal", LuaNumber, PosesionLocal>)
        .GetterOnly(LuaSourceGetterOnly<Self, "QvnWrapPartido", "posesionVisitante", LuaNumber, PosesionVisitante>)
        .SetterOnly(kQvnPosesionVistanteStub)
        .Method(Row<"IsImportante", IsImportante>)
        .Method(Row<"SetEstadoConCambio", SetEstadoConCambio>)
        .Method(Row<"PlayPartido", PlayPartido>)
        .Method(Row<"PrePartidoActions", PrePartidoActions>)
        .Method(Row<"RegistrarTitularesIntermedio", RegistrarTitularesIntermedio>)
        .Method(Row<"RegistrarCambiosIntermedio", RegistrarCambiosIntermedio>)
        .Method(Row<"GetCambiosRestantes", GetCambiosRestantes>)
        .Method(Row<"GetGoles", SideGoals<&P::GetGoles>>)
        .Method(Row<"RemoveGoles", RemoveGoles>)
        .Method(Row<"GetGolesProrroga", SideGoals<&P::GetGolesProrroga>>)
        .Method(Row<"GetGolesPenalies", SideGoals<&P::GetGolesPenalties>>)
        .Method(Row<"GetGolesPenalties", SideGoals<&P::GetGolesPenalties>>)
        .Method(Row<"AddGoles", AddGoles>)
        .Method(Row<"GetOcasionesGol", GetOcasionesGol>)
        .Method(Row<"GetGoleadores", EventCopies<&P::GetGoleadores>>)
        .Method(Row<"GetAmarillas", EventCopies<&P::GetAmarillas>>)
        .Method(Row<"GetRojas", EventCopies<&P::GetRojas>>)
        .Method(Row<"GetLesionados", EventCopies<&P::GetLesionados>>)
        .Method(Row<"GetExpulsados", EventCopies<&P::GetExpulsados>>)
        .Method(Row<"GetCambios", GetCambios>)
        .Method(Row<"TimesInsideGoleadores", TimesInside<&P::GetGoleadores>>)
        .Method(Row<"TimesInsideLesionados", TimesInside<&P::GetLesionados>>)
        .Method(Row<"TimesInsideAmarillas", TimesInside<&P::GetAmarillas>>)
        .Method(Row<"TimesInsideRojas", TimesInside<&P::GetRojas>>)
        .Method(Row<"TimesInsideExpulsados", TimesInside<&P::GetExpulsados>>)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterPartido() { QvnWrapPartido::Register(); }
