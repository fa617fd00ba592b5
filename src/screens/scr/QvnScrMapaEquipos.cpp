#include "screens/scr/QvnScrMapaEquipos.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaParams.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "core/QvETextFormat.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "effects/QvEEffect.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/scr/QvnScrMercado.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "screens/windows/QvnPlantillaWin.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUIWindow.h"

namespace {

constexpr float kMapFade = 0.25f;
constexpr float kMapMarkerStep = 0.125f;
constexpr float kMapSoundPause = 0.1f;
const CQvEColor kMapWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kMapGrey(0.5f, 0.5f, 0.5f, 1.0f);

// The club's squad window (not wide), which adds itself to the interface.
CQvEUIElement* OpenPlantillaWin(CQvnEquipo* club) { return club ? new CQvnPlantillaWin(club, false, false) : nullptr; }

CQvEString MapUpper(const CQvEString& text)
{
    std::string s = text.c_str();
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return CQvEString(s.c_str());
}

// A club of the register by id; null for none (never the free agents' warning).
CQvnEquipo* MapClub(int32_t id)
{
    bool found = false;
    return g_pQvnMain && id > 0 ? g_pQvnMain->m_mapEquipos.Buscar(id, found) : nullptr;
}

CQvnUser* MapUser() { return g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr; }

CQvnEquipo* MapUserTeam()
{
    CQvnUser* user = MapUser();
    return user ? user->GetEquipo() : nullptr;
}

CQvnEquipo* ClubOf(const CQvEUIElement* element)
{
    const CQvEUIElement::SAttr* team = element ? element->GetAttr("team") : nullptr;
    return team ? MapClub(static_cast<int32_t>(team->m_iValue)) : nullptr;
}

} // namespace

const CQvnScrMapaEquipos::SPaisMapa CQvnScrMapaEquipos::kPaises[kNumPaises] = {
    // The first column of the table, then the second, the third and the fourth.
    {19, 4610, 4624}, {81, 663, 514},  {141, 626, 554}, {198, 566, 763}, {242, 620, 911}, {131, 999, 629},
    {27, 963, 906},   {33, 602, 909},  {47, 648, 880},  {43, 549, 853},  {140, 406, 751}, {86, 631, 153},
    {26, 557, 787},   {146, 589, 888}, {181, 529, 640}, {25, 519, 822},  {24, 485, 188},  {23, 597, 838},
    {22, 395, 129},   {21, 520, 824},  {20, 662, 603},  {18, 411, 807},  {9, 700, 924},   {17, 789, 1038},
    {16, 466, 777},   {15, 497, 730},  {14, 618, 792},  {12, 364, 724},  {11, 441, 570},  {10, 614, 927},
    {8, 373, 675},    {6, 716, 186},   {7, 643, 697},   {145, 709, 785}, {4, 411, 635},   {139, 626, 595},
    {117, 85, 382},   {13, 226, 544},  {112, 174, 548}, {3, 209, 619},   {1, 420, 817},   {2, 255, 730},
    {5, 186, 922},    {0, 190, 887},
};

CQvnScrMapaEquipos::CQvnScrMapaEquipos() : CQvnUIScreen(QvnScreenName::kMapaEquipos) {}

CQvnScrMapaEquipos::~CQvnScrMapaEquipos() = default;

int32_t CQvnScrMapaEquipos::GetCompeticionIndex(const CQvnEquipo* club)
{
    if (!club)
        return 0;
    return club->m_uDivision < 2 ? club->m_uDivision : 2 + club->m_uGroup;
}

int32_t CQvnScrMapaEquipos::GetIndicePais(int32_t pais)
{
    for (uint32_t i = 0; i < kNumPaises; ++i)
        if (kPaises[i].id == pais)
            return static_cast<int32_t>(i);
    return -1;
}

CQvnEquipo* CQvnScrMapaEquipos::GetEquipoElegido() const { return MapClub(m_iEquipoElegido); }

void CQvnScrMapaEquipos::LateFrameMove(float dt)
{
    CQvnUIScreen::LateFrameMove(dt);
    if (m_fPausaSonido > 0.0f)
        m_fPausaSonido -= dt;
}

bool CQvnScrMapaEquipos::OnInput(const SQvEUIInput& input)
{
    if (!g_pQvnMain || g_pQvnMain->GetCurrentScreen() != static_cast<IQvnScreen*>(this))
        return false;
    return CQvnUIScreen::OnInput(input);
}

