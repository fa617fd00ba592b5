#include "screens/scr/QvnScrOfertasManager.h"

#include <cmath>

#include "Lua/Lua/LuaParams.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/staff/QvnEmpleado.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECrc32.h"
#include "core/QvETextFormat.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnUI.h"
#include "screens/QvnUITabla.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr const char* kOfferClub = "Equipo";
constexpr const char* kOfferChosen = "EquipoElegido";
constexpr uint32_t kOfferPrizeMessage = 1048;
constexpr float kOfferSlide = 0.25f;
const CQvEColor kOfferText(0.8666667f, 0.8666667f, 0.8666667f, 1.0f);

// The club's shield in the row's holder: the fill's own shield, or one put into it.
void ShowOfferShield(CQvEUIElement* row, CQvnEquipo* club)
{
    CQvEUIElement* holder = row && club ? row->FindChild("escudo") : nullptr;
    if (!holder)
        return;
    auto* shield = dynamic_cast<CQvnUIShield*>(holder);
    if (!shield)
    {
        shield = new CQvnUIShield(club, 1);
        shield->m_uPivot = shield->m_uParentPivot = CQvEUIElement::ALIGN_CENTRE;
        shield->SetEnabled(false);
        holder->AddElement(shield);
    }
    shield->Set(club, 1);
}

// A panel of the screen: the dark box with its thin border.
CQvEUIElement* OfferPanel(float x, float y, float width, float height, const char* name)
{
    auto* panel = new CQvEUIElement(x, y, width, height, "");
    panel->m_Name = name;
    CQvEUIImage& on = panel->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.73333335f);
    on.m_tColorBorder = CQvEColor(0.10980393f, 0.10980393f, 0.10980393f, 1.0f);
    on.m_iBorderWidth = 1;
    panel->SetEnabled(false);
    return panel;
}

CQvEUILabel* OfferLabel(CQvEUIElement* panel, const char* key, const char* font, int32_t size, const char* name)
{
    auto* label = new CQvEUILabel(Translate(key));
    label->m_Name = name;
    QvnUI::SetTextParamsTtf(label, font, size, kOfferText);
    label->ResizeToCaption();
    label->SetEnabled(false);
    panel->AddElement(label);
    return label;
}

// One club from a category: the foreign list when the draw says so and it has clubs, else the home list.
void DrawFrom(CQvnScrOfertasManager::SCandidates& lists, uint32_t category, uint32_t foreignOdds,
              const CQvnScrOfertasManager::tDraw& draw, TQvEDArray<CQvnEquipo*>& offered)
{
    TQvEDArray<CQvnEquipo*>& foreign = lists.foreign[category];
    const bool abroad = draw() % 11u >= foreignOdds && foreign.count > 0;
    TQvEDArray<CQvnEquipo*>& list = abroad ? foreign : lists.home[category];
    const uint32_t pick = draw();
    if (list.count == 0)
        return;
    const uint32_t at = pick % list.count;
    offered.Append(list[at]);
    list.RemoveAt(at, false);
}

} // namespace

CQvnScrOfertasManager::SCandidates::~SCandidates()
{
    for (uint32_t c = 0; c < NUM_CATEGORIES; ++c)
    {
        home[c].Free();
        foreign[c].Free();
    }
}

// --- the lists -----------------------------------------------------------------------------

CQvnUISelOfertaDescriptor::CQvnUISelOfertaDescriptor(int32_t mode, const TQvEDArray<CQvnEquipo*>& list,
                                                     CQvnScrOfertasManager* screen)
    : m_arrEquipos(list), m_pScreen(screen), m_iMode(mode)
{
    for (uint32_t i = 0; i < m_arrEquipos.count; ++i)
        SetRowObject(i, kOfferClub, m_arrEquipos[i]);
}

CQvnUISelOfertaDescriptor::~CQvnUISelOfertaDescriptor() { m_arrEquipos.Free(); }

bool CQvnUISelOfertaDescriptor::CanDragRow(uint32_t row)
{
    CQvnEquipo* club = RowClub(row);
    return club && (!m_pScreen || club != m_pScreen->m_pEquipoElegido);
}

bool CQvnUISelOfertaDescriptor::CanDropOnRow(uint32_t row, const SRowObject* entry)
{
    return entry && entry->m_sTypeName == kOfferChosen && RowClub(row);
}

bool CQvnUISelOfertaDescriptor::DropOnRow(uint32_t row, const SRowObject* entry)
{
    CQvnEquipo* club = RowClub(row);
    if (!club || !m_pScreen || !CanDropOnRow(row, entry))
        return false;
    m_pScreen->m_pEquipoElegido = club;
    if (m_pTabla)
        m_pTabla->ExecuteCallback("Swap_equipos");
    return true;
}

