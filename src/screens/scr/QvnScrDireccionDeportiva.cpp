#include "screens/scr/QvnScrDireccionDeportiva.h"

#include <algorithm>

#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/QvnUITabla.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/QvnDirectorParts.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "screens/windows/QvnOfertaWindow.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "screens/windows/QvnTransferRules.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr uint32_t kDirectorNotice = 12001;
const CQvEColor kEventDate(141.0f / 255.0f, 219.0f / 255.0f, 251.0f / 255.0f, 1.0f);

// The offers screen a table of offers belongs to.
CQvnScrDireccionDeportiva* DirectorScreenOf(const CQvEUIElement* element)
{
    for (const CQvEUIElement* e = element; e; e = e->m_pParent)
        if (auto* screen = dynamic_cast<const CQvnScrDireccionDeportiva*>(e))
            return const_cast<CQvnScrDireccionDeportiva*>(screen);
    return nullptr;
}

// The offer window's "accept": the current screen shows the change.
void RefreshAfterOffer(CQvEUIElement*, void*)
{
    IQvnScreen* current = g_pQvnMain ? g_pQvnMain->GetCurrentScreen() : nullptr;
    if (auto* screen = current ? dynamic_cast<CQvnUIScreen*>(current->GetElement()) : nullptr)
        screen->Refresh();
}

void PushTeamMap(bool analisis)
{
    if (!g_pQvnMain)
        return;
    g_pQvnMain->PushScreen(QvnScreenName::kMapaEquipos);
    if (IQvnScreen* next = g_pQvnMain->GetNextScreen())
        if (CQvEUIElement* element = next->GetElement())
            element->SetAttrNumber("analisis", analisis ? 1 : 0);
}

} // namespace

// --- the row actions ---------------------------------------------------------------------------

void CQvnUITablaDescOfertas::Resync()
{
    if (m_pTabla)
        m_pTabla->SyncRows();
}

void CQvnUITablaDescOfertas::ShowPlayerWindow(CQvEUIElement* button, void* descriptor)
{
    CQvnOferta* oferta = static_cast<CQvnUITablaDescOfertas*>(descriptor)->OfertaOf(button);
    CQvnJugador* jugador =
        oferta && g_pQvnMain ? g_pQvnMain->GetJugador(static_cast<int32_t>(oferta->m_uJugador)) : nullptr;
    if (jugador && g_pQvEUI)
        new CQvnPlayerWindow(jugador, false, false);
}

void CQvnUITablaDescOfertas::ShowOfertaWindow(CQvEUIElement* button, void* descriptor)
{
    auto* self = static_cast<CQvnUITablaDescOfertas*>(descriptor);
    CQvnOferta* oferta = self->OfertaOf(button);
    CQvnJugador* jugador =
        oferta && g_pQvnMain ? g_pQvnMain->GetJugador(static_cast<int32_t>(oferta->m_uJugador)) : nullptr;
    if (!jugador)
        return;
    // An analysis turns into a signing only while next season's squad has room.
    if (oferta->m_bAnalisis && QvnTransfer::NextSeasonSquad(self->m_pEquipo) >= QvnTransfer::kFullSquad)
    {
        QvnTransfer::Say("WIN_PLAYER_OFERTA_PLANTILLA_COMPLETA", QvnTransfer::kBoard);
        return;
    }
    if (!g_pQvEUI)
        return;
    const CQvEBox2 box = button->GetAbsBox();
    auto* window = new CQvnOfertaWindow(jugador, oferta, box.GetCenter());
    window->AddEventHandler("accept", &RefreshAfterOffer, nullptr);
}

void CQvnUITablaDescOfertas::ConfirmCancelOferta(CQvEUIElement* button, void* descriptor)
{
    auto* self = static_cast<CQvnUITablaDescOfertas*>(descriptor);
    CQvnOferta* oferta = self->OfertaOf(button);
    if (!oferta)
        return;
    const int32_t state = oferta->m_iState;
    const bool rejected =
        !oferta->m_bAnalisis && state >= CQvnOferta::STATE_RECHAZA_EQUIPO && state <= CQvnOferta::STATE_RECHAZA_OTRA;
    // A closed negotiation and a finished analysis go without asking.
    if (rejected || (oferta->m_bAnalisis && state == CQvnOferta::STATE_ANA_MAS_INFO))
    {
        CQvnOferta::Retirar(self->m_pEquipo, oferta);
        self->Resync();
        return;
    }
    const char* text = oferta->m_bAnalisis ? "SCR_DIRECCIONDEPORTIVA_CONFIRM_CANCEL_ANA"
                       : oferta->m_bCesion ? "SCR_DIRECCIONDEPORTIVA_CONFIRM_CANCEL_CESION"
                                           : "SCR_DIRECCIONDEPORTIVA_CONFIRM_CANCEL";
    auto* dialog = new CQvnUIDialog(CQvEString(Translate("SCR_DIRECCIONDEPORTIVA_CONFIRM_CANCEL_TITLE")),
                                    CQvEString(Translate(text)), 1, 520.0f, 240.0f);
    dialog->m_Name = "oferta_cancelar_dialogo";
    if (CQvEUIElement* ok = dialog->GetOkButton())
        ok->m_Name = "oferta_cancelar_ok";
    dialog->SetAttrNumber("index", QvnUI::GetAttrNumber(button, "index", -1));
    dialog->AddEventHandler("ok", &CancelOferta, DirectorScreenOf(self->m_pTabla));
}

