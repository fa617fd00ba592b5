#include "screens/windows/QvnPlayerWindow.h"

#include <algorithm>
#include <cstring>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnStats.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvETranslate.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnScreenHelpers.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/widgets/QvnUIFlag.h"
#include "screens/windows/QvnDorsalesWin.h"
#include "screens/windows/QvnOfertaWindow.h"
#include "screens/windows/QvnTransferRules.h"
#include "screens/windows/QvnUIDialog.h"
#include "screens/windows/QvnVerOfertasWin.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"

namespace {

constexpr uint32_t kRetirementAge = 36;
constexpr uint32_t kShortSquad = 18;
// The single-precision 0.3 of the compensation, worked in double arithmetic.
constexpr double kCompensationShare = static_cast<double>(0.3f);
constexpr const char* kOwnerAttr = "player_window";
constexpr const char* kOwnerTag = "CQvnPlayerWindow";
// The name its missing elements are reported under.
constexpr const char* kOwner = "CQvnPlayerWindow";

// The button whose caption is replaced keeps its size: the script laid it out.
void SetButtonCaption(CQvEUIElement* button, const char* key)
{
    const float width = button->m_fWidth;
    const float height = button->m_fHeight;
    button->SetCaption(Translate(key));
    button->m_fWidth = width;
    button->m_fHeight = height;
}

uint32_t SeniorPlayers(CQvnEquipo* club)
{
    uint32_t n = 0;
    for (CQvnJugador* j : club->m_arrJugadores)
        n += j && !j->m_bJuvenil ? 1u : 0u;
    return n;
}

} // namespace

CQvnPlayerWindow::CQvnPlayerWindow(CQvnJugador* jugador, bool openOffer, bool closeAfterOffer)
    : CQvnUIBoxWindow(0.0f, 0.0f, CQvEString(), false), m_pJugador(jugador), m_bCloseAfterOffer(closeAfterOffer)
{
    m_Name = "player_window";
    Build();
    m_vPos = CQvEVector2(137.0f, 110.0f);
    if (!g_pQvEUI)
        return;
    g_pQvEUI->AddElement(this);
    const CQvEUIElementRef alive(this);
    if (openOffer)
        OpenOfferWindow();
    if (alive.Get())
        AddAnimation(QvnAnim::EnterRight(this, QvnAnim::SCubicBezier()));
}

CQvnPlayerWindow::~CQvnPlayerWindow() = default;

CQvnOfertaWindow* CQvnPlayerWindow::GetOfferWindow() const
{
    return static_cast<CQvnOfertaWindow*>(m_tOfferWindow.Get());
}

bool CQvnPlayerWindow::IsLeaving() const
{
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    return m_pJugador && club && m_pJugador->m_iEquipo == club->m_iId && QvnTransfer::IsLeaving(m_pJugador, club);
}

bool CQvnPlayerWindow::IsArriving() const
{
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    if (!m_pJugador || !club || m_pJugador->m_iEquipo == club->m_iId)
        return false;
    const CQvnOferta* accepted = m_pJugador->GetOfertaAceptada();
    return accepted && static_cast<int32_t>(accepted->m_uEquipo) == club->m_iId;
}

