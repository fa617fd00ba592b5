// The footballer's contract (JugadorContrato), his form (EstadoForma), the
// iterator over every footballer of the game (ItMapJugadores) and the rank
// enumeration PlayerRank.
#include "bindings/QvnWrapJugadorContrato.h"

#include <map>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "club/QvnCansancio.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnCalendarPort.h"
#include "game/QvnMain.h"

namespace {
const char kSource[] = "QvnWrapJugador";
using J = CQvnJugador;

int32_t TemporadaActual() { return QvnCalendarPort().GetTemporadaActual(); }

// --- JugadorContrato: its fields lie in the footballer ----------------------------

J* Contrato(CLuaParams& p, const char* member) { return LuaCheckObject<J>(p, "JugadorContrato", kSource, member); }

template <QvLuaName Name, auto Body>
constexpr SLuaMethod ContratoRow = LuaMethod<Contrato, "QvnWrapJugadorContrato", Name, Body>;

double Ficha(const J& j) { return static_cast<double>(j.m_iFicha); }
double Rescision(const J& j) { return static_cast<double>(j.m_iRescision); }
void SetFicha(J& j, int64_t v) { j.m_iFicha = v; }
void SetRescision(J& j, int64_t v) { j.m_iRescision = v; }
int32_t Incorporacion(const J& j) { return j.m_iIncorporacion; }
int32_t Fin(const J& j) { return j.m_iFin; }
// Seasons are written as unsigned numbers: -1 is kept as its 32 bits and reads back -1.
void SetIncorporacion(J& j, uint32_t v) { j.m_iIncorporacion = static_cast<int32_t>(v); }
void SetFin(J& j, uint32_t v) { j.m_iFin = static_cast<int32_t>(v); }

int Years(CLuaParams& p, J* j)
{
    p.PushInteger(static_cast<int32_t>(static_cast<uint32_t>(j->m_iFin) - static_cast<uint32_t>(TemporadaActual())));
    return p.m_iPushed;
}

int YearsInPlantilla(CLuaParams& p, J* j)
{
    p.PushInteger(
        static_cast<int32_t>(static_cast<uint32_t>(TemporadaActual()) - static_cast<uint32_t>(j->m_iIncorporacion)));
    return p.m_iPushed;
}

CLuaClassTables& ContratoTables()
{
    static CLuaClassTables s_tTables;
    return s_tTables;
}

struct QvnWrapJugadorContrato
{
    static void Register() { ContratoTables().RegisterClass("JugadorContrato"); }
};

// --- EstadoForma ---------------------------------------------------------------------

CQvnEstadoForma* Forma(CLuaParams& p, const char* member)
{
    return LuaCheckObject<CQvnEstadoForma>(p, "EstadoForma", kSource, member);
}

template <QvLuaName Name, auto Body> constexpr SLuaMethod FormaRow = LuaMethod<Forma, "QvnWrapEstadoForma", Name, Body>;

// The stored value and the card bonus, capped at 99.
uint32_t Valor(CQvnEstadoForma& f)
{
    const uint32_t sum = f.m_uValorEstadoForma + f.GetBonoCartas();
    return sum > 99 ? 99 : sum;
}

void SetValor(CQvnEstadoForma& f, uint32_t v) { f.m_uValorEstadoForma = v; }

int GetBonoCartas(CLuaParams& p, CQvnEstadoForma* f)
{
    p.PushInteger(f->GetBonoCartas());
    return p.m_iPushed;
}

CLuaClassTables& FormaTables()
{
    static CLuaClassTables s_tTables;
    return s_tTables;
}

struct QvnWrapEstadoForma
{
    static void Register() { FormaTables().RegisterClass("EstadoForma"); }
};

// --- ItMapJugadores ------------------------------------------------------------------

// A place in the game's map of footballers, kept as the id it stands at: a
// footballer removed while the scripts walk the map moves it on to the next
// id instead of leaving it on a freed entry.
struct SItMapJugadores
{
    int32_t id = 0;
    bool end = true;
};

const std::map<int32_t, J*>* Map() { return g_pQvnMain ? &g_pQvnMain->m_mapJugadores : nullptr; }

SItMapJugadores* It(CLuaParams& p, const char* member)
{
    return LuaCheckObject<SItMapJugadores>(p, "ItMapJugadores", kSource, member);
}

int New(lua_State* L)
{
    CLuaParams p(L);
    p.m_iTop = 0; // any arguments are ignored
    SItMapJugadores it;
    const std::map<int32_t, J*>* map = Map();
    if (map && !map->empty())
    {
        it.id = map->begin()->first;
        it.end = false;
    }
    p.PushCopy(&it, "ItMapJugadores");
    return p.m_iPushed;
}

template <bool Advance> int Access(CLuaParams& p, SItMapJugadores* it)
{
    J* jugador = nullptr;
    const std::map<int32_t, J*>* map = Map();
    if (!it->end && map)
    {
        auto entry = map->lower_bound(it->id);
        if (entry == map->end())
            it->end = true;
        else
        {
            jugador = entry->second;
            if (Advance)
            {
                ++entry;
                if (entry == map->end())
                    it->end = true;
                else
                    it->id = entry->first;
            }
        }
    }
    LuaPushObject(p, jugador, "Jugador");
    return p.m_iPushed;
}

CLuaClassTables& ItTables()
{
    static CLuaClassTables s_tTables;
    return s_tTables;
}

struct QvnWrapItMapJugadores
{
    static void Register()
    {
        // Methods only: no property syntax, so no class wrapper either.
        CLuaClassTables& t = ItTables();
        LuaRegisterClass(CQvEString("ItMapJugadores"), t.ClassFunctions(), t.Methods(), nullptr, nullptr, t.Help());
    }
};
} // namespace

