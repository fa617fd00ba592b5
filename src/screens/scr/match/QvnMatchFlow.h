#pragma once
// The flow that the three match screens share (pre-match, half time, full
// time): the match record's state (0 and 1 regular time, 2 and 3 a half of
// extra time next, 4 a shoot-out pending, 5 played) decides which period is
// played next, simulated on the spot or handed to the 3-D match. Each step
// changes the record and answers the screen that follows; the screens ask
// for it. And the parts of the three screens that look alike: the two
// formation diagrams, the link buttons and the play buttons.
#include <cstdint>

class CQvEUIElement;
class CQvnEquipo;
class CQvnMain;
class CQvnPartido;
class CQvnUIBoxButton;
class CQvnUIEsquemaGrande2;
class CQvnUIScreen;

namespace QvnMatchFlow {

// The fixture's competition books what was played and moves the state on; a fixture of no competition of the
// game ends there (state 5).
void BookPeriod(CQvnPartido& fixture);

// The game's current match when a match screen may act on it: none while a change of screen is on its way
// (a second click of the same frame, or one during the change, acts no more).
CQvnPartido* MatchToPlay();
// Whether the match has not been played at all: the pre-match screen's ways to play act only then.
bool IsBeforeKickOff(const CQvnPartido& fixture);

// The pre-match screen's three ways to play. The whole match simulated (extra time and the shoot-out when
// the competition asks for them): the full-time screen follows.
const char* PlayMatch(CQvnPartido& fixture);
// The first half simulated: the half-time screen follows.
const char* PlayFirstHalf(CQvnPartido& fixture);
// The first half handed to the 3-D match, which plays `fixture`: Scr_Simulador follows.
const char* WatchFirstHalf(CQvnMain& main, CQvnPartido& fixture);

// The half-time screen's two ways on, after the substitutions of the break are booked. The next period
// simulated: the half-time screen again before a half of extra time, else the full-time screen.
const char* ContinueAfterBreak(CQvnPartido& fixture);
// The next period handed to the 3-D match: Scr_Simulador follows.
const char* WatchNextPeriod(CQvnMain& main, CQvnPartido& fixture);

// What stops a manager at a break, over the starting eleven of each side that a user runs: the text key of an
// injured starter he may still replace ("SCR_MITAD_PARTIDO_STOPPER"), else of a goalkeeper suspended or sent
// off ("SCR_MITAD_PARTIDO_PORTERO_STOPPER"); null when he may go on.
const char* FindStopper(CQvnPartido& fixture);

// Whether the half-time screen offers its ways on: the period last created has been played (it is finished,
// or it has not started yet).
bool IsBreak(const CQvnPartido& fixture);

// The kits of the match screens: the home club in its first kit, the visitor in its second when the first
// kits clash.
void ChooseKits(CQvnPartido& fixture);

// The two formation diagrams of the match screens, home at (368, 275) mirrored and away at (1554 - width,
// 275); `shirts` is passed on to the diagrams' shirts.
void AddDiagrams(CQvnUIScreen* screen, CQvnPartido& fixture, int32_t shirts, CQvnUIEsquemaGrande2*& home,
                 CQvnUIEsquemaGrande2*& away);
// The three links to the rival, tactics and line-up screens, when both clubs have a manager; each click runs
// the matching callback with the screen as user data.
void AddLinkButtons(CQvnUIScreen* screen, CQvnPartido& fixture, void (*rival)(CQvEUIElement*, void*),
                    void (*tactics)(CQvEUIElement*, void*), void (*lineUp)(CQvEUIElement*, void*));
// A play button of 232 x 46 at (x, 984) with its icon, named for the window tests.
CQvnUIBoxButton* AddPlayButton(CQvnUIScreen* screen, float x, const char* captionKey, const char* icon,
                               const char* name, void (*click)(CQvEUIElement*, void*));
// A link action: the home club's manager takes the screen, pushed over the match screen; nothing when the
// home club has no manager.
void GoToTeamScreen(const char* screenName);

} // namespace QvnMatchFlow
