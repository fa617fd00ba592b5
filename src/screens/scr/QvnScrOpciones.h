#pragma once
// The options screen: the video, sound and game settings.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrOpciones : public CQvnUIScreen
{
public:
    CQvnScrOpciones() : CQvnUIScreen("Scr_Opciones") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_opciones_1200"); }
};