void CQvnPlayerWindow::Build()
{
    QvnUI::SetImageAndSize(this, "on", "ficha\\background", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    if (CQvEUIElement* close = ShowCloseButton(true))
        close->m_vPos = CQvEVector2(-160.0f, 35.0f);
    if (!m_pJugador)
        return;
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    m_pEquipo = m_pJugador->GetEquipo();
    const bool own = club && m_pJugador->m_iEquipo == club->m_iId;
    const bool onLoan = m_pJugador->GetEquipoCedente() != nullptr;
    const bool leaving = IsLeaving();
    const bool arriving = IsArriving();

    std::fill(m_abInfo, m_abInfo + kNumInfo, false);
    if (own || m_pJugador->m_bCedible || m_pJugador->m_bTransferible)
        std::fill(m_abInfo, m_abInfo + kNumInfo, true);
    else if (CQvnEmpleadoDirectorDeportivo* director = QvnTransfer::Director())
    {
        const int32_t level = director->GetNivelAnalisis(m_pJugador);
        if (level == 1)
            m_abInfo[3] = m_abInfo[4] = true;
        else if (level == 2)
            std::fill(m_abInfo, m_abInfo + kNumInfo, true);
    }
    if (!own && club && m_pJugador->GetEquipoCedente() == club)
        std::fill(m_abInfo, m_abInfo + kNumInfo, true);
    const bool incomplete = !own && !std::all_of(m_abInfo, m_abInfo + kNumInfo, [](bool b) { return b; });

    const CQvEUIElementRef alive(this);
    CallScript(own, onLoan, leaving, arriving, incomplete);
    if (!alive.Get())
        return;
    BindButtons();
    m_bSquadChanged = false;
    m_bTransfersChanged = false;
    m_pOffersButton = RequireChild(kOwner, this, kOffersButton);
    UpdateOffersButton(m_abInfo[4]);
    PlaySound("open_player_window");
}

void CQvnPlayerWindow::CallScript(bool own, bool onLoan, bool leaving, bool arriving, bool incomplete)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return;
    const int top = lua_gettop(L);
    lua_checkstack(L, 4);
    lua_pushstring(L, "PlayerWindow");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1))
    {
        lua_pushstring(L, "Init");
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (lua_isfunction(L, -1))
        {
            CLuaParams call(L, lua_gettop(L), 1, true, 1);
            QvnPushTablaElement(call, this, "UIElement");
            LuaPushObject(call, m_pJugador, "Jugador");
            LuaPushObject(call, m_pEquipo, "Equipo");
            for (const bool flag : {own, onLoan, m_abInfo[0], m_abInfo[1], m_abInfo[2], m_abInfo[3], m_abInfo[4],
                                    leaving, arriving, incomplete})
                call.PushBool(flag);
            call.Call();
        }
    }
    lua_settop(L, top);
}

void CQvnPlayerWindow::BindButtons()
{
    const struct
    {
        const char* name;
        tCallback handler;
    } buttons[] = {
        {"dorsal_btn", &OnShirtNumberClick},
        {"investigar", &OnAnalysisClick},
        {"hacer_contrato", &OnOfferButtonClick},
        {"renovar", &OnOfferButtonClick},
        {"hacer_oferta", &OnOfferButtonClick},
        {"ascender", &OnPromoteClick},
        {"descender", &OnDemoteClick},
        {"despedir", &OnDismissClick},
        {"pedir_cesion", &OnLoanRequestClick},
        {"cedible", &OnLoanListToggle},
        {"no_cedible", &OnLoanListToggle},
        {"transferible", &OnTransferListToggle},
        {"no_transferible", &OnTransferListToggle},
    };
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    const bool own = club && m_pJugador && m_pJugador->m_iEquipo == club->m_iId;
    const char* required = nullptr;
    if (m_pJugador && m_pJugador->m_iEquipo == 0)
        required = kContractAction;
    else if (m_pJugador && !own && !m_pJugador->GetEquipoCedente())
        required = kOfferAction;
    for (const auto& b : buttons)
    {
        CQvEUIElement* button =
            std::strcmp(b.name, required ? required : "") == 0 ? RequireChild(kOwner, this, b.name) : FindChild(b.name);
        if (button)
            button->SetCallbackSlot(OnLeftButtonRelease, b.handler, this);
    }
    // The offer window grows from the button that opens it; "hacer_contrato" is looked at last.
    const CQvEVector2 corner = GetAbsPosition();
    for (const char* name : {"hacer_oferta", "renovar", "hacer_contrato"})
        if (CQvEUIElement* button = FindChild(name))
            m_vOfferOrigin = button->GetAbsBox().GetCenter() - corner;
    m_pBigShirt = FindChild("big_shirt");
}

void CQvnPlayerWindow::Hide()
{
    const CQvEUIElementRef alive(this);
    if (m_bSquadChanged)
        QvnUI::RefreshCurrentScreen();
    if (alive.Get() && m_bTransfersChanged)
        ExecuteCallback("change_fichajes");
    if (alive.Get())
        AddAnimation(QvnAnim::ExitRight(this, QvnAnim::SCubicBezier()));
}

void CQvnPlayerWindow::UpdateOffersButton(bool show)
{
    if (!show || !m_pOffersButton || !m_pJugador)
        return;
    const uint32_t n = m_pJugador->GetNumOfertas(true, true);
    m_pOffersButton->SetCaption(CQvEString::FromFormat("%u", n));
    m_pOffersButton->SetEnabled(n > 0);
    if (n > 0)
        m_pOffersButton->SetCallbackSlot(OnLeftButtonRelease, &OnOffersButtonClick, this);
}

