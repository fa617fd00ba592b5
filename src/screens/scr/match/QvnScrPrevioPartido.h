#pragma once
// The pre-match hub: both clubs' formations side by side in the kits they
// wear, and the three ways to play the match: watched in the 3-D match, the
// first half simulated up to half time, or the whole match simulated up to
// full time. With two managers in the match, links to the home manager's
// rival, tactics and line-up screens of the match.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnUIBoxButton;
class CQvnUIEsquemaGrande2;

class CQvnScrPrevioPartido : public CQvnUIScreen
{
public:
    CQvnScrPrevioPartido() : CQvnUIScreen(QvnScreenName::kPrevioPartido) {}

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    // The navigation controller and the day loop go on by simulating the whole match.
    void OnScreenContinue() override { OnPlayMatch(nullptr, nullptr); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    // Space simulates the whole match; the Back keys do nothing here.
    bool OnContinueKey() override;
    bool OnBackKey() override { return false; }

    // The buttons' actions on the game's current match (user data unused).
    static void OnWatchMatch(CQvEUIElement* button, void* data);
    static void OnPlayMatchMiddle(CQvEUIElement* button, void* data);
    static void OnPlayMatch(CQvEUIElement* button, void* data);
    static void OnGoToRival(CQvEUIElement* button, void* data);
    static void OnGoToTactics(CQvEUIElement* button, void* data);
    static void OnGoToLineUp(CQvEUIElement* button, void* data);

    CQvnUIEsquemaGrande2* m_pEsquemaLocal = nullptr;
    CQvnUIEsquemaGrande2* m_pEsquemaVisitante = nullptr;
    // The whole match's button, which takes the keyboard on entry.
    CQvnUIBoxButton* m_pBtnResultadoFin = nullptr;
};
