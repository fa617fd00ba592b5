#include "screens/QvnUITablaDescriptor.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnStats.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "screens/QvnUI.h"
#include "screens/QvnUITabla.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

namespace {

QvnElementPusher s_pfnPushElement = nullptr;

// Without the bindings the scripts get nil, never a bare pointer they could keep.
void PushElement(CLuaParams& call, const CQvEUIElement* element, const char* className)
{
    if (s_pfnPushElement)
        s_pfnPushElement(call, element, className);
    else
        call.PushNil();
}

lua_State* HostState() { return g_pLuaVM ? g_pLuaVM->GetState() : nullptr; }

// Pushes UI.TableCall(key, class name); false (nothing left pushed) when the
// script has none or it answered nil; an error is reported.
bool PushFillFunction(lua_State* L, const char* key, const char* className)
{
    const int top = lua_gettop(L);
    lua_checkstack(L, 4);
    lua_pushstring(L, "UI");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1))
    {
        lua_pushstring(L, "TableCall");
        lua_gettable(L, -2);
        lua_remove(L, -2);
        if (!lua_isnil(L, -1))
        {
            lua_pushstring(L, key);
            lua_pushstring(L, className);
            if (lua_pcall(L, 2, 1, 0) != 0)
                LuaReportError(L);
            else if (!lua_isnil(L, -1))
                return true;
        }
    }
    lua_settop(L, top);
    return false;
}

// The rows' earlier contents go at the end of the frame: a handler running
// inside one of them may still be on the stack.
void DeleteChildren(CQvEUIElement* element)
{
    while (element->m_aChildren.count > 0)
    {
        CQvEUIElement* child = element->m_aChildren[element->m_aChildren.count - 1];
        element->RemoveElement(child);
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(child, true, true);
        else
            delete child;
    }
}

void CallGlobal(const char* name, float value)
{
    CLuaParams call = LuaGetGlobal(name);
    if (!call.m_pL)
        return;
    const int top = call.m_iTop - 1;
    if (!lua_isnil(call.m_pL, -1))
    {
        call.PushNumber(value);
        call.Call();
    }
    lua_settop(call.m_pL, top);
}

void CallGlobal(const char* name, const CQvEVector2& value)
{
    CLuaParams call = LuaGetGlobal(name);
    if (!call.m_pL)
        return;
    const int top = call.m_iTop - 1;
    if (!lua_isnil(call.m_pL, -1))
    {
        call.PushCopy(&value, "Vector2");
        call.Call();
    }
    lua_settop(call.m_pL, top);
}

using PlayerLess = std::function<bool(CQvnJugador*, CQvnJugador*)>;

// The base order: long name byte by byte, then id.
bool ByName(CQvnJugador* a, CQvnJugador* b)
{
    const int c = std::strcmp(a->m_sNombreL.c_str(), b->m_sNombreL.c_str());
    return c != 0 ? c < 0 : a->m_uId < b->m_uId;
}

// Ascending: smaller first, ties by name; descending: larger first, ties by reverse name.
template <class F> PlayerLess ByValue(F value, bool descending)
{
    return [value, descending](CQvnJugador* a, CQvnJugador* b) {
        const auto va = value(a);
        const auto vb = value(b);
        if (va != vb)
            return descending ? va > vb : va < vb;
        return descending ? ByName(b, a) : ByName(a, b);
    };
}

int32_t Stat(CQvnJugador* j, const char* key) { return j->m_pStats ? j->m_pStats->Get(key) : 0; }

// A script's verdict on two players; an error or a missing function says false.
bool LuaRanksBefore(const char* function, CQvnJugador* a, CQvnJugador* b)
{
    CLuaParams call = LuaGetGlobal(function);
    if (!call.m_pL)
        return false;
    lua_State* L = call.m_pL;
    const int top = call.m_iTop - 1;
    bool result = false;
    if (!lua_isnil(L, -1))
    {
        LuaPushObject(call, a, "Jugador");
        LuaPushObject(call, b, "Jugador");
        call.Call();
        result = lua_gettop(L) > top && lua_toboolean(L, top + 1) != 0;
    }
    lua_settop(L, top);
    return result;
}

} // namespace

void QvnSetTablaElementPusher(QvnElementPusher pusher) { s_pfnPushElement = pusher; }