void CQvnPlayerWindow::OpenOfferWindow()
{
    if (!m_pJugador)
        return;
    if (m_pJugador->GetEdad() >= kRetirementAge)
    {
        QvnTransfer::Say("WIN_PLAYER_OFERTA_RETIRADA", QvnTransfer::kDirector);
        return;
    }
    if (CQvnOfertaWindow* open = GetOfferWindow())
    {
        m_tOfferWindow = CQvEUIElementRef();
        open->Close(true);
        return;
    }
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    if (!club)
        return;
    CQvnOferta* existing = club->GetOfertaJugador(m_pJugador, true);
    const bool ownSenior = m_pJugador->m_iEquipo == club->m_iId && !m_pJugador->m_bJuvenil;
    if (!existing)
    {
        if (QvnTransfer::SlotsUsed(club) >= QvnTransfer::kMaxSlots)
        {
            QvnTransfer::Say("WIN_PLAYER_OFERTA_NOSLOT", QvnTransfer::kDirector);
            return;
        }
        if (!ownSenior && QvnTransfer::NextSeasonSquad(club) >= QvnTransfer::kFullSquad)
        {
            QvnTransfer::Say("WIN_PLAYER_OFERTA_PLANTILLA_COMPLETA", QvnTransfer::kBoard);
            return;
        }
    }
    if (m_pJugador->m_bExtracomunitario && m_pJugador->m_iEquipo != club->m_iId &&
        club->GetPlazasExtracomunitarios() == 0)
    {
        QvnTransfer::Say(club->m_uDivision == 0 ? "WIN_PLAYER_OFERTA_NO_EXTRACOMUNITARIO_1DIV"
                                                : "WIN_PLAYER_OFERTA_NO_EXTRACOMUNITARIO_2DIV",
                         QvnTransfer::kDirector);
        return;
    }
    auto* window = new CQvnOfertaWindow(m_pJugador, existing, GetAbsPosition() + m_vOfferOrigin);
    m_tOfferWindow = CQvEUIElementRef(window);
    window->AddEventHandler("cancel", &OnOfferWindowGone, this);
    window->AddEventHandler("accept", &OnOfferSent, this);
    // The card may go first: its handlers then find no card.
    window->SetAttrElement(kOwnerAttr, this, kOwnerTag);
}

CQvnPlayerWindow* CQvnPlayerWindow::OwnerOf(CQvEUIElement* dialog)
{
    return static_cast<CQvnPlayerWindow*>(dialog ? dialog->GetAttrObject(kOwnerAttr, kOwnerTag) : nullptr);
}

void CQvnPlayerWindow::OnOfferButtonClick(CQvEUIElement*, void* window)
{
    static_cast<CQvnPlayerWindow*>(window)->OpenOfferWindow();
}

void CQvnPlayerWindow::OnOfferWindowGone(CQvEUIElement* sender, void*)
{
    if (CQvnPlayerWindow* self = OwnerOf(sender); self && self->m_tOfferWindow.Get() == sender)
        self->m_tOfferWindow = CQvEUIElementRef();
}

void CQvnPlayerWindow::OnOfferSent(CQvEUIElement* sender, void*)
{
    CQvnPlayerWindow* self = OwnerOf(sender);
    if (!self)
        return;
    self->m_tOfferWindow = CQvEUIElementRef();
    self->m_bTransfersChanged = true;
    self->UpdateOffersButton(self->m_abInfo[4]);
    if (self->m_bCloseAfterOffer)
        self->Close(true);
}