void FillJugadorContrato()
{
    ContratoTables()
        .Gc(LuaGcDeleteOwned)
        .Property(LuaReadWrite<Contrato, "fichaAnual", LuaGetSet<LuaNumber, LuaIntegerOf<int64_t>>, Ficha, SetFicha>)
        .Property(LuaReadWrite<Contrato, "clausulaRescision", LuaGetSet<LuaNumber, LuaIntegerOf<int64_t>>, Rescision,
                               SetRescision>)
        .Property(LuaReadWrite<Contrato, "anyoIncorporacion", LuaUnsigned, Incorporacion, SetIncorporacion>)
        .Property(LuaReadWrite<Contrato, "anyoFin", LuaUnsigned, Fin, SetFin>)
        .Method(ContratoRow<"Years", Years>)
        .Method(ContratoRow<"YearsInPlantilla", YearsInPlantilla>)
        .End();
}

void FillItMapJugadores()
{
    ItTables()
        .Gc(LuaGcDeleteOwned)
        .ClassFunction("New", New)
        // One member function behind both, under one label.
        .Method("Get", LuaMethod<It, "QvnWrapItMapJugadores", "Access", Access<false>>.function)
        .Method("Next", LuaMethod<It, "QvnWrapItMapJugadores", "Access", Access<true>>.function)
        .End();
}

void FillEstadoForma()
{
    FormaTables()
        .Gc(LuaGcDeleteOwned)
        .Property(LuaSourceReadWrite<Forma, "QvnWrapEstadoForma", "valor", LuaUnsigned, Valor, SetValor>)
        .Method(FormaRow<"GetBonoCartas", GetBonoCartas>)
        .End();
}

void LuaRegisterPlayerRank()
{
    LuaRunString("PlayerRank = require('class_wrapper').WrapEnum('RANK_ESTRELLA_MUNDIAL = 0, RANK_CRACK, "
                 "RANK_PORTERO_CRACK, RANK_AS, RANK_SUPERCLASE, RANK_JUGON, RANK_PORTERO_PORTERAZO, RANK_IDOLO, "
                 "RANK_JOVEN_PROMESA, RANK_JUVENIL, RANK_VETERANO, RANK_NORMAL, RANK_PORTERO_NORMAL')\n"
                 "_G['Enum']['Types']['PlayerRank'] = PlayerRank");
    LuaRunString("QvnHelp.Add('PlayerRank', PlayerRank)");
}

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterJugadorContrato() { QvnWrapJugadorContrato::Register(); }
void QvnRegisterItMapJugadores() { QvnWrapItMapJugadores::Register(); }
void QvnRegisterEstadoForma() { QvnWrapEstadoForma::Register(); }