CQvEVector2 CQvnUITablaDescriptor::GetFilaPosition(uint32_t row)
{
    const CQvEVector2 offset = GetContentOffset();
    const CQvEVector2 padding = GetPadding();
    return CQvEVector2(offset.x + padding.x,
                       offset.y + padding.y + (GetFilaHeight() + GetFilaSpacing()) * static_cast<float>(row));
}

float CQvnUITablaDescriptor::GetContentHeight()
{
    return GetPadding().y + (GetFilaHeight() + GetFilaSpacing()) * static_cast<float>(GetNumFilas());
}

CQvEVector2 CQvnUITablaDescriptor::GetDragPivot(uint32_t row)
{
    if (row >= m_vGradients.size() || !m_vGradients[row].m_pRow)
        return CQvEVector2(0.0f, 0.0f);
    const SGradientFields& g = m_vGradients[row];
    const CQvEVector2 abs = g.m_pRow->GetAbsPosition();
    return CQvEVector2(abs.x + g.m_fPivotX + GetContentOffset().x, abs.y);
}

void CQvnUITablaDescriptor::UpdateGradients(uint32_t row, const std::vector<float>& values, const CQvEVector2& point)
{
    if (row >= m_vGradients.size() || !m_vGradients[row].m_pRow)
        return;
    const SGradientFields& g = m_vGradients[row];
    const float c = std::clamp(values.empty() ? 0.0f : values[0], 0.0f, 1.0f);
    const float rowX = g.m_pRow->GetAbsPosition().x;
    for (const SGradientFields::SGradientInfo& info : g.m_arrInfos)
    {
        CQvEUIElement* e = info.m_pElement;
        e->SetEnabled(false);
        const float target = point.x - rowX - e->m_fWidth;
        e->m_vPos.x = info.m_fBaseX + (target - info.m_fBaseX) * c;
        if (info.m_bFades)
            QvnUI::SetAlphaRecursive(e, 1.0f - c, true);
    }
}

void CQvnUITablaDescriptor::SetGradientFields(uint32_t row, CQvEUIElement* rowFrame)
{
    if (m_vGradients.size() <= row)
        m_vGradients.resize(row + 1);
    SGradientFields fields;
    fields.m_pRow = rowFrame;
    for (CQvEUIElement* child : rowFrame->m_aChildren)
    {
        if (!child->IsVisibleInHierarchy())
            continue;
        fields.m_arrInfos.Append({child, child->m_vPos.x, !child->HasAttr("gradient_opaque")});
        if (child->HasAttr("gradient_pivot"))
            fields.m_fPivotX = child->m_vPos.x;
    }
    m_vGradients[row] = std::move(fields);
}

void CQvnUITablaDescriptor::SetRowObject(uint32_t row, const char* typeName, void* object)
{
    if (m_vRowObjects.size() <= row)
        m_vRowObjects.resize(row + 1);
    SRowObject& entry = m_vRowObjects[row];
    entry.m_pObject = object;
    entry.m_pDescriptor = this;
    entry.m_sTypeName = typeName ? typeName : "";
    entry.m_uRow = row;
}

SRowObject* CQvnUITablaDescriptor::GetRowObject(uint32_t row)
{
    return row < m_vRowObjects.size() ? &m_vRowObjects[row] : nullptr;
}

void CQvnUITablaDescriptor::PushLayoutGlobals()
{
    CallGlobal("SetFilaHeight", GetFilaHeight());
    CallGlobal("SetWidth", GetWidth());
    CallGlobal("SetContentSize", GetContentSize());
    CallGlobal("SetContentPos", GetContentOffset());
}

void CQvnUITablaDescriptor::FillRow(uint32_t row, CQvEUIElement* element, bool isBackground)
{
    if (!element)
        return;
    DeleteChildren(element);
    PushLayoutGlobals();
    element->m_fWidth = GetWidth();
    element->m_fHeight = GetFilaHeight();
    lua_State* L = HostState();
    if (!L)
        return;
    const int top = lua_gettop(L);
    if (PushFillFunction(L, "TableFillRow", GetClassName()))
    {
        CLuaParams call(L, lua_gettop(L), 1, true, 1);
        call.PushInteger(row);
        PushElement(call, element, "UIElement");
        call.PushBool(!isBackground);
        PushRowArgs(call, row);
        call.Call();
    }
    lua_settop(L, top);
}

void CQvnUITablaDescriptor::FillHeader(CQvnUITabla* tabla) { CallTableFill("TableFillHeader", tabla, true); }

