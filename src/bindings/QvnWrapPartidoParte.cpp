// The Lua classes below a match: PartePartido (one period, which scripts may
// also drive step by step), EventoPartido and CambioPartido (an event or a
// substitution of a period's lists), Marcajes (the match's man-marking) and
// MarcajeIndividual (one marking pair).
#include <lua.hpp>

#include <cstdint>
#include <vector>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnWrapClub.h"
#include "bindings/QvnWrapPartido.h"
#include "club/QvnJugador.h"
#include "matchsim/QvnMarcajes.h"
#include "matchsim/QvnPartePartido.h"

void QvnPushEventCopies(CLuaParams& params, const TEventos& events)
{
    LuaPushList(params, static_cast<uint32_t>(events.size()),
                [&events](CLuaParams& item, uint32_t i) { LuaPushOwnedCopy(item, &events[i], "EventoPartido"); });
}

void QvnPushCambioCopies(CLuaParams& params, const TCambios& cambios)
{
    LuaPushList(params, static_cast<uint32_t>(cambios.size()),
                [&cambios](CLuaParams& item, uint32_t i) { LuaPushOwnedCopy(item, &cambios[i], "CambioPartido"); });
}

namespace {
const char kSource[] = "QvnWrapPartido";

using T = CQvnPartePartido;

T* SelfParte(CLuaParams& p, const char* member) { return LuaCheckObject<T>(p, "PartePartido", kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<SelfParte, "QvnWrapPartePartido", Name, Body>;

bool ArgBool(CLuaParams& p) { return static_cast<bool>(CLuaParam(p)); }

void SkipExtra(CLuaParams& p)
{
    if (p.HasMore())
        (void)ArgBool(p);
}

void PushJugador(CLuaParams& p, CQvnJugador* j) { LuaPushObject(p, j, "Jugador"); }

// --- References into a period's lists ----------------------------------------------------------

// Which of a side's event lists a reference names.
enum class EEventList : uint8_t
{
    Goleadores,
    Amarillas,
    Rojas,
    Lesionados,
};

TEventos& EventList(T& period, bool home, EEventList list)
{
    switch (list)
    {
    case EEventList::Goleadores: return period.GetGoleadores(home);
    case EEventList::Amarillas: return period.GetAmarillas(home);
    case EEventList::Rojas: return period.GetRojas(home);
    case EEventList::Lesionados: break;
    }
    return period.GetLesionados(home);
}

// An element of a period's list as a script holds it: (period, side, list,
// index) and the list's length when it was handed out. It depends on the
// period's own value, so it reads as no object once the period is gone, and
// once the list has changed length (a new event, the goals removed), never
// reaching storage the list has moved or freed.
struct SEventRef
{
    T* period;
    bool home;
    EEventList list;
    uint32_t index;
    size_t size;
};

struct SCambioRef
{
    T* period;
    bool home;
    uint32_t index;
    size_t size;
};

void* ResolveEvent(void* handle)
{
    const auto* ref = static_cast<SEventRef*>(handle);
    TEventos& list = EventList(*ref->period, ref->home, ref->list);
    return list.size() == ref->size && ref->index < list.size() ? &list[ref->index] : nullptr;
}

void* ResolveCambio(void* handle)
{
    const auto* ref = static_cast<SCambioRef*>(handle);
    TCambios& list = ref->period->GetCambios(ref->home);
    return list.size() == ref->size && ref->index < list.size() ? &list[ref->index] : nullptr;
}

// The period is the method's own value (index 1), on which every element depends.
template <EEventList List> int EventRefs(CLuaParams& p, T* period)
{
    const bool home = ArgBool(p);
    SkipExtra(p);
    const size_t n = EventList(*period, home, List).size();
    LuaPushList(p, static_cast<uint32_t>(n), [&](CLuaParams& item, uint32_t i) {
        LuaPushDependentHandle(
            item, new SEventRef{period, home, List, i, n}, "EventoPartido",
            [](void* h) { delete static_cast<SEventRef*>(h); }, ResolveEvent, 1);
    });
    return p.m_iPushed;
}

int CambioRefs(CLuaParams& p, T* period)
{
    const bool home = ArgBool(p);
    SkipExtra(p);
    const size_t n = period->GetCambios(home).size();
    LuaPushList(p, static_cast<uint32_t>(n), [&](CLuaParams& item, uint32_t i) {
        LuaPushDependentHandle(
            item, new SCambioRef{period, home, i, n}, "CambioPartido",
            [](void* h) { delete static_cast<SCambioRef*>(h); }, ResolveCambio, 1);
    });
    return p.m_iPushed;
}

// --- PartePartido ----------------------------------------------------------------------------------

int GetGoles(CLuaParams& p, T* period)
{
    const bool home = ArgBool(p);
    p.PushInteger(period->GetGoles(home));
    return p.m_iPushed;
}

// A finished period has no next event.
int CalcularProximoEvento(CLuaParams& p, T* period)
{
    p.PushBool(!period->HaTerminado() && period->CalcularProximoEvento());
    return p.m_iPushed;
}

int PrePartePartido(CLuaParams& /*p*/, T* period)
{
    period->PrePartePartido();
    return 0;
}

int ApplyResult(CLuaParams& /*p*/, T* period)
{
    period->ApplyResult();
    return 0;
}

int GetExpulsados(CLuaParams& p, T* period)
{
    const bool home = ArgBool(p);
    SkipExtra(p);
    QvnPushEventCopies(p, period->GetExpulsados(home));
    return p.m_iPushed;
}

template <EEventList List> int TimesInside(CLuaParams& p, T* period)
{
    auto* player = p.GetObject<CQvnJugador>("Jugador");
    const bool home = ArgBool(p);
    SkipExtra(p);
    p.PushInteger(T::TimesInside(player, EventList(*period, home, List)));
    return p.m_iPushed;
}

int TimesInsideExpulsiones(CLuaParams& p, T* period)
{
    auto* player = p.GetObject<CQvnJugador>("Jugador");
    const bool home = ArgBool(p);
    SkipExtra(p);
    p.PushInteger(T::TimesInside(player, period->GetExpulsados(home)));
    return p.m_iPushed;
}

int HaTerminado(CLuaParams& p, T* period)
{
    p.PushBool(period->HaTerminado());
    return p.m_iPushed;
}

double PosesionLocal(const T& period) { return static_cast<float>(period.GetPosesion(true)); }
double PosesionVisitante(const T& period) { return static_cast<float>(period.GetPosesion(false)); }
int32_t MinutoActual(const T& period) { return period.m_iMinuto; }

CLuaClassTables s_tParte;

struct QvnWrapPartePartido
{
    static void Register() { s_tParte.RegisterClass("PartePartido"); }
};

[[maybe_unused]] int s_iParte =
    s_tParte.Gc(LuaGcDeleteOwnedVirtual)
        .Method(Row<"GetGoles", GetGoles>)
        .Method(Row<"CalcularProximoEvento", CalcularProximoEvento>)
        .Method(Row<"PrePartePartido", PrePartePartido>)
        .Method(Row<"ApplyResult", ApplyResult>)
        .Method(Row<"GetAmarillas", EventRefs<EEventList::Amarillas>>)
        .Method(Row<"GetRojas", EventRefs<EEventList::Rojas>>)
        .Method(Row<"GetExpulsados", GetExpulsados>)
        .Method(Row<"GetLesionados", EventRefs<EEventList::Lesionados>>)
        .Method(Row<"GetGoleadores", EventRefs<EEventList::Goleadores>>)
        .Method(Row<"GetCambios", CambioRefs>)
        .Property(LuaSourceReadOnly<SelfParte, "QvnWrapPartePartido", "posesionLocal", LuaNumber, PosesionLocal,
                                    "QvnWrapPartido">)
        .GetterOnly(
            LuaSourceGetterOnly<SelfParte, "QvnWrapPartePartido", "posesionVisitante", LuaNumber, PosesionVisitante>)
        .SetterOnly(kQvnPosesionVistanteStub)
        .Method(Row<"TimesInsideGoleadores", TimesInside<EEventList::Goleadores>>)
        .Method(Row<"TimesInsideLesionados", TimesInside<EEventList::Lesionados>>)
        .Method(Row<"TimesInsideAmarillas", TimesInside<EEventList::Amarillas>>)
        .Method(Row<"TimesInsideRojas", TimesInside<EEventList::Rojas>>)
        .Method(Row<"TimesInsideExpulsiones", TimesInsideExpulsiones>)
        .Property(LuaSourceReadOnly<SelfParte, "QvnWrapPartePartido", "minutoActual", LuaInteger, MinutoActual,
                                    "QvnWrapPartido">)
        .Method(Row<"HaTerminado", HaTerminado>)
        .End();

// --- EventoPartido and CambioPartido ---------------------------------------------------------------

SEventoPartido* SelfEvento(CLuaParams& p, const char* member)
{
    return LuaCheckObject<SEventoPartido>(p, "EventoPartido", kSource, member);
}

SCambioPartido* SelfCambio(CLuaParams& p, const char* member)
{
    return LuaCheckObject<SCambioPartido>(p, "CambioPartido", kSource, member);
}

// A player setter: nil stores no player.
template <class R, auto Member> int SetPlayer(CLuaParams& p, R* record)
{
    record->*Member = p.GetObject<CQvnJugador>("Jugador");
    return 0;
}

// A player member: an event's setter errors print the plain name.
using PlayerKind = LuaGetSet<LuaPushed<"Jugador", PushJugador>, LuaBody<"Jugador">>;
template <QvLuaName Name, auto Member>
constexpr SLuaProperty EventPlayerRow = LuaSourceReadWrite<SelfEvento, "QvnWrapEventoPartido", Name, PlayerKind, Member,
                                                           SetPlayer<SEventoPartido, Member>, "">;
template <QvLuaName Name, auto Member>
constexpr SLuaProperty ChangePlayerRow =
    LuaSourceReadWrite<SelfCambio, "QvnWrapCambioPartido", Name, PlayerKind, Member, SetPlayer<SCambioPartido, Member>>;

template <class R> void SetMinuto(R& record, unsigned int minute) { record.minuto = static_cast<int32_t>(minute); }
void SetTipoGol(SEventoPartido& e, unsigned int kind) { e.tipoGol = static_cast<int32_t>(kind); }

CLuaClassTables s_tEvento;
CLuaClassTables s_tCambio;

struct QvnWrapEventoPartido
{
    static void Register() { s_tEvento.RegisterClass("EventoPartido"); }
    static void RegisterCambio() { s_tCambio.RegisterClass("CambioPartido"); }
};

[[maybe_unused]] int s_iEvento =
    s_tEvento.Gc(LuaGcDeleteOwned)
        .Property(EventPlayerRow<"jugador", &SEventoPartido::jugador>)
        .Property(LuaReadWrite<SelfEvento, "minuto", LuaUnsigned, &SEventoPartido::minuto, SetMinuto<SEventoPartido>>)
        .Property(LuaReadWrite<SelfEvento, "tipoGol", LuaUnsigned, &SEventoPartido::tipoGol, SetTipoGol>)
        .Property(EventPlayerRow<"asistente", &SEventoPartido::asistente>)
        .End();

[[maybe_unused]] int s_iCambio =
    s_tCambio.Gc(LuaGcDeleteOwned)
        .Property(ChangePlayerRow<"jugadorEntra", &SCambioPartido::jugadorEntra>)
        .Property(ChangePlayerRow<"jugadorSale", &SCambioPartido::jugadorSale>)
        .Property(LuaReadWrite<SelfCambio, "minuto", LuaUnsigned, &SCambioPartido::minuto, SetMinuto<SCambioPartido>>)
        .End();

// --- Marcajes and MarcajeIndividual ---------------------------------------------------------------

using M = CQvnMarcajes;
using Pair = CQvnMarcajes::SMarcaje;

M* SelfMarcajes(CLuaParams& p, const char* member) { return LuaCheckObject<M>(p, "Marcajes", kSource, member); }

template <QvLuaName Name, auto Body>
constexpr SLuaMethod MarcajesRow = LuaMethod<SelfMarcajes, "QvnWrapMarcajes", Name, Body>;

CQvnJugador* PlayerArg(CLuaParams& p, const char* label)
{
    return LuaCheckObject<CQvnJugador>(p, "Jugador", kSource, label);
}

void PushPairs(CLuaParams& p, const M::TLista& pairs)
{
    LuaPushList(p, static_cast<uint32_t>(pairs.size()),
                [&pairs](CLuaParams& item, uint32_t i) { LuaPushOwnedCopy(item, &pairs[i], "MarcajeIndividual"); });
}

int AddMarcaje(CLuaParams& p, M* m, const char* label)
{
    CQvnJugador* marker = PlayerArg(p, label);
    CQvnJugador* marked = PlayerArg(p, label);
    m->AddMarcaje(marker, marked);
    return 0;
}

// By value: every pair with the same two players goes, from both lists.
int RemoveMarcaje(CLuaParams& p, M* m, const char* label)
{
    const Pair* pair = LuaCheckObject<Pair>(p, "MarcajeIndividual", kSource, label);
    m->RemoveMarcaje(pair->marcador, pair->marcado);
    return 0;
}

template <void (M::*Remove)(CQvnJugador*)> int RemoveByPlayer(CLuaParams& p, M* m, const char* label)
{
    CQvnJugador* player = PlayerArg(p, label);
    (m->*Remove)(player);
    return 0;
}

// The side's validated list, copied before anything is pushed.
int GetMarcajes(CLuaParams& p, M* m)
{
    const bool home = ArgBool(p);
    const M::TLista pairs = m->GetMarcajes(home);
    PushPairs(p, pairs);
    return p.m_iPushed;
}

template <bool (M::*Query)(CQvnJugador*)> int IsPlayer(CLuaParams& p, M* m, const char* label)
{
    CQvnJugador* player = PlayerArg(p, label);
    p.PushBool((m->*Query)(player));
    return p.m_iPushed;
}

// Always one pair: the first in which the player marks, or an empty one.
int GetMarcajeJugadorMarcador(CLuaParams& p, M* m, const char* label)
{
    CQvnJugador* player = PlayerArg(p, label);
    const Pair pair = m->GetMarcajeJugadorMarcador(player);
    LuaPushOwnedCopy(p, &pair, "MarcajeIndividual");
    return p.m_iPushed;
}

int GetMarcajesJugadorMarcado(CLuaParams& p, M* m, const char* label)
{
    CQvnJugador* player = PlayerArg(p, label);
    const M::TLista pairs = m->GetMarcajesJugadorMarcado(player);
    PushPairs(p, pairs);
    return p.m_iPushed;
}

Pair* SelfPair(CLuaParams& p, const char* member)
{
    return LuaCheckObject<Pair>(p, "MarcajeIndividual", kSource, member);
}

// The copy's players: a player is required, nil leaves the copy as it was.
template <auto Member> int SetPairPlayer(CLuaParams& p, Pair* pair, const char* label)
{
    CQvnJugador* player = PlayerArg(p, label);
    pair->*Member = player;
    return 0;
}
template <QvLuaName Name, auto Member>
constexpr SLuaProperty PairPlayerRow =
    LuaSourceReadWrite<SelfPair, "QvnWrapMarcajeIndividual", Name, PlayerKind, Member, SetPairPlayer<Member>>;

CLuaClassTables s_tMarcajes;
CLuaClassTables s_tMarcajeIndividual;

struct QvnWrapMarcajes
{
    static void Register() { s_tMarcajes.RegisterClass("Marcajes"); }
    static void RegisterIndividual() { s_tMarcajeIndividual.RegisterClass("MarcajeIndividual"); }
};

[[maybe_unused]] int s_iMarcajes =
    s_tMarcajes.Gc(LuaGcDeleteOwned)
        .Method(MarcajesRow<"AddMarcaje", AddMarcaje>)
        .Method(MarcajesRow<"RemoveMarcaje", RemoveMarcaje>)
        .Method(MarcajesRow<"RemoveMarcajeMarcador", RemoveByPlayer<&M::RemoveMarcajeMarcador>>)
        .Method(MarcajesRow<"RemoveMarcajesMarcado", RemoveByPlayer<&M::RemoveMarcajesMarcado>>)
        .Method(MarcajesRow<"GetMarcajes", GetMarcajes>)
        .Method(MarcajesRow<"IsMarcado", IsPlayer<&M::IsMarcado>>)
        .Method(MarcajesRow<"IsMarcador", IsPlayer<&M::IsMarcador>>)
        .Method(MarcajesRow<"GetMarcajeJugadorMarcador", GetMarcajeJugadorMarcador>)
        .Method(MarcajesRow<"GetMarcajesJugadorMarcado", GetMarcajesJugadorMarcado>)
        .End();

[[maybe_unused]] int s_iMarcajeIndividual = s_tMarcajeIndividual.Gc(LuaGcDeleteOwned)
                                                .Property(PairPlayerRow<"jugadorMarcador", &Pair::marcador>)
                                                .Property(PairPlayerRow<"jugadorMarcado", &Pair::marcado>)
                                                .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterPartePartido() { QvnWrapPartePartido::Register(); }
void QvnRegisterEventoPartido() { QvnWrapEventoPartido::Register(); }
void QvnRegisterEventoCambio() { QvnWrapEventoPartido::RegisterCambio(); }
void QvnRegisterMarcajes() { QvnWrapMarcajes::Register(); }
void QvnRegisterMarcajeIndividual() { QvnWrapMarcajes::RegisterIndividual(); }
