#include "screens/scr/club/QvnScrPlantilla.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnCurrentGame.h"
#include "screens/QvnPlayerStatusText.h"
#include "screens/QvnUI.h"
#include "screens/QvnUITabla.h"
#include "screens/scr/club/QvnClubScreens.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIRowFrame.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "ui/QvEUI.h"

namespace {

constexpr float kRowHeight = 37.0f;

// Line, then the long name byte by byte, then id.
bool SquadOrder(const CQvnJugador* a, const CQvnJugador* b)
{
    if (a->GetPosicion() != b->GetPosicion())
        return a->GetPosicion() < b->GetPosicion();
    const int c = std::strcmp(a->m_sNombreL.c_str(), b->m_sNombreL.c_str());
    return c != 0 ? c < 0 : a->m_uId < b->m_uId;
}

// The row's status as the Lua table {color = Color, text = string}. The
// text is copied before Lua is reached: an error there leaves nothing of ours.
void PushStatus(CLuaParams& call, const CQvEString& text, const CQvEColor& colour)
{
    lua_State* L = call.m_pL;
    if (!L)
        return;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    lua_checkstack(L, 3);
    lua_createtable(L, 0, 2);
    lua_pushstring(L, buffer);
    lua_setfield(L, -2, "text");
    CLuaParams field(L, lua_gettop(L), 1, true, 0);
    field.PushCopy(&colour, "Color");
    lua_setfield(L, -2, "color");
    ++call.m_iPushed;
}

// The fade of a row's demarcation cell over a quarter of a second.
void FadeCell(CQvEUIElement* cell, bool in)
{
    cell->StopAnimations();
    const QvnAnim::SCubicBezier ease;
    QvnAnim::CQvnAnimSequencerParallel* steps = cell->AddAnimation();
    if (in)
    {
        QvnUI::SetAlpha(cell, 0.01f);
        steps->Add(QvnAnim::FadeTextIn(cell, ease)->SetTime(0.25f));
        steps->Add(QvnAnim::FadeIn(cell, ease)->SetTime(0.25f));
    }
    else
    {
        steps->Add(QvnAnim::FadeTextOut(cell, ease)->SetTime(0.25f));
        steps->Add(QvnAnim::FadeOut(cell, ease)->SetTime(0.25f));
    }
}

// The player window changed the manager's transfers: the screen shown (whichever it is by then) shows them.
void RefreshShownScreen(CQvEUIElement*, void*)
{
    if (auto* screen = g_pQvnMain ? dynamic_cast<CQvnUIScreen*>(g_pQvnMain->GetCurrentScreen()) : nullptr)
        screen->Refresh();
}

} // namespace

// --- The squad table

CQvnUITablaDescriptorPlantilla::CQvnUITablaDescriptorPlantilla(const std::vector<CQvnJugador*>& jugadores,
                                                               bool juveniles)
    : CQvnUITablaDescriptorModularJugs(jugadores, "", true, true), m_bJuvenil(juveniles)
{
    BindRows();
}

float CQvnUITablaDescriptorPlantilla::GetHeight()
{
    if (!m_bJuvenil)
        return 812.0f;
    return static_cast<float>(GetNumFilas()) * kRowHeight + 37.0f + 5.0f;
}

void CQvnUITablaDescriptorPlantilla::SetRows(const std::vector<CQvnJugador*>& jugadores)
{
    m_arrRows.SetCount(0);
    for (CQvnJugador* j : jugadores)
        m_arrRows.Append(j);
    m_pRows = &m_arrRows;
    m_sNombre = "";
    BindRows();
}

void CQvnUITablaDescriptorPlantilla::BindRows()
{
    ClearRowObjects();
    for (uint32_t i = 0; i < m_pRows->count; ++i)
        SetRowObject(i, "Jugador", (*m_pRows)[i]);
}

void CQvnUITablaDescriptorPlantilla::Sort(const CQvEString& field, int32_t mode)
{
    CQvnUITablaDescriptorModularJugs::Sort(field, mode);
    BindRows();
}

