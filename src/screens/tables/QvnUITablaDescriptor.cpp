#include "screens/tables/QvnUITablaDescriptor.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnStats.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "club/ports/QvnCalendarPort.h"
#include "game/QvnMain.h"
#include "screens/QvnCurrentGame.h"
#include "screens/QvnPlayerStatusText.h"
#include "screens/QvnUI.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "screens/widgets/QvnUIPropBar.h"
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

} // namespace

void QvnSetTablaElementPusher(QvnElementPusher pusher) { s_pfnPushElement = pusher; }

void QvnPushTablaElement(CLuaParams& call, const CQvEUIElement* element, const char* className)
{
    PushElement(call, element, className);
}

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

namespace {

using PlayerLess = std::function<bool(CQvnJugador*, CQvnJugador*)>;

// Texts compare byte by byte.
std::string Text(const CQvEString& s) { return std::string(s.c_str()); }

// Ascending: smaller first, ties by name; descending: larger first, ties by reverse name.
template <class F> PlayerLess ByValue(F value, bool descending)
{
    return [value, descending](CQvnJugador* a, CQvnJugador* b) {
        const auto va = value(a);
        const auto vb = value(b);
        if (va != vb)
            return descending ? va > vb : va < vb;
        return descending ? CQvnUITablaDescriptorModularJugs::SortByName(b, a)
                          : CQvnUITablaDescriptorModularJugs::SortByName(a, b);
    };
}

// Equal values keep their places.
template <class F> PlayerLess ByValueOnly(F value, bool descending)
{
    return [value, descending](CQvnJugador* a, CQvnJugador* b) {
        const auto va = value(a);
        const auto vb = value(b);
        return descending ? va > vb : va < vb;
    };
}

int32_t Stat(CQvnJugador* j, const char* key) { return j->m_pStats ? j->m_pStats->Get(key) : 0; }

CQvnEquipo* TeamOf(CQvnJugador* j) { return j->GetEquipo(); }

// The attribute sorted by a two-letter key; -1 for another key.
int32_t AttributeOfKey(const CQvEString& field)
{
    static const char* const kKeys[] = {"VE", "DE", "PA", "RE", "TI"};
    for (int32_t i = 0; i < 5; ++i)
        if (field == kKeys[i])
            return i;
    return -1;
}

PlayerLess ComparatorFor(const CQvEString& field, int32_t mode)
{
    const bool desc = mode != 0;
    const bool asc = mode != 0;
    if (field == "nombre")
    {
        if (mode == 1)
            return CQvnUITablaDescriptorModularJugs::SortByName;
        if (mode == 3)
            return [](CQvnJugador* a, CQvnJugador* b) { return CQvnUITablaDescriptorModularJugs::SortByName(b, a); };
        return ByValue([](CQvnJugador* j) { return GetPlayerStars(j); }, mode == 2);
    }
    if (field == "pais")
        return ByValue([](CQvnJugador* j) { return Text(CQvnMain::GetNombrePais(j->m_uPais)); }, !asc);
    if (field == "edad")
        return ByValue([](CQvnJugador* j) { return j->GetEdad(); }, desc);
    if (field == "calidad")
        return mode != 0
                   ? PlayerLess(CQvnUITablaDescriptorModularJugs::SortByQuality)
                   : ByValue([](CQvnJugador* j) { return j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false); }, false);
    if (field == "moral")
        return ByValue([](CQvnJugador* j) { return j->GetMoral().GetValor(); }, desc);
    if (const int32_t attribute = AttributeOfKey(field); attribute >= 0)
        return ByValue([attribute](CQvnJugador* j) { return j->GetParametro(attribute, true); }, desc);
    if (field == "demarcacion")
        return ByValue(
            [](CQvnJugador* j) { return CQvnUITablaDescriptorModularJugs::GetDemarcacionOrder(j->GetDemarcacion(0)); },
            !asc);
    if (field == "ficha")
        return ByValue([](CQvnJugador* j) { return j->m_iFicha; }, desc);
    if (field == "estado")
        return ByValue([](CQvnJugador* j) { return Text(GetPlayerStatusText(j)); }, !asc);
    if (field == "rescision" || field == "traspaso")
        return ByValue([](CQvnJugador* j) { return j->m_iRescision; }, desc);
    if (field == "ofertas")
        return ByValue([](CQvnJugador* j) { return j->GetNumOfertas(true, true); }, desc);
    if (field == "semanas")
        return ByValue(
            [](CQvnJugador* j) {
                const int64_t weeks =
                    static_cast<int64_t>(QvnCalendarPort().GetSemanaActual()) - Stat(j, "SemanaMercado");
                return std::max<int64_t>(1, weeks);
            },
            desc);
    if (field == "rendimiento")
        // Both players rated in the club of the first one of the pair.
        return [desc](CQvnJugador* a, CQvnJugador* b) {
            CQvnEquipo* club = TeamOf(a);
            const float va = club ? club->GetRendimientoJugador(a) : 0.0f;
            const float vb = club ? club->GetRendimientoJugador(b) : 0.0f;
            if (va != vb)
                return desc ? va > vb : va < vb;
            return desc ? CQvnUITablaDescriptorModularJugs::SortByName(b, a)
                        : CQvnUITablaDescriptorModularJugs::SortByName(a, b);
        };
    if (field == "goles")
        return [desc](CQvnJugador* a, CQvnJugador* b) { return QvnLuaRanksBefore("IsBetterScorer", a, b) == desc; };
    if (field == "goles_encajados")
        return [desc](CQvnJugador* a, CQvnJugador* b) { return QvnLuaRanksBefore("IsBetterKeeper", a, b) != desc; };
    if (field == "coef_goles_encajados")
        return ByValueOnly(
            [](CQvnJugador* j) {
                const int32_t matches = Stat(j, "PartidosLigaJugados");
                return matches != 0 ? static_cast<float>(Stat(j, "GolesEncajadosEnLiga")) / static_cast<float>(matches)
                                    : 0.0f;
            },
            !asc);
    if (field == "tarjetas")
        return ByValueOnly([](CQvnJugador* j) { return Stat(j, "AmarillasEnLiga") + Stat(j, "RojasEnLiga"); }, desc);
    if (field == "puntos")
        return ByValueOnly(
            [](CQvnJugador* j) {
                int32_t total = 0;
                for (int32_t kind : {1, 2, 3, 5, 6})
                    total += j->m_tPuntuacion.GetPuntuacion(true, kind);
                return total;
            },
            desc);
    if (field == "equipo")
        return ByValueOnly(
            [](CQvnJugador* j) {
                CQvnEquipo* club = TeamOf(j);
                return club ? Text(club->m_sNombreLargo) : std::string();
            },
            !asc);
    if (field == "liga")
        return ByValue(
            [](CQvnJugador* j) {
                CQvnEquipo* club = TeamOf(j);
                return Text(CQvnMain::GetNombrePais(club ? club->m_iPais : QVN_PAIS_NINGUNO));
            },
            !asc);
    if (field == "division")
        return ByValueOnly(
            [](CQvnJugador* j) {
                CQvnEquipo* club = TeamOf(j);
                return club ? static_cast<int32_t>(club->m_uDivision) : 0;
            },
            !asc);
    const char* stat = field == "asistencias"     ? "AsistenciasGolEnLiga"
                       : field == "partidos"      ? "PartidosJugados"
                       : field == "partidos_liga" ? "PartidosLigaJugados"
                                                  : nullptr;
    if (!stat)
        return nullptr;
    // Descending for mode 1 exactly.
    return ByValue([stat](CQvnJugador* j) { return Stat(j, stat); }, mode == 1);
}

} // namespace

