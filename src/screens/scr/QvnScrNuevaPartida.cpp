#include "screens/scr/QvnScrNuevaPartida.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaParams.h"
#include "club/QvnEquipo.h"
#include "club/staff/QvnEmpleado.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvEAssert.h"
#include "core/QvECrc32.h"
#include "core/QvETextFormat.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "screens/QvnScreenHelpers.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/inputs/QvnUISelectorEquipo.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIWindow.h"

namespace {

constexpr const char* kNewGameEquipo = "Equipo";
constexpr const char* kNewGameElegido = "EquipoElegido";

// The manager-mode list and the three objectives' lists.
constexpr int32_t kNewGameObjectives[3] = {E_OBJ_PROMOCION, E_OBJ_ZONA_TRANQUILA, E_OBJ_PERMANENCIA};

// The managers' column's left edge: x 158 of the canvas, kept a margin inside the part of it the window
// shows (a 4:3 window sees it from x 160 on; the script's mode buttons and title follow the same rule).
float ManagersColumnX()
{
    constexpr float kColumnX = 158.0f, kEdgeMargin = 6.0f;
    const float visibleLeft = g_tLayoutRect.m_bSet ? g_tLayoutRect.m_fLeft : 0.0f;
    return std::max(kColumnX, visibleLeft + kEdgeMargin);
}

// A club's card in a row's "selector_equipo": the fill's own card, or one built into the fill's element.
void ShowClubCard(CQvEUIElement* holder, CQvnEquipo* club, bool left, bool highlighted)
{
    if (!holder)
        return;
    auto* card = dynamic_cast<CQvnUISelectorEquipo*>(holder);
    if (!card)
    {
        card = new CQvnUISelectorEquipo(club);
        holder->AddElement(card);
    }
    card->SetEquipo(club);
    card->Build(left, highlighted);
    // The card's own place: the fill's holder, when the card is not the holder itself.
    if (card != holder)
        card->FitTo(holder->m_fWidth);
    card->SetEnabled(false);
}

bool IsBlankName(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

// The names of the Lua-built elements that were reported missing in this run.
std::set<std::string>& ReportedMissingElements()
{
    static std::set<std::string> s_tReported;
    return s_tReported;
}

} // namespace

// --- the selection columns -----------------------------------------------------------------

CQvnUISelEquipoDescriptor::CQvnUISelEquipoDescriptor(const TQvEDArray<CQvnEquipo*>& managerList,
                                                     const TQvEDArray<CQvnEquipo*>& challengeList,
                                                     CQvnScrNuevaPartida* screen, bool left)
    : m_arrManager(managerList), m_arrChallenge(challengeList), m_pScreen(screen), m_bLeft(left)
{
}

CQvnUISelEquipoDescriptor::~CQvnUISelEquipoDescriptor()
{
    m_arrManager.Free();
    m_arrChallenge.Free();
}

const TQvEDArray<CQvnEquipo*>& CQvnUISelEquipoDescriptor::CurrentList() const
{
    return m_pScreen && m_pScreen->m_bDesafio ? m_arrChallenge : m_arrManager;
}

CQvnEquipo* CQvnUISelEquipoDescriptor::RowClub(uint32_t row) const
{
    const TQvEDArray<CQvnEquipo*>& list = CurrentList();
    const uint64_t page = m_pScreen && !m_pScreen->m_bDesafio ? m_pScreen->m_uPage : 0;
    const uint64_t entry = row + CQvnScrNuevaPartida::kPageRows * page;
    return entry < list.count ? list[static_cast<uint32_t>(entry)] : nullptr;
}

uint32_t CQvnUISelEquipoDescriptor::GetNumFilas()
{
    const uint32_t n = CurrentList().count;
    const uint32_t page = m_pScreen && !m_pScreen->m_bDesafio ? m_pScreen->m_uPage : 0;
    const uint32_t full = n / CQvnScrNuevaPartida::kPageRows;
    if (page < full)
        return CQvnScrNuevaPartida::kPageRows;
    // Past the last page nothing is left to show.
    return page == full ? n % CQvnScrNuevaPartida::kPageRows : 0;
}

bool CQvnUISelEquipoDescriptor::CanDragRow(uint32_t row)
{
    CQvnEquipo* club = RowClub(row);
    if (!club || !m_pScreen)
        return false;
    if (!m_pScreen->IsInSlot(club))
        return true;
    // The surprise club may stand in several slots.
    return m_pScreen->IsSurprise(club) && m_pScreen->m_bDesafio;
}

void CQvnUISelEquipoDescriptor::OnRowFilled(uint32_t row, CQvEUIElement* element, bool)
{
    CQvnEquipo* club = RowClub(row);
    CQvEUIElement* holder = element ? RequireChild("CQvnUISelEquipoDescriptor", element, "selector_equipo") : nullptr;
    if (!club || !holder)
        return;
    SetRowObject(row, kNewGameEquipo, club);
    // A club already chosen shows dimmed.
    ShowClubCard(holder, club, m_bLeft, !CanDragRow(row));
}

bool CQvnUISelEquipoDescriptor::CanDropOnRow(uint32_t row, const SRowObject* entry)
{
    return entry && entry->m_sTypeName == kNewGameElegido && CanDragRow(row);
}

bool CQvnUISelEquipoDescriptor::DropOnRow(uint32_t row, const SRowObject* entry)
{
    if (!entry || entry->m_sTypeName != kNewGameElegido || !m_pScreen)
        return false;
    CQvnEquipo* target = RowClub(row);
    auto* dragged = static_cast<CQvnEquipo*>(entry->m_pObject);
    // The slot the club came from: its own table's, else the last slot that holds it.
    int32_t slot = -1;
    if (auto* from = dynamic_cast<CQvnUISlotEquipoDescriptor*>(entry->m_pDescriptor);
        from && from->m_pScreen == m_pScreen && m_pScreen->GetSlotTeam(from->m_uSlot) == dragged)
        slot = static_cast<int32_t>(from->m_uSlot);
    for (uint32_t i = 0; slot < 0 && i < m_pScreen->GetMaxUsers(); ++i)
        if (m_pScreen->GetSlotTeam(m_pScreen->GetMaxUsers() - 1 - i) == dragged)
            slot = static_cast<int32_t>(m_pScreen->GetMaxUsers() - 1 - i);
    // A club in no slot has no place to trade.
    if (slot < 0 || !target)
        return false;
    m_pScreen->SetSlotTeam(static_cast<uint32_t>(slot), target);
    m_pScreen->SetAttrNumber("swap_slot_number", slot + 1);
    m_pScreen->m_bSwapPending = true;
    if (m_pTabla)
        m_pTabla->ExecuteCallback("Swap_equipos");
    return true;
}

void CQvnUISelEquipoDescriptor::PushRowArgs(CLuaParams& call, uint32_t row)
{
    CQvnEquipo* club = RowClub(row);
    call.PushBool(club != nullptr);
    LuaPushObject(call, club, kNewGameEquipo);
    call.PushBool(CanDragRow(row));
    call.PushBool(club && club->m_iId == -1);
}

// --- the player slots ------------------------------------------------------------------------

CQvnUISlotEquipoDescriptor::CQvnUISlotEquipoDescriptor(CQvnScrNuevaPartida* screen, uint32_t slot)
    : m_pScreen(screen), m_uSlot(slot)
{
}

bool CQvnUISlotEquipoDescriptor::CanDrag() { return !m_bEmpty && m_pScreen && m_uSlot < m_pScreen->CountFilledSlots(); }

bool CQvnUISlotEquipoDescriptor::IsRowDropTarget(uint32_t)
{
    // The filled slots and the first free one.
    return m_pScreen && m_uSlot < m_pScreen->GetMaxUsers() && m_pScreen->CountFilledSlots() >= m_uSlot;
}

bool CQvnUISlotEquipoDescriptor::CanDropOnRow(uint32_t row, const SRowObject* entry)
{
    return entry && entry->m_sTypeName == kNewGameEquipo && entry->m_pObject && IsRowDropTarget(row);
}

bool CQvnUISlotEquipoDescriptor::DropOnRow(uint32_t, const SRowObject* entry)
{
    if (!entry || entry->m_sTypeName != kNewGameEquipo || !entry->m_pObject || !m_pScreen)
        return false;
    m_pScreen->SetAttrNumber("Slot_Vacio", m_bEmpty ? 1 : 0);
    m_pEquipo = static_cast<CQvnEquipo*>(entry->m_pObject);
    m_bEmpty = false;
    m_pScreen->SetAttrNumber("Numero_Jugador", m_uSlot);
    if (m_pTabla)
        m_pTabla->ExecuteCallback("Equipo_en_slot");
    return true;
}

void CQvnUISlotEquipoDescriptor::OnRowRemoved(uint32_t)
{
    if (!m_pScreen)
        return;
    m_pScreen->SetSlotProfile(m_uSlot, CQvEString());
    m_bEmpty = true;
    m_pEquipo = nullptr;
    m_pScreen->SetSlotTeam(m_uSlot, nullptr);
    if (m_pTabla)
        m_pTabla->ExecuteCallback("Equipo_borrado");
}

void CQvnUISlotEquipoDescriptor::TakeScreenState()
{
    if (!m_pScreen)
        return;
    if (m_pScreen->m_iCancelledSlot == static_cast<int32_t>(m_uSlot))
    {
        m_pEquipo = nullptr;
        m_bEmpty = true;
        m_pScreen->m_iCancelledSlot = -1;
    }
    if (m_pScreen->m_bSwapPending &&
        QvnUI::GetAttrNumber(m_pScreen, "swap_slot_number", 0) == static_cast<int64_t>(m_uSlot) + 1)
    {
        m_pEquipo = m_pScreen->GetSlotTeam(m_uSlot);
        m_bEmpty = m_pEquipo == nullptr;
        m_pScreen->m_bSwapPending = false;
    }
    if (m_pScreen->m_bReloadSlots)
    {
        m_pEquipo = m_pScreen->GetSlotTeam(m_uSlot);
        if (!m_pEquipo)
            m_bEmpty = true;
    }
}

void CQvnUISlotEquipoDescriptor::FillRow(uint32_t row, CQvEUIElement* element, bool isBackground)
{
    TakeScreenState();
    CQvnUITablaDescriptor::FillRow(row, element, isBackground);
}

void CQvnUISlotEquipoDescriptor::OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame)
{
    if (!m_pScreen)
        return;
    TakeScreenState();
    if (!m_bEmpty && isRowFrame)
        SetRowObject(row, kNewGameElegido, m_pEquipo);
    else if (m_bEmpty)
        SetRowObject(row, "", nullptr);
    if (CQvEUIElement* label = element ? element->FindChild("label_name") : nullptr)
    {
        const CQvnProfile::SSaveprofileData* profile =
            m_pScreen->GetSlotProfile(m_uSlot).IsEmpty()
                ? nullptr
                : CQvnProfile::GetSaveprofile(m_pScreen->GetSlotProfile(m_uSlot).c_str());
        if (profile)
            label->SetCaption(profile->tHeader.name);
        else
            label->SetCaption(
                QvEFormatChecked("SCR_NPARTIDA_INPUT_JUGADOR", Translate("SCR_NPARTIDA_INPUT_JUGADOR"), {m_uSlot + 1}));
    }
    if (!m_bEmpty)
        if (CQvEUIElement* holder = element ? element->FindChild("selector_equipo") : nullptr)
            ShowClubCard(holder, m_pEquipo, true, false);
    m_pScreen->SetSlotTeam(m_uSlot, m_bEmpty ? nullptr : m_pEquipo);
}