void CQvnScrMapaEquipos::Init()
{
    m_setExcluidos.clear();
    BuildMapa();
    InitBars();
}

void CQvnScrMapaEquipos::OnScreenEnter()
{
    if (!m_pMapa)
        return;
    m_pMapa->AddAnimation()->Add(QvnAnim::StandardTween(QvnAnim::UI::Alpha(m_pMapa), 0.0f, 1.0f, kMapFade));
}

void CQvnScrMapaEquipos::OnScreenExit(const tDoneFunction& done)
{
    if (!m_pMapa)
    {
        CompleteExit(done);
        return;
    }
    m_pMapa->Animate(QvnAnim::FadeOut(m_pMapa, QvnAnim::SCubicBezier())->SetTime(kMapFade),
                     [this, done] { CompleteExit(done); });
}

void CQvnScrMapaEquipos::ExcludeCurrentTeam()
{
    if (CQvnEquipo* team = MapUserTeam())
        m_setExcluidos.insert(team);
}

CQvEUIElement* CQvnScrMapaEquipos::FindBrowser(const char* name) { return FindChild(name); }

void CQvnScrMapaEquipos::CreateMarkers()
{
    m_arrMarcadoresPais.Free();
    for (uint32_t i = 0; i < kNumPaises; ++i)
    {
        const CQvEString code = CQvnMain::GetIdentificadorPais(kPaises[i].id);
        std::string lower = code.c_str();
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto* marker = new CQvEUIIcon(kPaises[i].x, kPaises[i].y, 0.0f, 0.0f, "");
        marker->m_Name = CQvEString::FromFormat("pais_%d", kPaises[i].id);
        QvnUI::SetImageAndSize(marker, "on", CQvEString::FromFormat("mapa\\country_%s", lower.c_str()).c_str(),
                               kMapWhite);
        marker->m_vPos = CQvEVector2(kPaises[i].x, kPaises[i].y);
        marker->SetEnabled(false);
        QvnUI::SetAlpha(marker, 0.0f);
        AddElement(marker);
        m_arrMarcadoresPais.Append(marker);
    }
}

void CQvnScrMapaEquipos::FillDropdown(int32_t localPosition)
{
    m_pListaPaises = dynamic_cast<CQvnUIDropdown*>(FindBrowser("dropdown_countries"));
    if (!m_pListaPaises)
        return;
    m_pListaPaises->Clear();
    for (int32_t pais : m_arrPaisesListados)
        m_pListaPaises->AddOption(CQvnMain::GetNombrePais(pais));
    m_pListaPaises->SetSelected(std::max(localPosition, 0), false);
    m_pListaPaises->SetCallbackSlot(OnChangeValue, &OnCountryEvent, this);
}