void CQvnUITablaDescriptorPlantilla::OnRowActivate(uint32_t row)
{
    // A row the list no longer has (the list shrank under it) opens nothing.
    CQvnJugador* j = row < GetNumFilas() ? GetRowItem(row) : nullptr;
    if (!j)
        return;
    // The row's cells are read before the window opens over them.
    CQvEUIElement* frame = m_pTabla ? m_pTabla->GetRow(row) : nullptr;
    const bool onOffers =
        frame && frame->m_aChildren.count == 9 && frame->m_aChildren[7]->IsMouseOnMeIgnoringChildren();
    auto* window = new CQvnPlayerWindow(j, false, false);
    window->AddEventHandler("change_fichajes", &RefreshShownScreen, this);
    if (!onOffers)
        return;
    CQvEUIElement* offers = window->GetOffersButton();
    if (offers && offers->IsEnabledAndShown())
        offers->FireEvent(CQvEUIElement::OnLeftButtonRelease);
}

void CQvnUITablaDescriptorPlantilla::OnRowEnter(uint32_t row)
{
    if (CQvEUIElement* cell = GetDemarcacionCell(row))
        FadeCell(cell, true);
}

void CQvnUITablaDescriptorPlantilla::OnRowExit(uint32_t row)
{
    if (CQvEUIElement* cell = GetDemarcacionCell(row))
        FadeCell(cell, false);
}

CQvEString CQvnUITablaDescriptorPlantilla::GetStatus(CQvnJugador* jugador, CQvEColor& colour) const
{
    // The table knows the screen it is built for: the screen shown may still be the one being left.
    return GetPlayerStatus(jugador, !m_bJuvenil, colour);
}

