#include "screens/QvnUIMainNavButtons.h"

#include <cstring>

namespace {
bool InList(const char* name, const char* const* list, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(name, list[i]) == 0)
            return true;
    return false;
}
} // namespace

void GetNavScreenFlags(const char* name, bool& mainMenu, bool& continueScreen, bool& newGame)
{
    static const char* const kContinue[] = {
        "Scr_ComienzoLiga",       "Scr_EquiposEnCompeticiones", "Scr_FinalCompeticion",         "Scr_FinalTemporada",
        "Scr_Pretemporada",       "Scr_SorteoCompeticiones",    "Scr_CampeonesDeCompeticiones", "Scr_Promocion",
        "Scr_ProgresoTemporadas", "Scr_FinalPartido",           "Scr_OfertasManager",           "Scr_GameOver",
        "Scr_ResumenJornada"};
    static const char* const kNeither[] = {"Scr_MapaEquipos", "Scr_MitadPartido", "Scr_PrevioPartido",
                                           "Scr_Cortinilla"};
    const char* n = name ? name : "";
    newGame = std::strcmp(n, "Scr_NuevaPartida") == 0;
    continueScreen = newGame || InList(n, kContinue, sizeof(kContinue) / sizeof(kContinue[0]));
    mainMenu = !continueScreen && !InList(n, kNeither, sizeof(kNeither) / sizeof(kNeither[0]));
}

void CQvnUIMainNavButtons::SetScreen(CQvnUIScreen* /*screen*/)
{
    // Pending: shows the bar, sets its captions, buttons and swap buttons for the screen's name and makes it
    // the screen's child at its bottom-right corner; until the bar is built no screen has one.
}

void CQvnUIMainNavButtons::Proceed()
{
    // Pending: runs the bar's action for its current screen (continue, back, the day loop's steps).
}

bool CQvnUIMainNavButtons::IsActionAvailable() const
{
    // Pending: tests the back, continue and main-menu buttons; the bar has none yet.
    return false;
}

bool CQvnMainNavigation::HasScreen() const
{
    // Pending: true while the bar follows a screen; no bar is attached to any screen yet.
    return false;
}

CQvnMainNavigation& QvnMainNavigation()
{
    static CQvnMainNavigation s_tNavigation;
    return s_tNavigation;
}