void CQvnUISlotEquipoDescriptor::PushRowArgs(CLuaParams& call, uint32_t)
{
    const bool firstFree = m_pScreen && m_pScreen->CountFilledSlots() == m_uSlot;
    call.PushBool(m_bEmpty);
    call.PushBool(m_pScreen && m_pScreen->m_bProfileWait);
    call.PushInteger(m_uSlot);
    LuaPushObject(call, m_bEmpty ? nullptr : m_pEquipo, kNewGameEquipo);
    const CQvnProfile::SSaveprofileData* profile =
        m_pScreen && !m_pScreen->GetSlotProfile(m_uSlot).IsEmpty()
            ? CQvnProfile::GetSaveprofile(m_pScreen->GetSlotProfile(m_uSlot).c_str())
            : nullptr;
    call.PushString(profile ? profile->tHeader.name : "");
    call.PushBool(m_bEmpty || !m_pEquipo || m_pEquipo->m_iId == -1);
    call.PushBool(firstFree);
    // Only the filled slots and the first free one take part; the later ones wait.
    if (m_pTabla)
        m_pTabla->SetEnabled(!(m_bEmpty && !firstFree) && m_pScreen && m_uSlot < m_pScreen->GetMaxUsers());
}

// --- the screen -----------------------------------------------------------------------------

