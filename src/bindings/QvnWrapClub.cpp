#include "bindings/QvnWrapClub.h"

#include "Lua/QvnLuaSerializableObject.h"
#include "club/QvnEquipo.h"
#include "club/ports/QvnWorldPort.h"

void LuaPushJugadorList(CLuaParams& params, const TQvEDArray<CQvnJugador*>& jugadores)
{
    // Pushing runs no script (the only finalisers are the program's), so the
    // list cannot change under the walk.
    LuaPushList(params, jugadores.count,
                [&jugadores](CLuaParams& item, uint32_t i) { LuaPushObject(item, jugadores[i], "Jugador"); });
}

void LuaPushHeld(CLuaParams& params, CQvnLuaSerializableObject* held)
{
    CLuaRef* ref = held ? held->GetRef() : nullptr;
    if (ref && ref->IsValid())
    {
        lua_checkstack(params.m_pL, 2);
        ref->Push(params.m_pL);
        ++params.m_iPushed;
    }
    else
        params.PushNil();
}

void LuaPushFinanzas(CLuaParams& params, CQvnEquipo* equipo)
{
    if (!equipo || !equipo->GetFinanzas())
    {
        params.PushNil();
        return;
    }
    SQvnFinanzasRef ref;
    ref.idEquipo = equipo->m_iId;
    ref.equipo = equipo;
    ref.serie = equipo->GetSerieFinanzas();
    LuaPushOwnedCopy(params, &ref, "Finanzas");
}

CQvnEquipo* QvnEquipoDe(const SQvnFinanzasRef& ref)
{
    // The club is looked up by its id, so a club no longer in the game is
    // never touched; the same club must still hold the same finances.
    CQvnEquipo* equipo = ref.idEquipo == -1 ? nullptr : QvnWorldPort().GetEquipo(ref.idEquipo);
    if (!equipo || equipo != ref.equipo || equipo->GetSerieFinanzas() != ref.serie)
        return nullptr;
    return equipo;
}

CQvnFinanzasEquipo* QvnFinanzasDe(const SQvnFinanzasRef& ref)
{
    CQvnEquipo* equipo = QvnEquipoDe(ref);
    return equipo ? equipo->GetFinanzas() : nullptr;
}