void CQvnScrMapaEquipos::BuildMapa()
{
    m_uAnimMarcador = 0;
    m_tPlantillaWin = CQvEUIElementRef();
    m_fPausaSonido = 0.0f;
    m_setAtenuados.clear();
    ExcludeCurrentTeam();

    m_pMapa = new CQvEUIIcon(26.0f, 118.0f, 0.0f, 0.0f, "");
    m_pMapa->m_Name = "mapa";
    QvnUI::SetImageAndSize(m_pMapa, "on", "mapa\\mapa", kMapWhite);
    m_pMapa->m_vPos = CQvEVector2(26.0f, 118.0f);
    m_pMapa->SetEnabled(false);
    AddElement(m_pMapa);

    m_mapIndicePais.clear();
    for (uint32_t i = 0; i < kNumPaises; ++i)
        m_mapIndicePais[kPaises[i].id] = static_cast<int32_t>(i);
    m_arrPaisesListados.Free();
    m_arrPaisesResaltados.Free();
    m_vCompeticiones.clear();
    m_mapEquiposCompeticion.clear();

    if (g_pQvnMain)
    {
        for (const auto& [id, club] : g_pQvnMain->m_mapEquipos)
        {
            if (!club || m_setExcluidos.count(club) || club->m_uDivision >= 3)
                continue;
            const int32_t pais = club->m_iPais;
            const int32_t k = GetCompeticionIndex(club);
            m_mapEquiposCompeticion[{pais, k}].push_back(club);
            if (!m_mapIndicePais.count(pais))
                continue;
            if (std::find(m_arrPaisesListados.begin(), m_arrPaisesListados.end(), pais) == m_arrPaisesListados.end())
                m_arrPaisesListados.Append(pais);
            // The three leagues of one division below the second show no group buttons.
            if ((pais == 2 || pais == 3 || pais == 4) && k > 1)
                continue;
            const std::pair<int32_t, int32_t> pair(pais, k);
            if (std::find(m_vCompeticiones.begin(), m_vCompeticiones.end(), pair) == m_vCompeticiones.end())
                m_vCompeticiones.push_back(pair);
        }
    }
    const int32_t local = g_pQvnMain ? g_pQvnMain->m_iPaisLocal : 0;
    std::sort(m_arrPaisesListados.begin(), m_arrPaisesListados.end(), [local](int32_t a, int32_t b) {
        if ((a == local) != (b == local))
            return a == local;
        return a < b;
    });
    int32_t localPosition = -1;
    for (uint32_t i = 0; i < m_arrPaisesListados.count; ++i)
        if (m_arrPaisesListados[i] == local)
            localPosition = static_cast<int32_t>(i);

    CreateMarkers();
    m_uNumBaseChildren = m_aChildren.count;

    CLuaCall call = LuaGetGlobal("UI");
    if (call.m_pL)
    {
        lua_State* L = call.m_pL;
        const int top = call.m_iTop - 1;
        if (lua_istable(L, -1))
        {
            lua_getfield(L, -1, "Screens");
            if (lua_istable(L, -1))
            {
                lua_getfield(L, -1, QvnScreenName::kPretemporada);
                if (lua_istable(L, -1))
                {
                    lua_getfield(L, -1, "InitSelectorEquipos");
                    if (lua_isfunction(L, -1))
                    {
                        CLuaParams builder(L, lua_gettop(L), 1, true, 1);
                        QvnPushTablaElement(builder, this, "UIElement");
                        builder.Call();
                    }
                }
            }
        }
        lua_settop(L, top);
    }

    FillDropdown(localPosition);
    if (CQvEUIElement* close = FindBrowser("close"))
        close->SetCallbackSlot(OnLeftButtonRelease, &OnCloseEvent, this);
    CQvnEquipo* team = MapUserTeam();
    ShowPais(local, team ? GetCompeticionIndex(team) : 0);

    m_pMarcador = nullptr;
    if (CQvEUIElement* first = FindBrowser("team_shield_0"); first && first->m_pParent)
    {
        m_pMarcador = new CQvEUIIcon;
        m_pMarcador->m_Name = "marcador_equipo";
        QvnUI::SetImageAndSize(m_pMarcador, "on", "mercado\\selector_equipo_externo", kMapWhite);
        QvnUI::SetAlpha(m_pMarcador, 0.0f);
        m_pMarcador->SetEnabled(false);
        first->m_pParent->AddElementAsFirst(m_pMarcador);
    }
}

void CQvnScrMapaEquipos::ShowControls(bool show)
{
    for (uint32_t i = m_uNumBaseChildren; i < m_aChildren.count; ++i)
    {
        m_aChildren[i]->SetVisible(show);
        m_aChildren[i]->SetEnabled(show);
    }
}

