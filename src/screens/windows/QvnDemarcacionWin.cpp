#include "screens/windows/QvnDemarcacionWin.h"

#include <algorithm>
#include <utility>

#include "Lua/Lua/LuaParams.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvETranslate.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"
#include "ui/QvnAnimProperty.h"
#include "ui/controls/QvEUILabel.h"

CQvnUITablaDescWinDemarcacion::CQvnUITablaDescWinDemarcacion(const std::vector<CQvnJugador*>& jugadores,
                                                             int32_t demarcacion, CQvnDemarcacionWin* window)
    : CQvnUITablaDescriptorModularJugs(jugadores, "", false, false), m_iDemarcacion(demarcacion), m_pWindow(window)
{
}

void CQvnUITablaDescWinDemarcacion::OnRowActivate(uint32_t row)
{
    if (m_pWindow && row < GetNumFilas())
        m_pWindow->SetSelectedPlayer(GetRowItem(row));
}

void CQvnUITablaDescWinDemarcacion::PushRowArgs(CLuaParams& call, uint32_t row)
{
    CQvnUITablaDescriptorModularJugs::PushRowArgs(call, row);
    call.PushInteger(m_iDemarcacion);
    // The header of an empty list has no listed player: no starter.
    CQvnJugador* j = row < GetNumFilas() ? GetRowItem(row) : nullptr;
    const int32_t index = j ? j->GetTitularidad() : -1;
    call.PushBool(index >= 0 && index < 11);
}

std::vector<CQvnJugador*> CQvnDemarcacionWin::Candidates(CQvnEquipo* equipo, int32_t demarcacion, bool includeAll)
{
    std::vector<std::pair<float, CQvnJugador*>> rated;
    if (equipo)
        for (CQvnJugador* j : equipo->m_arrJugadores)
        {
            if (!j)
                continue;
            const int32_t index = j->GetTitularidad();
            if (!includeAll && (index < 0 || index > 17))
                continue;
            CQvnEquipo* own = j->GetEquipo();
            rated.emplace_back(own ? own->GetRendimientoJugadorEnDemarcacion(j, demarcacion, true, true) : 0.0f, j);
        }
    std::stable_sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<CQvnJugador*> out;
    for (const auto& [value, j] : rated)
        out.push_back(j);
    return out;
}

CQvnDemarcacionWin::CQvnDemarcacionWin(CQvnEquipo* equipo, int32_t demarcacion, bool includeAll)
    : CQvnUIBoxWindow(480.0f, 255.0f, CQvEString()), m_pEquipo(equipo), m_iDemarcacion(demarcacion),
      m_bIncludeAll(includeAll)
{
    m_Name = "demarcacion_win";
    ShowCloseButton(true);
    m_pManager = new CQvnTablaManager();
    AddElement(m_pManager);
    auto* descriptor =
        new CQvnUITablaDescWinDemarcacion(Candidates(equipo, demarcacion, includeAll), demarcacion, this);
    m_pTabla = m_pManager->AddTabla(descriptor, this);
    m_pTabla->m_vPos = CQvEVector2(0.0f, 15.0f);
    if (CQvEUIElement* close = GetCloseButton())
    {
        RemoveElement(close);
        AddElement(close);
    }
    auto* label = new CQvEUILabel(Translate("SCR_ALINEACION_BEST_DEMARCACION"));
    QvnUI::SetTextParamsTtf(label, "LatoLight", 17, CQvEColor(0.866667f, 0.866667f, 0.866667f, 1.0f));
    label->m_vPos = CQvEVector2(25.0f, 14.0f);
    label->SetEnabled(false);
    AddElement(label);
    if (g_pQvEUI)
        g_pQvEUI->AddElement(this);
    // The window grows from the mouse into the middle of the screen.
    const CQvEVector2 from = g_pQvEUI ? g_pQvEUI->m_vMouse : CQvEVector2(960.0f, 540.0f);
    // The widgets' standard easing.
    const QvnAnim::SCubicBezier curve;
    auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::TranslateAndScaleAbs(this, from, CQvEVector2(960.0f, 540.0f)),
                                         0.0f, 1.0f, curve)
                   ->SetTime(0.25f));
    steps->Add(QvnAnim::ClearMatrix(this));
    AddAnimation(steps);
}

void CQvnDemarcacionWin::SetSelectedPlayer(CQvnJugador* jugador)
{
    m_pSelectedPlayer = jugador;
    FireEvent(OnChangeValue);
}
