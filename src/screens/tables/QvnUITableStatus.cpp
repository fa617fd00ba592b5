#include "screens/tables/QvnUITableStatus.h"

#include <algorithm>
#include <cstdio>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnStats.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnMatchPort.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "matchsim/QvnPartido.h"

namespace {
struct SStatus
{
    int32_t semanas = 0;
    CQvEString text;
    CQvEString icon;
    CQvEString arrow;
};

// A translated text with one number in it; a translation that asks for
// anything else shows its key.
CQvEString TextWithNumber(const char* key, int32_t n) { return QvEFormatChecked(key, Translate(key), {n}); }

CQvEString YellowIcon(uint32_t cards)
{
    CQvEString icon("alineacion\\ico_amarilla");
    if (cards > 1)
        icon = CQvEString::FromFormat("alineacion\\ico_amarilla_x%u", std::min<uint32_t>(cards, 5));
    return icon;
}

template <class T, class F> bool Any(const std::vector<T>& list, F pred)
{
    return std::any_of(list.begin(), list.end(), pred);
}

void Build(SStatus& s, CQvnJugador* j, bool enPartido)
{
    const CQvnPartido* partido = QvnMatchPort().GetPartidoActual();
    if (j->m_bJuvenil && j->m_pStats && j->m_pStats->Get("PartidosJugados") >= 20)
    {
        s.semanas = -1;
        s.text = CQvEString(Translate("TABLA_TITULARES_CONTRATO"));
    }
    const SSancion empty;
    const SSancion& record = partido ? j->GetSancion(partido->GetCompeticion().c_str()) : empty;
    if (j->GetSemanasLesionado() != 0)
    {
        s.semanas = static_cast<int32_t>(j->GetDiasLesionado());
        s.text =
            TextWithNumber(s.semanas == 1 ? "TABLA_TITULARES_LESIONADO_SING" : "TABLA_TITULARES_LESIONADO", s.semanas);
        s.icon = CQvEString("alineacion\\ico_lesion");
    }
    else if (record.jornadas > 0)
    {
        s.semanas = static_cast<int32_t>(record.jornadas);
        s.text = TextWithNumber(s.semanas == 1 ? "TABLA_TITULARES_SANCIONADO_SING" : "TABLA_TITULARES_SANCIONADO",
                                s.semanas);
        if (record.reason == 1 || (record.reason == 0 && record.amarillas == 0))
            s.icon = CQvEString("alineacion\\ico_tarjetaroja");
        else if (record.reason == 0)
            s.icon = CQvEString("alineacion\\ico_amarilla_x2");
        else if (record.reason == 2)
            s.icon = YellowIcon(std::clamp<uint32_t>(record.amarillas, 1, 5));
    }
    else if (!enPartido && record.amarillas != 0)
        s.icon = YellowIcon(record.amarillas);
    if (!enPartido || !partido)
        return;
    switch (j->IsExpulsadoPartido(partido))
    {
    case 1:
        s.icon = CQvEString("alineacion\\ico_tarjetaroja");
        s.semanas = -1;
        s.text = CQvEString(Translate("TABLA_TITULARES_EXPULSADO"));
        break;
    case 0:
        s.icon = CQvEString("alineacion\\ico_amarilla_x2");
        s.semanas = -1;
        s.text = CQvEString(Translate("TABLA_TITULARES_EXPULSADO"));
        break;
    case 2: s.icon = CQvEString("alineacion\\ico_amarilla"); break;
    default: break;
    }
    if (j->GetSemanasLesionado() != 0)
        s.icon = CQvEString("alineacion\\ico_lesion");
    const bool home = j->m_iEquipo == partido->GetEquipoLocalId();
    // The changes of the present line-up not yet played first (once the match has recorded its
    // line-ups), then those the match recorded.
    TCambios cambios;
    if (!partido->GetTitularesRegistrados(home).empty())
        partido->CalcularCambios(j->GetEquipo(), partido->GetTitularesRegistrados(home),
                                 partido->GetSuplentesRegistrados(home), cambios, 0);
    const TCambios hechos = partido->GetCambios(home);
    cambios.insert(cambios.end(), hechos.begin(), hechos.end());
    if (Any(cambios, [j](const SCambioPartido& c) { return c.jugadorSale == j && c.jugadorEntra; }) ||
        Any(partido->GetExpulsados(home), [j](const SEventoPartido& e) { return e.jugador == j; }))
        s.arrow = CQvEString("alineacion\\arrow_exit");
    else if (Any(cambios, [j](const SCambioPartido& c) { return c.jugadorEntra == j && c.jugadorSale; }))
        s.arrow = CQvEString("alineacion\\arrow_enter");
}
} // namespace

void LuaPushTableStatus(CLuaParams& params, CQvnJugador* jugador, bool enPartido)
{
    lua_State* L = params.m_pL;
    if (!L)
        return;
    if (!jugador)
    {
        params.PushNil();
        return;
    }
    // Worked out and copied before anything reaches Lua: a Lua error (the
    // state's memory cap) never leaves a text of ours behind.
    int32_t semanas = 0;
    char text[512], icon[128], arrow[128];
    {
        SStatus s;
        Build(s, jugador, enPartido);
        semanas = s.semanas;
        snprintf(text, sizeof text, "%s", s.text.c_str());
        snprintf(icon, sizeof icon, "%s", s.icon.c_str());
        snprintf(arrow, sizeof arrow, "%s", s.arrow.c_str());
    }
    lua_checkstack(L, 3);
    lua_createtable(L, 0, 4);
    lua_pushinteger(L, semanas);
    lua_setfield(L, -2, "semanas");
    lua_pushstring(L, text);
    lua_setfield(L, -2, "text");
    lua_pushstring(L, icon);
    lua_setfield(L, -2, "icon");
    lua_pushstring(L, arrow);
    lua_setfield(L, -2, "arrow");
    ++params.m_iPushed;
}