void CQvnScrMapaEquipos::ShowPais(int32_t pais, int32_t competicion)
{
    StopAnimations();
    m_iPaisMostrado = pais;
    if (CQvEUIElement* label = FindBrowser("label_country"))
        label->SetCaption(CQvnMain::GetNombrePais(pais));
    for (uint32_t i = 0; i < kNumCompeticiones; ++i)
    {
        CQvEUIElement* button = FindBrowser(CQvEString::FromFormat("comp_%u", i).c_str());
        if (!button)
            continue;
        const std::pair<int32_t, int32_t> pair(pais, static_cast<int32_t>(i));
        const bool shown = std::find(m_vCompeticiones.begin(), m_vCompeticiones.end(), pair) != m_vCompeticiones.end();
        button->SetVisible(shown);
        button->SetEnabled(shown);
        if (auto* box = dynamic_cast<CQvnUIBoxButton*>(button))
            box->SetSelected(static_cast<int32_t>(i) == competicion);
        button->SetCaption(Translate(CQvEString::FromFormat("SCR_MAPA_EQUIPOS_GRUPO_%u", i).c_str()));
        button->SetAttrNumber("index", i);
        button->SetCallbackSlot(OnLeftButtonRelease, &OnCompetitionEvent, this);
    }
    for (uint32_t i = 0; i < kNumEscudos; ++i)
    {
        if (CQvEUIElement* shield = FindBrowser(CQvEString::FromFormat("team_shield_%u", i).c_str()))
        {
            shield->SetVisible(false);
            shield->SetEnabled(false);
        }
        if (CQvEUIElement* name = FindBrowser(CQvEString::FromFormat("team_name_%u", i).c_str()))
            name->SetCaption("");
    }
    const auto found = m_mapEquiposCompeticion.find({pais, competicion});
    if (found == m_mapEquiposCompeticion.end())
        return;
    const std::vector<CQvnEquipo*>& clubs = found->second;
    for (uint32_t n = 0; n < clubs.size() && n < kNumEscudos; ++n)
    {
        CQvnEquipo* club = clubs[n];
        const bool dimmed = m_setAtenuados.count(club) > 0;
        if (CQvEUIElement* holder = FindBrowser(CQvEString::FromFormat("team_shield_%u", n).c_str()))
        {
            holder->SetVisible(true);
            holder->SetEnabled(!dimmed);
            holder->SetAttrNumber("team", club->m_iId);
            holder->SetCallbackSlot(OnEnterMouse, &OnShieldEnterEvent, this);
            holder->SetCallbackSlot(OnExitMouse, &OnShieldExitEvent, this);
            holder->SetCallbackSlot(OnLeftButtonRelease, &OnShieldClickEvent, this);
            holder->m_pfnToolTip = &BuildQualityTip;
            holder->m_pToolTipData = this;
            auto* shield = dynamic_cast<CQvnUIShield*>(holder);
            if (!shield)
            {
                // A holder of the Lua half gets its shield inside, centred; the holder takes the pointer.
                shield = dynamic_cast<CQvnUIShield*>(holder->FindChild("escudo"));
                if (!shield)
                {
                    shield = new CQvnUIShield(club, 1);
                    shield->m_Name = "escudo";
                    shield->m_uPivot = shield->m_uParentPivot = ALIGN_CENTRE;
                    holder->AddElement(shield);
                }
                shield->SetEnabled(false);
            }
            shield->Set(club, 1);
            QvnUI::SetAlphaRecursive(holder, dimmed ? 0.3f : 1.0f, true);
        }
        if (CQvEUIElement* name = FindBrowser(CQvEString::FromFormat("team_name_%u", n).c_str()))
        {
            name->SetCaption(MapUpper(club->m_sNombreLargo));
            QvnUI::SetTextColor(name, dimmed ? kMapGrey : kMapWhite);
        }
    }
}

void CQvnScrMapaEquipos::HighlightPais(int32_t pais, bool pulse)
{
    const int32_t index = GetIndicePais(pais);
    if (index < 0 || static_cast<uint32_t>(index) >= m_arrMarcadoresPais.count)
        return;
    if (std::find(m_arrPaisesResaltados.begin(), m_arrPaisesResaltados.end(), pais) == m_arrPaisesResaltados.end())
        m_arrPaisesResaltados.Append(pais);
    CQvEUIIcon* marker = m_arrMarcadoresPais[static_cast<uint32_t>(index)];
    if (!pulse)
    {
        QvnUI::SetAlpha(marker, 1.0f);
        return;
    }
    const float w = marker->m_fWidth;
    const float h = marker->m_fHeight;
    QvnAnim::CQvnAnimSequencerParallel* steps = marker->AddAnimation();
    for (int axis = 0; axis < 2; ++axis)
    {
        auto* grow = QvnAnim::CQvnAnimSequencerSequencial::Create();
        const float size = axis == 0 ? w : h;
        if (axis == 0)
        {
            grow->Add(QvnAnim::StandardTween(QvnAnim::UI::Width(marker, true), size, size * 1.2f, kMapMarkerStep));
            grow->Add(QvnAnim::StandardTween(QvnAnim::UI::Width(marker, true), size * 1.2f, size, kMapMarkerStep));
        }
        else
        {
            grow->Add(QvnAnim::StandardTween(QvnAnim::UI::Height(marker, true), size, size * 1.2f, kMapMarkerStep));
            grow->Add(QvnAnim::StandardTween(QvnAnim::UI::Height(marker, true), size * 1.2f, size, kMapMarkerStep));
        }
        steps->Add(grow);
    }
    steps->Add(QvnAnim::FadeIn(marker, QvnAnim::SCubicBezier())->SetTime(2.0f * kMapMarkerStep));
}