void CQvnUISelOfertaDescriptor::OnRowFilled(uint32_t row, CQvEUIElement* element, bool)
{
    ShowOfferShield(element, RowClub(row));
}

void CQvnUISelOfertaDescriptor::PushRowArgs(CLuaParams& call, uint32_t row)
{
    LuaPushObject(call, RowClub(row), kOfferClub);
    call.PushBool(CanDragRow(row));
}

// --- the slot --------------------------------------------------------------------------------

CQvnUISlotOfertaDescriptor::CQvnUISlotOfertaDescriptor(CQvnScrOfertasManager* screen) : m_pScreen(screen)
{
    m_pEquipo = screen ? screen->m_pEquipoElegido : nullptr;
    m_bEmpty = m_pEquipo == nullptr;
}

void CQvnUISlotOfertaDescriptor::FillRow(uint32_t row, CQvEUIElement* element, bool isBackground)
{
    m_pEquipo = m_pScreen ? m_pScreen->m_pEquipoElegido : nullptr;
    CQvnUITablaDescriptor::FillRow(row, element, isBackground);
}

void CQvnUISlotOfertaDescriptor::OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame)
{
    if (m_bEmpty || !isRowFrame)
        return;
    SetRowObject(row, kOfferChosen, m_pEquipo);
    ShowOfferShield(element, m_pEquipo);
}

void CQvnUISlotOfertaDescriptor::OnRowRemoved(uint32_t)
{
    if (m_pScreen)
        m_pScreen->m_pEquipoElegido = nullptr;
    m_pEquipo = nullptr;
    m_bEmpty = true;
    ClearRowObjects();
    if (m_pTabla)
        m_pTabla->ExecuteCallback("Slot_sin_equipo");
}

bool CQvnUISlotOfertaDescriptor::CanDropOnTable(const SRowObject* entry)
{
    return entry && entry->m_sTypeName == kOfferClub && entry->m_pObject;
}

bool CQvnUISlotOfertaDescriptor::DropOnTable(const SRowObject* entry)
{
    if (!CanDropOnTable(entry))
        return false;
    m_pEquipo = static_cast<CQvnEquipo*>(entry->m_pObject);
    if (m_pScreen)
        m_pScreen->m_pEquipoElegido = m_pEquipo;
    m_bEmpty = false;
    if (m_pTabla)
        m_pTabla->ExecuteCallback("Equipo_en_slot");
    return true;
}

void CQvnUISlotOfertaDescriptor::PushRowArgs(CLuaParams& call, uint32_t)
{
    call.PushBool(m_bEmpty);
    call.PushBool(false);
    call.PushInteger(1);
    LuaPushObject(call, m_pEquipo, kOfferClub);
    CQvnUser* user = m_pScreen ? m_pScreen->m_pUser : nullptr;
    call.PushString(user && user->m_pProfile ? user->m_pProfile->GetName() : CQvEString());
    call.PushBool(!m_pEquipo || m_pEquipo->m_iId == -1);
    call.PushBool(!m_pEquipo);
}

// --- the draw --------------------------------------------------------------------------------

void CQvnScrOfertasManager::BuildCandidates(CQvnEquipo* reference, float level, SCandidates& out)
{
    CQvnMain* main = g_pQvnMain;
    if (!main || !reference)
        return;
    const int32_t target = static_cast<int32_t>(level + 0.5f);
    const auto active = [main](int32_t pais) {
        for (int32_t p : main->m_vecPaisesJugables)
            if (p == pais)
                return true;
        return false;
    };
    for (const auto& [id, club] : main->m_mapEquipos)
    {
        if (!club || club == reference || club->GetUser())
            continue;
        auto* liga = dynamic_cast<CQvnLiga*>(main->GetLiga(club->m_iPais));
        if (!liga || !liga->GetGroup(club->m_uDivision, 0))
            continue;
        const bool home = club->m_iPais == reference->m_iPais;
        if (!home && !active(club->m_iPais))
            continue;
        const int32_t tier = club->GetTipo();
        int32_t category = -1;
        if (tier == target)
            category = CAT_SAME;
        else if (tier == target + 1)
            category = CAT_WEAKER;
        else if (tier == target - 1 && level + 0.5f > 0.0f)
            category = CAT_STRONGER;
        else if (tier == target - 2 && level + 0.5f > 1.0f)
            category = CAT_STRONGER_2;
        if (category >= 0)
            (home ? out.home : out.foreign)[category].Append(club);
    }
}

