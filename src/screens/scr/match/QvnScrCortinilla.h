#pragma once
// The interstitial screen: shows the background it is handed and at once
// asks for the screen that follows. The switch passes every request for the
// screen already current through it, so that screen is built anew.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrCortinilla : public CQvnUIScreen
{
public:
    CQvnScrCortinilla() : CQvnUIScreen(QvnScreenName::kCortinilla) {}
    // Takes "Background" and "NextScreen" from the main object's screen properties (and clears them).
    void Init() override;
    void OnScreenContinue() override;
    CQvEString GetBackground() const override { return m_sBackground; }

    CQvEString m_sBackground;
    CQvEString m_sNextScreen;
};
