// The Lua class Jugador, second half: condition objects, the club link,
// squad place and shirt number, rank and its texts, injuries, availability,
// the market and the line-up table status.
#include <cstring>

#include "bindings/QvnWrapJugador.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnWorldPort.h"
#include "matchsim/QvnPartido.h"
#include "screens/tables/QvnUITableStatus.h"

namespace {
using namespace qvjugador;
using J = CQvnJugador;

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapJugador", Name, Body>;

// --- condition objects --------------------------------------------------------------

uint32_t MoralSinModDemarcacion(const J& j) { return j.m_tMoral.GetMoralSinModDemarcacion(); }

// His contract: its fields lie in him, so the contract's object is he himself.
int GetContrato(CLuaParams& p, J* j)
{
    LuaPushDependentObject(p, j, "JugadorContrato", 1);
    return p.m_iPushed;
}

int GetModificadorMoralPorDemarcacion(CLuaParams& p, J* j)
{
    const uint32_t d = static_cast<unsigned int>(CLuaParam(p));
    p.PushNumber(j->GetModificadorMoralPorDemarcacion(static_cast<int32_t>(d)));
    return p.m_iPushed;
}

int IsParametroImportante(CLuaParams& p, J* j)
{
    const int32_t tipo = CLuaParam(p);
    const bool alineacion = OptionalBool(p, false);
    p.PushBool(j->IsParametroImportante(tipo, alineacion));
    return p.m_iPushed;
}

// --- the club ------------------------------------------------------------------------

int GetEquipo(CLuaParams& p, J* j)
{
    LuaPushObject(p, QvnWorldPort().GetEquipo(j->m_iEquipo), "Equipo");
    return p.m_iPushed;
}

CQvnEquipo* ClubArg(CLuaParams& p, const char* label)
{
    return LuaCheckObject<CQvnEquipo>(p, "Equipo", kSource, label);
}

int SetEquipoProperty(CLuaParams& p, J* j, const char* label)
{
    CQvnEquipo* equipo = ClubArg(p, label);
    j->SetEquipo(equipo->m_iId, false, nullptr, true);
    return 0;
}

int SetEquipo(CLuaParams& p, J* j, const char* label)
{
    CQvnEquipo* equipo = ClubArg(p, label);
    const bool juvenil = OptionalBool(p, false);
    j->SetEquipo(equipo->m_iId, juvenil, nullptr, true);
    return 0;
}

int32_t IdEquipo(const J& j) { return j.m_iEquipo; }
int32_t Titularidad(J& j) { return j.GetTitularidad(); }

// --- rank ------------------------------------------------------------------------------

int32_t Rank(J& j) { return j.GetRank(false); }
CQvEString RankName(J& j) { return CQvEString(CQvnJugador::GetRankName(j.GetRank(false))); }
CQvEString RankText(J& j) { return j.GetRankText(); }
CQvEString RankSubText(J& j) { return j.GetRankSubText(); }

int GetRank(CLuaParams& p, J* j)
{
    const bool sinIdolo = OptionalBool(p, false);
    p.PushInteger(j->GetRank(sinIdolo));
    return p.m_iPushed;
}

int GetRankName(CLuaParams& p, J* j)
{
    const int32_t rank = OptionalInt(p, -1);
    p.PushString(CQvnJugador::GetRankName(rank == -1 ? j->GetRank(false) : rank));
    return p.m_iPushed;
}

// --- injuries ----------------------------------------------------------------------------

uint32_t SemanasLesionado(J& j) { return j.GetSemanasLesionado(); }
uint32_t DiasLesionado(J& j) { return j.GetDiasLesionado(); }
int32_t TipoLesion(const J& j) { return j.m_iLesion; }

// --- availability ------------------------------------------------------------------------

int CanPlay(CLuaParams& p, J* j)
{
    const CQvEString clave = CLuaParam(p);
    p.PushBool(j->CanPlay(clave.c_str()));
    return p.m_iPushed;
}

CQvnPartido* MatchArg(CLuaParams& p, const char* label)
{
    return LuaCheckObject<CQvnPartido>(p, "Partido", kSource, label);
}

int CanPlayPartido(CLuaParams& p, J* j, const char* label)
{
    CQvnPartido* partido = MatchArg(p, label);
    p.PushBool(j->CanPlayPartido(partido));
    return p.m_iPushed;
}

int IsSancionado(CLuaParams& p, J* j)
{
    const CQvEString clave = CLuaParam(p);
    p.PushBool(j->GetSancion(clave.c_str()).jornadas > 0);
    return p.m_iPushed;
}

int IsExpulsadoPartido(CLuaParams& p, J* j, const char* label)
{
    CQvnPartido* partido = MatchArg(p, label);
    p.PushBool(j->IsExpulsadoPartido(partido) == 1);
    return p.m_iPushed;
}

// --- the market ---------------------------------------------------------------------------

bool Transferible(const J& j) { return j.m_bTransferible; }
bool Cedible(const J& j) { return j.m_bCedible; }
void SetTransferible(J& j, bool v) { j.SetTransferible(v); }
void SetCedible(J& j, bool v) { j.SetCedible(v); }

int GetYearsContrato(CLuaParams& p, J* j)
{
    p.PushInteger(j->GetYearsContrato());
    return p.m_iPushed;
}

uint32_t Bucket(const J& j) { return j.m_uBucket; }
double Cotizacion(J& j) { return static_cast<double>(j.GetCotizacion(nullptr)); }

int GetInteresEquipo(CLuaParams& p, J* j)
{
    lua_State* L = p.m_pL;
    // The current interest is worked out before the table is made: it may
    // call the scripts.
    CQvnEquipo* equipo = QvnWorldPort().GetEquipo(j->m_iEquipo);
    const float actual = j->GetInteresEquipo(equipo, false, false);
    const int n = static_cast<int>(j->m_arrInteresEq.count);
    lua_checkstack(L, 2);
    lua_createtable(L, n + 1, 0);
    for (int i = 0; i < n; ++i)
    {
        lua_pushnumber(L, j->m_arrInteresEq[static_cast<uint32_t>(i)]);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushnumber(L, actual);
    lua_rawseti(L, -2, n + 1);
    return 1;
}

int GetTableStatus(CLuaParams& p, J* j)
{
    const bool enPartido = OptionalBool(p, false);
    LuaPushTableStatus(p, j, enPartido);
    return p.m_iPushed;
}
} // namespace

void qvjugador::AddSecondHalf(CLuaClassTables& t)
{
    t.Property(LuaReadOnly<Self, "CQvnJugador", "moralSinModDemarcacion", LuaInteger, MoralSinModDemarcacion>)
        // A record inside him, as a reference that reads as no object once he is gone.
        .Property(LuaSourceReadOnly<Self, "QvnWrapJugador", "moral", LuaReference<"Moral">, &J::m_tMoral>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapJugador", "cansancio", LuaReference<"Cansancio">, &J::m_tCansancio>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapJugador", "puntuacion", LuaReference<"PuntuacionFutbolista">,
                                    &J::m_tPuntuacion>)
        .Property(
            LuaSourceReadOnly<Self, "QvnWrapJugador", "estadoForma", LuaReference<"EstadoForma">, &J::m_tEstadoForma>)
        .Method(Row<"GetModificadorMoralPorDemarcacion", GetModificadorMoralPorDemarcacion>)
        .Method(Row<"IsParametroImportante", IsParametroImportante>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapJugador", "equipo", LuaBody<"Equipo">, GetEquipo, SetEquipoProperty>)
        .Method(Row<"SetEquipo", SetEquipo>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "idEquipo", LuaInteger, IdEquipo>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "titularidad", LuaInteger, Titularidad>)
        .Property(LuaReadWrite<Self, "dorsal", LuaIntegerOf<unsigned char>, &J::m_uDorsal, &J::m_uDorsal>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "rank", LuaInteger, Rank>)
        .Method(Row<"GetRank", GetRank>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "rankName", LuaText, RankName>)
        .Method(Row<"GetRankName", GetRankName>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "rankText", LuaText, RankText>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "rankSubText", LuaText, RankSubText>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "semanasLesionado", LuaInteger, SemanasLesionado>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "diasLesionado", LuaInteger, DiasLesionado>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapJugador", "tipoLesion", LuaInteger, TipoLesion>)
        .Method(Row<"CanPlay", CanPlay>)
        .Method(Row<"CanPlayPartido", CanPlayPartido>)
        .Method(Row<"IsSancionado", IsSancionado>)
        .Method(Row<"IsExpulsadoPartido", IsExpulsadoPartido>)
        .Property(LuaReadWrite<Self, "transferible", LuaBool, Transferible, SetTransferible>)
        .Property(LuaReadWrite<Self, "cedible", LuaBool, Cedible, SetCedible>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapJugador", "contrato", LuaBody<"JugadorContrato">, GetContrato>)
        .Method(Row<"GetYearsContrato", GetYearsContrato>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "bucket", LuaInteger, Bucket>)
        .Property(LuaReadOnly<Self, "CQvnJugador", "cotizacion", LuaNumber, Cotizacion>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapJugador", "interesEquipo", LuaBody<"table">, GetInteresEquipo>);
    const SLuaMethod status = Row<"GetTableStatus", GetTableStatus>;
    t.Method(status.name, status.function, "(enPartido = false)");
}