void CQvnPlayerWindow::OnShirtNumberClick(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnPlayerWindow*>(window);
    auto* numbers = new CQvnDorsalesWin(self->m_pJugador);
    numbers->SetCallbackSlot(OnChangeValue, &OnShirtNumberChanged, self);
    numbers->SetAttrElement(kOwnerAttr, self, kOwnerTag);
    if (g_pQvEUI)
        g_pQvEUI->AddElementAt(numbers, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
}

void CQvnPlayerWindow::OnShirtNumberChanged(CQvEUIElement* sender, void*)
{
    CQvnPlayerWindow* self = OwnerOf(sender);
    if (!self)
        return;
    if (auto* shirt = dynamic_cast<CQvnUIBigShirt*>(self->m_pBigShirt))
        shirt->SetPlayer(self->m_pJugador, true);
    self->m_bSquadChanged = true;
}

void CQvnPlayerWindow::OnAnalysisClick(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnPlayerWindow*>(window);
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    CQvnEmpleadoDirectorDeportivo* director = QvnTransfer::Director();
    if (!club || !self->m_pJugador)
        return;
    if (const CQvnOferta* existing = club->GetOfertaJugador(self->m_pJugador, true))
    {
        const char* key =
            existing->m_bAnalisis ? "SCR_MAPA_EQUIPOS_REPEAT_ANALISIS" : "SCR_MAPA_EQUIPOS_REPEAT_ANALISIS_OF";
        new CQvnUIDialog(CQvEString(), CQvEString(Translate(key)), 0);
        return;
    }
    const uint32_t analyses = CQvnEmpleadoDirectorDeportivo::GetNumAnalisis(club);
    if ((director && analyses >= director->GetMaxAnalisis()) || QvnTransfer::SlotsUsed(club) >= QvnTransfer::kMaxSlots)
    {
        QvnTransfer::Say("WIN_PLAYER_OFERTA_NOSLOT_INVESTIGAR", QvnTransfer::kDirector);
        return;
    }
    const char* titleKey = "SCR_MAPA_EQUIPOS_CONFIRM_ANALISIS_TITLE";
    const char* textKey = "SCR_MAPA_EQUIPOS_CONFIRM_ANALISIS";
    const int32_t weeks = CQvnOferta::GetSemanasAnalisis(QvnTransfer::ManagerUser(), self->m_pJugador);
    auto* dialog = new CQvnUIDialog(QvEFormatChecked(titleKey, Translate(titleKey), {self->m_pJugador->m_sNombreL}),
                                    QvEFormatChecked(textKey, Translate(textKey), {weeks}), 1);
    dialog->SetAttrElement(kOwnerAttr, self, kOwnerTag);
    dialog->AddEventHandler("ok", &OnAnalysisConfirmed, nullptr);
}

void CQvnPlayerWindow::OnAnalysisConfirmed(CQvEUIElement* dialog, void*)
{
    CQvnPlayerWindow* self = OwnerOf(dialog);
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    if (!self || !club || !self->m_pJugador)
        return;
    CQvnOferta::PedirAnalisis(club, self->m_pJugador);
    if (CQvnUser* user = QvnTransfer::ManagerUser())
        user->GetParam("has_analized")->SetBool(true);
    self->Close(true);
}

void CQvnPlayerWindow::OnPromoteClick(CQvEUIElement* sender, void* window)
{
    auto* self = static_cast<CQvnPlayerWindow*>(window);
    if (!self->m_pJugador)
        return;
    SetButtonCaption(sender, "WIN_PLAYER_BTN_DESCENDER");
    sender->SetCallbackSlot(OnLeftButtonRelease, &OnDemoteClick, self);
    self->m_pJugador->SetEquipo(self->m_pJugador->m_iEquipo, false, nullptr, true);
    self->m_bSquadChanged = true;
    QvnTransfer::Say("WIN_PLAYER_CONFIRM_ASCENDIDO", QvnTransfer::kDirector);
    // The first promotion of the manager's career brings his assistant's word on it.
    CQvnEquipo* team = self->m_pJugador->GetEquipo();
    CQvnUser* user = team ? team->GetUser() : nullptr;
    if (!user || !team->m_pStats || team->m_pStats->Get("PromocionesJuvenil") != 0)
        return;
    if (CQvnSIP* sip = user->GetSIP())
        sip->AddMessage(18010, CQvnSIP::CParams(), false);
    team->m_pStats->Set("PromocionesJuvenil", 1);
}

void CQvnPlayerWindow::OnDemoteClick(CQvEUIElement* sender, void* window)
{
    auto* self = static_cast<CQvnPlayerWindow*>(window);
    if (!self->m_pJugador)
        return;
    SetButtonCaption(sender, "WIN_PLAYER_BTN_ASCENDER");
    sender->SetCallbackSlot(OnLeftButtonRelease, &OnPromoteClick, self);
    self->m_pJugador->SetEquipo(self->m_pJugador->m_iEquipo, true, nullptr, true);
    self->m_bSquadChanged = true;
    QvnTransfer::Say("WIN_PLAYER_CONFIRM_DESCENDIDO", QvnTransfer::kDirector);
}

int64_t CQvnPlayerWindow::Compensation(CQvnJugador* jugador)
{
    if (!jugador)
        return 0;
    const int64_t base = QvnTransfer::RestOfSeason(jugador->m_iFicha);
    const int32_t extraYears = std::max(0, jugador->m_iFin - QvnCalendarPort().GetTemporadaActual() - 1);
    const auto extra =
        static_cast<int64_t>(static_cast<double>(extraYears) * kCompensationShare * static_cast<double>(base));
    return base + extra;
}

void CQvnPlayerWindow::OnDismissClick(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnPlayerWindow*>(window);
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    if (!club || !self->m_pJugador)
        return;
    if (SeniorPlayers(club) <= kShortSquad)
    {
        QvnTransfer::Say("WIN_PLAYER_DESPEDIR_PLANTILLA_CORTA", QvnTransfer::kBoard);
        return;
    }
    const int64_t cost = Compensation(self->m_pJugador);
    const char* key = "WIN_PLAYER_CONFIRM_DESPEDIR_PRECIO";
    const CQvEString text = cost > 0 ? QvEFormatChecked(key, Translate(key), {FormatCurrency(cost)})
                                     : CQvEString(Translate("WIN_PLAYER_CONFIRM_DESPEDIR"));
    auto* dialog = new CQvnUIDialog(CQvEString(), text, 1);
    dialog->SetAttrElement(kOwnerAttr, self, kOwnerTag);
    dialog->AddEventHandler("ok", &OnDismissConfirmed, nullptr);
}

void CQvnPlayerWindow::OnDismissConfirmed(CQvEUIElement* dialog, void*)
{
    CQvnPlayerWindow* self = OwnerOf(dialog);
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    if (!self || !club || !self->m_pJugador)
        return;
    CQvnJugador* j = self->m_pJugador;
    const int64_t cost = Compensation(j);
    if (cost > 0 && club->GetFinanzas())
        club->GetFinanzas()->InsertGastoDespidoJugador(cost);
    // Leaving the squad brings in a replacement for his line-up place and his set pieces.
    j->SetEquipo(0, j->m_bJuvenil, nullptr, true);
    self->m_bSquadChanged = true;
    if (CQvnUser* user = QvnTransfer::ManagerUser(); user && user->m_pValoracion)
        user->m_pValoracion->ModificarSaldoNegativo();
    self->Close(true);
}

void CQvnPlayerWindow::OnLoanRequestClick(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnPlayerWindow*>(window);
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    if (!club || !self->m_pJugador)
        return;
    const char* refusal = nullptr;
    if (!CQvnOferta::PedirCesion(club, self->m_pJugador, &refusal))
    {
        if (refusal)
            QvnTransfer::Say(refusal, QvnTransfer::kDirector);
        return;
    }
    const CQvEString name = self->m_pJugador->m_sNombreL;
    const CQvEUIElementRef alive(self);
    self->ExecuteCallback("accept");
    QvnTransfer::SayFormatted("WIN_PLAYER_CONFIRM_CESION", QvnTransfer::kDirector, {name});
}

void CQvnPlayerWindow::OnLoanListToggle(CQvEUIElement* sender, void* window)
{
    auto* self = static_cast<CQvnPlayerWindow*>(window);
    if (!self->m_pJugador)
        return;
    self->m_pJugador->SetCedible(!self->m_pJugador->m_bCedible);
    SetButtonCaption(sender, self->m_pJugador->m_bCedible ? "WIN_PLAYER_BTN_CEDIBLE" : "WIN_PLAYER_BTN_NO_CEDIBLE");
    self->m_bSquadChanged = true;
    self->m_bTransfersChanged = true;
}

void CQvnPlayerWindow::OnTransferListToggle(CQvEUIElement* sender, void* window)
{
    auto* self = static_cast<CQvnPlayerWindow*>(window);
    if (!self->m_pJugador)
        return;
    self->m_pJugador->SetTransferible(!self->m_pJugador->m_bTransferible);
    SetButtonCaption(sender, self->m_pJugador->m_bTransferible ? "WIN_PLAYER_BTN_TRANSFERIBLE"
                                                               : "WIN_PLAYER_BTN_NO_TRANSFERIBLE");
    self->m_bSquadChanged = true;
    self->m_bTransfersChanged = true;
}

void CQvnPlayerWindow::OnOffersButtonClick(CQvEUIElement* sender, void* window)
{
    auto* self = static_cast<CQvnPlayerWindow*>(window);
    if (!self->m_pJugador)
        return;
    if (CQvnVerOfertasWin* list = CQvnVerOfertasWin::Show(self->m_pJugador, sender->GetAbsBox().GetCenter()))
    {
        list->SetCallbackSlot(OnChangeValue, &OnOffersChanged, self);
        list->SetAttrElement(kOwnerAttr, self, kOwnerTag);
    }
}

void CQvnPlayerWindow::OnOffersChanged(CQvEUIElement* sender, void*)
{
    CQvnPlayerWindow* self = OwnerOf(sender);
    if (!self)
        return;
    self->UpdateOffersButton(true);
    self->m_bTransfersChanged = true;
}