CQvnScrNuevaPartida::CQvnScrNuevaPartida() : CQvnUIScreen(QvnScreenName::kNuevaPartida) {}

CQvnScrNuevaPartida::~CQvnScrNuevaPartida()
{
    DeleteSurpriseTeam();
    m_arrSlotProfiles.Free();
    m_arrSlotTeams.Free();
    m_arrLeagueTeams.Free();
    for (TQvEDArray<CQvnEquipo*>& list : m_aChallengeLists)
        list.Free();
    m_arrSlotTableList.Free();
}

void CQvnScrNuevaPartida::DeleteSurpriseTeam()
{
    if (!m_pSurpriseTeam)
        return;
    for (CQvnEquipo*& team : m_arrSlotTeams)
        if (team == m_pSurpriseTeam)
            team = nullptr;
    for (TQvEDArray<CQvnEquipo*>& list : m_aChallengeLists)
        for (uint32_t i = list.count; i-- > 0;)
            if (list[i] == m_pSurpriseTeam)
                list.RemoveAt(i, false);
    delete m_pSurpriseTeam;
    m_pSurpriseTeam = nullptr;
}

CQvEUIElement* CQvnScrNuevaPartida::FindBuilt(const char* name)
{
    CQvEUIElement* found = FindChild(name);
    if (!found && ReportedMissingElements().insert(name).second)
        TracePrintf("#!ERROR: [Scr_NuevaPartida] la parte Lua no ha creado el elemento '%s'", name);
    return found;
}

uint32_t CQvnScrNuevaPartida::CountFilledSlots() const
{
    uint32_t n = 0;
    for (const CQvnEquipo* team : m_arrSlotTeams)
        n += team ? 1u : 0u;
    return n;
}

bool CQvnScrNuevaPartida::AnySlotFilled() const { return CountFilledSlots() > 0; }

void CQvnScrNuevaPartida::SetSlotTeam(uint32_t slot, CQvnEquipo* club)
{
    if (slot < m_arrSlotTeams.count)
        m_arrSlotTeams[slot] = club;
}

const CQvEString& CQvnScrNuevaPartida::GetSlotProfile(uint32_t slot) const
{
    static const CQvEString s_tNone;
    return slot < m_arrSlotProfiles.count ? m_arrSlotProfiles[slot] : s_tNone;
}

void CQvnScrNuevaPartida::SetSlotProfile(uint32_t slot, const CQvEString& uuid)
{
    if (slot < m_arrSlotProfiles.count)
        m_arrSlotProfiles[slot] = uuid;
}

bool CQvnScrNuevaPartida::IsInSlot(const CQvnEquipo* club) const
{
    for (const CQvnEquipo* team : m_arrSlotTeams)
        if (club && team == club)
            return true;
    return false;
}

CQvnUISelEquipoDescriptor* CQvnScrNuevaPartida::TeamDescriptor(uint32_t side) const
{
    CQvnUITabla* table = side < 2 ? m_apTeamTables[side] : nullptr;
    return table ? dynamic_cast<CQvnUISelEquipoDescriptor*>(table->GetDescriptor()) : nullptr;
}

// --- lists ---

void CQvnScrNuevaPartida::FilterClubs(const TQvEDArray<CQvnEquipo*>& source, int32_t country, int32_t division,
                                      int32_t group, const std::function<float(CQvnEquipo*)>& quality,
                                      TQvEDArray<CQvnEquipo*>& out)
{
    if (group < 0)
        group = 0;
    std::vector<std::pair<float, CQvnEquipo*>> sorted;
    for (CQvnEquipo* club : source)
    {
        if (!club || club->m_iPais != country)
            continue;
        const int32_t d = club->m_uDivision;
        const bool taken = d != 2 ? d == division : (division == 2 && club->m_uGroup == group);
        if (!taken)
            continue;
        // By halving, strongest first; a club as strong as one listed goes after it.
        const float q = quality(club);
        size_t lo = 0, hi = sorted.size();
        while (lo < hi)
        {
            const size_t mid = lo + (hi - lo) / 2;
            if (q > sorted[mid].first)
                hi = mid;
            else
                lo = mid + 1;
        }
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(lo), {q, club});
    }
    for (const auto& [q, club] : sorted)
        out.Append(club);
}