void CQvnScrMapaEquipos::UnhighlightPais(int32_t pais)
{
    const auto it = std::find(m_arrPaisesResaltados.begin(), m_arrPaisesResaltados.end(), pais);
    if (it != m_arrPaisesResaltados.end())
        m_arrPaisesResaltados.RemoveAt(static_cast<uint32_t>(it - m_arrPaisesResaltados.begin()), false);
    const int32_t index = GetIndicePais(pais);
    if (index < 0 || static_cast<uint32_t>(index) >= m_arrMarcadoresPais.count)
        return;
    CQvEUIIcon* marker = m_arrMarcadoresPais[static_cast<uint32_t>(index)];
    marker->StopAnimations();
    marker->AddAnimation()->Add(QvnAnim::FadeOut(marker, QvnAnim::SCubicBezier())->SetTime(kMapFade));
}

// --- handlers --------------------------------------------------------------------------------

void CQvnScrMapaEquipos::OnCountryEvent(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrMapaEquipos*>(screen);
    if (!self->m_pListaPaises)
        return;
    const int32_t at = self->m_pListaPaises->GetSelected();
    if (at < 0 || static_cast<uint32_t>(at) >= self->m_arrPaisesListados.count)
        return;
    const TQvEDArray<int32_t> lit = self->m_arrPaisesResaltados;
    for (int32_t pais : lit)
        self->UnhighlightPais(pais);
    self->ShowPais(self->m_arrPaisesListados[static_cast<uint32_t>(at)], 0);
}

void CQvnScrMapaEquipos::OnCompetitionEvent(CQvEUIElement* sender, void* screen)
{
    auto* self = static_cast<CQvnScrMapaEquipos*>(screen);
    const CQvEUIElement::SAttr* index = sender ? sender->GetAttr("index") : nullptr;
    if (!index)
        return;
    const TQvEDArray<int32_t> lit = self->m_arrPaisesResaltados;
    for (int32_t pais : lit)
        self->UnhighlightPais(pais);
    self->ShowPais(self->m_iPaisMostrado, static_cast<int32_t>(index->m_iValue));
}

void CQvnScrMapaEquipos::OnShieldEnterEvent(CQvEUIElement* sender, void* screen)
{
    static_cast<CQvnScrMapaEquipos*>(screen)->OnShieldEnter(sender);
}

void CQvnScrMapaEquipos::OnShieldExitEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrMapaEquipos*>(screen)->OnShieldExit();
}

void CQvnScrMapaEquipos::OnShieldClickEvent(CQvEUIElement* sender, void* screen)
{
    static_cast<CQvnScrMapaEquipos*>(screen)->OnShieldClick(sender);
}

void CQvnScrMapaEquipos::OnCloseEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrMapaEquipos*>(screen)->OnClose();
}

void CQvnScrMapaEquipos::OnShieldEnter(CQvEUIElement* shield)
{
    CQvEUIIcon* marker = m_pMarcador;
    if (!marker || !shield || !marker->m_pParent)
        return;
    QvnUI::SetImage(marker, "on", "mercado\\equipo-rival-seleccionado", kMapWhite);
    marker->StopAnimations();
    const CQvEVector2 target =
        shield->GetAbsPosition(ALIGN_CENTRE) + CQvEVector2(0.0f, 20.0f) - marker->m_pParent->GetAbsPosition(0);
    QvnAnim::CQvnAnimSequencerSequencial* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    auto* place = QvnAnim::CQvnAnimSequencerParallel::Create();
    if (QvnUI::GetAlpha(marker) <= 0.1f)
    {
        QvnUI::SetPositionWithPivot(marker, target, ALIGN_CENTRE);
        const float w = marker->m_fWidth;
        const float h = marker->m_fHeight;
        place->Add(QvnAnim::StandardTween(QvnAnim::UI::Height(marker, true), 1.5f * h, h, kMapMarkerStep));
        place->Add(QvnAnim::StandardTween(QvnAnim::UI::Width(marker, true), 1.5f * w, w, kMapMarkerStep));
    }
    else
    {
        const CQvEVector2 from = marker->m_vPos + CQvEVector2(marker->m_fWidth * 0.5f, marker->m_fHeight * 0.5f);
        place->Add(QvnAnim::MakeTween<CQvEVector2>(QvnAnim::UI::QvnPos(marker, ALIGN_CENTRE), from, target,
                                                   QvnAnim::SCubicBezier())
                       ->SetTime(kMapMarkerStep));
    }
    steps->Add(place);
    steps->Add(QvnAnim::FadeIn(marker, QvnAnim::SCubicBezier())->SetTime(kMapMarkerStep));
    m_uAnimMarcador = marker->AddAnimation(steps);
    if (m_fPausaSonido <= 0.0f)
    {
        PlaySound("over");
        m_fPausaSonido = kMapSoundPause;
    }
}