bool CQvnUITablaDescriptorModularJugs::SortByName(CQvnJugador* a, CQvnJugador* b)
{
    const int c = std::strcmp(a->m_sNombreL.c_str(), b->m_sNombreL.c_str());
    return c != 0 ? c < 0 : a->m_uId < b->m_uId;
}

bool CQvnUITablaDescriptorModularJugs::SortByPosition(CQvnJugador* a, CQvnJugador* b)
{
    if (a->GetPosicion() != b->GetPosicion())
        return a->GetPosicion() < b->GetPosicion();
    return SortByName(a, b);
}

bool CQvnUITablaDescriptorModularJugs::SortByQuality(CQvnJugador* a, CQvnJugador* b)
{
    const float qa = a->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false);
    const float qb = b->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false);
    return qa != qb ? qa > qb : SortByName(b, a);
}

bool CQvnUITablaDescriptorModularJugs::SortByDataQuality(CQvnJugador* a, CQvnJugador* b)
{
    const float qa = a->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, true);
    const float qb = b->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, true);
    return qa != qb ? qa > qb : SortByName(b, a);
}

int32_t CQvnUITablaDescriptorModularJugs::GetDemarcacionOrder(int32_t demarcacion)
{
    // Built once, shared by every table.
    static const std::vector<std::pair<int32_t, int32_t>> s_order = {
        {QVN_DEMARCACION_PORTERO, 0},
        {QVN_DEMARCACION_LATERALDERECHO, 1},
        {QVN_DEMARCACION_LATERALIZQUIERDO, 2},
        {QVN_DEMARCACION_CENTRALIZQUIERDO, 3},
        {QVN_DEMARCACION_CENTRALDERECHO, 4},
        {QVN_DEMARCACION_LIBERO, 5},
        {QVN_DEMARCACION_MEDIOCENTRODEFENSIVO, 6},
        {QVN_DEMARCACION_INTERIORDERECHO, 7},
        {QVN_DEMARCACION_PIVOTEDERECHO, 8},
        {QVN_DEMARCACION_INTERIORIZQUIERDO, 9},
        {QVN_DEMARCACION_PIVOTEIZQUIERDO, 10},
        {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, 11},
        {QVN_DEMARCACION_MEDIAPUNTADERECHO, 12},
        {QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO, 13},
        {QVN_DEMARCACION_MEDIAPUNTACENTRO, 14},
        {QVN_DEMARCACION_EXTREMODERECHO, 15},
        {QVN_DEMARCACION_EXTREMOIZQUIERDO, 16},
        {QVN_DEMARCACION_DELANTEROCENTRO, 17},
    };
    for (const auto& [bit, order] : s_order)
        if (bit == demarcacion)
            return order;
    return 0;
}