void CQvnScrNuevaPartida::DrawChallengeClubs(const TQvEDArray<CQvnEquipo*>& source, int32_t objective,
                                             const std::vector<int32_t>& countries,
                                             const std::function<bool(int32_t)>& hasThirdDivision,
                                             const std::function<int32_t(CQvnEquipo*)>& objectiveOf,
                                             const std::function<uint32_t()>& draw, TQvEDArray<CQvnEquipo*>& out)
{
    for (const int32_t country : countries)
    {
        const uint32_t division = hasThirdDivision(country) ? 2u : 1u;
        std::vector<CQvnEquipo*> candidates;
        for (CQvnEquipo* club : source)
            if (club && club->m_iPais == country && club->m_uDivision == division && objectiveOf(club) == objective)
                candidates.push_back(club);
        for (int taken = 0; taken < 2 && !candidates.empty(); ++taken)
        {
            const size_t at = draw() % candidates.size();
            out.Append(candidates[at]);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
}

void CQvnScrNuevaPartida::Deal(const TQvEDArray<CQvnEquipo*>& clubs, TQvEDArray<CQvnEquipo*>& left,
                               TQvEDArray<CQvnEquipo*>& right)
{
    for (uint32_t i = 0; i < clubs.count; ++i)
        (i % 2 == 0 ? left : right).Append(clubs[i]);
}

void CQvnScrNuevaPartida::BuildList(int32_t mode, const TQvEDArray<CQvnEquipo*>& source, TQvEDArray<CQvnEquipo*>& left,
                                    TQvEDArray<CQvnEquipo*>& right)
{
    left.SetCount(0);
    right.SetCount(0);
    TQvEDArray<CQvnEquipo*> clubs;
    if (mode == 0)
    {
        const int64_t country = QvnUI::GetAttrNumber(m_pLeagueFilter, "country_selected", 0);
        const int64_t division = QvnUI::GetAttrNumber(m_pLeagueFilter, "division_selected", 0);
        const int64_t group = QvnUI::GetAttrNumber(m_pLeagueFilter, "group_selected", 0);
        FilterClubs(
            source, static_cast<int32_t>(country), static_cast<int32_t>(division), static_cast<int32_t>(group),
            [](CQvnEquipo* c) { return c->GetCalidadMovil(); }, clubs);
    }
    else if (mode >= 1 && mode <= 3)
    {
        const std::vector<int32_t> countries = g_pQvnMain ? g_pQvnMain->m_vecPaisesJugables : std::vector<int32_t>();
        auto hasThird = [](int32_t country) {
            const CQvnLiga* liga = g_pQvnMain ? g_pQvnMain->m_tCompeticiones.GetLiga(country) : nullptr;
            return liga && liga->GetGroup(2, 0) != nullptr;
        };
        DrawChallengeClubs(
            source, kNewGameObjectives[mode - 1], countries, hasThird, [](CQvnEquipo* c) { return c->GetObjetivo(); },
            [] { return RandomNext(); }, clubs);
        // The surprise club, drawn among all the league's clubs at the start, is each objective's first choice:
        // a column shows five cards, and it stays in sight however many clubs the countries give.
        if (m_pSurpriseTeam)
            clubs.InsertAt(m_pSurpriseTeam, 0);
    }
    Deal(clubs, left, right);
}

// --- Init ---

void CQvnScrNuevaPartida::Init()
{
    m_bProfileWait = false;
    m_bSwapPending = false;
    m_bDesafio = true;
    m_bReloadSlots = false;
    m_uPage = 0;
    m_iCancelledSlot = -1;
    m_arrSlotTableList.SetCount(0);
    m_apTeamTables[0] = m_apTeamTables[1] = nullptr;
    for (CQvnUITabla*& table : m_apSlotTables)
        table = nullptr;
    m_pTablaManager = nullptr;
    m_pBtnPrev = m_pBtnNext = m_pBtnDesafio = m_pBtnManager = nullptr;
    // A refresh builds the screen again without leaving it: the profile manager of the last build goes.
    CloseProfileManager();
    // An entry after one left by neither continue nor back (a refresh) makes the club again.
    DeleteSurpriseTeam();

    CallLua("Init");

    m_pLeagueFilter = FindBuilt("league_filter");
    if (m_pLeagueFilter)
    {
        m_pLeagueFilter->SetCallbackSlot(OnChangeValue, &OnLeagueFilterEvent, this);
        m_pLeagueFilter->SetVisible(false);
        m_pLeagueFilter->SetEnabled(false);
    }
    m_pObjectiveFilter = dynamic_cast<CQvnUIBoxFilter*>(FindBuilt("objective_filter"));
    if (m_pObjectiveFilter)
        m_pObjectiveFilter->SetCallbackSlot(OnChangeValue, &OnObjectiveFilterEvent, this);

    int32_t maxUsers = g_pQvnMain ? g_pQvnMain->m_iMaxUsers : 1;
    if (maxUsers > static_cast<int32_t>(kSlotTables))
    {
        TracePrintf("#!ERROR: max_users %d mayor que %u: se usan %u plazas", maxUsers, kSlotTables, kSlotTables);
        maxUsers = static_cast<int32_t>(kSlotTables);
    }
    if (maxUsers < 1)
    {
        TracePrintf("#!ERROR: max_users %d: se usa una plaza", maxUsers);
        maxUsers = 1;
    }
    m_arrSlotTeams.SetCount(0);
    m_arrSlotProfiles.SetCount(0);
    for (int32_t i = 0; i < maxUsers; ++i)
    {
        m_arrSlotTeams.Append(nullptr);
        m_arrSlotProfiles.Append(CQvEString());
    }

    m_arrLeagueTeams.SetCount(0);
    if (g_pQvnMain)
    {
        CQvnListaCompeticiones& list = g_pQvnMain->m_tCompeticiones;
        for (CQvnCompeticion* c = list.GetFirst(); c; c = list.GetNext())
        {
            if (c->m_eTipo != QVN_TIPO_COMPETICION_LIGA)
                continue;
            std::vector<CQvnEquipo*> teams;
            c->GetEquipos(teams);
            for (CQvnEquipo* team : teams)
                if (team)
                    m_arrLeagueTeams.Append(team);
        }
    }

    m_pSurpriseTeam = new CQvnEquipo(-1);
    TQvEDArray<CQvnEquipo*> managerLeft, managerRight;
    BuildList(0, m_arrLeagueTeams, managerLeft, managerRight);
    m_uFilteredCount = managerLeft.count + managerRight.count;
    for (uint32_t k = 0; k < 3; ++k)
        BuildList(static_cast<int32_t>(k + 1), m_arrLeagueTeams, m_aChallengeLists[2 * k],
                  m_aChallengeLists[2 * k + 1]);

    m_pBtnDesafio = dynamic_cast<CQvnUIBoxButton*>(FindBuilt("desafio_button"));
    if (m_pBtnDesafio)
        m_pBtnDesafio->SetCallbackSlot(OnLeftButtonRelease, &OnDesafioClick, this);
    m_pBtnManager = dynamic_cast<CQvnUIBoxButton*>(FindBuilt("manager_button"));
    if (m_pBtnManager)
        m_pBtnManager->SetCallbackSlot(OnLeftButtonRelease, &OnManagerClick, this);

    auto* left = new CQvnUISelEquipoDescriptor(managerLeft, m_aChallengeLists[0], this, true);
    auto* right = new CQvnUISelEquipoDescriptor(managerRight, m_aChallengeLists[1], this, false);

    m_pTablaManager = new CQvnTablaManager;
    AddElement(m_pTablaManager);
    const char* const kTeamTables[2] = {"TablaEquiposIzquierda", "TablaEquiposDerecha"};
    const float kTeamX[2] = {598.0f, 1178.0f};
    CQvnUISelEquipoDescriptor* sides[2] = {left, right};
    for (uint32_t side = 0; side < 2; ++side)
    {
        CQvnUITabla* table = m_pTablaManager->AddTabla(sides[side], nullptr);
        table->m_Name = kTeamTables[side];
        QvnUI::SetPositionWithPivot(table, kTeamX[side], 88.0f, ALIGN_TOP_LEFT);
        table->AddEventHandler("Swap_equipos", &OnSwapEvent, this);
        m_apTeamTables[side] = table;
    }
    const float columnX = ManagersColumnX();
    for (uint32_t i = 0; i < kSlotTables; ++i)
    {
        CQvnUITabla* table = m_pTablaManager->AddTabla(new CQvnUISlotEquipoDescriptor(this, i), nullptr);
        table->m_Name = CQvEString::FromFormat("TablaSlot%u", i + 1);
        QvnUI::SetPositionWithPivot(table, columnX, 156.0f + 77.0f * static_cast<float>(i), ALIGN_TOP_LEFT);
        table->SetAttrNumber("Numero_Jugador", i);
        table->AddEventHandler("Equipo_en_slot", &OnClubInSlotEvent, this);
        table->AddEventHandler("Equipo_borrado", &OnClubRemovedEvent, this);
        // The slots past the game's managers take no part.
        if (i >= GetMaxUsers())
        {
            table->SetVisible(false);
            table->SetEnabled(false);
        }
        m_apSlotTables[i] = table;
        m_arrSlotTableList.Append(table);
    }

    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
    {
        bar->SetScreen(this);
        bar->EnableContinue(false, true);
    }

    m_pBtnPrev = new CQvnUIBoxButton(CQvEString(), false, false, CQvnUIBoxButton::E_NAV_LEFT);
    m_pBtnNext = new CQvnUIBoxButton(CQvEString(), false, false, CQvnUIBoxButton::E_NAV_RIGHT);
    const float kPageX[2] = {1616.0f, 1692.0f};
    CQvnUIBoxButton* pagers[2] = {m_pBtnPrev, m_pBtnNext};
    const char* const kPagerNames[2] = {"pagina_anterior", "pagina_siguiente"};
    tCallback pagerClicks[2] = {&OnPrevPageClick, &OnNextPageClick};
    for (int k = 0; k < 2; ++k)
    {
        pagers[k]->m_Name = kPagerNames[k];
        pagers[k]->m_fWidth = 68.0f;
        pagers[k]->m_fHeight = 40.0f;
        pagers[k]->m_vPos = CQvEVector2(kPageX[k], 924.0f);
        pagers[k]->SetVisible(!m_bDesafio);
        pagers[k]->SetCallbackSlot(OnLeftButtonRelease, pagerClicks[k], this);
        AddElement(pagers[k]);
    }
    UpdatePageButtons();

    auto* back = new CQvnUIBoxButton(CQvEString(Translate("SCR_NAV_BACK")), false, false, CQvnUIBoxButton::E_PREV);
    back->m_Name = "nueva_partida_back";
    back->m_vPos = CQvEVector2(172.0f, -26.0f);
    back->m_uPivot = back->m_uParentPivot = ALIGN_BOTTOM_LEFT;
    back->SetCallbackSlot(OnLeftButtonRelease, &OnBackClick, this);
    AddElement(back);

    SetAttrNumber("Numero_Jugador", 0);
    if (m_pObjectiveFilter)
        m_pObjectiveFilter->SetSelected(2);
    OnObjectiveFilterChanged();
}

void CQvnScrNuevaPartida::OnScreenEnter() { PlayScreenIn(); }

void CQvnScrNuevaPartida::OnScreenExit(const tDoneFunction& done)
{
    CloseProfileManager();
    PlayScreenOut(done);
}

bool CQvnScrNuevaPartida::OnBackKey()
{
    CloseProfileManager();
    m_arrLeagueTeams.SetCount(0);
    // Nobody else frees the club made for the surprise choice.
    DeleteSurpriseTeam();
    if (g_pQvnMain)
        g_pQvnMain->GoToScreen(QvnScreenName::kPantallaInicio);
    return true;
}

// --- refresh, pages, filters and modes ---

void CQvnScrNuevaPartida::SyncSlotTables()
{
    for (CQvnUITabla* table : m_arrSlotTableList)
        if (table)
            table->SyncRows();
}

void CQvnScrNuevaPartida::Refresh()
{
    SyncSlotTables();
    for (CQvnUITabla* table : m_apTeamTables)
        if (table)
            table->SyncRows();
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->EnableContinue(AnySlotFilled(), true);
}

void CQvnScrNuevaPartida::UpdatePageButtons()
{
    const bool paged = !m_bDesafio && m_uFilteredCount > 10;
    const bool prev = paged && m_uPage > 0;
    const bool next = paged && m_uPage < (m_uFilteredCount - 1) / 10;
    for (auto [button, on] : {std::pair{m_pBtnPrev, prev}, std::pair{m_pBtnNext, next}})
        if (button)
        {
            button->SetVisible(on);
            button->SetEnabled(on);
        }
}

void CQvnScrNuevaPartida::PageDown()
{
    if (m_uPage > 0)
        --m_uPage;
    UpdatePageButtons();
    for (CQvnUITabla* table : m_apTeamTables)
        if (table)
            table->Reinit();
}

void CQvnScrNuevaPartida::PageUp()
{
    // Never past the last page of the list.
    if (m_uFilteredCount > 0 && m_uPage < (m_uFilteredCount - 1) / 10)
        ++m_uPage;
    UpdatePageButtons();
    for (CQvnUITabla* table : m_apTeamTables)
        if (table)
            table->Reinit();
}

void CQvnScrNuevaPartida::OnLeagueFilterChanged()
{
    TQvEDArray<CQvnEquipo*> left, right;
    BuildList(0, m_arrLeagueTeams, left, right);
    m_uFilteredCount = left.count + right.count;
    m_uPage = 0;
    UpdatePageButtons();
    if (CQvnUISelEquipoDescriptor* d = TeamDescriptor(0))
        d->m_arrManager = left;
    if (CQvnUISelEquipoDescriptor* d = TeamDescriptor(1))
        d->m_arrManager = right;
    for (CQvnUITabla* table : m_apTeamTables)
        if (table)
            table->Reinit();
}

void CQvnScrNuevaPartida::OnObjectiveFilterChanged()
{
    int32_t option = m_pObjectiveFilter ? m_pObjectiveFilter->GetSelected() : 2;
    if (option < 0 || option > 2)
        option = 2;
    if (CQvnUISelEquipoDescriptor* d = TeamDescriptor(0))
        d->m_arrChallenge = m_aChallengeLists[2 * option];
    if (CQvnUISelEquipoDescriptor* d = TeamDescriptor(1))
        d->m_arrChallenge = m_aChallengeLists[2 * option + 1];
    m_uPage = 0;
    UpdatePageButtons();
    for (CQvnUITabla* table : m_apTeamTables)
        if (table)
            table->Reinit();
}

void CQvnScrNuevaPartida::SetMode(bool challenge)
{
    if (m_bDesafio == challenge)
        return;
    m_bReloadSlots = true;
    for (CQvnEquipo*& team : m_arrSlotTeams)
        team = nullptr;
    SyncSlotTables();
    m_bDesafio = challenge;
    m_bReloadSlots = false;
    m_uPage = 0;
    for (CQvnUITabla* table : m_apTeamTables)
        if (table)
            table->Reinit();
    UpdatePageButtons();
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->EnableContinue(AnySlotFilled(), true);
    if (m_pBtnDesafio)
        m_pBtnDesafio->SetSelected(challenge);
    if (m_pBtnManager)
        m_pBtnManager->SetSelected(!challenge);
    if (m_pObjectiveFilter)
    {
        m_pObjectiveFilter->SetEnabled(challenge);
        m_pObjectiveFilter->SetVisible(challenge);
    }
    if (m_pLeagueFilter)
    {
        m_pLeagueFilter->SetEnabled(!challenge);
        m_pLeagueFilter->SetVisible(!challenge);
    }
}

// --- slots and profiles ---

void CQvnScrNuevaPartida::OnClubInSlot(CQvEUIElement* table)
{
    const int64_t slot = QvnUI::GetAttrNumber(table, "Numero_Jugador", -1);
    if (slot < 0 || slot >= static_cast<int64_t>(GetMaxUsers()))
        return;
    SetAttrNumber("Numero_Jugador", slot);
    if (QvnUI::GetAttrNumber(this, "Slot_Vacio", 0) != 0)
        LaunchProfileManager();
    Refresh();
}

void CQvnScrNuevaPartida::OnClubRemoved()
{
    const uint32_t n = GetMaxUsers();
    auto descriptor = [this](uint32_t slot) {
        CQvnUITabla* table = slot < kSlotTables ? m_apSlotTables[slot] : nullptr;
        return table ? dynamic_cast<CQvnUISlotEquipoDescriptor*>(table->GetDescriptor()) : nullptr;
    };
    // The filled slots stay together from the first.
    for (uint32_t i = 1; i < n; ++i)
    {
        const bool gapBefore = GetSlotProfile(i - 1).IsEmpty() && !GetSlotTeam(i - 1);
        const bool used = !GetSlotProfile(i).IsEmpty() || GetSlotTeam(i);
        if (!gapBefore || !used)
            continue;
        for (uint32_t j = i; j < n; ++j)
        {
            SetSlotProfile(j - 1, GetSlotProfile(j));
            SetSlotTeam(j - 1, GetSlotTeam(j));
            CQvnUISlotEquipoDescriptor* to = descriptor(j - 1);
            CQvnUISlotEquipoDescriptor* from = descriptor(j);
            if (to && from)
            {
                to->m_pEquipo = from->m_pEquipo;
                to->m_bEmpty = from->m_bEmpty;
            }
        }
        SetSlotProfile(n - 1, CQvEString());
        SetSlotTeam(n - 1, nullptr);
        if (CQvnUISlotEquipoDescriptor* last = descriptor(n - 1))
        {
            last->m_pEquipo = nullptr;
            last->m_bEmpty = true;
        }
    }
    Refresh();
}

void CQvnScrNuevaPartida::LaunchProfileManager()
{
    // Every listed profile that no slot holds, in the list's order.
    TQvEDArray<CQvEString> offered;
    const TQvEDArray<CQvnProfile::SSaveprofileData>& profiles = CQvnProfile::ListSaveprofiles();
    for (const CQvnProfile::SSaveprofileData& p : profiles)
    {
        const CQvEString uuid(p.tHeader.uuid);
        bool held = false;
        for (const CQvEString& s : m_arrSlotProfiles)
            held = held || s == uuid;
        if (!held)
            offered.Append(uuid);
    }
    if (lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr)
    {
        const int top = lua_gettop(L);
        lua_checkstack(L, 6);
        lua_getglobal(L, "UI");
        if (lua_istable(L, -1))
        {
            lua_getfield(L, -1, "Screen");
            lua_pushstring(L, m_Name.c_str());
            if (lua_pcall(L, 1, 1, 0) != 0)
                LuaReportError(L);
            else if (lua_istable(L, -1))
            {
                lua_createtable(L, static_cast<int>(offered.count), 0);
                for (uint32_t i = 0; i < offered.count; ++i)
                {
                    lua_pushstring(L, offered[i].c_str());
                    lua_rawseti(L, -2, static_cast<int>(i + 1));
                }
                lua_setfield(L, -2, "uuids");
            }
        }
        lua_settop(L, top);
    }
    offered.Free();
    CallLua("LaunchProfileManager");
    CQvEUIElement* manager = FindBuilt("ProfileManager");
    if (!manager)
        return;
    m_tProfileManager = CQvEUIElementRef(manager);
    manager->AddEventHandler("selected", &OnProfileSelectedEvent, this);
    manager->AddEventHandler("close", &OnProfileCloseEvent, this);
    if (g_pQvEUI)
        g_pQvEUI->AddElementAt(manager, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
}

void CQvnScrNuevaPartida::CloseProfileManager()
{
    CQvEUIElement* manager = m_tProfileManager.Get();
    m_tProfileManager = CQvEUIElementRef();
    if (!manager)
        return;
    // Its own closing must not tell the screen that the choice was cancelled.
    manager->UnsetCallback("selected");
    manager->UnsetCallback("close");
    if (auto* window = dynamic_cast<CQvEUIWindow*>(manager))
        window->Close(false);
    else if (g_pQvEUI)
        g_pQvEUI->RemoveElement(manager, true, true);
}

void CQvnScrNuevaPartida::OnProfileSelected(CQvEUIElement* sender)
{
    CQvEUIElement* manager = m_tProfileManager.Get();
    if (!manager || (sender && sender != manager))
        return;
    const int64_t slot =
        QvnUI::GetAttrNumber(manager, "Numero_Jugador", QvnUI::GetAttrNumber(this, "Numero_Jugador", -1));
    const CQvEUIElement::SAttr* selected = manager->GetAttr("selected");
    const CQvEString uuid = selected ? selected->m_sText : CQvEString();
    const CQvnProfile::SSaveprofileData* profile = uuid.IsEmpty() ? nullptr : CQvnProfile::GetSaveprofile(uuid.c_str());
    if (!profile || IsBlankName(profile->tHeader.name))
        return;
    // A profile plays one slot only.
    for (uint32_t i = 0; i < m_arrSlotProfiles.count; ++i)
        if (static_cast<int64_t>(i) != slot && m_arrSlotProfiles[i] == uuid)
            return;
    if (slot >= 0 && slot < static_cast<int64_t>(GetMaxUsers()))
        SetSlotProfile(static_cast<uint32_t>(slot), uuid);
    SyncSlotTables();
    CloseProfileManager();
    CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons;
    if (bar)
        bar->EnableContinue(AnySlotFilled(), true);
    // The screen's help shows once, after the first profile ever chosen.
    if (QvnGameOptions().bShowOverlay)
    {
        if (bar && bar->HasHelpOverlay())
            bar->ShowHelp();
        QvnFrontEnd().SetShowOverlay(false);
        QvnGameOptions().bShowOverlay = false;
    }
}

void CQvnScrNuevaPartida::OnProfileClosed()
{
    const int64_t slot = QvnUI::GetAttrNumber(this, "Numero_Jugador", -1);
    m_iCancelledSlot = slot >= 0 && slot < static_cast<int64_t>(GetMaxUsers()) ? static_cast<int32_t>(slot) : -1;
    SyncSlotTables();
    for (CQvnUITabla* table : m_apTeamTables)
        if (table)
            table->SyncRows();
    if (slot >= 0)
        SetSlotProfile(static_cast<uint32_t>(slot), CQvEString());
    CloseProfileManager();
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->EnableContinue(AnySlotFilled(), true);
}

// --- continue ---

void CQvnScrNuevaPartida::OnScreenContinue()
{
    CloseProfileManager();
    CQvnMain* main = g_pQvnMain;
    if (!main)
        return;
    for (uint32_t i = 0; i < m_arrSlotTeams.count; ++i)
    {
        CQvnEquipo* club = m_arrSlotTeams[i];
        if (!club)
            continue;
        auto* user = new CQvnUser();
        main->m_vecUsers.push_back(user);
        if (club == m_pSurpriseTeam || club->m_iId == -1)
        {
            CQvnEquipo::AsignarEquipoAleatorio(user);
            if (!user->GetEquipo())
            {
                // No club left without a manager: this slot plays no part.
                TracePrintf("#!ERROR: [Scr_NuevaPartida] no queda club libre para el equipo sorpresa");
                main->m_vecUsers.pop_back();
                delete user;
                continue;
            }
        }
        else
        {
            XTRAP(club->GetUser() != nullptr);
            user->SetEquipo(club);
            club->SetUserManaged();
            user->CreateInitialStaff();
            club->SetMaxTratamiento(12);
            CQvnEmpleadoEquipoTecnico::SeleccionarTiradores(club);
            user->m_fNivelManager = static_cast<float>(club->GetTipo());
        }
        const CQvEString& uuid = GetSlotProfile(i);
        const CQvnProfile::SSaveprofileData* entry =
            uuid.IsEmpty() ? nullptr : CQvnProfile::GetSaveprofile(uuid.c_str());
        user->m_sName =
            entry ? CQvEString(entry->tHeader.name)
                  : QvEFormatChecked("SCR_NPARTIDA_INPUT_JUGADOR", Translate("SCR_NPARTIDA_INPUT_JUGADOR"), {i + 1});
        const bool onDisk = entry && entry->bOnDisk;
        if (CQvnProfile* profile = entry ? main->AddProfile(uuid) : nullptr)
        {
            user->m_pProfile = profile;
            if (onDisk)
                profile->Load();
            else
                profile->Save();
            CQvnCycle fresh;
            fresh.m_sUuid = GenerarUuid();
            CQvnCycle* cycle = profile->UpsertCycle(fresh);
            cycle->ActualizarTemporada(user);
            main->AddCycle(cycle);
        }
        user->m_bDesafio = m_bDesafio;
    }
    if (!main->m_vecUsers.empty())
        main->SetCurrentUser(main->m_vecUsers.front());
    DeleteSurpriseTeam();
}

// --- handlers ---

namespace {
CQvnScrNuevaPartida* TakingScreen(void* screen)
{
    auto* self = static_cast<CQvnScrNuevaPartida*>(screen);
    return self && !self->IsLocked() ? self : nullptr;
}
} // namespace

void CQvnScrNuevaPartida::OnLeagueFilterEvent(CQvEUIElement*, void* screen)
{
    if (CQvnScrNuevaPartida* self = TakingScreen(screen))
        self->OnLeagueFilterChanged();
}

void CQvnScrNuevaPartida::OnObjectiveFilterEvent(CQvEUIElement*, void* screen)
{
    if (CQvnScrNuevaPartida* self = TakingScreen(screen))
        self->OnObjectiveFilterChanged();
}

void CQvnScrNuevaPartida::OnDesafioClick(CQvEUIElement*, void* screen)
{
    if (CQvnScrNuevaPartida* self = TakingScreen(screen))
        self->SetMode(true);
}

void CQvnScrNuevaPartida::OnManagerClick(CQvEUIElement*, void* screen)
{
    if (CQvnScrNuevaPartida* self = TakingScreen(screen))
        self->SetMode(false);
}

void CQvnScrNuevaPartida::OnPrevPageClick(CQvEUIElement*, void* screen)
{
    if (CQvnScrNuevaPartida* self = TakingScreen(screen))
        self->PageDown();
}

void CQvnScrNuevaPartida::OnNextPageClick(CQvEUIElement*, void* screen)
{
    if (CQvnScrNuevaPartida* self = TakingScreen(screen))
        self->PageUp();
}

void CQvnScrNuevaPartida::OnBackClick(CQvEUIElement*, void* screen)
{
    if (CQvnScrNuevaPartida* self = TakingScreen(screen))
        self->OnBackKey();
}

void CQvnScrNuevaPartida::OnSwapEvent(CQvEUIElement*, void* screen)
{
    if (auto* self = static_cast<CQvnScrNuevaPartida*>(screen))
        self->Refresh();
}

void CQvnScrNuevaPartida::OnClubInSlotEvent(CQvEUIElement* sender, void* screen)
{
    if (auto* self = static_cast<CQvnScrNuevaPartida*>(screen))
        self->OnClubInSlot(sender);
}

void CQvnScrNuevaPartida::OnClubRemovedEvent(CQvEUIElement*, void* screen)
{
    if (auto* self = static_cast<CQvnScrNuevaPartida*>(screen))
        self->OnClubRemoved();
}

void CQvnScrNuevaPartida::OnProfileSelectedEvent(CQvEUIElement* sender, void* screen)
{
    if (auto* self = static_cast<CQvnScrNuevaPartida*>(screen))
        self->OnProfileSelected(sender);
}

void CQvnScrNuevaPartida::OnProfileCloseEvent(CQvEUIElement* sender, void* screen)
{
    auto* self = static_cast<CQvnScrNuevaPartida*>(screen);
    if (self && self->m_tProfileManager.Get() && sender == self->m_tProfileManager.Get())
        self->OnProfileClosed();
}
