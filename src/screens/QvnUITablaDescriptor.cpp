#include "screens/QvnUITablaDescriptor.h"

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "club/QvnJugador.h"
#include "ui/QvEUIElement.h"

void CQvnUITablaDescriptor::SetRowObject(uint32_t row, const char* tipo, CQvnJugador* jugador)
{
    SFila& fila = m_mapFilas[row];
    fila.m_sTipo = tipo ? tipo : "";
    fila.m_pJugador = jugador;
}

bool CQvnUITablaDescriptor::GetRowObject(uint32_t row, CQvEString& tipo, CQvnJugador*& jugador) const
{
    const auto it = m_mapFilas.find(row);
    if (it == m_mapFilas.end())
        return false;
    tipo = it->second.m_sTipo;
    jugador = it->second.m_pJugador;
    return true;
}

void CQvnUITablaDescriptor::FillPlayerRow(CQvEUIElement* row, CQvnJugador* jugador, uint32_t, int32_t, int32_t)
{
    // Pending: the player's columns drawn by the row's Lua fill; the row shows his name until then.
    if (row && jugador)
        row->SetCaption(jugador->m_sNombreC);
}

CQvnUITablaDescriptorModularJugs::CQvnUITablaDescriptorModularJugs(TQvEDArray<CQvnJugador*>& jugadores,
                                                                   const char* nombre, int32_t, int32_t)
    : m_rJugadores(jugadores), m_sNombre(nombre ? nombre : "")
{
}

int32_t CQvnUITablaDescriptorModularJugs::FillRow(uint32_t row)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return 0;
    // One value whatever the row: a row past the list gets nil.
    CLuaParams pushed(L, lua_gettop(L), 1, true, 0);
    LuaPushObject(pushed, row < m_rJugadores.count ? m_rJugadores[row] : nullptr, "Jugador");
    return pushed.m_iPushed;
}