void CQvnScrMapaEquipos::OnShieldExit()
{
    CQvEUIIcon* marker = m_pMarcador;
    if (!marker)
        return;
    marker->StopAnimations();
    QvnAnim::CQvnAnimSequencerSequencial* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add(QvnAnim::MakeWait(0.5f));
    steps->Add(QvnAnim::FadeOut(marker, QvnAnim::SCubicBezier())->SetTime(kMapFade));
    m_uAnimMarcador = marker->AddAnimation(steps);
}

void CQvnScrMapaEquipos::OnShieldClick(CQvEUIElement* shield)
{
    CQvnEquipo* club = ClubOf(shield);
    if (!club)
        return;
    m_iEquipoElegido = club->m_iId;
    // An embedding screen hears of the choice; the map on its own opens the club's squad.
    if (m_bEventsEnabled && m_aCallbacks[OnChangeValue].function)
    {
        ExecuteCallbackSlot(OnChangeValue);
        return;
    }
    OnEquipoSeleccionado(club);
}

void CQvnScrMapaEquipos::OnClose()
{
    if (m_bEventsEnabled && m_aCallbacks[OnCancelKeyRelease].function)
    {
        ExecuteCallbackSlot(OnCancelKeyRelease);
        return;
    }
    if (g_pQvnMain && g_pQvnMain->HayScreensApiladas())
        g_pQvnMain->PopScreen();
}

void CQvnScrMapaEquipos::OnEquipoSeleccionado(CQvnEquipo* club)
{
    CQvEUIElement* window = OpenPlantillaWin(club);
    m_tPlantillaWin = CQvEUIElementRef(window);
    if (window)
        window->AddEventHandler("select_player", &OnSelectPlayerEvent, this);
}

void CQvnScrMapaEquipos::OnSelectPlayerEvent(CQvEUIElement* sender, void* screen)
{
    auto* self = static_cast<CQvnScrMapaEquipos*>(screen);
    auto* window = dynamic_cast<CQvnPlantillaWin*>(self->m_tPlantillaWin.Get());
    CQvnJugador* jugador = window ? window->GetSelectedPlayer() : nullptr;
    // The analysis button of a row carries "analisis"; the row itself asks for the player's window.
    self->OnPlayerPicked(jugador, sender && sender->HasAttr("analisis"));
}

CQvEUIElement* CQvnScrMapaEquipos::BuildQualityTip(CQvEUIElement* sender, void*)
{
    CQvnEquipo* club = ClubOf(sender);
    if (!club)
        return nullptr;
    auto* frame = new CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, "");
    frame->m_Name = "calidad_equipo";
    CLuaCall call = LuaGetGlobal("AddTeamQuality");
    if (call.m_pL)
    {
        const int top = call.m_iTop - 1;
        if (lua_isfunction(call.m_pL, -1))
        {
            QvnPushTablaElement(call, frame, "UIElement");
            LuaPushObject(call, club, "Equipo");
            call.PushInteger(0);
            call.PushInteger(40);
            call.Call();
        }
        lua_settop(call.m_pL, top);
    }
    CQvEBox2 box(0.0f, 0.0f, 0.0f, 0.0f);
    bool any = false;
    for (CQvEUIElement* child : frame->m_aChildren)
    {
        if (!child->m_bVisible)
            continue;
        const CQvEBox2 b(child->m_vPos.x, child->m_vPos.y, child->m_vPos.x + child->m_fWidth,
                         child->m_vPos.y + child->m_fHeight);
        if (!any)
            box = b;
        box.min.x = std::min(box.min.x, b.min.x);
        box.min.y = std::min(box.min.y, b.min.y);
        box.max.x = std::max(box.max.x, b.max.x);
        box.max.y = std::max(box.max.y, b.max.y);
        any = true;
    }
    frame->m_fWidth = box.max.x;
    frame->m_fHeight = box.max.y;
    return frame;
}

