// The behaviour-tree conditions the player's own code asks outside any tree:
// each is evaluated once for its subject and forgotten. A test (or the
// leaves' own set-up) may put its answers in place of an entry.
#pragma once

class CQvSoccerPlayer;

struct SQvTemporaryConditions
{
    using Rule = bool (*)(const CQvSoccerPlayer& subject);
    // The player in possession is a teammate, not the subject himself.
    Rule HasBallMyTeam;
    // A rival outfield player has the ball, or has just played it somewhere.
    Rule BalonControladoRival;
    // The subject is his team's receiver of the pass under way.
    Rule AmIPassTarget;
    // Rivals press the subject.
    Rule IsInDanger;
    // He can reach the rival area without being tackled.
    Rule PuedoLlegarAreaSinSerEntrado;
    // His animation holds him.
    Rule IsBusy;
};

// The installed rules; every entry is set.
SQvTemporaryConditions& TemporaryConditions();
// The rules as the match ships them.
const SQvTemporaryConditions& DefaultTemporaryConditions();

inline bool HasBallMyTeam(const CQvSoccerPlayer& p) { return TemporaryConditions().HasBallMyTeam(p); }
inline bool BalonControladoRival(const CQvSoccerPlayer& p) { return TemporaryConditions().BalonControladoRival(p); }
inline bool AmIPassTarget(const CQvSoccerPlayer& p) { return TemporaryConditions().AmIPassTarget(p); }
inline bool IsInDanger(const CQvSoccerPlayer& p) { return TemporaryConditions().IsInDanger(p); }
inline bool PuedoLlegarAreaSinSerEntrado(const CQvSoccerPlayer& p)
{
    return TemporaryConditions().PuedoLlegarAreaSinSerEntrado(p);
}
inline bool IsBusy(const CQvSoccerPlayer& p) { return TemporaryConditions().IsBusy(p); }
