#pragma once
// The end of a competition: the Lua half shows the champion from the
// competition, division and group the day step handed over; a click
// anywhere, or Space while the continue button is hidden, hurries its
// animation.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrFinalCompeticion : public CQvnUIScreen
{
public:
    CQvnScrFinalCompeticion() : CQvnUIScreen(QvnScreenName::kFinalCompeticion) {}

    void Init() override;
    void OnScreenEnter() override { PlayScreenIn(); }
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_copa_1200"); }
    bool OnContinueKey() override { return ContinueOrQuicken(this, m_pOverlay); }

    // Space on a milestone screen with an animation to hurry: the navigation bar's continue when it is
    // offered, else a click on the overlay.
    static bool ContinueOrQuicken(CQvnUIScreen* screen, CQvEUIElement* overlay);

    // Over the whole screen, on top: a click hurries the animation.
    CQvEUIElement* m_pOverlay = nullptr;
};

// The screen's first running animation hurried: its remaining steps take 0.125 s.
void QuickenAnimation(CQvnUIScreen* screen);
// The overlay's click (user data: the screen).
void OnQuickenClick(CQvEUIElement* overlay, void* screen);
// An element over the whole screen, added last, whose click hurries the screen's animation.
CQvEUIElement* AddQuickenOverlay(CQvnUIScreen* screen);
// Empties the main object's property bag once a milestone screen has read its keys; a draw left there that no
// screen took goes with it.
void ClearMilestoneBag();
