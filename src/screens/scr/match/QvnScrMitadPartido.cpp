#include "screens/scr/match/QvnScrMitadPartido.h"

#include "assistant/QvnSIP.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "effects/QvEEffect.h"
#include "game/QvnMain.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/match/QvnMatchFlow.h"
#include "screens/widgets/QvnUIBoxButton.h"

void CQvnScrMitadPartido::Init()
{
    m_pEsquemaLocal = m_pEsquemaVisitante = nullptr;
    m_pBtnContinuar = m_pBtnVer = nullptr;
    m_pCover = new CQvEUIElement(0.0f, 0.0f, m_fWidth, m_fHeight, "");
    m_pCover->m_Name = "cover";
    m_pCover->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    m_pCover->SetEnabled(false);
    CQvnUICabecera::AttachToScreen(this, false);
    CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    if (fixture)
    {
        QvnMatchFlow::ChooseKits(*fixture);
        QvnMatchFlow::AddDiagrams(this, *fixture, 0, m_pEsquemaLocal, m_pEsquemaVisitante);
    }
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
    if (fixture)
    {
        QvnMatchFlow::AddLinkButtons(this, *fixture, &OnGoToRival, &OnGoToTactics, &OnGoToLineUp);
        if (QvnMatchFlow::IsBreak(*fixture))
        {
            const int32_t state = fixture->GetEstado();
            const char* caption = state == 2   ? "SCR_PREVIO_PARTIDO_RESULTADO_PRORROGA_1"
                                  : state == 3 ? "SCR_PREVIO_PARTIDO_RESULTADO_PRORROGA_2"
                                               : "SCR_PREVIO_PARTIDO_RESULTADO_FIN";
            m_pBtnContinuar = QvnMatchFlow::AddPlayButton(this, 702.0f, caption, "partido\\btn-final-partido",
                                                          "btn_continuar", &OnContinueClick);
            m_pBtnVer = QvnMatchFlow::AddPlayButton(this, 1186.0f, "SCR_PREVIO_PARTIDO_VER", "partido\\btn-simulador",
                                                    "btn_ver", &OnWatchMatch);
        }
    }
    auto* mockup = new CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, "");
    mockup->m_Name = "mockups\\mockup_intermedio";
    mockup->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    mockup->SetEnabled(false);
    AddElement(mockup);
    AddElement(m_pCover);
    CallLua("Init");
}

void CQvnScrMitadPartido::OnScreenExit(const tDoneFunction& done)
{
    Animate(QvnAnim::MakeWait(0.0f), [this, done] { CompleteExit(done); });
}

bool CQvnScrMitadPartido::CanGoOn(CQvnPartido& fixture)
{
    const char* stopper = QvnMatchFlow::FindStopper(fixture);
    if (!stopper)
        return true;
    // Kept in the trace: a run that stays at the break tells why.
    TracePrintf("#*[CQvnScrMitadPartido] El descanso detiene al manager: %s", stopper);
    CQvnSIP::ShowDialog(CQvEString(Translate(stopper)), 0);
    return false;
}

void CQvnScrMitadPartido::OnScreenContinue()
{
    CQvnPartido* fixture = QvnMatchFlow::MatchToPlay();
    if (!fixture || !CanGoOn(*fixture))
        return;
    CQvEUIElement::PlaySound("play_match_middle");
    fixture->RegistrarCambiosIntermedio();
    g_pQvnMain->GoToScreen(QvnMatchFlow::ContinueAfterBreak(*fixture));
}

void CQvnScrMitadPartido::OnContinueClick(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrMitadPartido*>(screen);
    if (self && !self->m_bLocked)
        self->OnScreenContinue();
}

void CQvnScrMitadPartido::OnWatchMatch(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrMitadPartido*>(screen);
    if (self && self->m_bLocked)
        return;
    CQvnPartido* fixture = QvnMatchFlow::MatchToPlay();
    if (!fixture || !CanGoOn(*fixture))
        return;
    fixture->RegistrarCambiosIntermedio();
    g_pQvnMain->GoToScreen(QvnMatchFlow::WatchNextPeriod(*g_pQvnMain, *fixture));
}

void CQvnScrMitadPartido::OnGoToRival(CQvEUIElement*, void*)
{
    QvnMatchFlow::GoToTeamScreen(QvnScreenName::kVerRivalPartido);
}

void CQvnScrMitadPartido::OnGoToTactics(CQvEUIElement*, void*)
{
    QvnMatchFlow::GoToTeamScreen(QvnScreenName::kTacticasPartido);
}

void CQvnScrMitadPartido::OnGoToLineUp(CQvEUIElement*, void*)
{
    QvnMatchFlow::GoToTeamScreen(QvnScreenName::kAlineacionPartido);
}
