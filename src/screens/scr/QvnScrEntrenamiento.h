#pragma once
// The training screen: the training groups and their places.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrEntrenamiento : public CQvnUIScreen
{
public:
    CQvnScrEntrenamiento() : CQvnUIScreen("Scr_Entrenamiento") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 1; }
};
