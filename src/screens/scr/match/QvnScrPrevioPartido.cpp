#include "screens/scr/match/QvnScrPrevioPartido.h"

#include "core/QvnScreenName.h"
#include "effects/QvEEffect.h"
#include "game/QvnMain.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/match/QvnMatchFlow.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/QvEUI.h"

namespace {
CQvnPartido* PreMatchFixture() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

// The match the play buttons act on: not yet played, and no change of screen on its way.
CQvnPartido* PreMatchPlayable()
{
    CQvnPartido* fixture = QvnMatchFlow::MatchToPlay();
    return fixture && QvnMatchFlow::IsBeforeKickOff(*fixture) ? fixture : nullptr;
}
} // namespace

void CQvnScrPrevioPartido::Init()
{
    m_pEsquemaLocal = m_pEsquemaVisitante = nullptr;
    m_pBtnResultadoFin = nullptr;
    CQvnUICabecera::AttachToScreen(this, false);
    CQvnPartido* fixture = PreMatchFixture();
    if (fixture)
    {
        fixture->RegistrarTitularesIntermedio();
        QvnMatchFlow::ChooseKits(*fixture);
        QvnMatchFlow::AddDiagrams(this, *fixture, 0, m_pEsquemaLocal, m_pEsquemaVisitante);
        QvnMatchFlow::AddLinkButtons(this, *fixture, &OnGoToRival, &OnGoToTactics, &OnGoToLineUp);
    }
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
    m_pBtnResultadoFin = QvnMatchFlow::AddPlayButton(this, 460.0f, "SCR_PREVIO_PARTIDO_RESULTADO_FIN",
                                                     "partido\\btn-final-partido", "btn_resultado_fin", &OnPlayMatch);
    QvnMatchFlow::AddPlayButton(this, 702.0f, "SCR_PREVIO_PARTIDO_RESULTADO_1", "partido\\btn-mitad-partido",
                                "btn_resultado_1", &OnPlayMatchMiddle);
    QvnMatchFlow::AddPlayButton(this, 1186.0f, "SCR_PREVIO_PARTIDO_VER", "partido\\btn-simulador", "btn_ver",
                                &OnWatchMatch);
    CallLua("Init");
    // The whole match's button takes the keyboard unless a popup holds it.
    if (g_pQvEUI && g_pQvEUI->m_arrTopLevel.count > 0)
    {
        CQvEUIElement* focus = g_pQvEUI->GetFocusElement();
        if (!focus || !focus->m_bEnabled || !focus->m_bPopup)
            g_pQvEUI->SetFocusElement(m_pBtnResultadoFin);
    }
}

void CQvnScrPrevioPartido::OnScreenEnter()
{
    if (g_pQvnMain)
        g_pQvnMain->PlayMusic(5, 4.0f, 0, true);
}

void CQvnScrPrevioPartido::OnScreenExit(const tDoneFunction& done)
{
    if (g_pQvnMain)
        g_pQvnMain->StopMusic(4.0f);
    Animate(QvnAnim::MakeWait(0.0f), [this, done] { CompleteExit(done); });
}

bool CQvnScrPrevioPartido::OnContinueKey()
{
    OnPlayMatch(nullptr, nullptr);
    return true;
}

void CQvnScrPrevioPartido::OnWatchMatch(CQvEUIElement*, void*)
{
    if (CQvnPartido* fixture = PreMatchPlayable())
        g_pQvnMain->GoToScreen(QvnMatchFlow::WatchFirstHalf(*g_pQvnMain, *fixture));
}

void CQvnScrPrevioPartido::OnPlayMatchMiddle(CQvEUIElement*, void*)
{
    CQvnPartido* fixture = PreMatchPlayable();
    if (!fixture)
        return;
    CQvEUIElement::PlaySound("play_match_middle");
    g_pQvnMain->GoToScreen(QvnMatchFlow::PlayFirstHalf(*fixture));
}

void CQvnScrPrevioPartido::OnPlayMatch(CQvEUIElement*, void*)
{
    CQvnPartido* fixture = PreMatchPlayable();
    if (!fixture)
        return;
    CQvEUIElement::PlaySound("play_match");
    g_pQvnMain->GoToScreen(QvnMatchFlow::PlayMatch(*fixture));
}

void CQvnScrPrevioPartido::OnGoToRival(CQvEUIElement*, void*)
{
    QvnMatchFlow::GoToTeamScreen(QvnScreenName::kVerRivalPrevio);
}

void CQvnScrPrevioPartido::OnGoToTactics(CQvEUIElement*, void*)
{
    QvnMatchFlow::GoToTeamScreen(QvnScreenName::kTacticasPrevio);
}

void CQvnScrPrevioPartido::OnGoToLineUp(CQvEUIElement*, void*)
{
    QvnMatchFlow::GoToTeamScreen(QvnScreenName::kAlineacionPrevio);
}