void CQvnUITablaDescOfertas::CancelOferta(CQvEUIElement* dialog, void* screen)
{
    auto* self = static_cast<CQvnScrDireccionDeportiva*>(screen);
    CQvnUITabla* tabla = self ? self->m_pTabla : nullptr;
    auto* descriptor = tabla ? dynamic_cast<CQvnUITablaDescOfertas*>(tabla->GetDescriptor()) : nullptr;
    // The list may have changed under the dialog: a row with no entry any more is left alone.
    CQvnOferta* oferta = descriptor ? descriptor->OfertaOf(dialog) : nullptr;
    if (!oferta)
        return;
    CQvnOferta::Retirar(descriptor->m_pEquipo, oferta);
    descriptor->Resync();
}

void CQvnUITablaDescOfertas::ShowEventosOferta(CQvEUIElement* button, void* descriptor)
{
    CQvnOferta* oferta = static_cast<CQvnUITablaDescOfertas*>(descriptor)->OfertaOf(button);
    if (!oferta || !g_pQvEUI)
        return;
    auto* window = new CQvnEventosOfertaWin(oferta);
    g_pQvEUI->AddElementAt(window, CQvEUIElement::GRAVITY_CENTRE, CQvEUIElement::GRAVITY_CENTRE, 0.0f, 0.0f);
}

void CQvnUITablaDescOfertas::GoToMapaOfertas(CQvEUIElement*, void*) { PushTeamMap(false); }

void CQvnUITablaDescOfertas::GoToMapaAnalisis(CQvEUIElement*, void*) { PushTeamMap(true); }

// --- the events window --------------------------------------------------------------------------

CQvnEventosOfertaWin::CQvnEventosOfertaWin(CQvnOferta* oferta) : CQvnUIBoxWindow(940.0f, 350.0f, CQvEString(), true)
{
    m_Name = "eventos_oferta";
    BuildEventList(oferta);
}

void CQvnEventosOfertaWin::BuildEventList(CQvnOferta* oferta)
{
    ShowCloseButton(true);
    const uint32_t events = oferta ? oferta->m_arrEvents.count : 0;
    m_pList = new CQvnUIScrollFrame();
    m_pList->Init(m_fWidth - 65.0f, m_fHeight - 60.0f, std::max(250.0f, 30.0f * static_cast<float>(events) + 30.0f));
    m_pList->m_Name = "eventos_lista";
    m_pList->m_vPos = CQvEVector2(10.0f, 50.0f);
    AddElement(m_pList);
    CQvEUIElement* content = m_pList->GetContent();
    for (uint32_t i = 0; i < events; ++i)
    {
        const CQvnOferta::SEvent& event = oferta->m_arrEvents[i];
        const float y = 30.0f + 30.0f * static_cast<float>(i);
        CQvEUILabel* date = QvnDirectorUI::Label(content, event.date.GetText(), "LatoRegular", 16, kEventDate);
        date->m_vPos = CQvEVector2(20.0f, y);
        CQvEUILabel* text = QvnDirectorUI::Label(content, event.text, "LatoRegular", 16, QvnDirectorUI::kWhite);
        text->m_Name = CQvEString::FromFormat("evento_%u", i);
        text->m_vPos = CQvEVector2(130.0f, y);
        content->AddElement(QvnUI::CreateHBar(60.0f, y + 23.0f, m_fWidth - 120.0f));
    }
}

// --- the screen ----------------------------------------------------------------------------------

CQvnScrDireccionDeportiva::CQvnScrDireccionDeportiva() : CQvnUIScreen(QvnScreenName::kDireccionDeportiva) {}

void CQvnScrDireccionDeportiva::Init()
{
    m_pTabla = nullptr;
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    if (club)
    {
        auto* manager = new CQvnTablaManager;
        AddElement(manager);
        m_pTabla = manager->AddTabla(new CQvnUITablaDescOfertas(club), nullptr);
        m_pTabla->m_Name = "tabla_ofertas";
        QvnUI::SetPositionWithPivot(m_pTabla, 159.0f, 106.0f, ALIGN_TOP_LEFT);
    }
    CQvnUICabecera::AttachToScreen(this, true);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrDireccionDeportiva::Refresh()
{
    if (m_pTabla)
        m_pTabla->SyncRows();
}

void CQvnScrDireccionDeportiva::OnScreenEnter()
{
    if (!m_pTabla)
        return;
    const uint32_t rows = m_pTabla->GetNumRows();
    CQvEUIElement* first = m_pTabla->GetRow(0);
    if (!first)
        return;
    const float d = m_fHeight - first->GetAbsPosition().y;
    for (uint32_t i = 0; i < rows; ++i)
    {
        CQvEUIElement* row = m_pTabla->GetRow(i);
        const float y = row->m_vPos.y;
        auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
        steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::PosY(row), y + d, y, QvnAnim::SCubicBezier())
                       ->SetTime(0.25f + 0.05f * static_cast<float>(i)));
        m_pTabla->AddAnimation(steps);
        row->m_vPos.y = y + d;
    }
}

void CQvnScrDireccionDeportiva::OnScreenExit(const tDoneFunction& done)
{
    if (!m_pTabla)
    {
        CompleteExit(done);
        return;
    }
    // On the screen, as every screen's exit: the switch stops it with the screen's own animations.
    Animate(QvnAnim::ExitLeft(m_pTabla, QvnAnim::SCubicBezier())->SetTime(0.25f), [this, done] { CompleteExit(done); });
}

void CQvnScrDireccionDeportiva::ShowAssistantNotice(CQvnUser* user)
{
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
        sip->AddMessage(kDirectorNotice, CQvnSIP::CParams(), false);
}
