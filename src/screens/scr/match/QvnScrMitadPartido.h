#pragma once
// The half-time screen: the break after the first half and before each half
// of extra time. Both formations, and two ways on: the next period simulated
// (continue) or watched in the 3-D match; neither while a starter of the
// manager's must be replaced (injured, with a change left) or his goalkeeper
// cannot play. With two managers in the match, links to the home manager's
// rival, tactics and line-up screens of the match.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnPartido;
class CQvnUIBoxButton;
class CQvnUIEsquemaGrande2;

class CQvnScrMitadPartido : public CQvnUIScreen
{
public:
    CQvnScrMitadPartido() : CQvnUIScreen(QvnScreenName::kMitadPartido) {}

    void Init() override;
    void OnScreenEnter() override {}
    void OnScreenExit(const tDoneFunction& done) override;
    // The continue action: the stopper test, then the next period simulated.
    void OnScreenContinue() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    bool OnBackKey() override { return false; }

    // The watch button: the stopper test, then the next period to the 3-D match (user data: the screen).
    static void OnWatchMatch(CQvEUIElement* button, void* screen);
    // The continue button, while the screen is not locked (user data: the screen).
    static void OnContinueClick(CQvEUIElement* button, void* screen);
    static void OnGoToRival(CQvEUIElement* button, void* screen);
    static void OnGoToTactics(CQvEUIElement* button, void* screen);
    static void OnGoToLineUp(CQvEUIElement* button, void* screen);

    CQvnUIEsquemaGrande2* m_pEsquemaLocal = nullptr;
    CQvnUIEsquemaGrande2* m_pEsquemaVisitante = nullptr;
    // A disabled element over the whole screen, its last child.
    CQvEUIElement* m_pCover = nullptr;
    // Null when the last period is not over.
    CQvnUIBoxButton* m_pBtnContinuar = nullptr;
    CQvnUIBoxButton* m_pBtnVer = nullptr;

private:
    // The stopper test: false, with the assistant's dialog, when the manager must see to his team first.
    static bool CanGoOn(CQvnPartido& fixture);
};
