#include "screens/scr/match/QvnScrVerRival.h"

#include <algorithm>
#include <utility>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnStats.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnUI.h"
#include "screens/QvnUITabla.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/tables/QvnUITablaDescriptorAlineacionModular.h"

namespace {
constexpr int32_t kReportKinds = 5;
constexpr uint32_t kFirstReport = 5002;

int32_t RivalStat(CQvnJugador* j, const char* key) { return j->m_pStats ? j->m_pStats->Get(key) : 0; }

float RivalQuality(CQvnJugador* j) { return j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, true, false); }

bool IsCentreBack(CQvnJugador* j)
{
    const int32_t d = j->GetDemarcacion(0);
    return d == QVN_DEMARCACION_CENTRALIZQUIERDO || d == QVN_DEMARCACION_CENTRALDERECHO;
}

// a ranks above b on a key with a tie-break: the key decides unless equal.
template <typename T> int32_t CompareKeys(const T& a, const T& b) { return a > b ? 1 : (b > a ? -1 : 0); }
} // namespace

CQvnScrVerRival::CQvnScrVerRival(const char* name) : CQvnUIScreen(name) {}

CQvnEquipo* CQvnScrVerRival::Rival() const
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    CQvnPartido* partido = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    if (!club || !partido)
        return nullptr;
    return partido->GetEquipoLocal() == club ? partido->GetEquipoVisitante() : partido->GetEquipoLocal();
}

int32_t CQvnScrVerRival::ScoutingLevel(float calidad)
{
    // In single precision, as the quality is kept: 0.6 / 0.2 is 3, not just under it.
    const auto level = static_cast<int32_t>(calidad / 0.2f);
    return std::clamp(level, 0, kReportKinds - 1);
}