bool CQvnScrOfertasManager::DrawOffers(SCandidates& lists, bool withClub, int32_t verdict, float valuation,
                                       const tDraw& draw, TQvEDArray<CQvnEquipo*>& offered)
{
    const auto homeHas = [&lists](uint32_t category) { return lists.home[category].count > 0; };
    if (withClub && (verdict == 0 || verdict == 1))
    {
        // Objective met: a bigger club may call, then the next tier up or his own; in between: his own
        // tier, else the next one down.
        const uint32_t bonus = verdict == 0 ? CAT_STRONGER_2 : CAT_STRONGER;
        const uint32_t first = verdict == 0 ? CAT_STRONGER : CAT_SAME;
        const uint32_t second = verdict == 0 ? CAT_SAME : CAT_WEAKER;
        if (draw() % 2u == 0 && homeHas(bonus))
            DrawFrom(lists, bonus, 7, draw, offered);
        for (int i = 0; i < 2; ++i)
        {
            if (homeHas(first))
                DrawFrom(lists, first, 7, draw, offered);
            else if (homeHas(second))
                DrawFrom(lists, second, 7, draw, offered);
        }
        return true;
    }
    bool keep = false;
    if (withClub && valuation > 0.7f)
        keep = true;
    else if (valuation > 0.5f)
        keep = draw() % 2u == 0 && withClub;
    if (draw() % 4u == 0 && homeHas(CAT_SAME))
        DrawFrom(lists, CAT_SAME, 9, draw, offered);
    for (int i = 0; i < 2; ++i)
    {
        if (homeHas(CAT_WEAKER))
            DrawFrom(lists, CAT_WEAKER, 9, draw, offered);
        else if (homeHas(CAT_SAME))
            DrawFrom(lists, CAT_SAME, 9, draw, offered);
        else if (TQvEDArray<CQvnEquipo*>& weaker = lists.foreign[CAT_WEAKER]; weaker.count > 0)
        {
            const uint32_t at = draw() % weaker.count;
            offered.Append(weaker[at]);
            weaker.RemoveAt(at, false);
        }
    }
    return keep;
}

// --- the screen ------------------------------------------------------------------------------

CQvnScrOfertasManager::CQvnScrOfertasManager() : CQvnUIScreen(QvnScreenName::kOfertasManager) {}

CQvnScrOfertasManager::~CQvnScrOfertasManager()
{
    m_arrOfertas.Free();
    m_arrSpare.Free();
}

void CQvnScrOfertasManager::ReadUserAndDraw()
{
    CQvnMain* main = g_pQvnMain;
    m_pUser = main->m_tScreenProperties.Get<CQvnUser*>("User");
    main->m_tScreenProperties.Clear();
    m_pEquipoElegido = nullptr;
    m_arrOfertas.Free();
    m_bKeep = false;
    m_pReferencia = nullptr;
    if (!m_pUser)
        return;
    CQvnEquipo* team = m_pUser->GetEquipo();
    m_bSinEquipo = team == nullptr;
    m_pReferencia = team;
    if (!team)
    {
        CQvnCycle* cycle = m_pUser->m_pProfile ? m_pUser->m_pProfile->GetCurrentCycle() : nullptr;
        if (cycle && !cycle->m_vecSeasons.empty())
            m_pReferencia = main->GetEquipo(cycle->m_vecSeasons.back().m_iTeam);
    }
    m_sManager = m_pUser->m_sName;

    float level = 0.0f;
    if (team)
    {
        level = m_pUser->m_fNivelManager;
        m_pUser->ReevaluarNivelManager();
    }
    else if (m_pReferencia)
        level = static_cast<float>(m_pReferencia->GetTipo());

    SCandidates lists;
    BuildCandidates(m_pReferencia, level, lists);
    const int32_t verdict = team ? team->GetResultadoTemporadaAnterior() : 2;
    const float valuation = m_pUser->m_pValoracion ? m_pUser->m_pValoracion->GetValoracionPublico() : 0.0f;
    m_bKeep = DrawOffers(
        lists, team != nullptr, verdict, valuation, [] { return RandomNext(); }, m_arrOfertas);
    TracePrintf("#*[Scr_OfertasManager] %s: nivel %.1f, veredicto %d, %u ofertas, %s", m_sManager.c_str(),
                static_cast<double>(level), verdict, m_arrOfertas.count, m_bKeep ? "le mantienen" : "no le mantienen");
}

void CQvnScrOfertasManager::Init()
{
    if (g_pQvnMain && g_pQvnMain->m_tScreenProperties.Has("User"))
        ReadUserAndDraw();
    Build();
}