// --- players and analyses ----------------------------------------------------------------------

void CQvnScrMapaEquipos::OnPlayerPicked(CQvnJugador* jugador, bool analisis)
{
    PlaySound("click");
    if (!jugador)
        return;
    if (!analisis)
    {
        if (CQvEUIElement* window = QvnOpenPlayerWindow(jugador, false, true))
            window->AddEventHandler("change_fichajes", &OnTransferEvent, this);
        return;
    }
    CQvnUser* user = MapUser();
    CQvnEquipo* team = MapUserTeam();
    if (!user || !team)
        return;
    if (CQvnOferta* offer = team->GetOfertaJugador(jugador, true))
    {
        const char* key =
            offer->m_bAnalisis ? "SCR_MAPA_EQUIPOS_REPEAT_ANALISIS" : "SCR_MAPA_EQUIPOS_REPEAT_ANALISIS_OF";
        new CQvnUIDialog(CQvEString(), CQvEString(Translate(key)), 0, 520.0f, 240.0f);
        return;
    }
    m_uJugadorAnalisis = jugador->m_uId;
    const CQvEString title =
        QvEFormatChecked("SCR_MAPA_EQUIPOS_CONFIRM_ANALISIS_TITLE",
                         Translate("SCR_MAPA_EQUIPOS_CONFIRM_ANALISIS_TITLE"), {jugador->m_sNombreL.c_str()});
    const CQvEString text =
        QvEFormatChecked("SCR_MAPA_EQUIPOS_CONFIRM_ANALISIS", Translate("SCR_MAPA_EQUIPOS_CONFIRM_ANALISIS"),
                         {CQvnOferta::GetSemanasAnalisis(user, jugador)});
    auto* confirm = new CQvnUIDialog(title, text, 1, 520.0f, 240.0f);
    confirm->m_Name = "confirmar_analisis";
    confirm->AddEventHandler("ok", &OnAnalisisOkEvent, this);
}

void CQvnScrMapaEquipos::OnAnalisisOkEvent(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrMapaEquipos*>(screen);
    CQvnJugador* jugador =
        g_pQvnMain ? g_pQvnMain->GetJugador(static_cast<int32_t>(self->m_uJugadorAnalisis)) : nullptr;
    self->OnAnalisisConfirmed(jugador);
}

void CQvnScrMapaEquipos::OnAnalisisConfirmed(CQvnJugador* jugador)
{
    CQvnEquipo* team = MapUserTeam();
    if (!jugador || !team)
        return;
    // A second confirmation of one request asks for nothing more.
    if (team->GetOfertaJugador(jugador, true))
        return;
    if (CQvEUIElement* window = m_tPlantillaWin.Get())
    {
        if (auto* w = dynamic_cast<CQvEUIWindow*>(window))
            w->Close(true);
        m_tPlantillaWin = CQvEUIElementRef();
    }
    CQvnOferta::PedirAnalisis(team, jugador);
    TracePrintf("#*[Scr_MapaEquipos] análisis pedido de [%u] %s", jugador->m_uId, jugador->m_sNombreL.c_str());
    if (g_pQvnMain && g_pQvnMain->HayScreensApiladas())
        g_pQvnMain->PopScreen();
}

void CQvnScrMapaEquipos::OnTransferEvent(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrMapaEquipos*>(screen);
    if (CQvEUIElement* window = self->m_tPlantillaWin.Get())
    {
        if (auto* w = dynamic_cast<CQvEUIWindow*>(window))
            w->Close(true);
        self->m_tPlantillaWin = CQvEUIElementRef();
    }
    if (g_pQvnMain && g_pQvnMain->HayScreensApiladas())
        g_pQvnMain->PopScreen();
}
