#include "screens/windows/QvnPlantillaWin.h"

#include <algorithm>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kSquadStarsScale = 0.6666667f;
const CQvEColor kSquadWhite(1.0f, 1.0f, 1.0f, 1.0f);

CQvEUILabel* SquadLabel(CQvEUIElement* parent, const CQvEString& text, int32_t size, float x, float y)
{
    CQvEString upper;
    upper.AssignUpper(text);
    auto* label = new CQvEUILabel(upper.c_str());
    QvnUI::SetTextParamsTtf(label, "LatoRegular", size, kSquadWhite);
    label->m_vPos = CQvEVector2(x, y);
    label->SetEnabled(false);
    parent->AddElement(label);
    return label;
}

} // namespace

CQvnUITablaDescWinPlantilla::CQvnUITablaDescWinPlantilla(const std::vector<CQvnJugador*>& jugadores,
                                                         CQvnPlantillaWin* window)
    : CQvnUITablaDescriptorModularJugs(jugadores, "", true, true), m_pWindow(window)
{
}

void CQvnUITablaDescWinPlantilla::OnRowActivate(uint32_t row)
{
    if (m_pWindow && row < GetNumFilas())
        m_pWindow->SelectPlayer(GetRowItem(row));
}

CQvnPlantillaWin::CQvnPlantillaWin(CQvnEquipo* equipo, bool economic, bool contractsOnly)
    : CQvnUIBoxWindow(economic ? 1096.0f : 798.0f, 756.0f, CQvEString(), false), m_pEquipo(equipo)
{
    m_Name = "plantilla_win";
    Build(economic, contractsOnly);
}

CQvnPlantillaWin::~CQvnPlantillaWin() = default;

std::vector<CQvnJugador*> CQvnPlantillaWin::Listed(CQvnEquipo* equipo, bool contractsOnly)
{
    std::vector<CQvnJugador*> out;
    if (!equipo)
        return out;
    for (CQvnJugador* j : equipo->m_arrJugadores)
        if (j && !j->m_bJuvenil && (!contractsOnly || j->GetYearsContrato() > 1))
            out.push_back(j);
    std::sort(out.begin(), out.end(), &CQvnUITablaDescriptorModularJugs::SortByPosition);
    return out;
}

void CQvnPlantillaWin::Build(bool economic, bool contractsOnly)
{
    ShowCloseButton(true);
    m_pSelected = nullptr;
    if (m_pEquipo)
    {
        auto* shield = new CQvnUIShield(m_pEquipo, 1);
        shield->m_uPivot = ALIGN_CENTRE;
        shield->m_vPos = CQvEVector2(41.0f, 48.0f);
        AddElement(shield);
        SquadLabel(this, m_pEquipo->m_sNombreLargo, 19, 94.0f, 18.0f);
        const CQvEString flag =
            CQvEString::FromFormat("flags\\flag_%s", CQvnMain::GetIdentificadorPais(m_pEquipo->m_iPais).c_str());
        auto* icon = new CQvEUIIcon();
        QvnUI::SetImageAndSize(icon, "on", flag.c_str(), kSquadWhite);
        icon->m_fWidth *= 0.5f;
        icon->m_fHeight *= 0.5f;
        icon->m_vPos = CQvEVector2(96.0f, 46.0f);
        icon->SetEnabled(false);
        AddElement(icon);
        CQvEString league;
        if (g_pQvnMain)
            league = g_pQvnMain->GetNombreCompeticionObj(g_pQvnMain->GetLiga(m_pEquipo->m_iPais),
                                                         m_pEquipo->m_uDivision, m_pEquipo->m_uGroup, 0);
        const char* key = "SCR_DIRECCIONDEPORTIVA_LIGA";
        SquadLabel(this, QvEFormatChecked(key, Translate(key), {CQvnMain::GetNombrePais(m_pEquipo->m_iPais), league}),
                   17, 123.0f, 39.0f);
        auto* stars = new CQvnUIMediaJugador(kSquadStarsScale);
        stars->SetTeamValue(m_pEquipo->GetCalidadMovil(), kSquadStarsScale);
        stars->m_vPos = CQvEVector2(125.0f, 59.0f);
        AddElement(stars);
    }

    auto* manager = new CQvnTablaManager();
    AddElement(manager);
    const std::vector<CQvnJugador*> players = Listed(m_pEquipo, contractsOnly);
    CQvnUITablaDescriptor* descriptor =
        economic ? new CQvnUITablaDescWinPlantilla(players, this) : new CQvnUITablaDescWinPlantillaNoEco(players, this);
    m_pTabla = manager->AddTabla(descriptor, this);
    if (m_pTabla)
        m_pTabla->m_vPos = CQvEVector2(0.0f, 92.0f);
    // The close button over the table.
    if (CQvEUIElement* close = GetCloseButton())
    {
        RemoveElement(close);
        AddElement(close);
    }

    if (!g_pQvEUI)
        return;
    // Centred on the screen, where it grows to from the screen's middle.
    g_pQvEUI->AddElementAt(this, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
    const CQvEVector2 centre((g_tLayoutRect.m_fLeft + g_tLayoutRect.m_fRight) * 0.5f,
                             (g_tLayoutRect.m_fTop + g_tLayoutRect.m_fBottom) * 0.5f);
    auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add(QvnAnim::StandardTween(QvnAnim::UI::TranslateAndScaleAbs(this, centre, GetAbsBox().GetCenter()), 0.0f,
                                      1.0f, 0.25f));
    steps->Add(QvnAnim::ClearMatrix(this));
    AddAnimation(steps);
}

void CQvnPlantillaWin::SelectPlayer(CQvnJugador* jugador)
{
    m_pSelected = jugador;
    ExecuteCallback("select_player");
}