bool CQvnScrOfertasManager::CanContinue() const
{
    return m_pEquipoElegido || (m_arrOfertas.count == 0 && !(m_bKeep && m_pReferencia));
}

void CQvnScrOfertasManager::Build()
{
    CQvnUICabecera::AttachToScreen(this, true);
    TQvEDArray<CQvnEquipo*> current;
    if (m_bKeep && m_pReferencia)
        current.Append(m_pReferencia);

    m_pPanelActual = OfferPanel(922.0f, 246.0f, 600.0f, 220.0f, "panel_actual");
    AddElement(m_pPanelActual);
    CQvEUILabel* title =
        OfferLabel(m_pPanelActual, "SCR_OFERTAS_MANAGER_ACTUAL_TITLE", "LatoBlack", 26, "titulo_actual");
    title->m_uTextGravityX = GRAVITY_RIGHT;
    title->m_uPivot = title->m_uParentPivot = ALIGN_TOP_RIGHT;
    title->m_vPos = CQvEVector2(-21.0f, 23.0f);
    CQvEUILabel* none = OfferLabel(m_pPanelActual, "SCR_OFERTAS_MANAGER_SIN_OFERTA", "LatoRegular", 22, "sin_oferta");
    none->m_uTextGravityX = GRAVITY_CENTRE;
    none->m_uPivot = none->m_uParentPivot = ALIGN_CENTRE;
    none->m_vPos = CQvEVector2(0.0f, 0.0f);

    m_pPanelClubes = OfferPanel(922.0f, 486.0f, 600.0f, 494.0f, "panel_clubes");
    AddElement(m_pPanelClubes);
    CQvEUILabel* clubs =
        OfferLabel(m_pPanelClubes, "SCR_OFERTAS_MANAGER_CLUBES_TITLE", "LatoBlack", 26, "titulo_clubes");
    clubs->m_uTextGravityX = GRAVITY_RIGHT;
    clubs->m_uPivot = clubs->m_uParentPivot = ALIGN_TOP_RIGHT;
    clubs->m_vPos = CQvEVector2(-21.0f, 18.0f);

    auto* offers = new CQvnUISelOfertaDescriptor(0, m_arrOfertas, this);
    auto* mine = new CQvnUISelOfertaDescriptor(1, current, this);
    current.Free();
    m_pTablaManager = new CQvnTablaManager;
    AddElement(m_pTablaManager);
    m_pTablaOfertas = m_pTablaManager->AddTabla(offers, nullptr);
    m_pTablaOfertas->m_Name = "tabla_ofertas";
    QvnUI::SetPositionWithPivot(m_pTablaOfertas, 937.0f, 538.0f, ALIGN_TOP_LEFT);
    m_pTablaOfertas->AddEventHandler("Swap_equipos", &OnSwapEvent, this);
    m_pTablaActual = m_pTablaManager->AddTabla(mine, nullptr);
    m_pTablaActual->m_Name = "tabla_actual";
    QvnUI::SetPositionWithPivot(m_pTablaActual, 937.0f, 314.0f, ALIGN_TOP_LEFT);
    m_pTablaActual->AddEventHandler("Swap_equipos", &OnSwapEvent, this);
    m_pTablaSlot = m_pTablaManager->AddTabla(new CQvnUISlotOfertaDescriptor(this), nullptr);
    m_pTablaSlot->m_Name = "tabla_slot";
    QvnUI::SetPositionWithPivot(m_pTablaSlot, 1009.0f, 150.0f, ALIGN_TOP_LEFT);
    m_pTablaSlot->AddEventHandler("Equipo_en_slot", &OnSlotFilledEvent, this);
    m_pTablaSlot->AddEventHandler("Slot_sin_equipo", &OnSlotEmptiedEvent, this);

    // What the Lua half tells the manager: how many clubs call him, and whether his own keeps him.
    SetAttrNumber("num_ofertas", m_arrOfertas.count);
    SetAttrNumber("mantiene", m_bKeep && m_pReferencia ? 1 : 0);
    CallLua("Init");
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
    EnableContinue(CanContinue());
}

void CQvnScrOfertasManager::EnableContinue(bool enabled)
{
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->EnableContinue(enabled, true);
}

void CQvnScrOfertasManager::OnScreenEnter()
{
    QvnAnim::CQvnAnimSequencerParallel* steps = AddAnimation();
    if (m_pTablaOfertas)
        steps->Add(QvnAnim::EnterBottom(m_pTablaOfertas, QvnAnim::SCubicBezier())->SetTime(kOfferSlide));
    if (m_pTablaActual)
        steps->Add(QvnAnim::EnterRight(m_pTablaActual, QvnAnim::SCubicBezier())->SetTime(kOfferSlide));
    if (m_pTablaSlot)
        steps->Add(QvnAnim::EnterTop(m_pTablaSlot, QvnAnim::SCubicBezier())->SetTime(kOfferSlide));
}