bool QvnLuaRanksBefore(const char* function, CQvnJugador* a, CQvnJugador* b)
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

void QvnSortPlayersStrict(std::vector<CQvnJugador*>& players,
                          const std::function<bool(CQvnJugador*, CQvnJugador*)>& before)
{
    if (!before)
        return;
    // A comparator that answers true both ways (a script's, or "not better" for equals) is made strict, and the
    // sort is stable, so it can never run off the list.
    auto strict = [&before](CQvnJugador* a, CQvnJugador* b) { return a != b && before(a, b) && !before(b, a); };
    std::stable_sort(players.begin(), players.end(), strict);
}

CQvnUITablaDescriptorModularJugs::CQvnUITablaDescriptorModularJugs(const std::vector<CQvnJugador*>& jugadores,
                                                                   const char* nombre, bool barraIzquierda,
                                                                   bool barraDerecha)
    : m_sNombre(nombre ? nombre : ""), m_bBarraIzquierda(barraIzquierda), m_bBarraDerecha(barraDerecha)
{
    for (CQvnJugador* j : jugadores)
        m_arrRows.Append(j);
}

CQvnUITablaDescriptorModularJugs::CQvnUITablaDescriptorModularJugs(CQvnEquipo* equipo, const char* nombre,
                                                                   bool barraIzquierda, bool barraDerecha)
    : m_sNombre(nombre ? nombre : ""), m_bBarraIzquierda(barraIzquierda), m_bBarraDerecha(barraDerecha)
{
    if (equipo)
        for (CQvnJugador* j : equipo->m_arrJugadores)
            m_arrRows.Append(j);
}

CQvnUITablaDescriptorModularJugs::CQvnUITablaDescriptorModularJugs(const TQvEDArray<CQvnJugador*>& jugadores,
                                                                   const char* nombre, bool barraIzquierda,
                                                                   bool barraDerecha)
    : m_sNombre(nombre ? nombre : ""), m_bBarraIzquierda(barraIzquierda), m_bBarraDerecha(barraDerecha)
{
    for (CQvnJugador* j : jugadores)
        m_arrRows.Append(j);
}

