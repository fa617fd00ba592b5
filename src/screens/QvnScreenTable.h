#pragma once
// The screen set: one row a screen name of the game core's screen registry,
// with the way the navigation bar serves the screen and the screen's class.
// The core asks for every name at start-up, in its own order.
class CQvnUIScreen;

// How the navigation bar serves a screen.
enum class EQvnNavKind
{
    Menu,       // a free screen of the main menu: the main-menu button
    MatchTeam,  // a team screen before or during a match: the same button leads back to the match
    Continue,   // a step of the day loop, left with "continue"
    NewGame,    // the new game, also left with "continue"
    Back,       // left with "back"
    Hub,        // the match-day hub: no action button
    MatchBreak, // before the match and at half time: no action button; "back" from the screens it opens
};

// A new screen object for the registry's name; null, and a trace line, for a name without one.
CQvnUIScreen* QvnCreateScreen(const char* name);
// The navigation kind of a screen name; a name without a row is a screen of the main menu.
EQvnNavKind QvnNavKindOf(const char* name);
