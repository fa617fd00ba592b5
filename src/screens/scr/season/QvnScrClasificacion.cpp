#include "screens/scr/season/QvnScrClasificacion.h"

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "assistant/QvnSIP.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnLuaPushCopy.h"
#include "screens/scr/match/QvnScrResultados.h"
#include "screens/scr/season/QvnScrCalendario.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"

namespace {

void AddNotice(CQvnUser* user, uint32_t id)
{
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
        sip->AddMessage(id, CQvnSIP::CParams(), false);
}

} // namespace

void CQvnScrCalendario::ShowAssistantNotice(CQvnUser* user) { AddNotice(user, 15001); }

void CQvnScrResultados::ShowAssistantNotice(CQvnUser* user) { AddNotice(user, 20001); }

void CQvnScrClasificacion::ShowAssistantNotice(CQvnUser* user) { AddNotice(user, 14001); }

CQvnUITablaDescClasificacion::~CQvnUITablaDescClasificacion() { m_arrFilas.Free(); }

uint32_t CQvnUITablaDescClasificacion::GetNumFilas() { return m_pGroup ? m_pGroup->GetNumEquipos() : 0; }

void CQvnUITablaDescClasificacion::SetSelection(CQvnLeagueGroup* group, int32_t week)
{
    m_pGroup = group;
    m_iWeek = week;
    m_arrFilas.SetCount(0);
    if (!group)
        return;
    for (const CQvnEquipoLiga& row : group->GetClasificacion(week))
        m_arrFilas.Append(row);
}

void CQvnUITablaDescClasificacion::PushRowArgs(CLuaParams& call, uint32_t row)
{
    if (row < m_arrFilas.count)
        LuaPushCopy(call, &m_arrFilas[row]);
    else
    {
        CQvnEquipoLiga blank;
        blank.m_pEquipo = g_pQvnMain ? g_pQvnMain->GetEquipo(0) : nullptr;
        LuaPushCopy(call, &blank);
    }
    call.PushInteger(m_iWeek);
}

void CQvnScrClasificacion::Init()
{
    m_pTabla = nullptr;
    SetLuaField("mainFilter", static_cast<const CQvEUIElement*>(nullptr), "UIElement");
    SetLuaField("countryFilter", static_cast<const CQvEUIElement*>(nullptr), "UIElement");
    SetLuaField("weekFilter", static_cast<const CQvEUIElement*>(nullptr), "UIElement");
    auto* tables = new CQvnTablaManager();
    AddElement(tables);
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    SetLuaField("team", user ? user->GetEquipo() : nullptr, "Equipo");
    m_pTabla = tables->AddTabla(new CQvnUITablaDescClasificacion(), nullptr);
    m_pTabla->m_Name = "clasificacion";
    SetLuaField("clasificacion", m_pTabla);
    AddEventHandler("OnChangeRank", &OnChangeRank, this);
    CallLua("Init");
    InitBars();
}

void CQvnScrClasificacion::Reset()
{
    CQvnUIScreen::Reset();
    UnsetCallback("OnChangeRank");
}

void CQvnScrClasificacion::OnChangeRank(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrClasificacion*>(screen);
    if (!self || !self->m_pTabla)
        return;
    // The script may rebuild the screen while it answers: the table is looked up again after it.
    const CQvEUIElementRef table(self->m_pTabla);
    CQvnLeagueGroup* group = nullptr;
    {
        CQvnScriptCall call(self->PrepareLuaCall("GetSelectedGroup"));
        // Only a league group is taken: anything else the script gives selects none.
        if (call.Run() && call.HasResult())
        {
            CLuaParams result = CLuaParams(call.State(), lua_gettop(call.State()), 1, true, 0);
            if (result.GetClassName() == "LeagueGroup")
                group = static_cast<CQvnLeagueGroup*>(result.GetObject(nullptr));
        }
    }
    uint32_t week = 0;
    {
        CQvnScriptCall call(self->PrepareLuaCall("GetSelectedWeek"));
        if (call.Run())
            week = call.ReadUInt();
    }
    auto* shown = static_cast<CQvnUITabla*>(table.Get());
    auto* descriptor = shown ? dynamic_cast<CQvnUITablaDescClasificacion*>(shown->GetDescriptor()) : nullptr;
    if (!descriptor)
        return;
    descriptor->SetSelection(group, static_cast<int32_t>(week));
    shown->Reinit();
}
