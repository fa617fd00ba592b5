#pragma once
// The team editor: the clubs' names, kits and shields.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrEditor : public CQvnUIScreen
{
public:
    CQvnScrEditor() : CQvnUIScreen("Scr_Editor") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
};