std::vector<int32_t> CQvnScrVerRival::ChooseReports(int32_t level)
{
    std::vector<int32_t> kinds{0, 1, 2, 3, 4};
    for (int32_t n = kReportKinds - 1 - std::clamp(level, 0, kReportKinds - 1); n > 0; --n)
    {
        const uint32_t at = RandomNext() % static_cast<uint32_t>(kinds.size());
        kinds[at] = kinds.back();
        kinds.pop_back();
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

bool CQvnScrVerRival::RanksAbove(int32_t kind, CQvnJugador* a, CQvnJugador* b, CQvnEquipo* rival)
{
    int32_t key = 0;
    int32_t tie = 0;
    switch (kind)
    {
    case 0:
        // A lower rank category is a greater player.
        key = CompareKeys(b->GetRank(false), a->GetRank(false));
        tie = CompareKeys(RivalQuality(a), RivalQuality(b));
        break;
    case 1:
        key = CompareKeys(RivalStat(a, "Goles"), RivalStat(b, "Goles"));
        tie = CompareKeys(a->GetDemarcacion(0) == QVN_DEMARCACION_DELANTEROCENTRO,
                          b->GetDemarcacion(0) == QVN_DEMARCACION_DELANTEROCENTRO);
        break;
    case 2:
        key = CompareKeys(RivalStat(a, "PartidosJugados") - RivalStat(a, "VecesSustituido"),
                          RivalStat(b, "PartidosJugados") - RivalStat(b, "VecesSustituido"));
        tie = CompareKeys(RivalQuality(a), RivalQuality(b));
        break;
    case 3:
        key = rival ? CompareKeys(rival->GetRendimientoJugador(a), rival->GetRendimientoJugador(b)) : 0;
        tie = CompareKeys(RivalQuality(a), RivalQuality(b));
        break;
    default:
        key = CompareKeys(a->GetAgresividad(), b->GetAgresividad());
        tie = CompareKeys(IsCentreBack(a), IsCentreBack(b));
        break;
    }
    return key != 0 ? key > 0 : tie > 0;
}

std::vector<CQvnJugador*> CQvnScrVerRival::RankCandidates(int32_t kind, std::vector<CQvnJugador*> candidates,
                                                          CQvnEquipo* rival)
{
    // The project's stand-in for the C library's generator shuffles; players equal on both keys keep that order.
    for (size_t i = candidates.size(); i > 1; --i)
        std::swap(candidates[i - 1], candidates[static_cast<size_t>(QvRand()) % i]);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [kind, rival](CQvnJugador* a, CQvnJugador* b) { return RanksAbove(kind, a, b, rival); });
    return candidates;
}

void CQvnScrVerRival::Init()
{
    m_pTabla = nullptr;
    CQvnUICabecera::AttachToScreen(this, true);
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    CQvnEmpleado* staff = user ? user->GetEmpleado(CQvnUser::EMPLEADO_EQUIPO_TECNICO) : nullptr;
    const int32_t level = ScoutingLevel(staff ? staff->GetDatos().calidad : 0.0f);
    CQvnEquipo* rival = Rival();
    if (rival)
    {
        const bool partido = m_Name == QvnScreenName::kVerRivalPartido || m_Name == QvnScreenName::kVerRivalPrevio;
        m_pTabla = new CQvnUITabla(nullptr);
        m_pTabla->m_Name = "rival_table";
        m_pTabla->AddEventHandler("change_over", &OnChangeOver, this);
        QvnUI::SetPositionWithPivot(m_pTabla, 164.0f, 132.0f, 0);
        AddElement(m_pTabla);
        m_pTabla->Init(new CQvnUITablaDescriptorTitularesRival(rival, partido));
    }
    CallLua("Init");
    AddEventHandler("enter_player", &OnEnterPlayer, this);
    AddEventHandler("exit_player", &OnExitPlayer, this);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
    CQvnSIP* sip = user ? user->GetSIP() : nullptr;
    if (!sip || !rival || sip->HasScreen(m_Name.c_str()))
        return;
    const std::vector<int32_t> kinds = ChooseReports(level);
    std::vector<CQvnJugador*> candidates;
    for (uint32_t i = 1; i < 11; ++i)
        if (CQvnJugador* j = rival->GetJugadorPorTitularidad(i))
            candidates.push_back(j);
    if (candidates.empty())
        return;
    for (const int32_t kind : kinds)
    {
        const std::vector<CQvnJugador*> ranked = RankCandidates(kind, candidates, rival);
        CQvnSIP::CParams params;
        params.AddPlayer(ranked.front());
        sip->AddMessage(kFirstReport + static_cast<uint32_t>(kind), params, false);
    }
}

void CQvnScrVerRival::OnScreenEnter() { PlayScreenIn(); }

void CQvnScrVerRival::OnScreenExit(const tDoneFunction& done) { PlayScreenOut(done); }

void CQvnScrVerRival::ShowAssistantNotice(CQvnUser* user)
{
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
        sip->AddMessage(5001, CQvnSIP::CParams(), false);
}

void CQvnScrVerRival::OnChangeOver(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrVerRival*>(screen);
    if (!self->m_pTabla)
        return;
    int32_t row = self->m_pTabla->GetForcedHover();
    if (row < 0)
        row = self->m_pTabla->GetHoveredIndex();
    if (row < 0)
    {
        self->CallLua("HideCircle");
        return;
    }
    CLuaCall call = self->PrepareLuaCall("ShowCircle");
    lua_State* L = call.m_pL;
    const int base = L ? call.m_iTop - 1 : 0;
    call.PushInteger(row + 1);
    call.Call();
    if (L)
        lua_settop(L, base);
}

void CQvnScrVerRival::OnEnterPlayer(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrVerRival*>(screen);
    if (!self->m_pTabla)
        return;
    const CQvEUIElement::SAttr* attr = self->GetAttr("selected_player");
    // The script's number names a row only within the table.
    const bool valid =
        attr && attr->m_iValue >= 0 && attr->m_iValue < static_cast<int64_t>(self->m_pTabla->GetNumRows());
    self->m_pTabla->SetForcedHover(valid ? static_cast<int32_t>(attr->m_iValue) : -1);
}

void CQvnScrVerRival::OnExitPlayer(CQvEUIElement* /*sender*/, void* screen)
{
    auto* self = static_cast<CQvnScrVerRival*>(screen);
    if (self->m_pTabla)
        self->m_pTabla->SetForcedHover(-1);
}