void CQvnUITablaDescriptorPlantilla::PushRowArgs(CLuaParams& call, uint32_t row)
{
    CQvnUITablaDescriptorModularJugs::PushRowArgs(call, row);
    CQvnJugador* j = row < GetNumFilas() ? GetRowItem(row) : nullptr;
    if (!j)
    {
        call.PushInteger(0);
        PushStatus(call, CQvEString(), CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
        return;
    }
    call.PushInteger(j->GetNumOfertas(true, true));
    CQvEColor colour;
    const CQvEString text = GetStatus(j, colour);
    PushStatus(call, text, colour);
}

// --- The screen

CQvnScrPlantilla::CQvnScrPlantilla() : CQvnUIScreen(QvnScreenName::kPlantilla) {}

CQvnScrPlantilla::CQvnScrPlantilla(const char* name) : CQvnUIScreen(name) {}

CQvnScrPlantilla::~CQvnScrPlantilla() = default;

CQvnUITablaDescriptorPlantilla* CQvnScrPlantilla::Descriptor() const
{
    return m_pTabla ? dynamic_cast<CQvnUITablaDescriptorPlantilla*>(m_pTabla->GetDescriptor()) : nullptr;
}

void CQvnScrPlantilla::BuildLists()
{
    m_vActual.clear();
    m_vProxima.clear();
    m_vJuveniles.clear();
    CQvnEquipo* club = QvnCurrentEquipo();
    if (!club)
        return;
    m_vJuveniles.assign(club->m_arrJuveniles.begin(), club->m_arrJuveniles.end());
    for (CQvnJugador* j : club->m_arrJugadores)
    {
        if (!j)
            continue;
        if (j->m_bJuvenil)
            m_vJuveniles.push_back(j);
        const bool leaves = j->GetYearsContrato() <= 1 || j->GetEdad() >= 36 || j->GetEquipoCedente();
        if (!leaves && !IsPlayerSold(j, club))
            m_vProxima.push_back(j);
        m_vActual.push_back(j);
    }
    for (const CQvnOferta* o : club->m_arrOfertas)
        if (o && o->m_iState == CQvnOferta::STATE_ACEPTADA && !o->m_bRenovacion)
            if (CQvnJugador* incoming = QvnWorldPort().GetJugador(o->m_uJugador))
                m_vProxima.push_back(incoming);
    for (std::vector<CQvnJugador*>* list : {&m_vActual, &m_vProxima, &m_vJuveniles})
    {
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
        std::sort(list->begin(), list->end(), SquadOrder);
    }
}

const std::vector<CQvnJugador*>& CQvnScrPlantilla::GetList(int32_t option) const
{
    return option == 0 ? m_vActual : option == 1 ? m_vProxima : m_vJuveniles;
}

void CQvnScrPlantilla::Build(bool juveniles)
{
    m_pTabla = nullptr;
    m_pPlayerCard = nullptr;
    m_pFilter = nullptr;
    BuildLists();

    auto* manager = new CQvnTablaManager();
    AddElement(manager);
    auto* descriptor = new CQvnUITablaDescriptorPlantilla(juveniles ? m_vJuveniles : m_vActual, juveniles);
    m_pTabla = manager->AddTabla(descriptor, this);
    m_pTabla->AddEventHandler("change_over", &CQvnScrPlantilla::OnChangeOver, this);
    QvnUI::SetPositionWithPivot(m_pTabla, 170.0f, 168.0f, 0);

    m_pFilter = new CQvnUIBoxFilter(10.0f);
    m_pFilter->m_Name = "plantilla_filtro";
    m_pFilter->AddOption(CQvEString(Translate("SCR_PLANTILLA_ACTUAL")));
    m_pFilter->AddOption(CQvEString(Translate("SCR_PLANTILLA_PROXIMA")));
    if (juveniles)
        m_pFilter->AddOption(CQvEString(Translate("SCR_PLANTILLA_JUVENILES")));
    m_pFilter->SetSelected(juveniles ? 2 : 0);
    m_pFilter->SetCallback(CQvEUIElement::OnChangeValue, &CQvnScrPlantilla::OnFilterChanged, this);
    QvnUI::SetPositionWithPivot(m_pFilter, 1453.0f, 110.0f, 2);
    AddElement(m_pFilter);
    m_pFilter->SetVisible(!juveniles);
    m_pFilter->SetEnabled(!juveniles);

    m_pPlayerCard = new CQvnUIPlayerCard(QvnCurrentEquipo());
    m_pPlayerCard->m_Name = "plantilla_ficha";
    m_pPlayerCard->SetPlayer(nullptr);
    QvnUI::SetPositionWithPivot(m_pPlayerCard, 1494.0f, 168.0f, 0);
    AddElement(m_pPlayerCard);

    CallLua("Init");
    InitBars();
}

void CQvnScrPlantilla::Refresh()
{
    CQvnUITablaDescriptorPlantilla* descriptor = Descriptor();
    if (!descriptor)
    {
        CQvnUIScreen::Refresh();
        return;
    }
    BuildLists();
    descriptor->SetRows(GetList(m_pFilter ? m_pFilter->GetSelected() : 0));
    m_pTabla->Reinit();
}

void CQvnScrPlantilla::OnScreenExit(const tDoneFunction& done)
{
    PlayScreenOut(done);
    QvnClubScreens::DropTooltip();
}

void CQvnScrPlantilla::ShowAssistantNotice(CQvnUser* user) { QvnClubScreens::AddNotice(user, 11005); }

void CQvnScrPlantilla::RunAutomatedTask(CQvnUser* user)
{
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    auto* director =
        user ? dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(user->GetEmpleado(CQvnUser::EMPLEADO_DIRECTOR_DEPORTIVO))
             : nullptr;
    if (club && director)
        director->RenovarContratosSemana(club);
}

void CQvnScrPlantilla::OnChangeOver(CQvEUIElement* table, void* screen)
{
    auto* self = static_cast<CQvnScrPlantilla*>(screen);
    auto* tabla = dynamic_cast<CQvnUITabla*>(table);
    CQvnUITablaDescriptorPlantilla* descriptor = self->Descriptor();
    CQvnJugador* player = nullptr;
    const int32_t row = tabla ? tabla->GetHoveredIndex() : -1;
    if (descriptor && row >= 0 && static_cast<uint32_t>(row) < descriptor->GetNumFilas())
        player = descriptor->GetRowItem(static_cast<uint32_t>(row));
    if (self->m_pPlayerCard)
        self->m_pPlayerCard->SetPlayer(player);
    CQvnScriptCall call(self->PrepareLuaCall("ShowStats"));
    if (!call.State())
        return;
    LuaPushObject(call.Args(), player, "Jugador");
    call.Run();
}

void CQvnScrPlantilla::OnFilterChanged(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrPlantilla*>(screen);
    if (g_pQvEUI && self->m_pTabla)
        g_pQvEUI->RemoveElementIfPresent(self->m_pTabla, false);
    self->Refresh();
}