void CQvnScrOfertasManager::OnScreenExit(const tDoneFunction& done)
{
    QvnAnim::CQvnAnimSequencerParallel* steps = Animate([this, done] { CompleteExit(done); });
    if (m_pTablaOfertas)
        steps->Add(QvnAnim::ExitBottom(m_pTablaOfertas, QvnAnim::SCubicBezier())->SetTime(kOfferSlide));
    if (m_pTablaActual)
        steps->Add(QvnAnim::ExitLeft(m_pTablaActual, QvnAnim::SCubicBezier())->SetTime(kOfferSlide));
    if (m_pTablaSlot)
        steps->Add(QvnAnim::ExitLeft(m_pTablaSlot, QvnAnim::SCubicBezier())->SetTime(kOfferSlide));
}

void CQvnScrOfertasManager::SyncTables()
{
    for (CQvnUITabla* t : {m_pTablaSlot, m_pTablaActual, m_pTablaOfertas})
        if (t)
            t->SyncRows();
}

void CQvnScrOfertasManager::OnSlotFilled()
{
    EnableContinue(true);
    SyncTables();
}

void CQvnScrOfertasManager::OnSlotEmptied()
{
    EnableContinue(CanContinue());
    SyncTables();
}

void CQvnScrOfertasManager::OnSwapEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrOfertasManager*>(screen)->SyncTables();
}

void CQvnScrOfertasManager::OnSlotFilledEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrOfertasManager*>(screen)->OnSlotFilled();
}

void CQvnScrOfertasManager::OnSlotEmptiedEvent(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrOfertasManager*>(screen)->OnSlotEmptied();
}

void CQvnScrOfertasManager::OnScreenContinue()
{
    CQvnUser* user = m_pUser;
    if (!user || !CanContinue())
        return;
    CQvnEquipo* old = user->GetEquipo();
    CQvnEquipo* chosen = m_pEquipoElegido;
    if (chosen == old)
        return;
    if (old)
    {
        old->SetNoUser();
        user->ClearEquipo();
    }
    // Nothing chosen and nothing on offer: he is left without a club, and offered clubs again on the days
    // that follow.
    if (!chosen)
    {
        TracePrintf("#*[Scr_OfertasManager] %s se queda sin equipo", user->m_sName.c_str());
        return;
    }
    if (chosen->GetUser())
    {
        TracePrintf("#!ERROR: [Scr_OfertasManager] el equipo [%d] ya tiene un usuario", chosen->m_iId);
        return;
    }
    user->SetEquipo(chosen);
    chosen->SetUser(user);
    chosen->SetUserManaged();
    user->CreateInitialStaff();
    chosen->SetMaxTratamiento(12);
    CQvnEmpleadoEquipoTecnico::SeleccionarTiradores(chosen);
    user->m_uTemporadaEquipo = 0;
    TracePrintf("#*[Scr_OfertasManager] %s ficha por [%d] %s", user->m_sName.c_str(), chosen->m_iId,
                chosen->m_sNombreLargo.c_str());
    if (!old)
        return;
    // Coming from another club: last season's classification prize of the new one.
    auto* liga = g_pQvnMain ? dynamic_cast<CQvnLiga*>(g_pQvnMain->GetLiga(chosen->m_iPais)) : nullptr;
    CQvnFinanzasEquipo* finances = chosen->GetFinanzas();
    if (!liga || !finances)
        return;
    const SPrevSeason prev = liga->GetPrevSeason(chosen);
    finances->InsertIngresoTV(prev.m_iDivision, prev.m_iGroup, prev.m_iPosicion, true);
    CQvnSIP* sip = user->GetSIP();
    if (!sip)
        return;
    CQvnSIP::CParams params;
    int32_t place = prev.m_iPosicion;
    params.GetChild("money")->SetInt64(finances->GetIngresoTVAcumuladoTotal(place));
    params.AddText("DIVISION", QvEFormatChecked("SCR_CLASIFICACION_TITLE", Translate("SCR_CLASIFICACION_TITLE"),
                                                {prev.m_iDivision + 1})
                                   .c_str());
    params.AddText("POSITION", CQvEString::FromFormat("%d", prev.m_iPosicion + 1).c_str());
    sip->AddMessage(kOfferPrizeMessage, params, false);
}
