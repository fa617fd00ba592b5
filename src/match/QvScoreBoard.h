// The match's scoreboard: score band, clock, speed buttons, substitution
// buttons and event plates.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEMath.h"

class CQvSoccerTeam;

class CQvScoreBoard
{
public:
    CQvScoreBoard() = default;
    virtual ~CQvScoreBoard() = default;
    CQvScoreBoard(const CQvScoreBoard&) = delete;
    CQvScoreBoard& operator=(const CQvScoreBoard&) = delete;

    virtual void SetUpScoreBand();
    virtual void TearDownWindows();
    virtual void Update(float dt);
    virtual void RefreshClock();
    // Both teams' line-ups again (after substitutions).
    virtual void ShowTeams();
    virtual void ShowPeriodEnd();
    virtual void ShowShootOut();
    // The substitution button of the side (0 home, 1 away) in its "over" look.
    virtual void SetSubstitutionButtonOver(int32_t side);
    // The substitutions just made, for the plates.
    virtual void TakeSubstitutions(const std::vector<CQvSoccerTeam*>& teams);
    virtual void ShowEventPlate(const char* text, const CQvEVector3& position, float width, float height, float time);
    // The overlay of a trait the player has just earned ("SIM_GET_TRAIT").
    virtual void ShowTraitOverlay(const char* trait, const char* playerName);
    // The speed buttons show the match state's speed.
    virtual void RefreshSpeedButtons();
    // Plays the team's card of the kind (null: the human team's), only while
    // the ball is in play.
    virtual void PlayCard(CQvSoccerTeam* team, int32_t kind);

    // Goals on the board: home, away.
    int32_t m_aiScore[2] = {0, 0};
    // Set every rendered frame while the ball is in play.
    bool m_bBallInPlay = false;
};
