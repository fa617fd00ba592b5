#include "screens/scr/season/QvnScrPretemporada.h"

#include <cstdlib>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaParams.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompeticion.h"
#include "core/QvETrace.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnScreenHelpers.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/QvnScrMapaEquipos.h"

namespace {

constexpr const char* kPreseasonKey = "amistosa";
constexpr uint32_t kPreseasonMapMessage = 2001;
constexpr uint32_t kPreseasonRemovedMessage = 18009;

CQvnUser* PreseasonUser() { return g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr; }

CQvnEquipo* PreseasonClub()
{
    CQvnUser* user = PreseasonUser();
    return user ? user->GetEquipo() : nullptr;
}

void PreseasonMessage(uint32_t id)
{
    CQvnUser* user = PreseasonUser();
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
        sip->AddMessage(id, CQvnSIP::CParams(), false);
}

// An integer attribute, a number or a number's text; `missing` without one.
int64_t PreseasonAttr(const CQvEUIElement* element, const char* name, int64_t missing)
{
    const CQvEUIElement::SAttr* attr = element ? element->GetAttr(name) : nullptr;
    if (!attr)
        return missing;
    if (attr->m_sText.Length() > 0)
    {
        char* end = nullptr;
        const long long v = std::strtoll(attr->m_sText.c_str(), &end, 10);
        return end && *end == '\0' ? v : missing;
    }
    return attr->m_iValue;
}

bool IsAgainst(const CQvnPartido* fixture, const CQvnEquipo* club)
{
    return fixture && club &&
           (fixture->GetEquipoLocalId() == static_cast<uint32_t>(club->m_iId) ||
            fixture->GetEquipoVisitanteId() == static_cast<uint32_t>(club->m_iId));
}

// Whether the club plays the competition.
bool TakesPart(CQvnCompeticion* competicion, CQvnEquipo* club)
{
    if (!competicion || !club)
        return false;
    std::vector<CQvnEquipo*> clubs;
    competicion->GetEquipos(clubs);
    for (CQvnEquipo* c : clubs)
        if (c == club)
            return true;
    return false;
}

} // namespace

CQvnScrPretemporada::CQvnScrPretemporada() : CQvnUIScreen(QvnScreenName::kPretemporada) {}

CQvnScrPretemporada::~CQvnScrPretemporada() = default;

int32_t CQvnScrPretemporada::GetSlotIndex() const
{
    const int64_t index = PreseasonAttr(this, "index", -1);
    return index >= 0 && index < static_cast<int64_t>(kSlots) ? static_cast<int32_t>(index) : -1;
}

void CQvnScrPretemporada::OnScreenExit(const tDoneFunction& done)
{
    CallLua("OnScreenExit");
    Animate(QvnAnim::MakeWait(0.25f), [this, done] { CompleteExit(done); });
}

void CQvnScrPretemporada::Build(bool first, bool animate)
{
    CQvnMain* main = g_pQvnMain;
    CQvnUser* user = PreseasonUser();
    CQvnEquipo* club = PreseasonClub();
    if (first)
    {
        if (user)
        {
            CQvnJObject* entered = user->GetParam("screens_entered");
            if (!entered->HasChild(m_Name.c_str()))
                entered->GetChild(m_Name.c_str())->SetBool(false);
        }
        m_tPlanner = CQvnAmistosos();
        m_tPlanner.InitFechas();
        m_tPlanner.InitCandidatos(club ? club->m_iPais : 0);
    }
    CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons;
    if (bar)
        bar->Detach();
    DeleteAllChildren();
    // The screen's own title box.
    CQvnUICabecera::AttachToScreen(this, true);

    m_pMapa = new CQvnScrMapaEquipos;
    if (main && club)
    {
        for (CQvnCompeticion* cup :
             {main->GetSupercopa(246), main->m_tCompeticiones.GetCompeticion("supercopa_europa")})
        {
            if (!TakesPart(cup, club))
                continue;
            std::vector<CQvnEquipo*> clubs;
            cup->GetEquipos(clubs);
            m_pMapa->m_setExcluidos.insert(clubs.begin(), clubs.end());
        }
    }
    m_pMapa->SetCallbackSlot(OnCancelKeyRelease, &OnMapClosedEvent, this);
    m_pMapa->SetCallbackSlot(OnChangeValue, &OnMapChosenEvent, this);
    std::set<CQvnEquipo*, SQvnEquipoIdLess> excluded(m_pMapa->m_setExcluidos.begin(), m_pMapa->m_setExcluidos.end());
    m_tPlanner.SetExcluidos(excluded);
    if (first)
        m_tPlanner.Programar(club);
    for (uint32_t i = 0; i < kSlots; ++i)
        if (CQvnEquipo* rival = m_tPlanner.m_apRivales[i])
            m_pMapa->m_setExcluidos.insert(rival);

    // The map shows its picture only until the manager opens it.
    m_pMapa->BuildMapa();
    m_pMapa->ShowControls(false);
    AddElementAsFirst(m_pMapa);

    CLuaCall call = PrepareLuaCall("Init");
    if (call.m_pL)
    {
        const int base = lua_gettop(call.m_pL) - call.m_iPushed;
        call.PushNil();
        for (uint32_t i = 0; i < kSlots; ++i)
        {
            LuaPushObject(call, m_tPlanner.m_apRivales[i], "Equipo");
            call.PushCopy(&m_tPlanner.m_atFechas[i], "Date");
        }
        call.Call();
        lua_settop(call.m_pL, base);
    }

    for (uint32_t i = 0; i < kSlots; ++i)
        if (CQvnEquipo* rival = m_tPlanner.m_apRivales[i])
            m_pMapa->HighlightPais(rival->m_iPais, animate);

    if (bar)
        bar->SetScreen(this);
    UnsetCallback("switch");
    UnsetCallback("remove");
    AddEventHandler("switch", &OnSwitchEvent, this);
    AddEventHandler("remove", &OnRemoveEvent, this);
    if (animate)
        PlayScreenIn();
}

