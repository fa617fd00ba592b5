#include "match/QvScoreBoard.h"

#include "match/QvCamp.h"
#include "match/QvSoccerTeam.h"
#include "match/QvnMatchEventPlate.h"
#include "match/QvnMatchOverlayServices.h"
#include "match/QvnSoccerPlayerOverlayText.h"

void CQvScoreBoard::SetUpScoreBand()
{
    // Pending: the score band with both clubs' names and shields, with the match-time interface.
}

void CQvScoreBoard::TearDownWindows()
{
    // Pending: removes the scoreboard's windows, with the match-time interface.
}

void CQvScoreBoard::Update(float)
{
    // Pending: clock text, plates and buttons, with the match-time interface.
    m_bBallInPlay = false;
}

void CQvScoreBoard::RefreshClock()
{
    // Pending: redraws the minute, with the match-time interface.
}

void CQvScoreBoard::ShowTeams()
{
    // Pending: both line-ups on the band, with the match-time interface.
}

void CQvScoreBoard::ShowPeriodEnd()
{
    // Pending: the end-of-period band, with the match-time interface.
}

void CQvScoreBoard::ShowShootOut()
{
    // Pending: the penalty shoot-out view, with the match-time interface.
}

void CQvScoreBoard::SetSubstitutionButtonOver(int32_t)
{
    // Pending: the button's "over" look, with the match-time interface.
}

void CQvScoreBoard::TakeSubstitutions(const std::vector<CQvSoccerTeam*>&)
{
    // Pending: the substitution plates, with the match-time interface.
}

void CQvScoreBoard::ShowEventPlate(const char* text, const CQvEVector3& position, float duration, float fadeIn,
                                   float fadeOut)
{
    QvnShowPointPlateText(text, position, duration, fadeIn, fadeOut);
}

void CQvScoreBoard::ShowTraitOverlay(const char* trait, const char* playerName)
{
    ::ShowTraitOverlay(QvnFindMatchPlayer(playerName), trait);
}

void CQvScoreBoard::RefreshSpeedButtons()
{
    // Pending: the speed buttons' looks from the match speed, with the match-time interface.
}

void CQvScoreBoard::PlayCard(CQvSoccerTeam* team, int32_t kind)
{
    if (!team && g_pCamp)
        team = g_pCamp->GetHumanTeam(0);
    if (team && m_bBallInPlay)
        team->ActivateCard(kind);
    // Pending: the card widget of the kind shows the card in play, with the scoreboard's card row.
}

void CQvScoreBoard::ShowMatchEventPlate(int32_t, int32_t)
{
    // Pending: the side's card or injury plate on the board, with the match-time interface.
}