CQvnUITablaDescriptorModularJugs::CQvnUITablaDescriptorModularJugs(TQvEDArray<CQvnJugador*>* mostrados,
                                                                   const char* nombre, bool barraIzquierda,
                                                                   bool barraDerecha)
    : m_pRows(mostrados ? mostrados : &m_arrRows), m_sNombre(nombre ? nombre : ""), m_bBarraIzquierda(barraIzquierda),
      m_bBarraDerecha(barraDerecha)
{
}

void CQvnUITablaDescriptorModularJugs::Sort(const CQvEString& field, int32_t mode)
{
    if (const PlayerLess less = ComparatorFor(field, mode))
    {
        std::vector<CQvnJugador*> rows;
        for (CQvnJugador* j : *m_pRows)
            if (j)
                rows.push_back(j);
        if (rows.size() == m_pRows->count)
        {
            QvnSortPlayersStrict(rows, less);
            for (uint32_t i = 0; i < rows.size(); ++i)
                (*m_pRows)[i] = rows[i];
        }
    }
    ShowBars(field == "demarcacion" && mode != 0);
}

void CQvnUITablaDescriptorModularJugs::ShowBars(bool show)
{
    for (const CQvEUIElementRef* ref : {&m_tBarraIzquierda, &m_tBarraDerecha})
        if (CQvEUIElement* bar = ref->Get())
            bar->SetVisible(show);
}

void CQvnUITablaDescriptorModularJugs::OnTablaBuilt(CQvnUITabla* tabla)
{
    for (uint32_t& count : m_aPosiciones)
        count = 0;
    bool ordered = true;
    int32_t previous = 0;
    const uint32_t n = GetNumFilas();
    for (uint32_t row = 0; row < n; ++row)
    {
        CQvnJugador* j = GetRowItem(row);
        if (!j)
            continue;
        const int32_t p = j->GetPosicion();
        ordered = ordered && p >= previous;
        previous = p;
        if (p >= 0 && p < 4)
            ++m_aPosiciones[p];
    }
    if (!tabla)
        return;
    CQvEUIElement* content = tabla->GetContentElement();
    const auto addBar = [&](const char* name, float x, uint32_t pivot) {
        auto* bar = new CQvnUIPropBar(260.0f, 4.0f);
        bar->m_Name = name;
        bar->m_fWidth = 4.0f;
        bar->m_fHeight = GetContentHeight();
        bar->SetOrientation(false);
        bar->SetValues(static_cast<float>(m_aPosiciones[0] + m_aPosiciones[1]), static_cast<float>(m_aPosiciones[2]),
                       static_cast<float>(m_aPosiciones[3]));
        bar->m_uPivot = bar->m_uParentPivot = pivot;
        bar->m_vPos = CQvEVector2(x, 0.0f);
        bar->SetSpacing(1.0f);
        content->AddElement(bar);
        bar->Redraw();
        bar->SetVisible(ordered);
        return CQvEUIElementRef(bar);
    };
    if (m_bBarraIzquierda)
        m_tBarraIzquierda = addBar("prop_bar_left", 2.0f, 0);
    if (m_bBarraDerecha)
        m_tBarraDerecha = addBar("prop_bar_right", -2.0f, 2);
}

void CQvnUITablaDescriptorModularJugs::OnRowFilled(uint32_t row, CQvEUIElement* element, bool)
{
    while (m_arrDemarcaciones.count <= row)
        m_arrDemarcaciones.Append(nullptr);
    m_arrDemarcaciones[row] = element ? element->FindChild("demarcacion") : nullptr;
}

void CQvnUITablaDescriptorModularJugs::PushRowArgs(CLuaParams& call, uint32_t row)
{
    CQvnJugador* j = nullptr;
    if (row < GetNumFilas())
        j = GetRowItem(row);
    else if (CQvnEquipo* club = QvnCurrentEquipo())
        j = club->GetJugadorPorTitularidad(0);
    LuaPushObject(call, j, "Jugador");
}