void CQvnScrPretemporada::OnSwitchEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrPretemporada*>(screen)->OnSwitchToMap();
}

void CQvnScrPretemporada::OnRemoveEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrPretemporada*>(screen)->OnRemoveFriendly();
}

void CQvnScrPretemporada::OnMapChosenEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrPretemporada*>(screen)->OnMapTeamChosen();
}

void CQvnScrPretemporada::OnMapClosedEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrPretemporada*>(screen)->OnMapClosed();
}

void CQvnScrPretemporada::OnSwitchToMap()
{
    if (m_pMapa)
        m_pMapa->ShowControls(true);
    if (CQvEUIElement* container = RequireChild(this, nullptr, "frame_container"))
        container->AddAnimation(QvnAnim::ExitRight(container, QvnAnim::SCubicBezier()));
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->Detach();
    PreseasonMessage(kPreseasonMapMessage);
}

void CQvnScrPretemporada::OnMapTeamChosen()
{
    const int32_t slot = GetSlotIndex();
    CQvnEquipo* chosen = m_pMapa ? m_pMapa->GetEquipoElegido() : nullptr;
    if (slot >= 0 && chosen)
        m_tPlanner.m_apRivales[slot] = chosen;
    Build(false, true);
}

void CQvnScrPretemporada::OnMapClosed()
{
    if (m_pMapa)
        m_pMapa->ShowControls(false);
    Build(false, true);
}

void CQvnScrPretemporada::OnRemoveFriendly()
{
    const int32_t slot = GetSlotIndex();
    if (slot >= 0)
        m_tPlanner.m_apRivales[slot] = nullptr;
    Build(false, false);
    PreseasonMessage(kPreseasonRemovedMessage);
}

void CQvnScrPretemporada::OnScreenContinue() { Commit(); }

void CQvnScrPretemporada::FindFriendlies(CQvnEquipo* club)
{
    CQvnMain* main = g_pQvnMain;
    for (uint32_t i = 0; i < kSlots; ++i)
    {
        m_tPlanner.m_apPartidos[i] = nullptr;
        const std::vector<CQvnPartido*>* day =
            main ? main->m_tCalendario.GetMatchDay(m_tPlanner.m_atFechas[i]) : nullptr;
        if (!day)
            continue;
        for (CQvnPartido* fixture : *day)
            if (fixture && fixture->GetCompeticion() == kPreseasonKey && IsAgainst(fixture, club))
                m_tPlanner.m_apPartidos[i] = fixture;
    }
}

void CQvnScrPretemporada::Commit()
{
    CQvnMain* main = g_pQvnMain;
    CQvnEquipo* club = PreseasonClub();
    if (!main || !club)
        return;
    CQvnCalendario& calendar = main->m_tCalendario;
    const CQvEString key(kPreseasonKey);
    for (uint32_t i = 0; i < kSlots; ++i)
    {
        CQvnEquipo* rival = m_tPlanner.m_apRivales[i];
        CQvnPartido* existing = m_tPlanner.m_apPartidos[i];
        const bool home = i == kHomeSlot;
        // The home friendly is always played; an optional one when its frame is selected.
        const bool wanted =
            home || PreseasonAttr(FindChild(CQvEString::FromFormat("frame_team_%u", i).c_str()), "is_selected", 0) == 1;
        // The home slot emptied by "remove" keeps what the calendar has.
        if (home && !rival)
            continue;
        const bool kept = existing && IsAgainst(existing, rival);
        if (wanted && rival && !kept)
        {
            if (home)
                calendar.AddPartido(m_tPlanner.m_atFechas[i], club, rival, CQvnPartido::FLAG_PRETEMPORADA, key, 0);
            else
                calendar.AddPartido(m_tPlanner.m_atFechas[i], rival, club, CQvnPartido::FLAG_LIGA, key, 0);
        }
        if (existing && (!wanted || !kept))
            calendar.RemovePartido(existing);
    }
    // What the calendar holds now is what a second commit compares with.
    FindFriendlies(club);
    TracePrintf("#*[Scr_Pretemporada] amistosos de [%d] confirmados", club->m_iId);
}