void CQvnUITablaDescriptor::FillTabla(CQvnUITabla* tabla) { CallTableFill("TableFillTabla", tabla, false); }

void CQvnUITablaDescriptor::CallTableFill(const char* key, CQvnUITabla* tabla, bool withRowArgs)
{
    lua_State* L = HostState();
    if (!L)
        return;
    const int top = lua_gettop(L);
    if (PushFillFunction(L, key, GetClassName()))
    {
        CLuaParams call(L, lua_gettop(L), 1, true, 1);
        PushElement(call, tabla, "UITabla");
        if (withRowArgs)
            PushRowArgs(call, 0);
        call.Call();
    }
    lua_settop(L, top);
}

void CQvnUITablaDescriptorModular::RowCellsEvent(uint32_t row, const char* event)
{
    CQvEUIElement* frame = m_pTabla ? m_pTabla->GetRow(row) : nullptr;
    if (!frame)
        return;
    // A handler may change the row: the cells are taken first, and each is looked for again.
    std::vector<CQvEUIElementRef> cells;
    for (CQvEUIElement* cell : frame->m_aChildren)
        cells.emplace_back(cell);
    for (const CQvEUIElementRef& ref : cells)
        if (CQvEUIElement* cell = ref.Get())
            cell->ExecuteCallback(event);
}

void CQvnUITablaDescriptorModularJugs::Sort(const CQvEString& field, int32_t mode)
{
    const bool desc = mode != 0;
    PlayerLess less;
    if (field == "nombre")
    {
        if (mode == 1)
            less = ByName;
        else if (mode == 3)
            less = [](CQvnJugador* a, CQvnJugador* b) { return ByName(b, a); };
        else
            less = ByValue([](CQvnJugador* j) { return GetPlayerStars(j); }, mode == 2);
    }
    else if (field == "edad")
        less = ByValue([](CQvnJugador* j) { return j->GetEdad(); }, desc);
    else if (field == "calidad")
        less = ByValue([](CQvnJugador* j) { return j->GetCalidad(QVN_DEMARCACION_INDEFINIDA); }, desc);
    else if (field == "goles")
        less = [desc](CQvnJugador* a, CQvnJugador* b) { return LuaRanksBefore("IsBetterScorer", a, b) == desc; };
    else if (field == "goles_encajados")
        less = [desc](CQvnJugador* a, CQvnJugador* b) { return LuaRanksBefore("IsBetterKeeper", a, b) != desc; };
    else
    {
        const char* stat = field == "asistencias"     ? "AsistenciasGolEnLiga"
                           : field == "partidos"      ? "PartidosJugados"
                           : field == "partidos_liga" ? "PartidosLigaJugados"
                                                      : nullptr;
        if (!stat)
            return;
        // Descending for mode 1 exactly.
        less = ByValue([stat](CQvnJugador* j) { return Stat(j, stat); }, mode == 1);
    }
    // A comparator that answers true both ways (a script's, or "not better" for equals) is made strict, and the
    // sort is stable, so it can never run off the list.
    auto strict = [&less](CQvnJugador* a, CQvnJugador* b) { return a != b && less(a, b) && !less(b, a); };
    std::vector<CQvnJugador*> rows;
    for (CQvnJugador* j : m_rJugadores)
        if (j)
            rows.push_back(j);
    if (rows.size() != m_rJugadores.count)
        return;
    std::stable_sort(rows.begin(), rows.end(), strict);
    for (uint32_t i = 0; i < rows.size(); ++i)
        m_rJugadores[i] = rows[i];
}

void CQvnUITablaDescriptorModularJugs::OnRowFilled(uint32_t row, CQvEUIElement* element, bool)
{
    while (m_arrDemarcaciones.count <= row)
        m_arrDemarcaciones.Append(nullptr);
    m_arrDemarcaciones[row] = element ? element->FindChild("demarcacion") : nullptr;
}

CQvnUITablaDescriptorModularJugs::CQvnUITablaDescriptorModularJugs(TQvEDArray<CQvnJugador*>& jugadores,
                                                                   const char* nombre, int32_t, int32_t)
    : m_rJugadores(jugadores), m_sNombre(nombre ? nombre : "")
{
}

void CQvnUITablaDescriptorModularJugs::PushRowArgs(CLuaParams& call, uint32_t row)
{
    LuaPushObject(call, GetRowItem(row), "Jugador");
}
