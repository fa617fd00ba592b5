#include "screens/scr/match/QvnScrFinalPartido.h"

#include "core/QvEProfiler.h"
#include "game/QvnMain.h"
#include "match/QvCommentaryManager.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnUIPenaltyWin.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/match/QvnMatchFlow.h"
#include "ui/QvEUI.h"

void CQvnScrFinalPartido::Init()
{
    m_pEsquemaLocal = m_pEsquemaVisitante = nullptr;
    CQvnUICabecera::AttachToScreen(this, false);
    CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    const bool first = fixture && (fixture != m_pPartido || !m_bPendiente);
    // The diagrams show each player's rating as they are built: the match is
    // rated first (a match simulated before this screen is rated already).
    if (first)
        fixture->CalcularPuntuaciones();
    if (fixture)
    {
        QvnMatchFlow::ChooseKits(*fixture);
        QvnMatchFlow::AddDiagrams(this, *fixture, 1, m_pEsquemaLocal, m_pEsquemaVisitante);
    }
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
    if (first)
    {
        m_pPartido = fixture;
        m_bPendiente = true;
        if (fixture->GetEstado() == 4)
        {
            fixture->SetEstado(4, true);
            if (CQvnPartePartido* shootOut = fixture->GetPenalties())
                shootOut->PrePartePartido();
            if (g_pQvEUI && !g_pQvEUI->FindElement("penalties"))
                g_pQvEUI->AddElement(new CQvnUIPenaltyWin(fixture->GetEquipoLocal(), fixture->GetEquipoVisitante()));
        }
    }
    auto* mockup = new CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, "");
    mockup->m_Name = "mockups\\mockup_final";
    mockup->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    mockup->SetEnabled(false);
    AddElement(mockup);
    CallLua("Init");
}

void CQvnScrFinalPartido::OnScreenExit(const tDoneFunction& done)
{
    Animate(QvnAnim::MakeWait(0.0f), [this, done] { CompleteExit(done); });
}

void CQvnScrFinalPartido::OnScreenContinue()
{
    CQvEProfileScope scope("CQvnScrFinalPartido::OnScreenContinue");
    CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    // Once for the match shown: a second press of the same moment books nothing twice.
    if (!fixture || fixture != m_pPartido || !m_bPendiente)
        return;
    m_bPendiente = false;
    m_pPartido = nullptr;
    if (g_pCommentaryManager)
        g_pCommentaryManager->ClearQueue();
    fixture->PostPartidoActions();
}
